#pragma once
// What the rooms of the preview window share: the designed places of its
// controls, the sheet's place on the surface, the steps of the keys and the
// wheel, and the conversions between twips, pixels and Qt's types.

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "NewPrev/preview/preview_geometry.h"
#include "platform/host/error.h"
#include "platform/host/rounding.h"
#include "platform/ui/ui.h"

namespace newprev::prview_detail {

using platform::Status;

// Designed places, in twips: left, top, width, height.
struct Design {
  int32_t left, top, width, height;
};
constexpr Design kForm{630, 3045, 9210, 3780};
constexpr Design kPrintbt{90, 15, 1035, 285};
constexpr Design kUp{1230, 15, 1035, 285};
constexpr Design kDown{2355, 15, 1035, 285};
constexpr Design kZoomin{3510, 15, 1035, 285};
constexpr Design kZoomout{4620, 15, 1035, 285};
constexpr Design kTPages{5760, 15, 1125, 285};
constexpr Design kComb{6930, 15, 825, 315};
constexpr Design kClosebtn{7830, 15, 1035, 285};
constexpr Design kBack{0, 375, 7110, 6540};
constexpr Design kView{45, 0, 5985, 4995};
constexpr Design kVScrl{6000, -12, 255, 5325};
constexpr Design kHScrl{0, 5070, 5805, 240};
constexpr Design kCorner{5805, 5040, 135, 285};
constexpr Design kBaki{8010, 690, 600, 225};
constexpr Design kFitWidth{8955, 15, 1035, 285};
constexpr Design kThumbs{10080, 15, 1125, 285};

// The thumbnails' width, in pixels.
constexpr int kThumbnailWidth = 110;
// Pixels scrolled by one notch of the wheel.
constexpr int kWheelStep = 60;

constexpr int32_t kFormBackColor = 0xC0C0C0;
constexpr int32_t kBackBackColor = 0x808080;

inline platform::ScreenMetrics Screen() { return platform::CurrentUi().Screen(); }
inline int32_t Nearest(double x) { return platform::RoundToInt32(x); }
inline int PxX(int32_t twips) { return Nearest(twips / Screen().twips_per_pixel_x); }
inline int PxY(int32_t twips) { return Nearest(twips / Screen().twips_per_pixel_y); }
inline QRect PxRect(const Design& d) {
  return QRect(PxX(d.left), PxY(d.top), std::max(1, PxX(d.width)), std::max(1, PxY(d.height)));
}
inline int32_t ScreenDpi() { return std::max(1, Nearest(1440.0 / Screen().twips_per_pixel_y)); }

inline QString ToQ(std::u16string_view s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::u16string FromQ(const QString& s) { return s.toStdU16String(); }

inline QColor QtColorOf(int32_t rgb) {
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

inline void SetBackground(QWidget* w, int32_t rgb) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, QtColorOf(rgb));
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

}  // namespace newprev::prview_detail
