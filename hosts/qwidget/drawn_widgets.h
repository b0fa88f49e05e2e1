#pragma once
// Widgets for the drawn controls of old forms, which Qt has no widget for: a
// line between any two points, a shape (rectangle, square, oval, circle,
// rounded rectangle or square, filled or hatched), and the placeholder that
// stands for a control with no Qt counterpart.
//
// Their settings are dynamic properties, so that a Designer file holds them
// as plain properties of a custom widget and the Designer loader gives them
// back:
//
//   FormLine         x1, y1, x2, y2 (pixels, in the widget), borderColor,
//                    borderWidth, borderStyle
//   FormShape        shape, borderColor, borderWidth, borderStyle, fillStyle,
//                    fillColor, backStyle, backColor
//   FormChart        chart (what it shows, as JSON: kind, title, rowLabels,
//                    columnLabels, data, legend)
//   FormPlaceholder  controlType, controlName
//
// Colours are QColor values; the numbers are the classic ones (shape 0 to 5,
// border style 0 transparent to 6 inside solid, fill style 0 solid,
// 1 transparent, 2 to 7 hatches, back style 0 transparent, 1 opaque).
//
// The QWidget host knows FormLine as a Line, FormShape as a Shape and
// FormChart as an MSChart (printed as its picture), and a placeholder as a
// control of its class that no renderer prints.

#include <QPoint>
#include <QString>
#include <QWidget>

#include "platform/device/chart_drawing.h"

namespace hosts::qwidget {

// The class names the Designer file and its loader use.
inline constexpr const char* kFormLineClass = "FormLine";
inline constexpr const char* kFormShapeClass = "FormShape";
inline constexpr const char* kFormPlaceholderClass = "FormPlaceholder";
inline constexpr const char* kFormChartClass = "FormChart";

class FormLine : public QWidget {
 public:
  explicit FormLine(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class FormShape : public QWidget {
 public:
  explicit FormShape(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A chart drawn by the platform's chart drawing at the widget's size.
class FormChart : public QWidget {
 public:
  explicit FormChart(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class FormPlaceholder : public QWidget {
 public:
  explicit FormPlaceholder(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A new widget of one of the classes above by its class name; null for any
// other name.
QWidget* CreateDrawnWidget(const QString& class_name, QWidget* parent);
// The class name of a drawn widget; empty for any other widget.
QString DrawnWidgetClass(const QWidget* widget);

// The pen of a classic border style (1 solid, 2 dash, 3 dot, 4 dash-dot,
// 5 dash-dot-dot, 6 inside solid); Qt::NoPen for 0.
Qt::PenStyle BorderPenStyle(int border_style);

// A chart's content as the JSON text of a FormChart's "chart" property, and
// back (an empty or unreadable text is an empty bar chart).
QString ChartToJson(const platform::ChartData& chart);
platform::ChartData ChartFromJson(const QString& json);

// Places a line widget so that it runs from `a` to `b` (pixels in its
// parent): its geometry becomes the ends' bounding box and its end points
// follow.
void PlaceLineWidget(QWidget* line, QPoint a, QPoint b);

}  // namespace hosts::qwidget
