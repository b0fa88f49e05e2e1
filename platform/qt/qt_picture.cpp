// Pictures on Qt's image readers (BMP, PNG, GIF and JPEG plugins).

#include "platform/qt/qt_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImageReader>
#include <cstring>

#include "platform/host/text.h"
#include "platform/qt/application.h"

namespace platform {

namespace qt {

QImage ToQImage(const Picture& picture) {
  QImage image(picture.width(), picture.height(), QImage::Format_ARGB32);
  if (image.isNull()) return image;
  for (int32_t y = 0; y < picture.height(); ++y) {
    std::memcpy(image.scanLine(y),
                picture.pixels().data() + static_cast<size_t>(y) * picture.width(),
                static_cast<size_t>(picture.width()) * sizeof(uint32_t));
  }
  return image;
}

std::shared_ptr<Picture> FromQImage(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  auto picture = Picture::Make(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(picture->pixels().data() + static_cast<size_t>(y) * image.width(),
                image.constScanLine(y), static_cast<size_t>(image.width()) * sizeof(uint32_t));
  }
  return picture;
}

}  // namespace qt

namespace {

Result<std::shared_ptr<Picture>> ReadWith(QImageReader& reader) {
  // An animated GIF yields its first frame.
  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    return HostError::Of(kErrInvalidValue,
                         u"Invalid picture: " + FromUtf8(reader.errorString().toStdString()));
  }
  return qt::FromQImage(image);
}

}  // namespace

Result<std::shared_ptr<Picture>> Picture::Load(const std::u16string& path) {
  qt::EnsureApplication();
  const QString file = QString::fromUtf16(path.data(), static_cast<qsizetype>(path.size()));
  if (!QFileInfo(file).isFile()) {
    return HostError::Of(53, u"File not found: " + path);
  }
  QImageReader reader(file);
  reader.setDecideFormatFromContent(true);
  return ReadWith(reader);
}

Result<std::shared_ptr<Picture>> Picture::Decode(const std::vector<uint8_t>& bytes) {
  qt::EnsureApplication();
  QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  return ReadWith(reader);
}

}  // namespace platform
