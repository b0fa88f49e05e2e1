#include "platform/device/text_metrics.h"

#include "platform/host/rounding.h"
#include "platform/host/text.h"

namespace platform {

int32_t TextMetrics::PixelHeight(float points, int dpi) {
  return RoundToInt32(static_cast<double>(points) * dpi / 72.0);
}

std::u16string MapFaceName(std::u16string_view face) {
  struct Map {
    const char16_t* from;
    const char16_t* to;
  };
  static const Map kMaps[] = {
      {u"Arial", u"Liberation Sans"},         {u"Helvetica", u"Liberation Sans"},
      {u"MS Sans Serif", u"Liberation Sans"}, {u"Microsoft Sans Serif", u"Liberation Sans"},
      {u"Tahoma", u"Liberation Sans"},        {u"Times New Roman", u"Liberation Serif"},
      {u"Times", u"Liberation Serif"},        {u"MS Serif", u"Liberation Serif"},
      {u"Courier New", u"Liberation Mono"},   {u"Courier", u"Liberation Mono"},
  };
  for (const auto& m : kMaps) {
    if (EqualsNoCase(face, m.from)) return m.to;
  }
  return std::u16string(face);
}

}  // namespace platform
