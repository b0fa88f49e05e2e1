// Item views as the host's grids: a table view is a flex grid whose fixed
// row and column are the view's header views, and a tree view is a list view
// in report view whose column headers are the header's sections.
//
// The current cell, the top row and the left column that a print job moves
// to read cell formats are the control's own: the view's selection and
// scroll position are never touched.

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include "hosts/qwidget/widget_host.h"
#include "platform/device/std_picture.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui.h"

namespace hosts::qwidget {

namespace {

using platform::HostError;

// A member is answered by comparing the incoming key with these constants in GetOwn, LetOwn,
// Collection or the column and row records. A new member needs both a key here and a branch there;
// without the branch it is passed on to the common members or answers "member not found".
const MemberKey kAlignment(u"Alignment");
const MemberKey kBackColorFixed(u"BackColorFixed");
const MemberKey kBackColorBkg(u"BackColorBkg");
const MemberKey kCellAlignment(u"CellAlignment");
const MemberKey kCellBackColor(u"CellBackColor");
const MemberKey kCellFontBold(u"CellFontBold");
const MemberKey kCellFontItalic(u"CellFontItalic");
const MemberKey kCellFontName(u"CellFontName");
const MemberKey kCellFontSize(u"CellFontSize");
const MemberKey kCellFontStrikeThrough(u"CellFontStrikeThrough");
const MemberKey kCellFontStrikethru(u"CellFontStrikethru");
const MemberKey kCellFontUnderline(u"CellFontUnderline");
const MemberKey kCellForeColor(u"CellForeColor");
const MemberKey kCellPicture(u"CellPicture");
const MemberKey kCellPictureAlignment(u"CellPictureAlignment");
const MemberKey kCol(u"Col");
const MemberKey kColAlignment(u"ColAlignment");
const MemberKey kColWidth(u"ColWidth");
const MemberKey kCols(u"Cols");
const MemberKey kColumnHeaders(u"ColumnHeaders");
const MemberKey kCount(u"Count");
const MemberKey kFixedCols(u"FixedCols");
const MemberKey kFixedRows(u"FixedRows");
const MemberKey kForeColorFixed(u"ForeColorFixed");
const MemberKey kGridLines(u"GridLines");
const MemberKey kHideColumnHeaders(u"HideColumnHeaders");
const MemberKey kItem(u"Item");
const MemberKey kLeftCol(u"LeftCol");
const MemberKey kListItems(u"ListItems");
const MemberKey kRedraw(u"Redraw");
const MemberKey kRow(u"Row");
const MemberKey kRowHeight(u"RowHeight");
const MemberKey kRows(u"Rows");
const MemberKey kSubItems(u"SubItems");
const MemberKey kText(u"Text");
const MemberKey kTextMatrix(u"TextMatrix");
const MemberKey kTopRow(u"TopRow");
const MemberKey kView(u"View");
const MemberKey kWidth(u"Width");
const MemberKey kWordWrap(u"WordWrap");

// Packs a colour with red in the low byte, then green, then blue, and drops alpha. Red 255, green
// 128, blue 0 gives 0x0080FF, or 33023. The channels are widened to unsigned before the shifts so
// that the arithmetic never runs on signed values.
int32_t HostColor(const QColor& c) {
  return static_cast<int32_t>(static_cast<uint32_t>(c.red()) |
                              (static_cast<uint32_t>(c.green()) << 8) |
                              (static_cast<uint32_t>(c.blue()) << 16));
}

// Twips per pixel, taken from the current screen on each call. A screen that reports zero or less
// counts as 15 (1440 twips per inch at 96 dots per inch), so the result is always positive and the
// setters below can divide by it.
double Tpp() {
  const double t = platform::CurrentUi().Screen().twips_per_pixel_x;
  return t > 0 ? t : 15.0;
}
Variant Twips(int px) { return Variant(platform::RoundToInt32(px * Tpp())); }

// A size of `px` pixels in twips: the designed twips of the widget's
// `property` list at `i` while the size still shows them, else the pixels'.
Variant DesignedTwips(const QWidget* w, const char* property, int32_t i, int px) {
  // A widget without the property gives an empty list, so the range test fails and the pixel size
  // is used. At 15 twips per pixel a column designed at 1000 twips shows as 67 pixels; while it
  // stays at 67 the answer is 1000, not 1005. Once it is dragged to 80 pixels, the design no
  // longer matches and the answer is 1200.
  const QVariantList design = w->property(property).toList();
  if (i >= 0 && i < design.size()) {
    bool ok = false;
    const int twips = design[i].toInt(&ok);
    // The conversion flag keeps an entry that is not a number from passing as a designed size of
    // 0.
    if (ok && twips >= 0 && platform::RoundToInt32(twips / Tpp()) == px) return Variant(twips);
  }
  return Twips(px);
}

// Reads argument `i` as a whole number. A missing argument is an invalid call, while a value that
// does not convert returns the error of the conversion itself.
Result<int32_t> Arg(Args a, size_t i) {
  if (a.size() <= i) return HostError::Of(platform::kErrInvalidCall);
  return a[i].ToLong();
}

// Qt's alignment as the grid's cell alignment: 0 to 8 by column (left,
// centre, right) and row (top, centre, bottom), 9 general.
int16_t GridAlignment(const QVariant& v) {
  // No alignment from the model means general alignment, which is different from an alignment that
  // names no side: that one falls through to left and vertically centred, 0 * 3 + 1 = 1. Right
  // with vertical centre gives 2 * 3 + 1 = 7, and centred both ways gives 4.
  if (!v.isValid()) return 9;
  const auto a = static_cast<Qt::Alignment>(v.toInt());
  const int col = (a & Qt::AlignRight) ? 2 : (a & Qt::AlignHCenter) ? 1 : 0;
  const int row = (a & Qt::AlignTop) ? 0 : (a & Qt::AlignBottom) ? 2 : 1;
  return static_cast<int16_t>(col * 3 + row);
}

// A column header's alignment in the list view's own numbering: 0 left, 1 right, 2 centre. It is
// not interchangeable with GridAlignment, and a missing value here means left because this
// numbering has no general alignment.
int16_t ColumnAlignment(const QVariant& v) {
  if (!v.isValid()) return 0;
  const auto a = static_cast<Qt::Alignment>(v.toInt());
  if (a & Qt::AlignRight) return 1;
  if (a & Qt::AlignHCenter) return 2;
  return 0;
}

// Grid coordinates count the header row and column, model coordinates do not. Every access to the
// model or to a view section therefore subtracts fixed_rows_ or fixed_cols_: with both headers
// shown, grid cell (1, 1) is model cell (0, 0).
class FlexGridControl : public WidgetControl {
 public:
  FlexGridControl(QTableView* view, std::shared_ptr<FormShared> shared, std::u16string name)
      : WidgetControl(view, std::move(shared), std::move(name)) {
    // isHidden() tells whether the header was explicitly hidden, so a header on a form that has
    // not been shown yet still counts as a fixed row or column. The counts are taken once here;
    // hiding or showing a header later does not change them.
    fixed_cols_ = view->verticalHeader()->isHidden() ? 0 : 1;
    fixed_rows_ = view->horizontalHeader()->isHidden() ? 0 : 1;
    // The current cell and the scroll origin start at the first cell past the headers, which is
    // (0, 0) when both headers are hidden.
    top_row_ = fixed_rows_;
    left_col_ = fixed_cols_;
    row_ = fixed_rows_;
    col_ = fixed_cols_;
  }
  std::u16string TypeName() const override { return u"MSFlexGrid"; }

 protected:
  // The cast relies on the constructor, which accepts nothing but a QTableView. The result is null
  // once the widget is gone, so model(), Rows() and Cols() need a live widget.
  QTableView* view() const { return static_cast<QTableView*>(widget_.data()); }
  QAbstractItemModel* model() const { return view()->model(); }
  // A view without a model still has its header row, so Rows() is then fixed_rows_, and Cols()
  // likewise is fixed_cols_.
  int32_t Rows() const { return (model() ? model()->rowCount() : 0) + fixed_rows_; }
  int32_t Cols() const { return (model() ? model()->columnCount() : 0) + fixed_cols_; }

  // The data of a grid cell for a role; headers for the fixed cells.
  QVariant Data(int32_t r, int32_t c, int role) const {
    QAbstractItemModel* m = model();
    if (!m) return {};
    const bool fixed_r = r < fixed_rows_;
    const bool fixed_c = c < fixed_cols_;
    // The corner where the header row and column meet belongs to neither header and has no data,
    // so it must be caught before the two header cases.
    if (fixed_r && fixed_c) return {};
    if (fixed_r) return m->headerData(c - fixed_cols_, Qt::Horizontal, role);
    if (fixed_c) return m->headerData(r - fixed_rows_, Qt::Vertical, role);
    return m->data(m->index(r - fixed_rows_, c - fixed_cols_), role);
  }
  std::u16string CellText(int32_t r, int32_t c) const {
    return Data(r, c, Qt::DisplayRole).toString().toStdU16String();
  }
  // Checks a (row, column) argument pair, row first, against the whole grid including the header
  // cells. Both arguments are converted before the range is tested, so a bad conversion is
  // reported ahead of a bad subscript.
  Result<std::pair<int32_t, int32_t>> Cell(Args a) const {
    HOST_ASSIGN_OR_RETURN(int32_t r, Arg(a, 0));
    HOST_ASSIGN_OR_RETURN(int32_t c, Arg(a, 1));
    if (r < 0 || r >= Rows() || c < 0 || c >= Cols()) return HostError::Of(platform::kErrSubscript);
    return std::make_pair(r, c);
  }
  // The font of the current cell. A font set in the model wins, for header cells as well, since
  // Data asks the header for them; the widget fonts serve only as the fallback.
  QFont CellFont() const {
    const QVariant f = Data(row_, col_, Qt::FontRole);
    if (f.isValid()) return f.value<QFont>();
    if (row_ < fixed_rows_) return view()->horizontalHeader()->font();
    return view()->font();
  }
  // The model's colour for the current cell, or `fallback` when the model gives none. The callers
  // choose the fallback from the palette by whether the cell is a header cell.
  int32_t CellColor(int role, const QColor& fallback) const {
    const QVariant v = Data(row_, col_, role);
    if (v.isValid()) return HostColor(v.value<QBrush>().color());
    return HostColor(fallback);
  }

  // The code only ever clears `handled`, at the end, so it has to be true on entry. An error
  // returned from a branch leaves it as it was: the member is known, but its arguments were not
  // acceptable.
  Result<Variant> GetOwn(MemberKey m, Args a, bool& handled) override {
    QTableView* v = view();
    if (m == kRows) return Variant(Rows());
    if (m == kCols) return Variant(Cols());
    if (m == kFixedRows) return Variant(fixed_rows_);
    if (m == kFixedCols) return Variant(fixed_cols_);
    if (m == kTextMatrix) {
      HOST_ASSIGN_OR_RETURN(auto cell, Cell(a));
      return Variant(CellText(cell.first, cell.second));
    }
    if (m == kColWidth) {
      HOST_ASSIGN_OR_RETURN(int32_t c, Arg(a, 0));
      if (c < 0 || c >= Cols()) return HostError::Of(platform::kErrSubscript);
      // The list of designed widths starts with the header column, so it is indexed by the grid
      // column `c` itself, while the view's own calls take c - fixed_cols_.
      if (c < fixed_cols_) return DesignedTwips(v, kDesignColWidths, c, v->verticalHeader()->width());
      // A hidden column answers 0 directly, before its designed width is looked at. Hidden rows do
      // the same below.
      if (v->isColumnHidden(c - fixed_cols_)) return Variant(int32_t{0});
      return DesignedTwips(v, kDesignColWidths, c, v->columnWidth(c - fixed_cols_));
    }
    if (m == kRowHeight) {
      HOST_ASSIGN_OR_RETURN(int32_t r, Arg(a, 0));
      if (r < 0 || r >= Rows()) return HostError::Of(platform::kErrSubscript);
      if (r < fixed_rows_) {
        return DesignedTwips(v, kDesignRowHeights, r, v->horizontalHeader()->height());
      }
      if (v->isRowHidden(r - fixed_rows_)) return Variant(int32_t{0});
      return DesignedTwips(v, kDesignRowHeights, r, v->rowHeight(r - fixed_rows_));
    }
    if (m == kColAlignment) {
      // A column's heading aligned on its own aligns the column; any other
      // column is of general alignment.
      HOST_ASSIGN_OR_RETURN(int32_t c, Arg(a, 0));
      if (c < 0 || c >= Cols()) return HostError::Of(platform::kErrSubscript);
      if (c < fixed_cols_ || !model()) return Variant(int16_t{9});
      return Variant(GridAlignment(
          model()->headerData(c - fixed_cols_, Qt::Horizontal, Qt::TextAlignmentRole)));
    }
    // These positions are the control's own fields. Setting Row and Col and then reading the Cell
    // members is the way to get at one cell's format, so the order matters: the Cell members
    // describe whichever cell was set last.
    if (m == kRow) return Variant(row_);
    if (m == kCol) return Variant(col_);
    if (m == kTopRow) return Variant(top_row_);
    if (m == kLeftCol) return Variant(left_col_);
    if (m == kRedraw) return Variant(redraw_);
    if (m == kText || m == platform::DefaultMember()) return Variant(CellText(row_, col_));
    if (m == kCellBackColor) {
      const QColor base = row_ < fixed_rows_ || col_ < fixed_cols_
                              ? v->palette().color(QPalette::Button)
                              : v->palette().color(QPalette::Base);
      return Variant(CellColor(Qt::BackgroundRole, base));
    }
    if (m == kCellForeColor) {
      const QColor text = row_ < fixed_rows_ || col_ < fixed_cols_
                              ? v->palette().color(QPalette::ButtonText)
                              : v->palette().color(QPalette::Text);
      return Variant(CellColor(Qt::ForegroundRole, text));
    }
    if (m == kCellFontName) return Variant(CellFont().family().toStdU16String());
    if (m == kCellFontSize) return Variant(static_cast<float>(CellFont().pointSizeF()));
    if (m == kCellFontBold) return Variant(CellFont().bold());
    if (m == kCellFontItalic) return Variant(CellFont().italic());
    if (m == kCellFontUnderline) return Variant(CellFont().underline());
    // Both spellings of the member answer the same value.
    if (m == kCellFontStrikeThrough || m == kCellFontStrikethru) {
      return Variant(CellFont().strikeOut());
    }
    if (m == kCellAlignment) return Variant(GridAlignment(Data(row_, col_, Qt::TextAlignmentRole)));
    if (m == kCellPictureAlignment) return Variant(int16_t{0});
    if (m == kCellPicture) {
      const QVariant d = Data(row_, col_, Qt::DecorationRole);
      QImage image;
      if (d.canConvert<QPixmap>()) image = d.value<QPixmap>().toImage();
      // The image is tried when the pixmap route yields nothing. If both fail, the answer is an
      // empty object reference and not an error, so a caller can test the cell for a picture.
      if (image.isNull() && d.canConvert<QImage>()) image = d.value<QImage>();
      if (image.isNull()) return Variant(ObjectRef());
      return Variant(ObjectRef(platform::StdPicture::Make(platform::qt::FromQImage(image))));
    }
    if (m == kGridLines) return Variant(static_cast<int16_t>(v->showGrid() ? 1 : 0));
    if (m == kWordWrap) return Variant(v->wordWrap());
    if (m == kBackColorFixed) return Variant(HostColor(v->palette().color(QPalette::Button)));
    if (m == kForeColorFixed) return Variant(HostColor(v->palette().color(QPalette::ButtonText)));
    if (m == kBackColorBkg) return Variant(HostColor(v->palette().color(QPalette::Window)));
    handled = false;
    return Variant();
  }

  Status LetOwn(MemberKey m, Args a, const Variant& value, bool& handled) override {
    // Stores a position if it lies in lo up to but not including hi; on failure the slot keeps its
    // old value. With a header row and 10 model rows, Rows() is 11 and Row accepts 0 to 10. Out of
    // range here is an invalid value, not a bad subscript.
    auto in_range = [&](int32_t& slot, int32_t lo, int32_t hi) -> Status {
      HOST_ASSIGN_OR_RETURN(int32_t n, value.ToLong());
      if (n < lo || n >= hi) return HostError::Of(platform::kErrInvalidValue);
      slot = n;
      return Status::Ok();
    };
    if (m == kRow) return in_range(row_, 0, Rows());
    if (m == kCol) return in_range(col_, 0, Cols());
    // The upper bound is at least 1, so that 0 is still accepted as the top row or left column of
    // a grid with no rows or columns.
    if (m == kTopRow) return in_range(top_row_, 0, std::max(Rows(), 1));
    if (m == kLeftCol) return in_range(left_col_, 0, std::max(Cols(), 1));
    if (m == kRedraw) {
      HOST_ASSIGN_OR_RETURN(bool b, value.ToBoolean());
      // Redraw is only stored and read back; the view goes on painting as before.
      redraw_ = b;
      return Status::Ok();
    }
    if (m == kColWidth) {
      HOST_ASSIGN_OR_RETURN(int32_t c, Arg(a, 0));
      HOST_ASSIGN_OR_RETURN(int32_t twips, value.ToLong());
      if (c < 0 || c >= Cols()) return HostError::Of(platform::kErrSubscript);
      // A negative width asks for the default size. Column widths are sections of the horizontal
      // header and row heights are sections of the vertical one, hence the header used here and
      // its opposite under RowHeight. Otherwise 1500 twips at 15 per pixel become 100 pixels.
      const int px = twips < 0 ? view()->horizontalHeader()->defaultSectionSize()
                               : platform::RoundToInt32(twips / Tpp());
      if (c < fixed_cols_) {
        // The header column is a widget beside the cells and not a section of the view, so its own
        // width is set. The designed list is left alone: a width that rounds to the designed pixel
        // count reads back as the designed twips.
        view()->verticalHeader()->setFixedWidth(px);
      } else {
        view()->setColumnWidth(c - fixed_cols_, px);
      }
      return Status::Ok();
    }
    if (m == kRowHeight) {
      HOST_ASSIGN_OR_RETURN(int32_t r, Arg(a, 0));
      HOST_ASSIGN_OR_RETURN(int32_t twips, value.ToLong());
      if (r < 0 || r >= Rows()) return HostError::Of(platform::kErrSubscript);
      const int px = twips < 0 ? view()->verticalHeader()->defaultSectionSize()
                               : platform::RoundToInt32(twips / Tpp());
      if (r < fixed_rows_) {
        view()->horizontalHeader()->setFixedHeight(px);
      } else {
        view()->setRowHeight(r - fixed_rows_, px);
      }
      return Status::Ok();
    }
    handled = false;
    return Status::Ok();
  }

 private:
  int32_t fixed_rows_ = 0;
  int32_t fixed_cols_ = 0;
  int32_t row_ = 0;
  int32_t col_ = 0;
  int32_t top_row_ = 0;
  int32_t left_col_ = 0;
  bool redraw_ = true;
};

// A small read-only collection: Count and Item(i), 1-based as the list
// view's collections are.
class Collection : public platform::HostObject {
 public:
  using Maker = std::function<Result<Variant>(int32_t)>;
  Collection(std::function<int32_t()> count, Maker item)
      : count_(std::move(count)), item_(std::move(item)) {}
  std::u16string TypeName() const override { return u"Object"; }

 protected:
  Result<Variant> GetMember(MemberKey m, Args a) override {
    // The count is asked for anew on each access, so it follows whatever the count function looks
    // at.
    if (m == kCount) return Variant(count_());
    if (m == kItem || m == platform::DefaultMember()) {
      HOST_ASSIGN_OR_RETURN(int32_t i, Arg(a, 0));
      // This check is what lets the item functions subtract 1 and index without testing the range
      // themselves.
      if (i < 1 || i > count_()) return HostError::Of(platform::kErrSubscript);
      return item_(i);
    }
    return HostError::Of(platform::kErrMemberNotFound);
  }
  Status LetMember(MemberKey, Args, const Variant&) override {
    return HostError::Of(platform::kErrReadOnly);
  }

 private:
  std::function<int32_t()> count_;
  Maker item_;
};

// One object with a few named values, answered by functions; without a
// letter its values are read-only.
class Record : public platform::HostObject {
 public:
  using Getter = std::function<Result<Variant>(MemberKey, Args)>;
  using Letter = std::function<Status(MemberKey, const Variant&)>;
  explicit Record(Getter get, Letter let = nullptr) : get_(std::move(get)), let_(std::move(let)) {}
  std::u16string TypeName() const override { return u"Object"; }

 protected:
  Result<Variant> GetMember(MemberKey m, Args a) override { return get_(m, a); }
  Status LetMember(MemberKey m, Args, const Variant& v) override {
    // The letter is optional, and calling an empty std::function would throw, so a record without
    // one refuses every assignment here.
    if (!let_) return HostError::Of(platform::kErrReadOnly);
    return let_(m, v);
  }

 private:
  Getter get_;
  Letter let_;
};

// The spaces a tree's child row is indented by, per level.
constexpr int kSpacesPerLevel = 4;

class ListViewControl : public WidgetControl {
 public:
  ListViewControl(QTreeView* view, std::shared_ptr<FormShared> shared, std::u16string name)
      : WidgetControl(view, std::move(shared), std::move(name)) {}
  std::u16string TypeName() const override { return u"ListView"; }

 protected:
  QTreeView* view() const { return static_cast<QTreeView*>(widget_.data()); }

  // The rows as the view shows them: every row, children of expanded rows
  // after their parent.
  std::vector<QModelIndex> Rows() const {
    std::vector<QModelIndex> out;
    QAbstractItemModel* m = view()->model();
    if (!m) return out;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
      for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        // A hidden row is skipped before its children are looked at, so a hidden branch drops out
        // whole even if it is expanded. Expansion is asked of the column 0 index, which is also
        // the one stored.
        if (view()->isRowHidden(r, parent)) continue;
        out.push_back(i);
        if (view()->isExpanded(i)) walk(i);
      }
    };
    walk(QModelIndex());
    return out;
  }

  Result<Variant> GetOwn(MemberKey m, Args, bool& handled) override {
    // The functions below outlive this call inside the objects they are given to, so they hold the
    // view by a QPointer copy. It turns null when the view is destroyed, and they answer "no
    // object" or a count of 0 from then on.
    QPointer<QTreeView> v = view();
    if (m == kView) return Variant(int16_t{3});  // report view
    if (m == kHideColumnHeaders) return Variant(v->header()->isHidden());
    if (m == kColumnHeaders) {
      auto count = [v]() -> int32_t {
        return v && v->model() ? static_cast<int32_t>(v->model()->columnCount()) : 0;
      };
      auto item = [v](int32_t i) -> Result<Variant> {
        if (!v || !v->model()) return HostError::Of(platform::kErrNoObject);
        // Item 1 is model column 0. The number is the model's column, so the order of the headers
        // does not change when the user drags a section elsewhere.
        const int c = i - 1;
        auto get = [v, c](MemberKey k, Args) -> Result<Variant> {
          if (!v || !v->model()) return HostError::Of(platform::kErrNoObject);
          if (k == kText || k == platform::DefaultMember()) {
            return Variant(
                v->model()->headerData(c, Qt::Horizontal).toString().toStdU16String());
          }
          if (k == kWidth) {
            return Variant(static_cast<float>(v->isColumnHidden(c) ? 0 : v->columnWidth(c) * Tpp()));
          }
          if (k == kAlignment) {
            return Variant(
                ColumnAlignment(v->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)));
          }
          return HostError::Of(platform::kErrMemberNotFound);
        };
        // A column's width can be set, as the resize component scales it.
        auto let = [v, c](MemberKey k, const Variant& value) -> Status {
          if (!v) return HostError::Of(platform::kErrNoObject);
          if (k != kWidth) return HostError::Of(platform::kErrReadOnly);
          HOST_ASSIGN_OR_RETURN(double twips, value.ToDouble());
          // A negative width is an error here, whereas the flex grid takes it as a request for the
          // default size.
          if (twips < 0) return HostError::Of(platform::kErrInvalidValue);
          v->setColumnWidth(c, platform::RoundToInt32(twips / Tpp()));
          return Status::Ok();
        };
        return Variant(ObjectRef(std::make_shared<Record>(get, let)));
      };
      return Variant(ObjectRef(std::make_shared<Collection>(count, item)));
    }
    if (m == kListItems) {
      // The visible rows are collected once per request for ListItems and shared by the count and
      // item functions. Expanding or collapsing a row afterwards does not change a collection
      // already handed out; asking again walks the tree again.
      auto rows = std::make_shared<std::vector<QModelIndex>>(Rows());
      auto count = [rows]() { return static_cast<int32_t>(rows->size()); };
      auto item = [v, rows](int32_t i) -> Result<Variant> {
        // From here on the record holds a persistent index, which the model keeps up to date: it
        // follows its row when others are inserted above it and becomes invalid when the row is
        // removed, which the record reports as "no object".
        const QPersistentModelIndex index((*rows)[static_cast<size_t>(i - 1)]);
        return Variant(ObjectRef(std::make_shared<Record>([v, index](MemberKey k, Args a) -> Result<Variant> {
          if (!v || !index.isValid()) return HostError::Of(platform::kErrNoObject);
          const QAbstractItemModel* model = index.model();
          auto text = [&](int column) {
            return model->data(model->index(index.row(), column, index.parent()))
                .toString()
                .toStdU16String();
          };
          // The first column shows the hierarchy: a child row is indented by
          // its level under the top rows, as the view shows it.
          if (k == kText || k == platform::DefaultMember()) {
            int level = 0;
            // A top row has no valid parent and counts as level 0; a row two levels down gets 2 *
            // 4 = 8 spaces before its text.
            for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) ++level;
            return Variant(std::u16string(static_cast<size_t>(level) * kSpacesPerLevel, u' ') +
                           text(0));
          }
          if (k == kSubItems) {
            HOST_ASSIGN_OR_RETURN(int32_t s, Arg(a, 0));
            // Sub-item `s` is model column `s`. Column 0 is the item's own text, so 0 is refused,
            // and a model with three columns accepts 1 and 2. Sub-items are not indented.
            if (s < 1 || s >= model->columnCount(index.parent())) {
              return HostError::Of(platform::kErrSubscript);
            }
            return Variant(text(s));
          }
          return HostError::Of(platform::kErrMemberNotFound);
        })));
      };
      return Variant(ObjectRef(std::make_shared<Collection>(count, item)));
    }
    handled = false;
    return Variant();
  }
};

}  // namespace

// Makes the control for a table or tree view and answers null for any other widget. qobject_cast
// also accepts derived classes, so QTableWidget and QTreeWidget take the same two paths.
std::shared_ptr<WidgetControl> MakeItemViewControl(QWidget* widget,
                                                   const std::shared_ptr<FormShared>& shared,
                                                   std::u16string name) {
  if (auto* table = qobject_cast<QTableView*>(widget)) {
    return std::make_shared<FlexGridControl>(table, shared, std::move(name));
  }
  if (auto* tree = qobject_cast<QTreeView*>(widget)) {
    return std::make_shared<ListViewControl>(tree, shared, std::move(name));
  }
  return nullptr;
}

}  // namespace hosts::qwidget
