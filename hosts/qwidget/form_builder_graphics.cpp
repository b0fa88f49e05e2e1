/*
 * Builds the widgets for pictures, lines, shapes and charts. Images and picture boxes share
 * PictureLabel, which leaves the label empty when there is no picture or it has no width. Lines,
 * shapes and charts carry their settings as dynamic properties that the drawn widgets use, so
 * their palette is left alone. A picture box is also a container and enters itself in parents_.
 */
#include "hosts/qwidget/form_builder_parts.h"

namespace hosts::qwidget::building {

QLabel* Builder::PictureLabel(const std::shared_ptr<platform::Picture>& picture, QWidget* parent) {
  auto* w = new QLabel(parent);
  if (picture && picture->width() > 0) {
    w->setPixmap(QPixmap::fromImage(platform::qt::ToQImage(*picture)));
  }
  w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return w;
}

QWidget* Builder::MakeImage(forms::Control& c, QWidget* parent) {
  auto* image = dynamic_cast<forms::Image*>(&c);
  QLabel* w = PictureLabel(image ? image->picture() : nullptr, parent);
  w->setScaledContents(Prop<bool>(c, kStretch, false));
  if (Prop<int16_t>(c, kBorderStyle, 0) == 1) w->setFrameShape(QFrame::Box);
  Common(c, w, QPalette::Window, QPalette::WindowText, false);
  return w;
}

QWidget* Builder::MakePictureBox(forms::Control& c, QWidget* parent) {
  auto* box = dynamic_cast<forms::PictureBox*>(&c);
  auto* w = new QFrame(parent);
  if (Prop<int16_t>(c, kBorderStyle, 1) == 1) {
    w->setFrameShape(QFrame::Box);
    w->setLineWidth(1);
  }
  w->setAutoFillBackground(true);
  Common(c, w, QPalette::Window, QPalette::WindowText, true);
  // The picture is a child label made before any control inside the box, so those controls stack
  // above it. It needs the geometry and frame set above: a box of 100 by 50 pixels with its 1
  // pixel border leaves the label 98 by 48 at (1, 1).
  if (box && box->picture() && box->picture()->width() > 0) {
    QLabel* picture = PictureLabel(box->picture(), w);
    picture->setObjectName(WidgetNameOf(c.name(), c.index()) + QStringLiteral("Picture"));
    picture->setGeometry(w->contentsRect());
  }
  parents_[&c] = w;
  return w;
}

QWidget* Builder::MakeLine(forms::Control& c, QWidget* parent) {
  auto* line = dynamic_cast<forms::Line*>(&c);
  if (!line) return MakePlaceholder(c, parent);
  auto* w = new FormLine(parent);
  w->setProperty("borderWidth", Prop<int16_t>(c, kBorderWidth, 1));
  w->setProperty("borderStyle", Prop<int16_t>(c, kBorderStyle, 1));
  w->setProperty("borderColor", ColourOf(Prop<int32_t>(c, kBorderColor, 0)));
  QPoint a(Px(line->x1()), Px(line->y1()));
  QPoint b(Px(line->x2()), Px(line->y2()));
  // A line is placed by its two ends and not through Common, so the tab offset is taken off here,
  // from both ends alike to keep length and slope. With an offset of (2, 24), ends at (10, 40) and
  // (100, 40) become (8, 16) and (98, 16).
  if (const QPoint* shift = CurrentTabOffset(c)) {
    a -= *shift;
    b -= *shift;
  }
  PlaceLineWidget(w, a, b);
  return w;
}

QWidget* Builder::MakeShape(forms::Control& c, QWidget* parent) {
  auto* w = new FormShape(parent);
  w->setProperty("shape", Prop<int16_t>(c, kShape, 0));
  w->setProperty("borderWidth", Prop<int16_t>(c, kBorderWidth, 1));
  w->setProperty("borderStyle", Prop<int16_t>(c, kBorderStyle, 1));
  w->setProperty("borderColor", ColourOf(Prop<int32_t>(c, kBorderColor, 0)));
  // The defaults, fill style 1 and back style 0, are both transparent, so a shape without these
  // settings shows just its border.
  w->setProperty("fillStyle", Prop<int16_t>(c, kFillStyle, 1));
  w->setProperty("fillColor", ColourOf(Prop<int32_t>(c, kFillColor, 0)));
  w->setProperty("backStyle", Prop<int16_t>(c, kBackStyle, 0));
  w->setProperty("backColor", ColourOf(c.back_color()));
  Common(c, w, QPalette::NoRole, QPalette::NoRole, false);
  return w;
}

QWidget* Builder::MakeChart(forms::Control& c, QWidget* parent) {
  auto* chart = dynamic_cast<forms::MSChart*>(&c);
  if (!chart) return MakePlaceholder(c, parent);
  auto* w = new FormChart(parent);
  w->setProperty("chart", ChartToJson(chart->Data()));
  Common(c, w, QPalette::NoRole, QPalette::NoRole, false);
  return w;
}

}  // namespace hosts::qwidget::building
