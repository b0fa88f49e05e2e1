#pragma once
// The entry points of the control renderers, each in its own file.

#include "NewPrev/job/renderer_set.h"

namespace newprev {

// Fills the slots of the renderers the library has.
void RegisterRenderers(RendererSet& set);

}  // namespace newprev
