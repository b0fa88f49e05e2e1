#pragma once
// The warnings the command prints after a job: what the printout lacks or
// where the job did other than its settings say.

#include <ostream>

#include "NewPrev/control/pagora.h"

namespace pagora_cli {

// A job that stopped at ToPage left part of the form unprinted: say so.
void WarnIfCut(std::ostream& err, const newprev::Pagora& pagora);

// Labels whose wrapped caption lost lines at the bottom of its box, even
// condensed: named.
void WarnIfCaptionsCut(std::ostream& err);

// Controls of the job that ran past the printable width: how many, and the
// Zoom that fits them.
void WarnIfTooWide(std::ostream& err, const newprev::Pagora& pagora);

// Items laid out beyond the edges of the paper (a negative margin, a large
// right offset) print cut or not at all: how many, past which edges.
void WarnIfOffPaper(std::ostream& err);

// Controls the job had to leave out: named, with why. True when there were
// any, which makes the job a failure: its printout is not the whole form.
bool WarnIfSkipped(std::ostream& err);

// Controls on the form's face that the job left out: which, and why.
void WarnIfUnprinted(std::ostream& err);

// Settings the component stores although the job cannot do what they say
// (from --set or from the form file): what the job does instead.
void WarnAboutSettings(std::ostream& err, const newprev::Pagora& pagora);

}  // namespace pagora_cli
