#pragma once
// `pagora show FORM.frm`: the form as a live Qt window. Its Print menu
// previews and prints the window through the form's Pagora component (what
// the person typed, checked and changed prints), View > Zoom and resizing the
// window rescale it through its Fitora component.

#include <filesystem>
#include <optional>
#include <ostream>

#include "apps/pagora/cli/job_watch.h"

namespace pagora_cli {

// Opens the window of the form file at `form_path` and serves it until it
// is closed. `pdf_file` is where the PDF printer writes, when it is the
// printer; `log` tells what the printers printed. With `screenshot` the
// window is written there as a PNG picture once drawn, and closed. Returns
// the exit status.
int RunShow(const std::filesystem::path& form_path,
            const std::optional<std::filesystem::path>& pdf_file,
            const std::optional<std::string>& screenshot, const DocumentLog& log,
            std::ostream& err);

}  // namespace pagora_cli
