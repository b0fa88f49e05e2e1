#include "NewPrev/job/renderer_set.h"

#include "NewPrev/renderers/renderers.h"

namespace newprev {

namespace {
const RendererSet* active_set = nullptr;
}  // namespace

const RendererSet& DefaultRenderers() {
  static const RendererSet set = [] {
    RendererSet s;
    RegisterRenderers(s);
    return s;
  }();
  return set;
}

const RendererSet& ActiveRenderers() { return active_set ? *active_set : DefaultRenderers(); }

ScopedRenderers::ScopedRenderers(const RendererSet& set) : previous_(active_set) {
  active_set = &set;
}

ScopedRenderers::~ScopedRenderers() { active_set = previous_; }

}  // namespace newprev
