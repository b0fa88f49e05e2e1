#pragma once
// Conversion between pictures and Qt images.

#include <QImage>
#include <memory>

#include "platform/device/picture.h"

namespace platform::qt {

// An ARGB32 image holding a copy of the picture's pixels.
QImage ToQImage(const Picture& picture);
// A new picture (with its own handle) holding the image's pixels.
std::shared_ptr<Picture> FromQImage(const QImage& image);

}  // namespace platform::qt
