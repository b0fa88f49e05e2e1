#include "NewPrev/renderers/print_flex_grid.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/print_job.h"
#include "NewPrev/state.h"
#include "NewPrev/store/page_store.h"
#include "platform/host/font.h"
#include "platform/host/grid_content.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

using platform::MemberKey;
using platform::ObjectRef;
using platform::TryGet;
using platform::Variant;

const MemberKey kBackColor(u"BackColor");
const MemberKey kBackColorFixed(u"BackColorFixed");
const MemberKey kCellAlignment(u"CellAlignment");
const MemberKey kCellBackColor(u"CellBackColor");
const MemberKey kCellFontBold(u"cellFontBold");
const MemberKey kCellFontItalic(u"cellFontItalic");
const MemberKey kCellFontSize(u"cellFontSize");
const MemberKey kCellFontStrikeThrough(u"CellFontStrikeThrough");
const MemberKey kCellFontStrikethru(u"CellFontStrikethru");
const MemberKey kCellFontUnderline(u"cellFontUnderline");
const MemberKey kCellForeColor(u"CellForeColor");
const MemberKey kCellPicture(u"CellPicture");
const MemberKey kCellPictureAlignment(u"CellPictureAlignment");
const MemberKey kCol(u"Col");
const MemberKey kColAlignment(u"ColAlignment");
const MemberKey kCols(u"Cols");
const MemberKey kColWidth(u"ColWidth");
const MemberKey kFixedCols(u"FixedCols");
const MemberKey kFixedRows(u"Fixedrows");
const MemberKey kFont(u"Font");
const MemberKey kForeColorFixed(u"ForeColorFixed");
const MemberKey kGridLines(u"GridLines");
const MemberKey kHeight(u"Height");
const MemberKey kLeftCol(u"LeftCol");
const MemberKey kRightToLeft(u"RightToLeft");
const MemberKey kRow(u"row");
const MemberKey kRowHeight(u"RowHeight");
const MemberKey kRows(u"Rows");
const MemberKey kTag(u"Tag");
const MemberKey kTextMatrix(u"TextMatrix");
const MemberKey kTopRow(u"TopRow");
const MemberKey kVisible(u"Visible");
const MemberKey kWidth(u"Width");
const MemberKey kWordWrap(u"WordWrap");

// A column of this width is the grid's default width.
constexpr int32_t kDefaultWidthMark = -1;
constexpr double kDefaultColTwips = 1100;
constexpr int16_t kAlignGeneral = 9;
// HiMetric units (0.01 mm) per screen pixel at 96 dpi.
constexpr double kHiMetricPerPixel = 2540.0 / 96.0;

int32_t Nearest(double x) { return platform::RoundToInt32(x); }

// A read that is tried once more when it fails.
template <class T>
bool ReadTwice(T& target, const ObjectRef& obj, const MemberKey& member) {
  return TryGet(target, obj, member) || TryGet(target, obj, member);
}

// An assignment that is tried once more when it fails.
void PutBack(const ObjectRef& obj, const MemberKey& member, const Variant& value) {
  if (!obj->Let(member, value).ok()) platform::IgnoreError(obj->Let(member, value));
}

// Puts back what printing moves on the grid, on every way out.
class GridRestorer {
 public:
  // A read or a put-back that fails is tried once more: a host that fails
  // one access now and then must not keep the grid on another cell.
  explicit GridRestorer(ObjectRef grid) : grid_(std::move(grid)) {
    have_row_ = ReadTwice(row_, grid_, kRow);
    have_col_ = ReadTwice(col_, grid_, kCol);
  }
  ~GridRestorer() {
    // Shown again only when hidden: showing a shown control is not free of
    // side effects on every host.
    bool visible = true;
    if (TryGet(visible, grid_, kVisible) && !visible) PutBack(grid_, kVisible, Variant(true));
    if (top_row_) PutBack(grid_, kTopRow, Variant(*top_row_));
    if (left_col_) PutBack(grid_, kLeftCol, Variant(*left_col_));
    if (have_row_) PutBack(grid_, kRow, Variant(row_));
    if (have_col_) PutBack(grid_, kCol, Variant(col_));
  }
  GridRestorer(const GridRestorer&) = delete;
  GridRestorer& operator=(const GridRestorer&) = delete;

  // Whether the current cell is known, so that it can be put back.
  bool saved() const { return have_row_ && have_col_; }
  void SaveScroll() {
    int32_t v = 0;
    if (ReadTwice(v, grid_, kTopRow)) top_row_ = v;
    if (ReadTwice(v, grid_, kLeftCol)) left_col_ = v;
  }

 private:
  ObjectRef grid_;
  int32_t row_ = 0;
  int32_t col_ = 0;
  bool have_row_ = false;
  bool have_col_ = false;
  std::optional<int32_t> top_row_;
  std::optional<int32_t> left_col_;
};

class FlexGridRenderer {
 public:
  explicit FlexGridRenderer(PrintJob& job)
      : job_(job),
        module_(job.module()),
        geo_(module_.Geometry),
        grid_(job.CurrentControl),
        tpp_(geo_.TwipsPerPixel),
        job_zoom_(job.ZoomFactor),
        zoom_(job.ZoomFactor) {}

  void Run() {
    Pagora& pagora = job_.control();
    const ControlEntry& entry = job_.Entry();
    const int32_t entry_y = job_.CurrentY;
    job_.CurrentY =
        std::max(job_.CurrentY, Nearest(entry.TopGap / tpp_ * job_zoom_ + job_.CurrentY));

    std::u16string tag;
    TryGet(tag, grid_, kTag);
    const double letter = job_.FaceLineHeight().value_or(0);
    if (2 * letter + job_.CurrentY + job_.TopMarginPx + job_.FootMarginPx > geo_.PagePixelHeight ||
        (tag == u"newpage" && job_.CurrentIndex >= 1)) {
      job_.NewPage();
      if (job_.StopRequested) return;
    }

    GridRestorer restorer(grid_);
    // A grid that cannot tell its current cell could not be put back: it is
    // left as it is, like a control whose examination fails.
    if (!restorer.saved()) return;
    is_vs_ = grid_->TypeName() == u"VSFlexGrid";
    int16_t lines = 0;
    TryGet(lines, grid_, kGridLines);
    frame_ = lines >= 1 && pagora.GridLinesOK() ? 1 : 0;
    TryGet(rtl_, grid_, kRightToLeft);
    TryGet(fix_cols_, grid_, kFixedCols);
    TryGet(fix_rows_, grid_, kFixedRows);
    ReadGrid();

    const ToFit fit = pagora.GridToFit();
    const bool split = fit == ToFit::Split || fit == ToFit::SplitNewPage;
    const int32_t fit_x = StripX();
    bool overflow = false;
    int32_t fit_last = cols_ - 1;
    if (split) {
      int32_t w = 0;
      for (int32_t c = 0; c < cols_; ++c) {
        w = Nearest(w + widths_[c] * job_zoom_ / tpp_ + 12);
        if (fit_x + w + job_.RightMarginPx + 10 > geo_.PagePixelWidth) {
          overflow = true;
          fit_last = c - 1;
          break;
        }
      }
    } else if (fit == ToFit::Shrink) {
      Shrink(fit_x);
    }
    // Every strip holds at least one column, so that the job moves on.
    if (overflow) fit_last = std::max(fit_last, 0);
    if (fit_last >= cols_ - 1) overflow = false;

    TryGet(wrap_text_, grid_, kWordWrap);
    restorer.SaveScroll();

    int32_t first_col = 0;
    int32_t last_col = overflow ? fit_last : cols_ - 1;
    keys_ = std::clamp<int32_t>(pagora.KeyColumns(), 0, std::max(cols_ - 1, 0));
    SetStrip(first_col, last_col);
    last_row_ = LastRowWithContent();

    bool break_pending = false;
    bool repeating = false;
    // The header is repeated only after a data row has followed the last
    // repeat, so header rows taller than a page cannot loop.
    bool repeat_allowed = true;
    int32_t resume_row = 0;
    int32_t next_h = 0;
    for (int32_t r = 0;;) {
      IgnoreLet(kRow, r);
      job_.YieldIfDue();
      if (job_.JobAborted()) break;

      if (break_pending) {
        break_pending = false;
        if (pagora.RepeatHeader() && fix_rows_ > 0 && r > fix_rows_ && !repeating &&
            repeat_allowed) {
          resume_row = r;
          r = 0;
          repeating = true;
          repeat_allowed = false;
        }
      }
      IgnoreLet(kRow, r);

      TryGet(row_height_, grid_, kRowHeight, platform::Index(r));
      const bool hidden = row_height_ == 0;
      if (!hidden) {
        row_h_ = Nearest(row_height_ * zoom_ / geo_.TwipsPerPixelY + 3) - 3;
        PrintRow(r, split);
        if (r >= fix_rows_) repeat_allowed = true;
      }

      if (r != last_row_) {
        // A hidden row takes no space and breaks no page.
        if (!hidden) job_.CurrentY += row_h_;
        if (repeating && r == fix_rows_ - 1) {
          r = resume_row - 1;
          repeating = false;
        }
        if (!hidden) {
          int32_t h = 0;
          if (TryGet(h, grid_, kRowHeight, platform::Index(r + 1))) {
            next_h = Nearest(h / geo_.TwipsPerPixelY);
          }
          if (NearFoot(next_h)) {
            job_.NewPage();
            if (job_.StopRequested) return;
            break_pending = true;
          }
        }
        ++r;
        continue;
      }

      // The end of a strip (a hidden last row ends it too).
      job_.CurrentY += row_h_;
      if (!overflow) break;
      first_col = fit_last + 1;
      job_.CurrentY += 2 * row_h_;
      if (fit == ToFit::SplitNewPage || NearFoot(next_h)) {
        // A strip that would start at the foot of the page starts on the next.
        job_.NewPage();
        if (job_.StopRequested) return;
      }
      const int32_t x = StripX();
      // A later strip starts with the key columns.
      int32_t w = 0;
      for (int32_t c = 0; c < std::min(keys_, first_col); ++c) {
        w = Nearest(w + widths_[c] * job_zoom_ / tpp_ + 8);
      }
      int32_t stop = cols_;
      for (int32_t c = first_col; c < cols_; ++c) {
        w = Nearest(w + widths_[c] * job_zoom_ / tpp_ + 8);
        if (w + x + job_.RightMarginPx + 10 > geo_.PagePixelWidth) {
          stop = c;
          break;
        }
      }
      overflow = stop < cols_;
      fit_last = std::max(stop - 1, first_col);
      last_col = fit_last;
      if (last_col >= cols_ - 1) {
        overflow = false;
        last_col = cols_ - 1;
      }
      SetStrip(first_col, last_col);
      repeating = false;
      repeat_allowed = true;
      r = 0;
    }

    if (pagora.SideBySide()) job_.CurrentY = entry_y;
    job_.CurrentY += row_h_;
  }

 private:
  // Members read once per grid: its size, fonts and colours, and the width
  // and alignment of each column.
  void ReadGrid() {
    TryGet(rows_, grid_, kRows);
    TryGet(cols_, grid_, kCols);
    rows_ = std::max(rows_, 0);
    cols_ = std::max(cols_, 0);
    widths_.assign(static_cast<size_t>(cols_), 0);
    aligns_.assign(static_cast<size_t>(cols_), 0);
    for (int32_t c = 0; c < cols_; ++c) {
      TryGet(widths_[c], grid_, kColWidth, platform::Index(c));
      TryGet(aligns_[c], grid_, kColAlignment, platform::Index(c));
    }
    ObjectRef font;
    if (TryGet(font, grid_, kFont) && font) {
      const platform::FontSpec font_spec = platform::ReadFontSpec(font);
      if (auto r = job_.store().AddFontName(font_spec.name); r.ok()) font_name_ = *r;
      charset_ = font_spec.charset;
    }
    TryGet(back_color_, grid_, kBackColor);
    TryGet(back_color_fixed_, grid_, kBackColorFixed);
    TryGet(fore_color_fixed_, grid_, kForeColorFixed);
    back_color_ = ResolveSysColor(back_color_);
    back_color_fixed_ = ResolveSysColor(back_color_fixed_);
    fore_color_fixed_ = ResolveSysColor(fore_color_fixed_);
  }

  // The left edge for the width tests: the control's place on the page at
  // the job's zoom; for a right-to-left grid the place of its right end.
  int32_t StripX() {
    if (!rtl_) return Nearest(job_.ControlLeftPx());
    double width = 0;
    TryGet(width, grid_, kWidth);
    return Nearest(job_.LeftMarginPx + geo_.PagePixelWidth -
                   (job_.Entry().AbsLeft / tpp_ + width / tpp_) * job_zoom_);
  }

  // The grid's own zoom when its columns are wider than the page: the page
  // width over the grid's right end and an allowance, as stored layouts
  // expect, when the grid fits with it; otherwise (a grid standing far from
  // the left margin, whose place is not shrunk) the zoom that makes its
  // columns fit beside the margins. The control keeps its place.
  void Shrink(int32_t x) {
    int32_t w = 0;
    for (int32_t c = 0; c < cols_; ++c) {
      const int32_t width =
          widths_[c] == kDefaultWidthMark ? Nearest(kDefaultColTwips) : widths_[c];
      w = Nearest(w + width / tpp_);
    }
    if (w <= 0 || x + w * job_zoom_ + job_.RightMarginPx + 10 <= geo_.PagePixelWidth) return;
    const double classic = geo_.PagePixelWidth / (x + w + job_.RightMarginPx + 44.0);
    const double room = geo_.PagePixelWidth - x - job_.RightMarginPx - 44;
    const bool classic_fits = x + w * classic + job_.RightMarginPx + 10 <= geo_.PagePixelWidth;
    zoom_ = classic_fits || room <= 0 ? classic : room / w;
  }

  bool NearFoot(int32_t next_h) const {
    return job_.CurrentY >=
           geo_.PagePixelHeight - (job_.FootMarginPx + next_h + job_.PageReserve + 20);
  }

  void IgnoreLet(const MemberKey& member, int32_t value) {
    platform::IgnoreError(grid_->Let(member, Variant(value)));
  }

  // Whether the current cell holds a picture (any failure: no).
  bool CellHasPicture(ObjectRef& picture) {
    picture.reset();
    if (!TryGet(picture, grid_, kCellPicture) || !picture) return false;
    int32_t handle = 0;
    TryGet(handle, picture, platform::DefaultMember());
    return handle != 0;
  }

  // The last row holding a text or a picture in any column; rows after it
  // are not printed (at least the first row is).
  int32_t LastRowWithContent() {
    // A grid that knows its content says where it ends; the others are read
    // from the bottom up.
    if (const auto* extent = dynamic_cast<const platform::GridContentExtent*>(grid_.get())) {
      return std::clamp(extent->LastRowWithContent(), 0, std::max(rows_ - 1, 0));
    }
    ObjectRef picture;
    for (int32_t r = rows_ - 1; r > 0; --r) {
      IgnoreLet(kRow, r);
      for (int32_t c = 0; c < cols_; ++c) {
        std::u16string text;
        TryGet(text, grid_, kTextMatrix, platform::Index(r, c));
        if (!text.empty()) return r;
        IgnoreLet(kCol, c);
        if (CellHasPicture(picture)) return r;
      }
    }
    return 0;
  }

  int16_t Alignment(int32_t c, const std::u16string& caption) {
    int16_t a = aligns_[c];
    if (is_vs_) {
      int16_t cell = 0;
      if (TryGet(cell, grid_, kCellAlignment) && cell != kAlignGeneral) a = cell;
    }
    switch (a) {
      case 0:
        return 0;
      case 1:
        return rtl_ ? 1 : 0;
      case 2:
        return 0;
      case 6:
      case 7:
      case 8:
        return 1;
      case 3:
      case 4:
      case 5:
        return 2;
      case kAlignGeneral: {
        double number = 0;
        return platform::ParseNumber(caption, number) ? 1 : 0;
      }
      default:
        if (a > 2) return 1;
        return rtl_ ? 1 : 0;
    }
  }

  // The columns of the strip from `first` to `last`; on a later strip the
  // key columns come first.
  void SetStrip(int32_t first, int32_t last) {
    strip_.clear();
    for (int32_t c = 0; c < std::min(keys_, first); ++c) strip_.push_back(c);
    for (int32_t c = first; c <= last; ++c) strip_.push_back(c);
    strip_first_ = first;
  }

  void PrintRow(int32_t r, bool split) {
    PageStore& store = job_.store();
    const int32_t right_limit = geo_.PagePixelWidth - job_.RightMarginPx;
    // 64 bits: absurd column widths cannot overflow the running edge.
    int64_t x = rtl_ ? geo_.PagePixelWidth - (job_.RightMarginPx + job_.LeftMarginPx)
                     : Nearest(job_.ControlLeftPx());
    const bool colour = job_.ColorOutput == 2;
    ObjectRef picture;
    for (const int32_t c : strip_) {
      const int32_t width = widths_[c];
      if (width == 0) continue;
      IgnoreLet(kCol, c);
      int32_t cell_w = width == kDefaultWidthMark ? Nearest(kDefaultColTwips / tpp_ * zoom_)
                                                  : Nearest(width / tpp_ * zoom_ * 0.98);
      if (!rtl_) {
        if (x + cell_w > right_limit) {
          // The first column of a strip wider than the page is cut at the
          // margin rather than lost; elsewhere the rest of the row is.
          if (!(split && c == strip_first_) || x >= right_limit) break;
          cell_w = static_cast<int32_t>(right_limit - x);
        }
      } else {
        x -= cell_w;
      }

      const bool body = c > fix_cols_ - 1 && r > fix_rows_ - 1;
      int32_t back = 0;
      TryGet(back, grid_, kCellBackColor);
      if (back == 0) back = body ? back_color_ : back_color_fixed_;
      back = ResolveSysColor(back);

      std::u16string caption;
      if (auto v = grid_->Get(kTextMatrix, platform::Index(r, c)); v.ok()) {
        if (auto s = v->TakeString(); s.ok()) caption = std::move(*s);
      }
      int32_t fore = 0;
      TryGet(fore, grid_, kCellForeColor);
      const int16_t align = Alignment(c, caption);

      bool bold = false, italic = false, underline = false, strike = false;
      float size = 0;
      TryGet(bold, grid_, kCellFontBold);
      TryGet(italic, grid_, kCellFontItalic);
      TryGet(underline, grid_, kCellFontUnderline);
      TryGet(strike, grid_, is_vs_ ? kCellFontStrikethru : kCellFontStrikeThrough);
      TryGet(size, grid_, kCellFontSize);

      if (colour) {
        if (r == 0) fore = fore_color_fixed_;
        fore = ResolveSysColor(fore);
      } else {
        fore = 0;
      }

      TextItem& t = store.AppendText();
      t.FontName = font_name_;
      t.Bold = bold;
      t.Italic = italic;
      t.Underline = underline;
      t.Strikethrough = strike;
      t.FontSize = size * zoom_;
      t.Charset = charset_;
      t.Weight = bold ? 700 : 0;
      t.BackColor = back;
      t.ForeColor = fore;
      t.FrameColor = 0;
      t.CaptionAlign = align;
      t.Caption = std::move(caption);
      t.Left = Nearest(x * tpp_ + 5);
      t.Top = Nearest(job_.CurrentY * tpp_);
      t.Width = Nearest(cell_w * tpp_);
      t.Height = Nearest(row_h_ * tpp_);
      t.Frame = frame_;
      t.WordWrap = wrap_text_;

      if (CellHasPicture(picture)) PlacePicture(picture, x, cell_w);
      if (!rtl_) x += cell_w;
    }
  }

  // A cell's picture: centred vertically, left, centred or right in the cell
  // as CellPictureAlignment says, at its pixel size times the grid's zoom.
  void PlacePicture(const ObjectRef& picture, int64_t x, int32_t cell_w) {
    double pic_w = 0, pic_h = 0;
    TryGet(pic_w, picture, kWidth);
    TryGet(pic_h, picture, kHeight);
    pic_w /= kHiMetricPerPixel;
    pic_h /= kHiMetricPerPixel;
    const int32_t v_off = std::max(0, Nearest((row_h_ - pic_h * zoom_) / 2));
    int16_t align = 0;
    TryGet(align, grid_, kCellPictureAlignment);
    int32_t h_off = 0;
    if (align >= 6 && align <= 8) {
      h_off = Nearest(cell_w - pic_w * zoom_);
    } else if (align >= 3 && align <= 5) {
      h_off = Nearest((cell_w - pic_w * zoom_) / 2);
    }
    auto index = job_.store().AddPictureObject(picture);
    if (!index.ok()) return;
    PictureItem& p = job_.store().AppendPicture();
    p.Picture = *index;
    p.Scale = zoom_ * job_.control().ScalePrnGrph();
    p.Left = static_cast<float>(x + h_off);
    p.Top = static_cast<float>(job_.CurrentY + v_off - 1);
  }

  PrintJob& job_;
  PrintModule& module_;
  const PageGeometry& geo_;
  ObjectRef grid_;
  double tpp_;
  double job_zoom_;  // the job's zoom: the grid's place on the page
  double zoom_;      // the grid's own zoom: its cells, sizes and fonts
  bool is_vs_ = false;
  int16_t frame_ = 0;
  bool rtl_ = false;
  int16_t fix_cols_ = 0;
  int16_t fix_rows_ = 0;
  bool wrap_text_ = false;
  int32_t rows_ = 0;
  int32_t cols_ = 0;
  int32_t last_row_ = 0;
  int32_t row_h_ = 0;
  int32_t row_height_ = -1;  // twips of the row in hand; a failed read keeps the last
  std::vector<int32_t> widths_;
  std::vector<int16_t> aligns_;
  int32_t keys_ = 0;            // key columns repeated on later strips
  std::vector<int32_t> strip_;  // the columns of the strip in hand
  int32_t strip_first_ = 0;     // its first column after the key columns
  int16_t font_name_ = 0;
  float charset_ = 0;
  int32_t back_color_ = 0;
  int32_t back_color_fixed_ = 0;
  int32_t fore_color_fixed_ = 0;
};

}  // namespace

void PrintFlexGrid(PrintJob& job) {
  if (!job.CurrentControl) return;
  FlexGridRenderer(job).Run();
}

}  // namespace newprev
