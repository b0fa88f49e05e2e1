#include "NewPrev/renderers/check_glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/device/std_picture.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

constexpr uint32_t kInk = 0xFF000000;
constexpr uint32_t kPaper = 0xFFFFFFFF;
constexpr uint32_t kShadow = 0xFF808080;
constexpr uint32_t kLight = 0xFFD4D0C8;

const platform::MemberKey kPicture(u"Picture");

// A sunken box: dark edges at the top and left, light ones at the bottom and
// right, a white inside.
std::shared_ptr<platform::Picture> Box(bool ticked) {
  auto p = platform::Picture::Make(15, 15, kPaper);
  p->Fill(0, 0, 15, 1, kShadow);
  p->Fill(0, 0, 1, 15, kShadow);
  p->Fill(1, 1, 14, 2, kInk);
  p->Fill(1, 1, 2, 14, kInk);
  p->Fill(0, 14, 15, 15, kPaper);
  p->Fill(14, 0, 15, 15, kPaper);
  p->Fill(1, 13, 14, 14, kLight);
  p->Fill(13, 1, 14, 14, kLight);
  if (ticked) {
    // A tick three pixels thick: down from (4, 6) to (6, 8), then up to (10, 4).
    for (int i = 0; i <= 2; ++i) p->Fill(4 + i, 6 + i, 5 + i, 9 + i, kInk);
    for (int i = 1; i <= 4; ++i) p->Fill(6 + i, 8 - i, 7 + i, 11 - i, kInk);
  }
  return p;
}

// A circle outline of one pixel, with a filled dot in the middle when
// selected; black on white only.
std::shared_ptr<platform::Picture> Circle(int32_t width, int32_t height, bool selected) {
  auto p = platform::Picture::Make(width, height, kPaper);
  const double cx = width / 2.0;
  const double cy = height / 2.0;
  const double r = std::min(width, height) / 2.0 - 0.5;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (std::abs(d - r + 0.5) <= 0.6 || (selected && d <= r * 0.4)) p->set_pixel(x, y, kInk);
    }
  }
  return p;
}

}  // namespace

std::shared_ptr<platform::Picture> MakeGlyph(Glyph glyph) {
  switch (glyph) {
    case Glyph::Check:
      return Box(true);
    case Glyph::Unchek:
      return Box(false);
    case Glyph::Optyes:
      return Circle(14, 15, true);
    case Glyph::Optino:
      return Circle(16, 18, false);
  }
  return nullptr;
}

void EnsureGlyphPicture(const platform::ObjectRef& image, Glyph glyph) {
  if (!image) return;
  platform::ObjectRef current;
  int32_t handle = 0;
  if (platform::TryGet(current, image, kPicture) && current) {
    platform::TryGet(handle, current, platform::DefaultMember());
  }
  if (handle != 0) return;
  platform::IgnoreError(image->Set(kPicture, platform::StdPicture::Make(MakeGlyph(glyph))));
}

}  // namespace newprev
