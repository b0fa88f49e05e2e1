#include "NewPrev/renderers/renderers.h"

namespace newprev {

void RegisterRenderers(RendererSet& set) {
  // Each renderer file adds its slot here as it arrives.
  (void)set;
}

}  // namespace newprev
