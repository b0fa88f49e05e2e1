#include "Ajustor/about.h"

namespace ajustor {

std::u16string AboutText() {
  return u"Fitora 5\nFits a form designed on one screen to another, and zooms it.";
}

}  // namespace ajustor
