/*
 * Makes the widgets for grids and list views: a QTableWidget for the two kinds of grid, a
 * QTreeWidget for the list view. Each maker reads the control's texts, fills the widget, calls
 * Common for font, colours and place, and then sets column widths through Px. Both grids go
 * through FillTable, which moves fixed cells into the headers, so a body index is the grid's index
 * less the fixed count. Alignment is stored on the items, so it can only be set once the widget is
 * filled.
 */
#include "hosts/qwidget/form_builder_parts.h"

namespace hosts::qwidget::building {

// The counts are set first because Qt ignores labels and items outside them. With 5 rows and 4
// columns, one of each fixed, the body is 4 by 3 and cells[2][3] becomes item (1, 2).
void Builder::FillTable(QTableWidget* t, const std::vector<std::vector<std::u16string>>& cells,
                        int32_t fixed_rows, int32_t fixed_cols, int32_t cols) {
  const int32_t rows = static_cast<int32_t>(cells.size());
  t->setColumnCount(std::max(cols - fixed_cols, 0));
  t->setRowCount(std::max(rows - fixed_rows, 0));
  // A row may be shorter than cols; its missing cells read as empty. The row index is not checked
  // and must be below rows.
  auto cell = [&](int32_t r, int32_t col) -> QString {
    const auto& row = cells[static_cast<size_t>(r)];
    return static_cast<size_t>(col) < row.size() ? Q(row[static_cast<size_t>(col)]) : QString();
  };
  if (fixed_rows > 0 && rows > 0) {
    QStringList header;
    for (int32_t col = fixed_cols; col < cols; ++col) header << cell(0, col);
    t->setHorizontalHeaderLabels(header);
  } else {
    t->horizontalHeader()->hide();
  }
  if (fixed_cols > 0) {
    QStringList header;
    for (int32_t r = fixed_rows; r < rows; ++r) header << cell(r, 0);
    t->setVerticalHeaderLabels(header);
  } else {
    t->verticalHeader()->hide();
  }
  for (int32_t r = fixed_rows; r < rows; ++r) {
    for (int32_t col = fixed_cols; col < cols; ++col) {
      const QString text = cell(r, col);
      // An empty cell gets no item, so whoever calls item() afterwards must expect null.
      if (!text.isEmpty()) t->setItem(r - fixed_rows, col - fixed_cols, new QTableWidgetItem(text));
    }
  }
}

QWidget* Builder::MakeFlexGrid(forms::Control& c, QWidget* parent) {
  auto* grid = dynamic_cast<forms::FlexGrid*>(&c);
  if (!grid) return MakePlaceholder(c, parent);
  auto* t = new QTableWidget(parent);
  // The table shows one header row and one header column at most: further
  // fixed rows and columns show as rows and columns of the body.
  const int32_t fixed_rows = std::min(grid->fixed_rows(), 1);
  const int32_t fixed_cols = std::min(grid->fixed_cols(), 1);
  // The whole grid is copied, fixed cells included, because FillTable takes the header texts from
  // row 0 and column 0.
  std::vector<std::vector<std::u16string>> cells(static_cast<size_t>(grid->rows()));
  for (int32_t r = 0; r < grid->rows(); ++r) {
    auto& row = cells[static_cast<size_t>(r)];
    row.reserve(static_cast<size_t>(grid->cols()));
    for (int32_t col = 0; col < grid->cols(); ++col) row.push_back(grid->text_matrix(r, col));
  }
  FillTable(t, cells, fixed_rows, fixed_cols, grid->cols());
  // A column of general alignment shows numbers right-aligned, as the grid
  // does; a column of its own alignment shows every cell so.
  for (int32_t col = fixed_cols; col < grid->cols(); ++col) {
    // 9 lies outside the 0 to 8 that GridAlignment can index, so a column whose alignment cannot
    // be read counts as general. Within the range, 7 gives h[2] and v[1]: right, centred
    // vertically.
    int16_t alignment = 9;
    platform::TryGet(alignment, c, kColAlignment, platform::Index(col));
    if (alignment >= 0 && alignment <= 8 && fixed_rows > 0) {
      if (QTableWidgetItem* h = t->horizontalHeaderItem(col - fixed_cols)) {
        h->setTextAlignment(GridAlignment(alignment));
      }
    }
    for (int32_t r = fixed_rows; r < grid->rows(); ++r) {
      QTableWidgetItem* item = t->item(r - fixed_rows, col - fixed_cols);
      if (!item) continue;
      if (alignment >= 0 && alignment <= 8) {
        item->setTextAlignment(GridAlignment(alignment));
      } else {
        // The whole text must be a number: "12.5" moves to the right, "12 kg" keeps the default
        // alignment.
        bool number = false;
        item->text().toDouble(&number);
        if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
    }
  }
  t->setShowGrid(Prop<int16_t>(c, kGridLines, 1) != 0);
  // The fixed cells show in the grid's fixed colours (the headers' button
  // colours).
  int32_t fixed_back = 0, fixed_fore = 0;
  // The result of the read decides, not the value, since 0 is a colour too: black.
  if (platform::TryGet(fixed_back, c, kBackColorFixed)) SetRole(t, QPalette::Button, fixed_back);
  if (platform::TryGet(fixed_fore, c, kForeColorFixed)) {
    SetRole(t, QPalette::ButtonText, fixed_fore);
  }
  t->setWordWrap(Prop<bool>(c, kWordWrap, false));
  Common(c, t, QPalette::Base, QPalette::Text, true);
  // Column widths and row heights as the grid has them; the twips are kept
  // too, for the sizes a whole number of pixels cannot hold.
  QVariantList widths, heights;
  // These lists cover the fixed columns and rows as well, so they are indexed as the grid is, not
  // as the table's body. At 15 twips to the pixel, 100 twips show as 7 pixels, which would read
  // back as 105.
  for (int32_t col = 0; col < grid->cols(); ++col) widths << grid->col_width(col);
  for (int32_t r = 0; r < grid->rows(); ++r) heights << grid->row_height(r);
  t->setProperty(kDesignColWidths, widths);
  t->setProperty(kDesignRowHeights, heights);
  for (int32_t col = 0; col < grid->cols(); ++col) {
    const int px = Px(grid->col_width(col));
    if (col < fixed_cols) {
      t->verticalHeader()->setFixedWidth(px);
    } else if (px == 0) {
      t->setColumnHidden(col - fixed_cols, true);
    } else {
      t->setColumnWidth(col - fixed_cols, px);
    }
  }
  // Qt's default minimum depends on the style and font; 1 allows rows shorter than a line of text.
  t->verticalHeader()->setMinimumSectionSize(1);
  t->horizontalHeader()->setMinimumSectionSize(1);
  for (int32_t r = 0; r < grid->rows(); ++r) {
    const int px = Px(grid->row_height(r));
    if (r < fixed_rows) {
      t->horizontalHeader()->setFixedHeight(px);
    } else if (px == 0) {
      t->setRowHidden(r - fixed_rows, true);
    } else {
      t->setRowHeight(r - fixed_rows, px);
    }
  }
  return t;
}

// Finds the content entry for a control by name, ignoring case, and by index, so each member of a
// control array gets its own entry. The first match wins; null means there is no content for the
// control.
const forms::ControlContent* Builder::ContentOf(const forms::Control& c) const {
  if (!loaded_.content) return nullptr;
  for (const auto& cc : loaded_.content->controls) {
    if (platform::EqualsNoCase(cc.name, c.name()) && cc.index == c.index()) return &cc;
  }
  return nullptr;
}

QWidget* Builder::MakeDataGrid(forms::Control& c, QWidget* parent) {
  auto* t = new QTableWidget(parent);
  std::vector<std::vector<std::u16string>> cells;
  std::vector<std::u16string> header;
  std::vector<int32_t> widths;
  std::vector<int16_t> alignments;
  ObjectRef columns;
  platform::TryGet(columns, c, kColumns);
  int32_t count = 0;
  if (columns) platform::TryGet(count, columns, kCount);
  for (int32_t i = 0; i < count; ++i) {
    ObjectRef column;
    // A column that cannot be read adds to none of the three vectors, so they stay in step and one
    // index serves them all.
    if (!platform::TryGet(column, columns, platform::DefaultMember(), platform::Index(i))) {
      continue;
    }
    std::u16string caption;
    platform::TryGet(caption, column, kCaption);
    // -1 marks a width that could not be read: it is kept in the design widths, but the table's
    // column stays at its default.
    float width = -1;
    platform::TryGet(width, column, kWidth);
    // 3 is outside the 0 to 2 handled below, so an unread alignment leaves the cells as they are.
    int16_t alignment = 3;
    platform::TryGet(alignment, column, kAlignment);
    header.push_back(caption);
    widths.push_back(platform::RoundToInt32(width));
    alignments.push_back(alignment);
  }
  // Pushed even when empty, because FillTable is told that row 0 is the header; the records must
  // follow it.
  cells.push_back(header);
  // Records need not match the column count: FillTable leaves out extra fields and shows missing
  // ones as blank.
  if (const auto* content = ContentOf(c); content && content->records) {
    for (const auto& record : *content->records) cells.push_back(record);
  }
  FillTable(t, cells, 1, 0, static_cast<int32_t>(header.size()));
  Common(c, t, QPalette::Base, QPalette::Text, true);
  QVariantList design;
  for (size_t i = 0; i < widths.size(); ++i) {
    design << widths[i];
    if (widths[i] >= 0) t->setColumnWidth(static_cast<int>(i), Px(widths[i]));
    if (alignments[i] >= 0 && alignments[i] <= 2) {
      const Qt::Alignment a = HorizontalAlignment(alignments[i]) | Qt::AlignVCenter;
      if (QTableWidgetItem* h = t->horizontalHeaderItem(static_cast<int>(i))) {
        h->setTextAlignment(a);
      }
      for (int r = 0; r < t->rowCount(); ++r) {
        if (QTableWidgetItem* item = t->item(r, static_cast<int>(i))) item->setTextAlignment(a);
      }
    }
  }
  t->setProperty(kDesignColWidths, design);
  // What the grid keeps beside its cells: the record row's height, the
  // heading lines and font, the dividers and the caption bar.
  t->setProperty("gridClass", Q(c.TypeName()));
  // The table wraps its cells when a column wraps its text.
  bool wraps = false;
  for (int32_t i = 0; i < count; ++i) {
    ObjectRef column;
    bool wrap = false;
    if (platform::TryGet(column, columns, platform::DefaultMember(), platform::Index(i)) &&
        platform::TryGet(wrap, column, kWrapText)) {
      wraps = wraps || wrap;
    }
  }
  t->setWordWrap(wraps);
  const int32_t row_height = Prop<int32_t>(c, kRowHeight, 0);
  if (row_height > 0) {
    t->setProperty("gridRowHeight", row_height);
    t->verticalHeader()->setMinimumSectionSize(1);
    // One height serves all the rows, so it is the default section size instead of being set row
    // by row.
    t->verticalHeader()->setDefaultSectionSize(Px(row_height));
  }
  t->setProperty("gridHeadLines", static_cast<double>(Prop<float>(c, kHeadLines, 1)));
  t->setProperty("gridDividers", static_cast<int>(Prop<int16_t>(c, kRowDividerStyle, 2)));
  t->setProperty("gridCaption", Q(Prop<std::u16string>(c, kCaption, u"")));
  // FillTable has already given the header its labels; this only shows or hides it.
  t->horizontalHeader()->setVisible(Prop<bool>(c, kColumnHeaders, true));
  ObjectRef head_font;
  if (platform::TryGet(head_font, c, kHeadFont) && head_font) {
    const QFont font = FontOf(platform::ReadFontSpec(head_font));
    t->horizontalHeader()->setFont(font);
    // Stored as text that QFont::fromString can read, which is how ApplyFractionalFontSizes gives
    // a loaded table its heading font back.
    t->setProperty(kHeadingFont, font.toString());
  }
  return t;
}

QWidget* Builder::MakeListView(forms::Control& c, QWidget* parent) {
  auto* view = dynamic_cast<forms::ListView*>(&c);
  if (!view) return MakePlaceholder(c, parent);
  auto* t = new QTreeWidget(parent);
  t->setRootIsDecorated(false);
  // At least one column, so that the items' own texts have a place when the list view defines
  // none.
  t->setColumnCount(std::max<int>(1, static_cast<int>(view->columns().size())));
  QStringList header;
  for (const auto& col : view->columns()) header << Q(col->text);
  if (!header.isEmpty()) t->setHeaderLabels(header);
  for (const auto& item : view->items()) {
    QStringList texts{Q(item->text)};
    for (const auto& s : item->sub_items) texts << Q(s);
    auto* row = new QTreeWidgetItem(texts);
    if (item->bold) {
      QFont f = row->font(0);
      f.setBold(true);
      // A tree item holds a font per column, so bold is set for the item's text and for each
      // sub-item.
      for (int i = 0; i < texts.size(); ++i) row->setFont(i, f);
    }
    t->addTopLevelItem(row);
  }
  Common(c, t, QPalette::Base, QPalette::Text, true);
  for (size_t i = 0; i < view->columns().size(); ++i) {
    const auto& column = *view->columns()[i];
    t->setColumnWidth(static_cast<int>(i), Px(column.width));
    // Only right (1) and centre (2) need setting; other values keep Qt's default.
    if (column.alignment == 1 || column.alignment == 2) {
      const Qt::Alignment a = HorizontalAlignment(column.alignment) | Qt::AlignVCenter;
      t->headerItem()->setTextAlignment(static_cast<int>(i), a);
      for (int r = 0; r < t->topLevelItemCount(); ++r) {
        t->topLevelItem(r)->setTextAlignment(static_cast<int>(i), a);
      }
    }
  }
  return t;
}

}  // namespace hosts::qwidget::building
