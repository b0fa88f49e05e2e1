#include "hosts/qwidget/ui_form.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUiLoader>
#include <QXmlStreamReader>
#include <optional>
#include <utility>

#include "hosts/qwidget/drawn_widgets.h"
#include "hosts/qwidget/widget_host.h"
#include "platform/forms/frm_parser.h"
#include "platform/host/rounding.h"
#include "platform/forms/frm_paths.h"
#include "platform/host/text.h"

namespace hosts::qwidget {

namespace {

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

// A widget table holds a slot for every cell and a header section for every
// row, so a size the content file asks for is checked, in 64 bits, before the
// table is touched: a few bytes of JSON may not ask for gigabytes.
constexpr int64_t kMaxTableCells = 10'000'000;

std::optional<std::string> TableTooLarge(const QString& name, int64_t rows, int64_t cols) {
  if (rows < 0 || cols < 0) return name.toStdString() + ": a negative number of rows or columns";
  if (rows * cols <= kMaxTableCells && rows <= kMaxTableCells && cols <= kMaxTableCells) {
    return std::nullopt;
  }
  return name.toStdString() + ": " + std::to_string(rows) + " rows of " + std::to_string(cols) +
         " columns are more than the " + std::to_string(kMaxTableCells) +
         " cells a table may have";
}

int64_t WidestRow(const platform::forms::GridContent& g) {
  int64_t cols = 0;
  for (const auto& r : g.cells) cols = std::max(cols, static_cast<int64_t>(r.size()));
  return cols;
}

void FillTable(QTableWidget* t, const platform::forms::GridContent& g, int64_t rows, int64_t cols) {
  // A first fixed row gives the column headers, a first fixed column the row
  // headers; the table hides a header the grid has no fixed row or column for.
  const int fixed_rows = g.fixed_rows.value_or(1);
  const int fixed_cols = std::min(g.fixed_cols.value_or(0), 1);
  const int rows_in = static_cast<int>(g.cells.size());
  t->setColumnCount(static_cast<int>(cols));
  t->setRowCount(static_cast<int>(rows));
  auto cell = [&](int r, int c) {
    const auto& row = g.cells[static_cast<size_t>(r)];
    return c < static_cast<int>(row.size()) ? Q(row[static_cast<size_t>(c)]) : QString();
  };
  if (fixed_rows > 0 && !g.cells.empty()) {
    // The headings keep the alignment the form gave them.
    std::vector<QVariant> aligned;
    for (int c = 0; c < t->columnCount(); ++c) {
      const QTableWidgetItem* h = t->horizontalHeaderItem(c);
      aligned.push_back(h ? h->data(Qt::TextAlignmentRole) : QVariant());
    }
    QStringList header;
    for (int c = fixed_cols; c < static_cast<int>(g.cells[0].size()); ++c) header << cell(0, c);
    t->setHorizontalHeaderLabels(header);
    for (int c = 0; c < t->columnCount() && c < static_cast<int>(aligned.size()); ++c) {
      if (QTableWidgetItem* h = t->horizontalHeaderItem(c); h && aligned[c].isValid()) {
        h->setData(Qt::TextAlignmentRole, aligned[c]);
      }
    }
  }
  t->horizontalHeader()->setVisible(fixed_rows > 0);
  if (fixed_cols > 0) {
    QStringList header;
    for (int r = fixed_rows; r < rows_in; ++r) header << cell(r, 0);
    t->setVerticalHeaderLabels(header);
  }
  if (g.fixed_cols) t->verticalHeader()->setVisible(fixed_cols > 0);
  for (int r = fixed_rows; r < rows_in; ++r) {
    const auto& row = g.cells[static_cast<size_t>(r)];
    for (int c = fixed_cols; c < static_cast<int>(row.size()); ++c) {
      t->setItem(r - fixed_rows, c - fixed_cols, new QTableWidgetItem(Q(row[static_cast<size_t>(c)])));
    }
  }
  // Sizes in twips of 15-twip pixels; the twips themselves are kept for the
  // host, which answers them while the table shows them.
  QVariantList widths, heights;
  for (size_t c = 0; c < g.col_widths.size() && c < static_cast<size_t>(cols + fixed_cols); ++c) {
    const int32_t twips = g.col_widths[c];
    widths << twips;
    if (twips < 0) continue;
    const int px = platform::RoundToInt32(twips / 15.0);
    if (static_cast<int>(c) < fixed_cols) {
      t->verticalHeader()->setFixedWidth(px);
    } else {
      t->setColumnWidth(static_cast<int>(c) - fixed_cols, px);
    }
  }
  if (!g.row_heights.empty()) {
    t->verticalHeader()->setMinimumSectionSize(1);
    t->horizontalHeader()->setMinimumSectionSize(1);
  }
  for (size_t r = 0; r < g.row_heights.size() && r < static_cast<size_t>(rows + fixed_rows); ++r) {
    const int32_t twips = g.row_heights[r];
    heights << twips;
    if (twips < 0) continue;
    const int px = platform::RoundToInt32(twips / 15.0);
    if (static_cast<int>(r) < fixed_rows) {
      t->horizontalHeader()->setFixedHeight(px);
    } else {
      t->setRowHeight(static_cast<int>(r) - fixed_rows, px);
    }
  }
  if (!widths.isEmpty()) t->setProperty(kDesignColWidths, widths);
  if (!heights.isEmpty()) t->setProperty(kDesignRowHeights, heights);
}

// The data rows and columns a table widget gets for `g`: the rows and
// columns it names or the cells it gives, whichever is more, less the fixed
// (header) rows.
std::pair<int64_t, int64_t> TableSize(const platform::forms::GridContent& g) {
  const int64_t fixed_rows = g.fixed_rows.value_or(1);
  const int64_t rows_in = static_cast<int64_t>(g.cells.size());
  const int64_t fixed_cols = std::min<int64_t>(g.fixed_cols.value_or(0), 1);
  const int64_t cols = std::max<int64_t>(g.cols.value_or(0), WidestRow(g)) - fixed_cols;
  const int64_t data_rows = std::max<int64_t>(g.rows.value_or(0), rows_in) - fixed_rows;
  return {std::max<int64_t>(data_rows, 0), std::max<int64_t>(cols, 0)};
}

void FillModel(QTableView* view, const platform::forms::GridContent& g) {
  const int fixed_rows = g.fixed_rows.value_or(1);
  auto* model = new QStandardItemModel(0, static_cast<int>(WidestRow(g)), view);
  if (fixed_rows > 0 && !g.cells.empty()) {
    QStringList header;
    for (const auto& cell : g.cells[0]) header << Q(cell);
    model->setHorizontalHeaderLabels(header);
  }
  for (size_t r = static_cast<size_t>(fixed_rows); r < g.cells.size(); ++r) {
    QList<QStandardItem*> items;
    for (const auto& cell : g.cells[r]) items << new QStandardItem(Q(cell));
    model->appendRow(items);
  }
  view->setModel(model);
}

void FillTree(QTreeWidget* t, const platform::forms::ControlContent& c) {
  if (!c.columns.empty()) {
    QStringList header;
    for (const auto& col : c.columns) header << Q(col.caption);
    t->setColumnCount(static_cast<int>(header.size()));
    t->setHeaderLabels(header);
    for (size_t i = 0; i < c.columns.size(); ++i) {
      if (c.columns[i].width) t->setColumnWidth(static_cast<int>(i), *c.columns[i].width / 15);
      if (const auto a = c.columns[i].alignment; a && (*a == 1 || *a == 2)) {
        t->headerItem()->setTextAlignment(
            static_cast<int>(i), (*a == 1 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter);
      }
    }
  }
  if (c.items) {
    t->clear();
    for (const auto& item : *c.items) {
      QStringList texts{Q(item.text)};
      for (const auto& s : item.sub_items) texts << Q(s);
      t->addTopLevelItem(new QTreeWidgetItem(texts));
    }
  }
}

}  // namespace

std::vector<std::string> ApplyWidgetContent(QWidget* form, const platform::forms::ContentFile& content,
                                            const QString& folder, std::string* error) {
  std::vector<std::string> warnings;
  for (const auto& c : content.controls) {
    QString name = Q(c.name);
    if (c.index) name += QStringLiteral("_%1").arg(*c.index);
    QWidget* w = form->objectName() == name ? form : form->findChild<QWidget*>(name);
    if (!w) {
      warnings.push_back("no widget is named " + name.toStdString());
      continue;
    }
    bool used = false;
    if (c.text) {
      if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(Q(*c.text)), used = true;
      if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setPlainText(Q(*c.text)), used = true;
      if (auto* e = qobject_cast<QTextEdit*>(w)) e->setPlainText(Q(*c.text)), used = true;
      if (auto* e = qobject_cast<QComboBox*>(w); e && e->isEditable()) {
        e->setEditText(Q(*c.text));
        used = true;
      }
    }
    if (c.caption) {
      if (auto* l = qobject_cast<QLabel*>(w)) l->setText(Q(*c.caption)), used = true;
      if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(Q(*c.caption)), used = true;
      if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(Q(*c.caption)), used = true;
      if (w == form) form->setWindowTitle(Q(*c.caption)), used = true;
    }
    if (c.list) {
      QStringList items;
      for (const auto& s : *c.list) items << Q(s);
      if (auto* l = qobject_cast<QListWidget*>(w)) {
        l->clear();
        l->addItems(items);
        used = true;
      }
      if (auto* b = qobject_cast<QComboBox*>(w)) {
        b->clear();
        b->addItems(items);
        used = true;
      }
    }
    if (c.grid) {
      if (auto* t = qobject_cast<QTableWidget*>(w)) {
        const auto [rows, cols] = TableSize(*c.grid);
        if (auto too_large = TableTooLarge(name, rows, cols)) {
          if (error) *error = *too_large;
          return warnings;
        }
        FillTable(t, *c.grid, rows, cols);
        used = true;
      } else if (auto* v = qobject_cast<QTableView*>(w)) {
        FillModel(v, *c.grid);
        used = true;
      }
    }
    if (!c.columns.empty() || c.items) {
      if (auto* t = qobject_cast<QTreeWidget*>(w)) {
        FillTree(t, c);
        used = true;
      }
    }
    if (c.picture) {
      if (auto* l = qobject_cast<QLabel*>(w)) {
        auto resolved = platform::forms::ResolveInFolder(std::filesystem::path(folder.toStdU16String()),
                                                         *c.picture);
        QPixmap pixmap;
        if (resolved && resolved->exists &&
            pixmap.load(QString::fromStdU16String(resolved->path.u16string()))) {
          l->setPixmap(pixmap);
          used = true;
        } else {
          warnings.push_back("the picture of " + name.toStdString() + " cannot be read");
          continue;
        }
      }
    }
    if (!used) warnings.push_back(name.toStdString() + " takes none of the content given for it");
  }
  return warnings;
}

namespace {

// Whether `reference`, a picture a form names, stays inside the form's
// folder (under the rule of its other files); the reason when it does not.
// Qt's own resources (":/...") are the program's, not the file system's.
std::optional<QString> LeavesFolder(const QString& folder, const QString& reference) {
  if (reference.startsWith(QLatin1Char(':'))) return std::nullopt;
  auto resolved = platform::forms::ResolveInFolder(std::filesystem::path(folder.toStdU16String()),
                                                   reference.toStdU16String());
  if (resolved) return std::nullopt;
  return QString::fromStdU16String(resolved.error().message);
}

// The pictures of a style sheet: the text inside each url(...).
QStringList StyleSheetUrls(const QString& sheet) {
  QStringList urls;
  for (qsizetype at = sheet.indexOf(QLatin1String("url("), 0, Qt::CaseInsensitive); at >= 0;
       at = sheet.indexOf(QLatin1String("url("), at + 4, Qt::CaseInsensitive)) {
    const qsizetype close = sheet.indexOf(QLatin1Char(')'), at + 4);
    if (close < 0) break;
    QString url = sheet.mid(at + 4, close - at - 4).trimmed();
    if (url.size() >= 2 && (url.front() == QLatin1Char('"') || url.front() == QLatin1Char('\''))) {
      url = url.mid(1, url.size() - 2);
    }
    urls << url;
  }
  return urls;
}

// Reads the form once before the loader builds it:
// - widgets and layouts are built by recursion, one level per element, so a
//   file nested far deeper than any real form is refused at the line that
//   goes too deep instead of exhausting the stack;
// - every picture it names (pixmaps, icons, style sheet images) must lie in
//   the form's folder, as the pictures of form and content files must, so
//   that a form cannot print any image the user can read.
// Empty when the file passes (or is not XML, which the loader reports).
QString PreScan(QIODevice& file, const QString& folder) {
  static const QStringList kPictureElements = {
      QStringLiteral("pixmap"),     QStringLiteral("iconset"),    QStringLiteral("normaloff"),
      QStringLiteral("normalon"),   QStringLiteral("disabledoff"), QStringLiteral("disabledon"),
      QStringLiteral("activeoff"),  QStringLiteral("activeon"),   QStringLiteral("selectedoff"),
      QStringLiteral("selectedon")};
  QXmlStreamReader xml(&file);
  size_t depth = 0;
  bool in_style_sheet = false;
  bool in_iconset = false;
  auto refuse = [&](const QString& reference, const QString& why) {
    return QStringLiteral("line %1: the picture \"%2\" %3")
        .arg(xml.lineNumber())
        .arg(reference, why);
  };
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      if (++depth > 4 * platform::forms::kMaxBlockNesting) {
        return QStringLiteral("line %1: elements nested deeper than %2 levels")
            .arg(xml.lineNumber())
            .arg(4 * platform::forms::kMaxBlockNesting);
      }
      const QStringView element = xml.name();
      if (element == QLatin1String("property")) {
        in_style_sheet = xml.attributes().value(QLatin1String("name")) == QLatin1String("styleSheet");
      } else if (in_style_sheet && element == QLatin1String("string")) {
        const QString sheet = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        --depth;  // the element's end was read with its text
        for (const QString& url : StyleSheetUrls(sheet)) {
          if (auto why = LeavesFolder(folder, url)) return refuse(url, *why);
        }
      } else if (kPictureElements.contains(element.toString())) {
        const bool iconset = element == QLatin1String("iconset");
        in_iconset = in_iconset || iconset;
        const QString text = iconset
                                 ? QString()
                                 : xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        if (!iconset) --depth;
        if (!text.isEmpty()) {
          if (auto why = LeavesFolder(folder, text)) return refuse(text, *why);
        }
      }
    } else if (token == QXmlStreamReader::Characters && !xml.isWhitespace() && in_iconset) {
      // An icon set of the older format names its file as its own text.
      const QString text = xml.text().toString().trimmed();
      if (auto why = LeavesFolder(folder, text)) return refuse(text, *why);
    } else if (token == QXmlStreamReader::EndElement) {
      if (xml.name() == QLatin1String("property")) in_style_sheet = false;
      if (xml.name() == QLatin1String("iconset")) in_iconset = false;
      --depth;
    }
  }
  return {};
}

}  // namespace

namespace {

// The loader, with the drawn widgets of converted form files.
class FormLoader : public QUiLoader {
 public:
  QWidget* createWidget(const QString& class_name, QWidget* parent, const QString& name) override {
    if (QWidget* w = CreateDrawnWidget(class_name, parent)) {
      w->setObjectName(name);
      return w;
    }
    return QUiLoader::createWidget(class_name, parent, name);
  }
};

// A Designer font holds whole points; a converted form keeps a size between
// them in the widget's "fontPointSize".
void ApplyFractionalFontSizes(QWidget* form) {
  QList<QWidget*> widgets = form->findChildren<QWidget*>();
  widgets.prepend(form);
  for (QWidget* w : widgets) {
    bool ok = false;
    const double size = w->property("fontPointSize").toDouble(&ok);
    if (!ok || size <= 0 || size > 2048) continue;
    QFont f = w->font();
    f.setPointSizeF(size);
    w->setFont(f);
  }
  // A text edit's tab stops, which the Designer file keeps beside its HTML.
  for (QTextEdit* edit : form->findChildren<QTextEdit*>()) {
    const QString stops = edit->property(kTabStops).toString();
    if (stops.isEmpty()) continue;
    for (const QString& entry : stops.split(u';', Qt::SkipEmptyParts)) {
      const QStringList parts = entry.split(u'=');
      if (parts.size() != 2) continue;
      QTextBlock block = edit->document()->findBlockByNumber(parts[0].toInt());
      if (!block.isValid()) continue;
      QList<QTextOption::Tab> tabs;
      for (const QString& at : parts[1].split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const double px = at.toDouble(&ok);
        if (ok && px >= 0 && px < 1e6) tabs << QTextOption::Tab(px, QTextOption::LeftTab);
      }
      QTextBlockFormat format = block.blockFormat();
      format.setTabPositions(tabs);
      QTextCursor(block).setBlockFormat(format);
    }
  }
  // A table's heading font, which the Designer file keeps beside it; else
  // the headers take the table's own font, a size between points included.
  for (QTableView* t : form->findChildren<QTableView*>()) {
    QFont heading;
    if (!heading.fromString(t->property(kHeadingFont).toString())) {
      if (!t->property("fontPointSize").isValid()) continue;
      heading = t->font();
    }
    t->horizontalHeader()->setFont(heading);
    if (!t->property(kHeadingFont).isValid()) t->verticalHeader()->setFont(heading);
  }
}

}  // namespace

std::unique_ptr<QWidget> LoadUiForm(const QString& path, QString* error,
                                    std::vector<std::string>* warnings) {
  auto fail = [&](const QString& why) {
    if (error) *error = path + QStringLiteral(": ") + why;
    return nullptr;
  };
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
  if (const QString refused = PreScan(file, QFileInfo(path).absolutePath()); !refused.isEmpty()) {
    return fail(refused);
  }
  if (!file.seek(0)) return fail(file.errorString());
  FormLoader loader;
  loader.setWorkingDirectory(QFileInfo(path).absoluteDir());
  std::unique_ptr<QWidget> form(loader.load(&file));
  if (!form) {
    const QString why = loader.errorString();
    return fail(why.isEmpty() ? QStringLiteral("not a Qt Designer form") : why);
  }
  ApplyFractionalFontSizes(form.get());
  const QString json_path = path + QStringLiteral(".json");
  QFile json(json_path);
  if (json.exists()) {
    if (!json.open(QIODevice::ReadOnly)) return fail(json.errorString());
    const QByteArray bytes = json.readAll();
    const QString folder = QFileInfo(path).absolutePath();
    auto content = platform::forms::ParseContentFile(
        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
        std::filesystem::path(folder.toStdU16String()), json_path.toStdU16String());
    if (!content) {
      if (error) *error = QString::fromStdString(content.error().Describe());
      return nullptr;
    }
    std::string too_large;
    std::vector<std::string> w = ApplyWidgetContent(form.get(), *content, folder, &too_large);
    if (!too_large.empty()) {
      if (error) *error = json_path + QStringLiteral(": ") + QString::fromStdString(too_large);
      return nullptr;
    }
    for (const auto& cw : content->warnings) w.push_back(cw.Describe());
    if (warnings) *warnings = std::move(w);
  }
  return form;
}

}  // namespace hosts::qwidget
