#include "platform/qt/qt_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <string>

#include "platform/device/picture.h"
#include "platform/host/text.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_picture.h"

namespace platform::qt {

namespace {

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

class QtUi : public Ui {
 public:
  void Yield() override {
    EnsureApplication();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }

  void MessageBox(std::u16string_view text, MessageIcon icon, std::u16string_view title) override {
    if (!EnsureApplication()) {
      // No person can see a window: the text goes to standard error.
      std::string line = ToUtf8(text);
      if (!title.empty()) line = ToUtf8(title) + ": " + line;
      std::fprintf(stderr, "%s\n", line.c_str());
      std::fflush(stderr);
      return;
    }
    QMessageBox box;
    box.setText(ToQString(text));
    box.setWindowTitle(title.empty() ? QCoreApplication::applicationName() : ToQString(title));
    switch (icon) {
      case MessageIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
      case MessageIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
      case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
      case MessageIcon::None:
        break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
  }

  bool HasDisplay() const override {
    EnsureApplication();
    return qt::HasDisplay();
  }

  ScreenMetrics Screen() const override {
    EnsureApplication();
    ScreenMetrics m;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return m;
    const QRect geometry = screen->geometry();
    m.width_px = geometry.width();
    m.height_px = geometry.height();
    const double dpi_x = screen->logicalDotsPerInchX();
    const double dpi_y = screen->logicalDotsPerInchY();
    if (dpi_x > 0) m.twips_per_pixel_x = 1440.0 / dpi_x;
    if (dpi_y > 0) m.twips_per_pixel_y = 1440.0 / dpi_y;
    return m;
  }

  void SetClipboardPicture(const std::shared_ptr<Picture>& picture) override {
    EnsureApplication();
    if (picture == nullptr) {
      QGuiApplication::clipboard()->clear();
      return;
    }
    QGuiApplication::clipboard()->setImage(ToQImage(*picture));
  }

  std::shared_ptr<Picture> ClipboardPicture() override {
    EnsureApplication();
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) return nullptr;
    return FromQImage(image);
  }

  void ClearClipboard() override {
    EnsureApplication();
    QGuiApplication::clipboard()->clear();
  }

  int64_t AvailablePhysicalMemory() override { return SystemAvailableMemory(); }

  uint32_t TickCount() override { return SystemTickCount(); }
};

}  // namespace

Ui& DefaultUi() {
  static QtUi* ui = new QtUi();
  return *ui;
}

}  // namespace platform::qt
