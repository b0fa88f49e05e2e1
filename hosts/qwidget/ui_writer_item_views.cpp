/*
 * Writes lists, tables and trees, dividing their data between the XML stream and the content file.
 * Lists go to the XML alone. Tables put counts, flags and column headers there, and cells and
 * sizes into the entry Content returns for their object name; trees write columns to both and
 * items to the entry. Sizes in the content are in twips, converted from pixels. The methods run
 * inside a widget element that the caller opens and closes.
 */
#include "hosts/qwidget/ui_writer_parts.h"

namespace hosts::qwidget::ui_writing {

void UiWriter::WriteList(QListWidget* list) {
  for (int i = 0; i < list->count(); ++i) {
    const QListWidgetItem* item = list->item(i);
    x_->writeStartElement(QStringLiteral("item"));
    WriteString(QStringLiteral("text"), item->text());
    // checkState() also answers Unchecked for an item without a check box, so the role itself is
    // tested. The flags are a fixed set, not the item's own, and let the user click the box after
    // loading.
    if (item->data(Qt::CheckStateRole).isValid()) {
      WriteEnum(QStringLiteral("checkState"), item->checkState() == Qt::Checked
                                                  ? QStringLiteral("Checked")
                                                  : QStringLiteral("Unchecked"));
      WriteSet(QStringLiteral("flags"),
               QStringLiteral("ItemIsSelectable|ItemIsUserCheckable|ItemIsEnabled"));
    }
    x_->writeEndElement();
  }
  // The row is -1 when no item is current, and the property is then left out.
  if (list->currentRow() >= 0) WriteNumber(QStringLiteral("currentRow"), list->currentRow());
}

// These settings belong to the table's inner header views, so the form format keeps them as
// attributes and not as properties.
void UiWriter::WriteHeaderAttribute(const QString& name, bool value) {
  x_->writeStartElement(QStringLiteral("attribute"));
  x_->writeAttribute(QStringLiteral("name"), name);
  x_->writeTextElement(QStringLiteral("bool"), value ? QStringLiteral("true")
                                                     : QStringLiteral("false"));
  x_->writeEndElement();
}

// Prefers the design size kept in a dynamic property while it still matches the size on screen, so
// fractions of a pixel survive saving. If kTwipsPerPixel is 15, a stored 1000 is 66.67 pixels and
// rounds to 67: a column 67 pixels wide gives 1000, not 1005, and one widened to 80 gives 1200. A
// missing property, an index past its end or a negative entry falls back to the pixels.
int UiWriter::Twips(const QWidget* w, const char* property, int i, int px) {
  const QVariantList design = w->property(property).toList();
  if (i >= 0 && i < design.size()) {
    const int twips = design[i].toInt();
    if (twips >= 0 && platform::RoundToInt32(twips / double(kTwipsPerPixel)) == px) return twips;
  }
  return px * kTwipsPerPixel;
}

void UiWriter::WriteTable(QTableWidget* t) {
  // isHidden() reflects the header's own setting; isVisible() would also be false while the window
  // is not shown.
  const bool top = !t->horizontalHeader()->isHidden();
  const bool side = !t->verticalHeader()->isHidden();
  WriteHeaderAttribute(QStringLiteral("horizontalHeaderVisible"), top);
  WriteHeaderAttribute(QStringLiteral("verticalHeaderVisible"), side);
  WriteNumber(QStringLiteral("rowCount"), t->rowCount());
  WriteNumber(QStringLiteral("columnCount"), t->columnCount());
  if (!t->showGrid()) WriteBool(QStringLiteral("showGrid"), false);
  if (!t->wordWrap()) WriteBool(QStringLiteral("wordWrap"), false);
  for (int c = 0; c < t->columnCount(); ++c) {
    x_->writeStartElement(QStringLiteral("column"));
    const QTableWidgetItem* h = t->horizontalHeaderItem(c);
    // Qt shows the column number, counted from 1, where there is no header item, and the same text
    // is written here.
    WriteString(QStringLiteral("text"), h ? h->text() : QString::number(c + 1));
    if (h && h->data(Qt::TextAlignmentRole).isValid()) {
      WriteSet(QStringLiteral("textAlignment"),
               AlignmentText(static_cast<Qt::Alignment>(h->textAlignment())));
    }
    x_->writeEndElement();
  }
  QJsonArray cells, widths, heights;
  auto text = [](const QTableWidgetItem* item) { return item ? item->text() : QString(); };
  // Visible headers become the first row and column of the cells, with an empty corner. With both
  // shown, 2 rows and 3 columns give 3 rows of 4 cells, 3 heights and 4 widths.
  if (top) {
    QJsonArray row;
    if (side) row.append(QString());
    for (int c = 0; c < t->columnCount(); ++c) row.append(text(t->horizontalHeaderItem(c)));
    cells.append(row);
    heights.append(Twips(t, kDesignRowHeights, 0, t->horizontalHeader()->height()));
  }
  for (int r = 0; r < t->rowCount(); ++r) {
    QJsonArray row;
    if (side) row.append(text(t->verticalHeaderItem(r)));
    for (int c = 0; c < t->columnCount(); ++c) row.append(text(t->item(r, c)));
    cells.append(row);
    // A visible top header takes position 0 of the design heights, so the data rows shift by one.
    // Widths shift the same way for the side header.
    heights.append(t->isRowHidden(r) ? 0 : Twips(t, kDesignRowHeights, r + (top ? 1 : 0), t->rowHeight(r)));
  }
  if (side) widths.append(Twips(t, kDesignColWidths, 0, t->verticalHeader()->width()));
  for (int c = 0; c < t->columnCount(); ++c) {
    widths.append(t->isColumnHidden(c) ? 0
                                       : Twips(t, kDesignColWidths, c + (side ? 1 : 0), t->columnWidth(c)));
  }
  QJsonObject& grid = Content(t->objectName());
  grid[QStringLiteral("cells")] = cells;
  grid[QStringLiteral("fixedRows")] = top ? 1 : 0;
  grid[QStringLiteral("fixedCols")] = side ? 1 : 0;
  grid[QStringLiteral("colWidths")] = widths;
  grid[QStringLiteral("rowHeights")] = heights;
}

void UiWriter::WriteTree(QTreeWidget* t) {
  if (!t->rootIsDecorated()) WriteBool(QStringLiteral("rootIsDecorated"), false);
  QJsonArray columns, items;
  for (int c = 0; c < t->columnCount(); ++c) {
    x_->writeStartElement(QStringLiteral("column"));
    WriteString(QStringLiteral("text"), t->headerItem()->text(c));
    x_->writeEndElement();
    QJsonObject col;
    col[QStringLiteral("text")] = t->headerItem()->text(c);
    col[QStringLiteral("width")] = t->columnWidth(c) * kTwipsPerPixel;
    const QVariant align = t->headerItem()->data(c, Qt::TextAlignmentRole);
    if (align.isValid()) {
      const auto a = static_cast<Qt::Alignment>(align.toInt());
      // Right is tested before centre and vertical flags are ignored: right with vertical centre
      // gives 1, centre gives 2, left gives 0.
      col[QStringLiteral("alignment")] = a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0;
    }
    columns.append(col);
  }
  for (int i = 0; i < t->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = t->topLevelItem(i);
    QJsonArray texts;
    // One text per column, empty ones included, keeps positions in line with the columns array.
    for (int c = 0; c < t->columnCount(); ++c) texts.append(item->text(c));
    items.append(texts);
  }
  QJsonObject& content = Content(t->objectName());
  content[QStringLiteral("columns")] = columns;
  content[QStringLiteral("items")] = items;
}

}  // namespace hosts::qwidget::ui_writing
