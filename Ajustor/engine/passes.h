#pragma once
// The two passes that move and size the host form's controls, each behind
// the cover window for as long as it runs.
//
// ResolutionPass multiplies the host form's size and every control's current
// place, border width, font size and column widths by the resolution factors
// (horizontal: Factor x 1.05; vertical: VerticalFactor, which the caller
// sets). ZoomPass sets every control from its captured layout times
// Zoom / 100 and leaves the form's own size alone. Neither reports a
// failure: a step the host refuses is skipped and the next one runs.
// Controls tagged "nosize" are left alone by both.

namespace ajustor {

class Fitora;

void ResolutionPass(Fitora& fitora);
void ZoomPass(Fitora& fitora);
// The zoom pass's layout step: every control from the captured layout times
// `factor`, Factor left as it is.
void ApplyLayoutPass(Fitora& fitora, double factor);
// Line end points and border width in the resolution pass (current control).
void ScaleLine(Fitora& fitora);

}  // namespace ajustor
