#pragma once
// The glyphs of check boxes and option buttons: a ticked and an empty box
// (15 x 15, in colour) and a selected and an unselected option circle
// (14 x 15 and 16 x 18, black on white). The print control carries them on
// four hidden images; an image that has no picture yet is given its glyph
// before it is printed.

#include <memory>

#include "platform/device/picture.h"
#include "platform/host/host_object.h"

namespace newprev {

enum class Glyph { Check, Unchek, Optyes, Optino };

// A new picture of the glyph.
std::shared_ptr<platform::Picture> MakeGlyph(Glyph glyph);

// Gives `image` the picture of `glyph` when its Picture reads no picture
// (handle 0). An image that already has a picture keeps it; failures leave
// the image as it was.
void EnsureGlyphPicture(const platform::ObjectRef& image, Glyph glyph);

}  // namespace newprev
