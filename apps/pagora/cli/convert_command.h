#pragma once
// `pagora convert FORM.frm --ui OUT.ui`: the form's live window written as a
// Qt Designer form, with its content file OUT.ui.json, so that
// `pagora print OUT.ui` prints what `pagora print FORM.frm` prints.

#include <ostream>

#include "apps/pagora/cli/options.h"

namespace pagora_cli {

int RunConvert(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace pagora_cli
