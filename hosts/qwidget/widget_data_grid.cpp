// A table widget that stands for a data grid (its dynamic property
// "gridClass" names the class: "DataGrid", "DBGrid" or "TDBGrid"): its rows
// are the records, its columns the grid's columns under their headings, and
// the grid shows a window of the records as high as the widget, which a
// print job scrolls through. The window, the current row and column are the
// control's own; the table's scroll position is never touched.
//
// Sizes the grid keeps beside the table, as dynamic properties: "gridRowHeight"
// (twips of a record row), "gridHeadLines" (heading lines), "gridDividers"
// (the row divider style) and "gridCaption" (the caption bar's text).

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

#include "hosts/qwidget/widget_host.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/ui/ui.h"

namespace hosts::qwidget {

namespace {

using platform::HostError;

// Answers a data grid's members by name from a live QTableWidget. The factory at the end accepts a
// marked table and makes the control, whose Own methods WidgetControl tries before the members all
// widgets share. The control hands out a columns collection and column objects, which point back
// to it weakly and read cells from the table at each call. The current record is the window's top
// record plus a row inside the window, so moving the window also changes what a column's Text and
// Value return.
const MemberKey kAlignment(u"Alignment");
const MemberKey kApproxCount(u"ApproxCount");
const MemberKey kBookmark(u"Bookmark");
const MemberKey kCaption(u"Caption");
const MemberKey kCellText(u"CellText");
const MemberKey kCellValue(u"CellValue");
const MemberKey kCol(u"Col");
const MemberKey kColIndex(u"ColIndex");
const MemberKey kColumnHeaders(u"ColumnHeaders");
const MemberKey kColumns(u"Columns");
const MemberKey kCount(u"Count");
const MemberKey kDataField(u"DataField");
const MemberKey kFirstRow(u"FirstRow");
const MemberKey kHeadFont(u"HeadFont");
const MemberKey kHeadLines(u"HeadLines");
const MemberKey kItem(u"Item");
const MemberKey kLeftCol(u"LeftCol");
const MemberKey kNumberFormat(u"NumberFormat");
const MemberKey kRow(u"Row");
const MemberKey kRowBookmark(u"RowBookmark");
const MemberKey kRowDividerStyle(u"RowDividerStyle");
const MemberKey kRowHeight(u"RowHeight");
const MemberKey kScroll(u"Scroll");
const MemberKey kText(u"Text");
const MemberKey kValue(u"Value");
const MemberKey kVisible(u"Visible");
const MemberKey kVisibleCols(u"VisibleCols");
const MemberKey kVisibleRows(u"VisibleRows");
const MemberKey kWidth(u"Width");
const MemberKey kWrapText(u"WrapText");

// The grid's border and the space below its last row, in twips.
constexpr int32_t kFrameTwips = 60;
constexpr int32_t kErrInvalidRowNumber = 6148;

// For a record or window row that does not exist. Bad column numbers get other codes:
// kErrSubscript from ColumnItem, kErrInvalidValue from Col and LeftCol.
HostError BadRow() { return HostError::Of(kErrInvalidRowNumber, u"Invalid row number"); }

// Twips per pixel, with the horizontal figure used for heights too. The fallback of 15 (1440 twips
// an inch at 96 pixels an inch) also keeps the divisions by this value away from zero.
double Tpp() {
  const double t = platform::CurrentUi().Screen().twips_per_pixel_x;
  return t > 0 ? t : 15.0;
}

// Takes exactly one argument and leaves the range to the caller, since ColumnItem checks against
// the columns and RowBookmark against the visible rows.
Result<int32_t> IndexArg(Args a) {
  if (a.size() != 1) return HostError::Of(platform::kErrInvalidCall);
  return a[0].ToLong();
}

class DataGridControl;

// One column: Caption, Width, Visible, Alignment, WrapText, DataField,
// NumberFormat, ColIndex, Text and Value (the current row's cell),
// CellText(bookmark).
class GridColumn : public platform::HostObject {
 public:
  GridColumn(std::weak_ptr<DataGridControl> grid, int32_t index)
      : grid_(std::move(grid)), index_(index) {}
  std::u16string TypeName() const override { return u"Column"; }

 protected:
  Result<Variant> GetMember(MemberKey m, Args a) override;
  Status LetMember(MemberKey m, Args, const Variant& v) override;

 private:
  // Weak, so that a column a caller still holds does not keep the grid alive; each member call
  // locks it again.
  std::weak_ptr<DataGridControl> grid_;
  // A 0-based position, not a tie to a certain heading: if the table's columns change, the object
  // speaks for whichever column is now at this place.
  int32_t index_;
};

// Keeps no list of its own: Count asks the table, and Item goes through the grid's ColumnItem, the
// same path as Columns(i) on the grid.
class GridColumns : public platform::HostObject {
 public:
  explicit GridColumns(std::weak_ptr<DataGridControl> grid) : grid_(std::move(grid)) {}
  std::u16string TypeName() const override { return u"Columns"; }

 protected:
  Result<Variant> GetMember(MemberKey m, Args a) override;
  Status LetMember(MemberKey, Args, const Variant&) override {
    return HostError::Of(platform::kErrReadOnly);
  }

 private:
  std::weak_ptr<DataGridControl> grid_;
};

class DataGridControl : public WidgetControl {
 public:
  DataGridControl(QTableWidget* table, std::shared_ptr<FormShared> shared, std::u16string name)
      : WidgetControl(table, std::move(shared), std::move(name)),
        type_name_(table->property("gridClass").toString().toStdU16String()) {}
  std::u16string TypeName() const override { return type_name_; }

  // The cast holds because the constructor takes nothing but a QTableWidget. The result can be
  // null: the column classes test it first, and the Own methods run after the base class has
  // tested widget_.
  QTableWidget* table() const { return static_cast<QTableWidget*>(widget_.data()); }
  int32_t Records() const { return table() ? table()->rowCount() : 0; }
  int32_t ColumnCount() const { return table() ? table()->columnCount() : 0; }
  std::u16string Cell(int32_t r, int32_t c) const {
    // A cell that was never given an item has a null one in a QTableWidget, and reads as empty
    // text.
    const QTableWidgetItem* item = table()->item(r, c);
    return item ? item->text().toStdU16String() : std::u16string();
  }
  std::u16string Heading(int32_t c) const {
    const QTableWidgetItem* item = table()->horizontalHeaderItem(c);
    return item ? item->text().toStdU16String() : std::u16string();
  }
  // The current row's record; -1 when the window has no row there.
  int32_t CurrentRecord() const { return row_ < VisibleRows() ? top_ + row_ : -1; }

  int32_t RowHeightTwips() const {
    bool ok = false;
    const int twips = table()->property("gridRowHeight").toInt(&ok);
    if (ok && twips > 0) return twips;
    return platform::RoundToInt32(table()->verticalHeader()->defaultSectionSize() * Tpp());
  }
  float HeadLines() const {
    bool ok = false;
    const double n = table()->property("gridHeadLines").toDouble(&ok);
    return ok ? static_cast<float>(n) : 1.0f;
  }
  bool Headings() const { return !table()->horizontalHeader()->isHidden(); }
  QString Caption() const { return table()->property("gridCaption").toString(); }

  // The whole rows that fit in the widget's height below the headings.
  int32_t WindowRows() const {
    // At least 1, because it is the divisor below.
    const int32_t row_h = std::max(RowHeightTwips(), 1);
    const int32_t height = platform::RoundToInt32(table()->height() * Tpp());
    const int32_t headings = Headings() ? platform::RoundToInt32(HeadLines() * row_h) : 0;
    const int32_t caption_bar = Caption().isEmpty() ? 0 : row_h;
    // Example: 3000 twips of height, rows of 300, one heading line and no caption give (3000 - 0 -
    // 300 - 60) / 300 = 8 whole rows. A widget too low for a row still gets a window of one, so
    // the records can be stepped through.
    return std::max(1, (height - caption_bar - headings - kFrameTwips) / row_h);
  }
  // The highest top that still fills the window: 20 records in a window of 8 give 12; fewer
  // records than rows give 0.
  int32_t MaxTop() const { return std::max(0, Records() - WindowRows()); }
  // Goes by the table as it is now. If it shrinks from 20 records to 10 while top_ is 12, the
  // difference is -2 and the result 0, so CurrentRecord gives -1 until the window is moved.
  int32_t VisibleRows() const { return std::max(0, std::min(WindowRows(), Records() - top_)); }
  void ScrollTo(int32_t record) {
    top_ = std::clamp(record, 0, MaxTop());
    // Must follow the change of top_, which VisibleRows reads. The row number is kept where it can
    // be, so the current record moves with the window: row 3 is record 3 at top 0 and record 11 at
    // top 8.
    row_ = std::clamp(row_, 0, std::max(VisibleRows() - 1, 0));
  }
  // A bookmark is the record's 0-based number in the table, so what Bookmark and RowBookmark
  // return can be passed to CellText or FirstRow as it is.
  Result<int32_t> Bookmark(const Variant& v) const {
    HOST_ASSIGN_OR_RETURN(int32_t r, v.ToLong());
    if (r < 0 || r >= Records()) return BadRow();
    return r;
  }

 protected:
  // `handled` comes in as true, so each return before the last counts as the answer, errors
  // included. Only the end clears it, which sends the name on to the shared members such as Left
  // or Font.
  Result<Variant> GetOwn(MemberKey m, Args a, bool& handled) override {
    if (m == kColumns) {
      if (!a.empty()) return ColumnItem(a);
      // Made at first use and kept, so later reads give the same object. It cannot be made in the
      // constructor, as Self needs a shared owner to exist.
      if (!columns_) columns_ = std::make_shared<GridColumns>(Self());
      return Variant(columns_);
    }
    if (m == kApproxCount) return Variant(Records());
    if (m == kVisibleRows) return Variant(VisibleRows());
    // Counts from the left column to the last one, whatever their widths and hidden ones included:
    // 5 columns with left column 2 give 3.
    if (m == kVisibleCols) return Variant(std::max(0, ColumnCount() - left_col_));
    if (m == kRow) return Variant(row_);
    if (m == kCol) return Variant(col_);
    if (m == kText || m == platform::DefaultMember()) {
      // col_ was checked when it was set, but the table may have lost columns since.
      if (CurrentRecord() < 0 || col_ >= ColumnCount()) return BadRow();
      return Variant(Cell(CurrentRecord(), col_));
    }
    if (m == kBookmark) {
      if (CurrentRecord() < 0) return BadRow();
      return Variant(CurrentRecord());
    }
    if (m == kFirstRow) return Variant(top_);
    if (m == kRowBookmark) {
      HOST_ASSIGN_OR_RETURN(int32_t i, IndexArg(a));
      if (i < 0 || i >= VisibleRows()) return BadRow();
      return Variant(top_ + i);
    }
    if (m == kLeftCol) return Variant(left_col_);
    if (m == kHeadLines) return Variant(HeadLines());
    if (m == kHeadFont) {
      platform::FontSpec s;
      const QFont f = table()->horizontalHeader()->font();
      s.name = f.family().toStdU16String();
      s.size = static_cast<float>(f.pointSizeF());
      s.bold = f.bold();
      s.weight = static_cast<int16_t>(f.bold() ? 700 : 400);
      s.italic = f.italic();
      s.underline = f.underline();
      s.strikethrough = f.strikeOut();
      // The object is filled from a copy of the header's font and is given no link to the widget,
      // unlike the WidgetFont behind the shared Font member.
      return Variant(ObjectRef(platform::FontObject::Make(s)));
    }
    if (m == kColumnHeaders) return Variant(Headings());
    if (m == kRowDividerStyle) {
      bool ok = false;
      const int style = table()->property("gridDividers").toInt(&ok);
      // A stored style wins, even 0; without one the table's own grid lines decide between 2 and
      // 0.
      return Variant(static_cast<int16_t>(ok ? style : (table()->showGrid() ? 2 : 0)));
    }
    if (m == kRowHeight) return Variant(RowHeightTwips());
    if (m == kCaption) return Variant(Caption().toStdU16String());
    handled = false;
    return Variant();
  }

  Status LetOwn(MemberKey m, Args, const Variant& v, bool& handled) override {
    if (m == kRow) {
      HOST_ASSIGN_OR_RETURN(int32_t r, v.ToLong());
      const int32_t visible = VisibleRows();
      // Row moves inside the window only; the one value past it is handled below.
      if (r >= 0 && r < visible) {
        row_ = r;
        return Status::Ok();
      }
      // The row below the last visible one: the window moves down a record.
      if (r == visible && visible > 0 && top_ + visible < Records()) {
        // Example: 20 records, a window of 8 and top 0: setting Row to 8 makes top 1 and row 7,
        // which is record 8. At top 12 the last record is showing, 12 + 8 is not below 20, and the
        // caller gets the row error instead.
        ++top_;
        row_ = VisibleRows() - 1;
        return Status::Ok();
      }
      return BadRow();
    }
    if (m == kCol) {
      HOST_ASSIGN_OR_RETURN(int32_t c, v.ToLong());
      if (c < 0 || c >= ColumnCount()) return HostError::Of(platform::kErrInvalidValue);
      col_ = c;
      return Status::Ok();
    }
    if (m == kFirstRow) {
      HOST_ASSIGN_OR_RETURN(int32_t r, Bookmark(v));
      // Any existing record is accepted, but the window stops at MaxTop: with 20 records and 8
      // rows, setting 18 leaves FirstRow at 12.
      ScrollTo(r);
      return Status::Ok();
    }
    if (m == kLeftCol) {
      HOST_ASSIGN_OR_RETURN(int32_t c, v.ToLong());
      // The lower bound of 1 lets 0 be set on a grid without columns.
      if (c < 0 || c >= std::max(ColumnCount(), 1)) return HostError::Of(platform::kErrInvalidValue);
      left_col_ = c;
      return Status::Ok();
    }
    if (m == kRowHeight) {
      HOST_ASSIGN_OR_RETURN(double h, v.ToDouble());
      // Written as a negated range so that NaN, which fails both comparisons, is refused too.
      if (!(h >= 1 && h <= 1e6)) return HostError::Of(platform::kErrInvalidValue);
      // The exact twips are kept beside the pixel size, which loses them: at 15 twips a pixel, 250
      // becomes 17 pixels, and that would read back as 255.
      table()->setProperty("gridRowHeight", platform::RoundToInt32(h));
      table()->verticalHeader()->setDefaultSectionSize(platform::RoundToInt32(h / Tpp()));
      return Status::Ok();
    }
    handled = false;
    return Status::Ok();
  }

  Result<Variant> CallOwn(MemberKey m, Args a, bool& handled) override {
    if (m != kScroll) {
      handled = false;
      // The base class then tries the name as a property read, so RowBookmark(i) or Columns(i)
      // made as a call still reaches GetOwn.
      return Variant();
    }
    if (a.size() != 2) return HostError::Of(platform::kErrInvalidCall);
    HOST_ASSIGN_OR_RETURN(int32_t cols, a[0].ToLong());
    HOST_ASSIGN_OR_RETURN(int32_t rows, a[1].ToLong());
    // Both amounts are relative, and negative ones go up or left. Going past an end stops there
    // without an error, unlike setting Row.
    ScrollTo(top_ + rows);
    left_col_ = std::clamp(left_col_ + cols, 0, std::max(ColumnCount() - 1, 0));
    return Variant();
  }

 public:
  // Needs the control to be owned by a shared_ptr already, as the factory at the end makes it.
  std::weak_ptr<DataGridControl> Self() {
    return std::static_pointer_cast<DataGridControl>(shared_from_this());
  }
  Result<Variant> ColumnItem(Args a) {
    HOST_ASSIGN_OR_RETURN(int32_t c, IndexArg(a));
    if (c < 0 || c >= ColumnCount()) return HostError::Of(platform::kErrSubscript);
    return Variant(ObjectRef(std::make_shared<GridColumn>(Self(), c)));
  }

 private:
  std::u16string type_name_;
  ObjectRef columns_;
  int32_t top_ = 0;
  // Counted from the window's top, not from the first record; add top_ to get the record.
  int32_t row_ = 0;
  int32_t col_ = 0;
  int32_t left_col_ = 0;
};

Result<Variant> GridColumns::GetMember(MemberKey m, Args a) {
  auto grid = grid_.lock();
  if (!grid || !grid->table()) return HostError::Of(platform::kErrNoObject);
  if (m == kCount) return Variant(grid->ColumnCount());
  if (m == kItem || m == platform::DefaultMember()) return grid->ColumnItem(a);
  return HostError::Of(platform::kErrMemberNotFound);
}

// The classic column alignment: 0 left, 1 right, 2 centre, 3 general (no
// alignment of its own).
int16_t ColumnAlignment(const QTableWidgetItem* heading) {
  if (!heading) return 3;
  const QVariant v = heading->data(Qt::TextAlignmentRole);
  if (!v.isValid()) return 3;
  const auto a = static_cast<Qt::Alignment>(v.toInt());
  if (a & Qt::AlignRight) return 1;
  if (a & Qt::AlignHCenter) return 2;
  // Reached by left, justified and purely vertical alignments: a heading that sets just
  // AlignVCenter counts as left, not general.
  return 0;
}

Result<Variant> GridColumn::GetMember(MemberKey m, Args a) {
  auto grid = grid_.lock();
  if (!grid || !grid->table()) return HostError::Of(platform::kErrNoObject);
  QTableWidget* t = grid->table();
  // The column may have been removed after this object was handed out.
  if (index_ >= grid->ColumnCount()) return HostError::Of(platform::kErrNoObject);
  if (m == kCaption || m == kDataField) return Variant(grid->Heading(index_));
  if (m == kWidth) {
    const int px = t->isColumnHidden(index_) ? 0 : t->columnWidth(index_);
    const QVariantList design = t->property(kDesignColWidths).toList();
    // The design width is returned while it still rounds to the pixels shown: at 15 twips a pixel,
    // a design of 1000 is 67 pixels and reads as 1000, not 1005. Once the column is resized to 80
    // pixels it reads as 1200.
    if (index_ < design.size() && platform::RoundToInt32(design[index_].toInt() / Tpp()) == px) {
      return Variant(static_cast<float>(design[index_].toInt()));
    }
    return Variant(static_cast<float>(px * Tpp()));
  }
  if (m == kVisible) return Variant(!t->isColumnHidden(index_));
  if (m == kAlignment) return Variant(ColumnAlignment(t->horizontalHeaderItem(index_)));
  // Word wrap belongs to the whole table, so each column gives the same answer.
  if (m == kWrapText) return Variant(t->wordWrap());
  if (m == kNumberFormat) return Variant(std::u16string());
  if (m == kColIndex) return Variant(index_);
  if (m == kCellText || m == kCellValue) {
    if (a.size() != 1) return HostError::Of(platform::kErrInvalidCall);
    HOST_ASSIGN_OR_RETURN(int32_t r, grid->Bookmark(a[0]));
    return Variant(grid->Cell(r, index_));
  }
  // The row follows the grid's window and current row, but the column is this object's own; the
  // grid's Col plays no part.
  if (m == kText || m == kValue || m == platform::DefaultMember()) {
    if (grid->CurrentRecord() < 0) return BadRow();
    return Variant(grid->Cell(grid->CurrentRecord(), index_));
  }
  return HostError::Of(platform::kErrMemberNotFound);
}

Status GridColumn::LetMember(MemberKey m, Args, const Variant& v) {
  auto grid = grid_.lock();
  if (!grid || !grid->table()) return HostError::Of(platform::kErrNoObject);
  if (m == kWidth) {
    HOST_ASSIGN_OR_RETURN(double twips, v.ToDouble());
    if (!(twips >= 0 && twips <= 1e7)) return HostError::Of(platform::kErrInvalidValue);
    grid->table()->setColumnWidth(index_, platform::RoundToInt32(twips / Tpp()));
    return Status::Ok();
  }
  if (m == kVisible) {
    HOST_ASSIGN_OR_RETURN(bool visible, v.ToBoolean());
    grid->table()->setColumnHidden(index_, !visible);
    return Status::Ok();
  }
  // Also the answer for names the column does not know, where GetMember reports
  // kErrMemberNotFound.
  return HostError::Of(platform::kErrReadOnly);
}

}  // namespace

std::shared_ptr<WidgetControl> MakeDataGridControl(QWidget* widget,
                                                   const std::shared_ptr<FormShared>& shared,
                                                   std::u16string name) {
  auto* table = qobject_cast<QTableWidget*>(widget);
  if (!table) return nullptr;
  const QString cls = table->property("gridClass").toString();
  // The match is exact, case included. A table without the property gives an empty string and is
  // turned down here.
  if (cls != QLatin1String("DataGrid") && cls != QLatin1String("DBGrid") &&
      cls != QLatin1String("TDBGrid")) {
    return nullptr;
  }
  return std::make_shared<DataGridControl>(table, shared, std::move(name));
}

}  // namespace hosts::qwidget
