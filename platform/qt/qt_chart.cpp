// Charts drawn with Qt Charts into a picture.

#include <QGraphicsScene>
#include <QFontMetrics>
#include <QImage>
#include <QSet>
#include <QPainter>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <memory>

#include "platform/device/chart_drawing.h"
#include "platform/qt/application.h"

namespace platform {

namespace {

std::u16string FromQ(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

double At(const ChartData& c, size_t row, size_t col) {
  if (row >= c.data.size() || col >= c.data[row].size()) return 0;
  return c.data[row][col];
}

// A text cut to what `pixels` can show in `font`, with an ellipsis. Cut
// first to one character a pixel (none is narrower), so that the work grows
// with the chart, not the text: the chart library's own truncation measures
// the text once per character it removes.
QString Elided(const std::u16string& text, const QFont& font, int32_t pixels) {
  const size_t most = static_cast<size_t>(std::max(pixels, 1));
  QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(std::min(text.size(), most)));
  if (text.size() > most) s += QChar(0x2026);
  return QFontMetrics(font).elidedText(s, Qt::ElideRight, std::max(pixels, 1));
}

// Labels are shown in the legend or under the axis, at most half the chart
// wide.
struct Labels {
  const ChartData& c;
  QFont font;
  int32_t pixels;

  QString Row(size_t row) const {
    return row < c.row_labels.size() ? Elided(c.row_labels[row], font, pixels)
                                     : QString::number(row + 1);
  }
  QString Column(size_t col) const {
    return col < c.column_labels.size() ? Elided(c.column_labels[col], font, pixels)
                                        : QStringLiteral("C%1").arg(col + 1);
  }
};

// The categories under the axis: an axis takes each text once, so a label
// met before (or cut to one met before) gets its row number.
QBarCategoryAxis* CategoryAxis(const Labels& labels, size_t rows) {
  auto* x = new QBarCategoryAxis();
  QSet<QString> seen;
  for (size_t r = 0; r < rows; ++r) {
    QString label = labels.Row(r);
    if (seen.contains(label)) label += QStringLiteral(" (%1)").arg(r + 1);
    seen.insert(label);
    x->append(label);
  }
  return x;
}

// A legend lists a series (a pie: a slice) per entry, and laying out
// thousands of entries costs minutes: beyond this many the legend is left
// out, as it could not be read anyway.
constexpr size_t kMaxLegendEntries = 200;

// Each series and each slice is an item of the chart's scene, and the scene's
// cost grows faster than their number: a pie keeps its largest slices up to
// this many, the others joined into one; a chart of more series than this
// is refused.
constexpr size_t kMaxSeries = 256;
// Every bar and every category label is laid out on its own: a bar, line or
// area chart draws at most this many values (categories times series).
constexpr uint64_t kMaxValues = 10'000;

size_t LegendEntries(const ChartData& c, size_t rows, size_t cols) {
  return c.kind == ChartKind::Pie ? rows : cols;
}

// Category axis along the bottom and a value axis from zero (or the lowest
// value) to the highest.
void AddAxes(QChart& chart, QAbstractSeries* series, const Labels& labels, size_t rows, double lo,
             double hi) {
  auto* x = CategoryAxis(labels, rows);
  auto* y = new QValueAxis();
  y->setRange(std::min(lo, 0.0), hi > lo ? hi : lo + 1);
  y->applyNiceNumbers();
  chart.addAxis(x, Qt::AlignBottom);
  chart.addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
}

}  // namespace

Result<std::shared_ptr<Picture>> DrawChart(const ChartData& c, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return HostError::Of(kErrInvalidCall);
  if (width > kMaxChartPixels || height > kMaxChartPixels) return HostError::Of(kErrOutOfMemory);
  qt::EnsureApplication();
  size_t rows = std::max(c.data.size(), c.row_labels.size());
  size_t cols = c.column_labels.size();
  for (const auto& row : c.data) cols = std::max(cols, row.size());
  if (c.kind != ChartKind::Pie && static_cast<uint64_t>(rows) * cols > kMaxValues) {
    return HostError::Of(kErrOutOfMemory, u"A chart of " + FromQ(QString::number(rows * cols)) +
                                              u" values is more than the " +
                                              FromQ(QString::number(kMaxValues)) +
                                              u" a chart draws");
  }
  if (c.kind != ChartKind::Pie && cols > kMaxSeries) {
    return HostError::Of(kErrOutOfMemory, u"A chart of " + FromQ(QString::number(cols)) +
                                              u" series is more than the " +
                                              FromQ(QString::number(kMaxSeries)) +
                                              u" a chart draws");
  }
  double lo = 0;
  double hi = 0;
  for (const auto& row : c.data) {
    for (double v : row) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }

  auto chart = std::make_unique<QChart>();
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundBrush(Qt::white);
  chart->setBackgroundRoundness(0);
  if (!c.title.empty()) chart->setTitle(Elided(c.title, chart->titleFont(), width));
  chart->legend()->setVisible(c.show_legend && LegendEntries(c, rows, cols) <= kMaxLegendEntries);
  chart->legend()->setAlignment(Qt::AlignRight);
  const Labels labels{c, chart->legend()->font(), width / 2};

  switch (c.kind) {
    case ChartKind::Pie: {
      auto* series = new QPieSeries();
      std::vector<size_t> order(rows);
      for (size_t r = 0; r < rows; ++r) order[r] = r;
      const bool joined = rows > kMaxSeries;
      if (joined) {
        // The largest slices keep their place; the rest are one slice.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return At(c, a, 0) > At(c, b, 0); });
        order.resize(kMaxSeries - 1);
        std::sort(order.begin(), order.end());
      }
      double shown = 0;
      for (size_t r : order) {
        series->append(labels.Row(r), std::max(At(c, r, 0), 0.0));
        shown += std::max(At(c, r, 0), 0.0);
      }
      if (joined) {
        double total = 0;
        for (size_t r = 0; r < rows; ++r) total += std::max(At(c, r, 0), 0.0);
        series->append(QStringLiteral("%1 others").arg(rows - order.size()),
                       std::max(total - shown, 0.0));
      }
      chart->addSeries(series);
      break;
    }
    case ChartKind::Line:
    case ChartKind::Area: {
      // Stacked areas would hide one another's values: each series is drawn
      // from zero, later ones over earlier ones, half transparent.
      QAbstractSeries* first = nullptr;
      for (size_t col = 0; col < cols; ++col) {
        auto* line = new QLineSeries();
        for (size_t r = 0; r < rows; ++r) line->append(static_cast<double>(r), At(c, r, col));
        QAbstractSeries* series = line;
        if (c.kind == ChartKind::Area) {
          auto* area = new QAreaSeries(line);
          // An area series does not own its boundary line: the line goes
          // with the area.
          line->setParent(area);
          QColor fill = QColor::fromHsv(static_cast<int>((col * 67) % 360), 160, 220);
          fill.setAlpha(170);
          area->setBrush(fill);
          series = area;
        }
        series->setName(labels.Column(col));
        chart->addSeries(series);
        if (first == nullptr) first = series;
      }
      if (first != nullptr) {
        // The points lie on 0 .. rows - 1, the places of the categories.
        auto* x = CategoryAxis(labels, rows);
        auto* y = new QValueAxis();
        y->setRange(std::min(lo, 0.0), hi > lo ? hi : lo + 1);
        y->applyNiceNumbers();
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (QAbstractSeries* s : chart->series()) {
          s->attachAxis(x);
          s->attachAxis(y);
        }
      }
      break;
    }
    case ChartKind::Bar:
    default: {
      auto* series = new QBarSeries();
      for (size_t col = 0; col < cols; ++col) {
        auto* set = new QBarSet(labels.Column(col));
        for (size_t r = 0; r < rows; ++r) *set << At(c, r, col);
        series->append(set);
      }
      chart->addSeries(series);
      AddAxes(*chart, series, labels, rows, lo, hi);
      break;
    }
  }

  QGraphicsScene scene;
  QChart* raw = chart.release();
  scene.addItem(raw);  // the scene owns the chart from here on
  raw->setGeometry(QRectF(0, 0, width, height));
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
  }
  auto picture = Picture::Make(width, height);
  for (int32_t y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
    for (int32_t x = 0; x < width; ++x) picture->set_pixel(x, y, line[x] | 0xFF000000u);
  }
  return picture;
}

}  // namespace platform
