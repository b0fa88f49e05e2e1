#include "NewPrev/about.h"

namespace newprev {

std::u16string AboutText() {
  return u"Pagora 5\nPrints the controls of the form that holds it, with preview.";
}

}  // namespace newprev
