#include "hosts/qwidget/drawn_widgets.h"

#include <QPainter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainterPath>

#include "hosts/qwidget/widget_host.h"
#include "platform/host/steps.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui.h"

namespace hosts::qwidget {

namespace {

int Int(const QWidget* w, const char* name, int fallback) {
  const QVariant v = w->property(name);
  bool ok = false;
  const int n = v.toInt(&ok);
  return ok ? n : fallback;
}

QColor Colour(const QWidget* w, const char* name, const QColor& fallback) {
  const QVariant v = w->property(name);
  if (!v.isValid()) return fallback;
  const QColor c = v.value<QColor>();
  return c.isValid() ? c : fallback;
}

QPen BorderPen(const QWidget* w) {
  const int style = Int(w, "borderStyle", 1);
  QPen pen(Colour(w, "borderColor", Qt::black));
  pen.setStyle(BorderPenStyle(style));
  pen.setWidth(std::max(1, Int(w, "borderWidth", 1)));
  return pen;
}

Qt::BrushStyle HatchStyle(int fill_style) {
  switch (fill_style) {
    case 0:
      return Qt::SolidPattern;
    case 2:
      return Qt::HorPattern;
    case 3:
      return Qt::VerPattern;
    case 4:
      return Qt::FDiagPattern;
    case 5:
      return Qt::BDiagPattern;
    case 6:
      return Qt::CrossPattern;
    case 7:
      return Qt::DiagCrossPattern;
    default:
      return Qt::NoBrush;
  }
}

}  // namespace

Qt::PenStyle BorderPenStyle(int border_style) {
  switch (border_style) {
    case 0:
      return Qt::NoPen;
    case 2:
      return Qt::DashLine;
    case 3:
      return Qt::DotLine;
    case 4:
      return Qt::DashDotLine;
    case 5:
      return Qt::DashDotDotLine;
    default:
      return Qt::SolidLine;
  }
}

FormLine::FormLine(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FormLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(BorderPen(this));
  p.drawLine(Int(this, "x1", 0), Int(this, "y1", 0), Int(this, "x2", 0), Int(this, "y2", 0));
}

FormShape::FormShape(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FormShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPen pen = BorderPen(this);
  const int shape = Int(this, "shape", 0);
  // Squares and circles take the shorter side, centred in the widget.
  QRectF r(rect());
  if (shape == 1 || shape == 3 || shape == 5) {
    const qreal side = std::min(r.width(), r.height());
    r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
  }
  // The border lies inside the shape's rectangle.
  const qreal inset = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
  r.adjust(inset, inset, -inset, -inset);
  QPainterPath path;
  if (shape == 2 || shape == 3) {
    p.setRenderHint(QPainter::Antialiasing);
    path.addEllipse(r);
  } else if (shape == 4 || shape == 5) {
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::min(r.width(), r.height()) / 6;
    path.addRoundedRect(r, radius, radius);
  } else {
    path.addRect(r);
  }
  if (Int(this, "backStyle", 0) == 1) p.fillPath(path, Colour(this, "backColor", Qt::white));
  const Qt::BrushStyle fill = HatchStyle(Int(this, "fillStyle", 1));
  if (fill != Qt::NoBrush) p.fillPath(path, QBrush(Colour(this, "fillColor", Qt::black), fill));
  p.strokePath(path, pen);
}

FormChart::FormChart(QWidget* parent) : QWidget(parent) {}

void FormChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  auto picture = platform::DrawChart(ChartFromJson(property("chart").toString()), width(), height());
  if (picture.ok() && *picture) p.drawImage(0, 0, platform::qt::ToQImage(**picture));
}

namespace {

QJsonArray Texts(const std::vector<std::u16string>& texts) {
  QJsonArray a;
  for (const auto& t : texts) a.append(QString::fromStdU16String(t));
  return a;
}

std::vector<std::u16string> TextsOf(const QJsonValue& v) {
  std::vector<std::u16string> out;
  for (const QJsonValue& t : v.toArray()) out.push_back(t.toString().toStdU16String());
  return out;
}

}  // namespace

QString ChartToJson(const platform::ChartData& chart) {
  QJsonObject o;
  o[QStringLiteral("kind")] = static_cast<int>(chart.kind);
  o[QStringLiteral("title")] = QString::fromStdU16String(chart.title);
  o[QStringLiteral("rowLabels")] = Texts(chart.row_labels);
  o[QStringLiteral("columnLabels")] = Texts(chart.column_labels);
  QJsonArray rows;
  for (const auto& row : chart.data) {
    QJsonArray values;
    for (double v : row) values.append(v);
    rows.append(values);
  }
  o[QStringLiteral("data")] = rows;
  o[QStringLiteral("legend")] = chart.show_legend;
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

platform::ChartData ChartFromJson(const QString& json) {
  platform::ChartData chart;
  const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
  switch (o.value(QStringLiteral("kind")).toInt(1)) {
    case 3:
      chart.kind = platform::ChartKind::Line;
      break;
    case 5:
      chart.kind = platform::ChartKind::Area;
      break;
    case 14:
      chart.kind = platform::ChartKind::Pie;
      break;
    default:
      chart.kind = platform::ChartKind::Bar;
      break;
  }
  chart.title = o.value(QStringLiteral("title")).toString().toStdU16String();
  chart.row_labels = TextsOf(o.value(QStringLiteral("rowLabels")));
  chart.column_labels = TextsOf(o.value(QStringLiteral("columnLabels")));
  for (const QJsonValue& row : o.value(QStringLiteral("data")).toArray()) {
    std::vector<double> values;
    for (const QJsonValue& v : row.toArray()) values.push_back(v.toDouble());
    chart.data.push_back(std::move(values));
  }
  chart.show_legend = o.value(QStringLiteral("legend")).toBool(true);
  return chart;
}

FormPlaceholder::FormPlaceholder(QWidget* parent) : QWidget(parent) {}

void FormPlaceholder::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect().adjusted(0, 0, -1, -1);
  p.fillRect(r, palette().color(QPalette::Base));
  QPen pen(palette().color(QPalette::Mid));
  pen.setStyle(Qt::DashLine);
  p.setPen(pen);
  p.drawRect(r);
  p.setPen(palette().color(QPalette::PlaceholderText));
  const QString text = property("controlName").toString() + QStringLiteral("\n(") +
                       property("controlType").toString() + QStringLiteral(")");
  p.drawText(r.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, text);
}

void PlaceLineWidget(QWidget* line, QPoint a, QPoint b) {
  // The widget covers both ends and the pen's width around them.
  const int pad = std::max(1, Int(line, "borderWidth", 1)) / 2;
  const QRect box = QRect(a, b).normalized().adjusted(-pad, -pad, pad + 1, pad + 1);
  line->setGeometry(box);
  line->setProperty("x1", a.x() - box.x());
  line->setProperty("y1", a.y() - box.y());
  line->setProperty("x2", b.x() - box.x());
  line->setProperty("y2", b.y() - box.y());
  line->update();
}

QWidget* CreateDrawnWidget(const QString& class_name, QWidget* parent) {
  if (class_name == QLatin1String(kFormLineClass)) return new FormLine(parent);
  if (class_name == QLatin1String(kFormShapeClass)) return new FormShape(parent);
  if (class_name == QLatin1String(kFormPlaceholderClass)) return new FormPlaceholder(parent);
  if (class_name == QLatin1String(kFormChartClass)) return new FormChart(parent);
  return nullptr;
}

QString DrawnWidgetClass(const QWidget* widget) {
  if (dynamic_cast<const FormLine*>(widget)) return QLatin1String(kFormLineClass);
  if (dynamic_cast<const FormShape*>(widget)) return QLatin1String(kFormShapeClass);
  if (dynamic_cast<const FormPlaceholder*>(widget)) return QLatin1String(kFormPlaceholderClass);
  if (dynamic_cast<const FormChart*>(widget)) return QLatin1String(kFormChartClass);
  return {};
}

// --- The host's controls for the drawn widgets.

namespace {

using platform::ControlKind;

const MemberKey kBackColor(u"BackColor");
const MemberKey kBackStyle(u"BackStyle");
const MemberKey kBorderColor(u"BorderColor");
const MemberKey kBorderStyle(u"BorderStyle");
const MemberKey kBorderWidth(u"BorderWidth");
const MemberKey kEditCopy(u"EditCopy");
const MemberKey kFillColor(u"FillColor");
const MemberKey kFillStyle(u"FillStyle");
const MemberKey kShape(u"Shape");
const MemberKey kX1(u"X1");
const MemberKey kX2(u"X2");
const MemberKey kY1(u"Y1");
const MemberKey kY2(u"Y2");

int32_t HostColor(const QColor& c) {
  return static_cast<int32_t>(static_cast<uint32_t>(c.red()) |
                              (static_cast<uint32_t>(c.green()) << 8) |
                              (static_cast<uint32_t>(c.blue()) << 16));
}

Variant Small(int n) { return Variant(static_cast<int16_t>(n)); }

class DrawnLineControl : public WidgetControl {
 public:
  using WidgetControl::WidgetControl;
  std::u16string TypeName() const override { return u"Line"; }
  bool Implements(ControlKind k) const override { return k == ControlKind::Line; }

 protected:
  Result<Variant> GetOwn(MemberKey m, Args, bool& handled) override {
    QWidget* w = widget_;
    const QPoint at = container_widget_ ? w->mapTo(container_widget_, QPoint(0, 0)) : w->pos();
    if (m == kX1) return InUnits(at.x() + Int(w, "x1", 0));
    if (m == kY1) return InUnits(at.y() + Int(w, "y1", 0));
    if (m == kX2) return InUnits(at.x() + Int(w, "x2", 0));
    if (m == kY2) return InUnits(at.y() + Int(w, "y2", 0));
    if (m == kBorderWidth) return Small(std::max(1, Int(w, "borderWidth", 1)));
    if (m == kBorderStyle) return Small(Int(w, "borderStyle", 1));
    if (m == kBorderColor) return Variant(HostColor(Colour(w, "borderColor", Qt::black)));
    handled = false;
    return Variant();
  }
  // Moving an end point (as the resize component does) moves the widget to
  // the new ends' bounding box.
  Status LetOwn(MemberKey m, Args, const Variant& value, bool& handled) override {
    if (m != kX1 && m != kY1 && m != kX2 && m != kY2) {
      handled = false;
      return Status::Ok();
    }
    HOST_ASSIGN_OR_RETURN(int32_t px, ToPixels(value));
    QWidget* w = widget_;
    const QPoint at = container_widget_ ? w->mapTo(container_widget_, QPoint(0, 0)) : w->pos();
    QPoint a(at.x() + Int(w, "x1", 0), at.y() + Int(w, "y1", 0));
    QPoint b(at.x() + Int(w, "x2", 0), at.y() + Int(w, "y2", 0));
    if (m == kX1) a.setX(px);
    if (m == kY1) a.setY(px);
    if (m == kX2) b.setX(px);
    if (m == kY2) b.setY(px);
    PlaceLineWidget(w, a - (at - w->pos()), b - (at - w->pos()));
    return Status::Ok();
  }
};

class DrawnShapeControl : public WidgetControl {
 public:
  using WidgetControl::WidgetControl;
  std::u16string TypeName() const override { return u"Shape"; }
  bool Implements(ControlKind k) const override { return k == ControlKind::Shape; }

 protected:
  Result<Variant> GetOwn(MemberKey m, Args, bool& handled) override {
    QWidget* w = widget_;
    if (m == kShape) return Small(Int(w, "shape", 0));
    if (m == kBorderWidth) return Small(std::max(1, Int(w, "borderWidth", 1)));
    if (m == kBorderStyle) return Small(Int(w, "borderStyle", 1));
    if (m == kBorderColor) return Variant(HostColor(Colour(w, "borderColor", Qt::black)));
    if (m == kFillStyle) return Small(Int(w, "fillStyle", 1));
    if (m == kFillColor) return Variant(HostColor(Colour(w, "fillColor", Qt::black)));
    if (m == kBackStyle) return Small(Int(w, "backStyle", 0));
    if (m == kBackColor) return Variant(HostColor(Colour(w, "backColor", Qt::white)));
    handled = false;
    return Variant();
  }
};

// The chart prints as the picture its EditCopy puts on the clipboard: the
// chart at the widget's size.
class DrawnChartControl : public WidgetControl {
 public:
  using WidgetControl::WidgetControl;
  std::u16string TypeName() const override { return u"MSChart"; }

 protected:
  Result<Variant> CallOwn(MemberKey m, Args, bool& handled) override {
    if (m != kEditCopy) {
      handled = false;
      return Variant();
    }
    QWidget* w = widget_;
    HOST_ASSIGN_OR_RETURN(auto picture, platform::DrawChart(ChartFromJson(w->property("chart").toString()),
                                                            w->width(), w->height()));
    platform::CurrentUi().SetClipboardPicture(picture);
    return Variant();
  }
};

// A placeholder stands for a control of its class that nothing prints: the
// print job collects it under its class and leaves it out, as it does the
// form's own control.
class PlaceholderControl : public WidgetControl {
 public:
  using WidgetControl::WidgetControl;
  std::u16string TypeName() const override {
    return widget_ ? widget_->property("controlType").toString().toStdU16String() : u"Object";
  }
};

}  // namespace

std::shared_ptr<WidgetControl> MakeDrawnControl(QWidget* widget,
                                                const std::shared_ptr<FormShared>& shared,
                                                std::u16string name) {
  if (dynamic_cast<FormLine*>(widget)) {
    return std::make_shared<DrawnLineControl>(widget, shared, std::move(name));
  }
  if (dynamic_cast<FormShape*>(widget)) {
    return std::make_shared<DrawnShapeControl>(widget, shared, std::move(name));
  }
  if (dynamic_cast<FormPlaceholder*>(widget)) {
    return std::make_shared<PlaceholderControl>(widget, shared, std::move(name));
  }
  if (dynamic_cast<FormChart*>(widget)) {
    return std::make_shared<DrawnChartControl>(widget, shared, std::move(name));
  }
  return nullptr;
}

}  // namespace hosts::qwidget
