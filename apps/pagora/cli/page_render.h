#pragma once
// Pictures of the stored pages as the preview window shows them: each page
// painted by the preview's page painter onto an off-screen surface at one of
// the preview's zoom levels, cut to the sheet and its dark edge, and written
// as a PNG file.

#include <filesystem>
#include <string>
#include <vector>

#include "apps/pagora/cli/options.h"

namespace newprev {
struct PrintModule;
}

namespace pagora_cli {

class Progress;

struct RenderResult {
  std::vector<std::filesystem::path> files;  // one per stored page, in page order
  std::string error;                         // empty on success
  bool ok() const { return error.empty(); }
};

// Renders every page of `module`'s store into `dir` (made when missing) as
// `<stem>-page<NNN>.png`, NNN the page's 1-based place in the store. The
// screen metrics are the current Ui's, as the preview window uses them;
// `fit` sizes a page to the height of a window filling the screen.
RenderResult RenderPages(newprev::PrintModule& module, const std::filesystem::path& dir,
                         const std::string& stem, RenderZoom zoom, Progress* progress);

}  // namespace pagora_cli
