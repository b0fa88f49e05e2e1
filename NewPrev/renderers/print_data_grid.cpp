#include "NewPrev/renderers/print_data_grid.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/print_job.h"
#include "NewPrev/renderers/caption_fit.h"
#include "NewPrev/state.h"
#include "NewPrev/store/page_store.h"
#include "platform/host/control_site.h"
#include "platform/host/font.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

using platform::MemberKey;
using platform::ObjectRef;
using platform::TryGet;
using platform::Variant;

const MemberKey kAlignment(u"Alignment");
const MemberKey kBackColor(u"BackColor");
const MemberKey kCaption(u"Caption");
const MemberKey kCol(u"Col");
const MemberKey kColumnHeaders(u"ColumnHeaders");
const MemberKey kColumns(u"Columns");
const MemberKey kCount(u"Count");
const MemberKey kFont(u"Font");
const MemberKey kForeColor(u"ForeColor");
const MemberKey kHeadFont(u"HeadFont");
const MemberKey kHeadLines(u"HeadLines");
const MemberKey kHeight(u"Height");
const MemberKey kLeftCol(u"LeftCol");
const MemberKey kRightToLeft(u"RightToLeft");
const MemberKey kRow(u"row");
const MemberKey kRowBookmark(u"RowBookmark");
const MemberKey kRowDividerStyle(u"RowDividerStyle");
const MemberKey kScroll(u"Scroll");
const MemberKey kTag(u"Tag");
const MemberKey kText(u"Text");
const MemberKey kTextHeight(u"TextHeight");
const MemberKey kVisible(u"Visible");
const MemberKey kVisibleRows(u"VisibleRows");
const MemberKey kWidth(u"Width");
const MemberKey kWrapText(u"WrapText");
const MemberKey kZOrder(u"ZOrder");

constexpr int32_t kSilver = 0xC0C0C0;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int16_t kAlignGeneral = 3;

int32_t Nearest(double x) { return platform::RoundToInt32(x); }

// A read that is tried once more when it fails.
template <class T>
bool ReadTwice(T& target, const ObjectRef& obj, const MemberKey& member, platform::Args args = {}) {
  return TryGet(target, obj, member, args) || TryGet(target, obj, member, args);
}

// An assignment that is tried once more when it fails.
void PutBack(const ObjectRef& obj, const MemberKey& member, const Variant& value) {
  if (!obj->Let(member, value).ok()) platform::IgnoreError(obj->Let(member, value));
}

struct Column {
  bool visible = true;
  double width = 0;  // twips
  int16_t alignment = 0;
  bool wrap = false;
  std::u16string caption;
  std::u16string heading;  // the caption broken into the lines its cell needs
  bool heading_wraps = false;
};

// A font of the grid as the records need it: its attributes and its index
// in the store's face names.
struct RowFont {
  platform::FontSpec font_spec;
  int16_t name = 0;
};

class DataGridRenderer {
 public:
  explicit DataGridRenderer(PrintJob& job)
      : job_(job),
        geo_(job.module().Geometry),
        grid_(job.CurrentControl),
        tpp_(geo_.TwipsPerPixel),
        job_zoom_(job.ZoomFactor),
        zoom_(job.ZoomFactor) {}

  void Run() {
    Pagora& pagora = job_.control();
    const ControlEntry& entry = job_.Entry();
    // The current cell and the top record, so that the grid can be put back
    // where the user had it; a grid that cannot tell them is left as it is,
    // like a control whose examination fails.
    // (A grid without records shows no row and has no top record.)
    int32_t shown = -1;
    ReadTwice(shown, grid_, kVisibleRows);
    const bool no_records = shown == 0;
    int32_t save_row = 0, save_col = 0;
    if (!ReadTwice(save_row, grid_, kRow) || !ReadTwice(save_col, grid_, kCol) ||
        (!no_records && !ReadTwice(entry_top_, grid_, kRowBookmark, platform::Index(0)))) {
      return;
    }
    const std::u16string type = grid_->TypeName();
    if (type == u"DataGrid" || type == u"TDBGrid") TryGet(rtl_, grid_, kRightToLeft);

    // Puts the grid back on every way out: its window, size and current cell.
    struct Restore {
      DataGridRenderer& r;
      int32_t row, col;
      ~Restore() {
        r.PutBackWindow();
        PutBack(r.grid_, kCol, Variant(col));
        PutBack(r.grid_, kRow, Variant(row));
        if (r.left_col_) PutBack(r.grid_, kLeftCol, Variant(*r.left_col_));
        // Shown again only when hidden (showing a shown control is not free
        // of side effects on every host).
        bool visible = true;
        if (TryGet(visible, r.grid_, kVisible) && !visible) {
          PutBack(r.grid_, kVisible, Variant(true));
        }
      }
    } restore{*this, save_row, save_col};

    std::u16string tag;
    TryGet(tag, grid_, kTag);
    const double letter = job_.FaceLineHeight().value_or(0);
    if (2 * letter + job_.CurrentY + job_.TopMarginPx + job_.FootMarginPx > geo_.PagePixelHeight ||
        (tag == u"newpage" && job_.CurrentIndex >= 1)) {
      job_.NewPage();
      if (job_.StopRequested) return;
    }

    double height = 0;
    if (ReadTwice(height, grid_, kHeight)) saved_height_ = height;
    bool show_headings = false;
    TryGet(show_headings, grid_, kColumnHeaders);
    int32_t visible_rows = 0;
    TryGet(visible_rows, grid_, kVisibleRows);
    if (visible_rows < 3 && saved_height_) {
      platform::IgnoreError(grid_->Let(kHeight, Variant(*saved_height_ * 3)));
    }

    ReadColumns();
    ReadFonts();
    const int32_t count = static_cast<int32_t>(columns_.size());
    const int32_t fit_x = StripX();
    const ToFit fit = pagora.GridToFit();
    bool overflow = false;
    int32_t fit_last = count - 1;
    if (fit == ToFit::Split || fit == ToFit::SplitNewPage) {
      int32_t w = 0;
      for (int32_t c = 0; c < count; ++c) {
        if (columns_[c].visible) w = Nearest(w + columns_[c].width * job_zoom_ / tpp_ + 12);
        if (fit_x + w + job_.RightMarginPx + 85 > geo_.PagePixelWidth) {
          // The strip ends before the column that crosses the margin (it
          // keeps at least one column).
          fit_last = std::max(c - 1, 0);
          overflow = fit_last < count - 1;
          break;
        }
      }
    } else if (fit == ToFit::Shrink) {
      Shrink(fit_x);
    }

    double head_lines = 1;
    TryGet(head_lines, grid_, kHeadLines);
    head_lines_ = Nearest(head_lines);
    row_h0_ = LetterHeight() + 1;
    row_h_ = row_h0_;

    if (!no_records) {
      up_steps_ = ScrollToFirst();
      scrolled_ = true;
    }
    int32_t left_col = 0;
    if (ReadTwice(left_col, grid_, kLeftCol)) left_col_ = left_col;
    job_.CurrentY =
        std::max(job_.CurrentY, Nearest(entry.TopGap / tpp_ * job_zoom_ + job_.CurrentY + 3));
    const int32_t grid_top = job_.CurrentY;

    if (job_.ColorOutput == 0) {
      back_ = kWhite;
      fore_ = 0;
      head_back_ = kWhite;
    } else {
      TryGet(back_, grid_, kBackColor);
      TryGet(fore_, grid_, kForeColor);
      back_ = ResolveSysColor(back_);
      fore_ = ResolveSysColor(fore_);
      head_back_ = kSilver;
    }

    bool heading_pending = show_headings;
    int32_t advance = 0;
    int32_t rows_done = 0;
    platform::IgnoreError(grid_->Let(kRow, Variant(0)));
    int32_t first_col = 0;
    int32_t last_col = overflow ? fit_last : count - 1;
    bool finished = false;
    TryGet(caption_, grid_, kCaption);
    keys_ = std::clamp<int32_t>(pagora.KeyColumns(), 0, std::max(count - 1, 0));
    SetStrip(first_col, last_col);
    PrintCaptionBar();
    while (advance >= 0) {
      job_.YieldIfDue();
      if (job_.JobAborted()) {
        finished = true;
        break;
      }
      int16_t dividers = 0;
      TryGet(dividers, grid_, kRowDividerStyle);
      frame_ = dividers != 0 && pagora.GridLinesOK() ? 1 : 0;
      const bool heading = heading_pending;
      row_h_ = heading ? heading_h_ : row_h0_;
      PrintRow(heading);

      if (heading) {
        heading_pending = false;
      } else {
        ++rows_done;
        advance = NextGridRow();
      }

      if (advance < 0 && overflow) {
        // The records have ended: the next strip prints them again for the
        // columns that follow.
        job_.CurrentY += 3 * row_h_;
        if (fit == ToFit::SplitNewPage) {
          job_.NewPage();
          if (job_.StopRequested) return;
        }
        first_col = fit_last + 1;
        const int32_t x = StripX();
        // A later strip starts with the key columns.
        int32_t w = 0;
        for (int32_t c = 0; c < std::min(keys_, first_col); ++c) {
          if (columns_[c].visible) w = Nearest(w + columns_[c].width / tpp_);
        }
        int32_t stop = count;
        for (int32_t c = first_col; c < count; ++c) {
          if (columns_[c].visible) w = Nearest(w + columns_[c].width / tpp_);
          if (x + w * job_zoom_ + job_.RightMarginPx + 70 > geo_.PagePixelWidth) {
            stop = c;
            break;
          }
        }
        fit_last = std::max(stop - 1, first_col);
        last_col = fit_last;
        overflow = fit_last < count - 1;
        if (!overflow) last_col = count - 1;
        SetStrip(first_col, last_col);
        PrintCaptionBar();
        ScrollToFirst();
        rows_done = 0;
        platform::IgnoreError(grid_->Let(kRow, Variant(0)));
        heading_pending = show_headings;
        advance = 0;
        continue;
      }
      job_.CurrentY += row_h_;
      if (job_.CurrentY >=
          geo_.PagePixelHeight - (job_.FootMarginPx + job_.PageReserve + row_h_ + 20)) {
        job_.NewPage();
        if (job_.StopRequested) return;
        show_headings = heading_pending = pagora.RepeatHeader();
      }
      if (advance < 0) finished = true;
    }

    if (finished) {
      job_.CurrentY += 2 * row_h_;
      if (pagora.SideBySide()) job_.CurrentY = grid_top - 8;
    }
    ObjectRef extender = pagora.site() != nullptr ? pagora.site()->Extender() : nullptr;
    if (extender) {
      platform::IgnoreError(extender->Let(kVisible, Variant(true)));
      platform::IgnoreError(extender->Call(kZOrder, platform::Index(int16_t{0})));
    }
  }

 private:
  void ReadColumns() {
    ObjectRef columns;
    int32_t count = 0;
    if (!TryGet(columns, grid_, kColumns) || !columns) return;
    TryGet(count, columns, kCount);
    columns_.resize(static_cast<size_t>(std::max(count, 0)));
    for (int32_t c = 0; c < count; ++c) {
      ObjectRef column;
      if (!TryGet(column, grid_, kColumns, platform::Index(c)) || !column) continue;
      Column& col = columns_[static_cast<size_t>(c)];
      TryGet(col.visible, column, kVisible);
      TryGet(col.width, column, kWidth);
      TryGet(col.alignment, column, kAlignment);
      if (col.alignment == kAlignGeneral) col.alignment = 0;
      TryGet(col.wrap, column, kWrapText);
      TryGet(col.caption, column, kCaption);
    }
  }

  void ReadFonts() {
    const auto read = [&](const MemberKey& member, RowFont& out, ObjectRef& object) {
      if (!TryGet(object, grid_, member) || !object) return;
      out.font_spec = platform::ReadFontSpec(object);
      if (auto r = job_.store().AddFontName(out.font_spec.name); r.ok()) out.name = *r;
    };
    read(kFont, font_, font_object_);
    ObjectRef head;
    read(kHeadFont, head_font_, head);
  }

  // Layout pixels of the letter "A" in the grid's font at the grid's zoom,
  // measured on the print control's scratch picture box (in twips).
  int32_t LetterHeight() {
    const ObjectRef& baki = job_.control().baki();
    if (!baki) return 0;
    platform::FontSpec font_spec = font_.font_spec;
    font_spec.size = static_cast<float>(font_spec.size * zoom_);
    platform::IgnoreError(baki->Set(kFont, platform::FontObject::Make(font_spec)));
    double height = 0;
    platform::TryAssign(height, baki->Call(kTextHeight, platform::Index(u"A")));
    return Nearest(height / tpp_);
  }

  int32_t StripX() {
    if (!rtl_) return Nearest(job_.ControlLeftPx());
    double width = 0;
    TryGet(width, grid_, kWidth);
    return Nearest(job_.LeftMarginPx + geo_.PagePixelWidth -
                   (job_.Entry().AbsLeft / tpp_ + width / tpp_) * job_zoom_ + 40);
  }

  // The grid's own zoom when its columns are wider than the page: the page
  // width over the grid's right end and an allowance when the grid fits with
  // it, otherwise the zoom that makes its columns fit beside the margins (the
  // grid keeps its place).
  void Shrink(int32_t x) {
    int32_t w = 0;
    for (const Column& c : columns_) {
      if (c.visible) w = Nearest(w + c.width / tpp_);
    }
    if (w <= 0 || x + w * job_zoom_ + job_.RightMarginPx + 30 <= geo_.PagePixelWidth) return;
    const double classic =
        geo_.PagePixelWidth / (x + w * job_zoom_ + job_.RightMarginPx + 74.0);
    const double room = geo_.PagePixelWidth - x - job_.RightMarginPx - 30;
    const bool classic_fits = x + w * classic + job_.RightMarginPx + 30 <= geo_.PagePixelWidth;
    zoom_ = classic_fits || room <= 0 ? classic : room / w;
  }

  // The bookmark of the window's top record.
  bool ReadTop(Variant& top) { return ReadTwice(top, grid_, kRowBookmark, platform::Index(0)); }

  // Scrolls the window by `rows` records, once more when the call fails.
  bool ScrollBy(int32_t rows) {
    return grid_->Call(kScroll, platform::Index(0, rows)).ok() ||
           grid_->Call(kScroll, platform::Index(0, rows)).ok();
  }

  // Scrolls the grid up to its first record, one record at a time, until the
  // top row's bookmark stops changing (bookmarks name records, so equal
  // texts cannot stop it early). Answers the records scrolled over.
  int32_t ScrollToFirst() {
    Variant top;
    if (!ReadTop(top)) return 0;
    int32_t steps = 0;
    while (ScrollBy(-1)) {
      Variant now;
      if (!ReadTop(now) || now == top) break;
      top = std::move(now);
      ++steps;
    }
    return steps;
  }

  // Back to the window the user had: up to the first record, down by the
  // records scrolled over at the start, then record by record until the top
  // record is the one the grid showed; the height as it was.
  void PutBackWindow() {
    // The size first: a window that shrinks keeps its current row in view
    // and may scroll, which would undo the scrolling back below.
    if (saved_height_) PutBack(grid_, kHeight, Variant(*saved_height_));
    if (scrolled_) {
      ScrollToFirst();
      if (up_steps_ > 0) ScrollBy(up_steps_);
      Variant top;
      while (ReadTop(top) && !(top == entry_top_)) {
        Variant before = top;
        if (!ScrollBy(1) || !ReadTop(top) || top == before) break;
      }
    }
  }

  // Moves the current row down by one; -1 when the records have ended.
  int32_t NextGridRow() {
    int32_t r = 0;
    if (!TryGet(r, grid_, kRow)) return -1;
    if (!grid_->Let(kRow, Variant(r + 1)).ok()) return -1;
    if (!TryGet(r, grid_, kRow)) return -1;
    return r;
  }

  // The font fields of a record: the row font at the grid's zoom.
  void SetFont(TextItem& t, const RowFont& font) const {
    const platform::FontSpec& f = font.font_spec;
    t.FontName = font.name;
    t.Bold = f.bold;
    t.Italic = f.italic;
    t.Underline = f.underline;
    t.Strikethrough = f.strikethrough;
    t.FontSize = f.size * zoom_;
    t.Charset = f.charset;
    t.Weight = f.bold ? 700 : 0;
  }

  // The grid's caption bar above the headings of a strip: one line of the
  // heading font across the strip's columns, centred.
  void PrintCaptionBar() {
    if (caption_.empty()) return;
    int64_t width = 0;
    for (const int32_t c : strip_) {
      const Column& col = columns_[static_cast<size_t>(c)];
      if (col.visible) width += CellWidth(col);
    }
    if (width <= 0) return;
    int64_t x = rtl_ ? geo_.PagePixelWidth - (job_.RightMarginPx + job_.LeftMarginPx) - width
                     : Nearest(job_.ControlLeftPx());
    int16_t dividers = 0;
    TryGet(dividers, grid_, kRowDividerStyle);
    TextItem& t = job_.store().AppendText();
    SetFont(t, head_font_);
    t.BackColor = head_back_;
    t.ForeColor = 0;
    t.FrameColor = 0;
    t.CaptionAlign = 2;
    t.Caption = caption_;
    t.Left = Nearest(x * tpp_ + 5);
    t.Top = Nearest(job_.CurrentY * tpp_);
    t.Width = Nearest(width * tpp_);
    t.Height = Nearest(row_h0_ * tpp_);
    t.Frame = dividers != 0 && job_.control().GridLinesOK() ? 1 : 0;
    t.WordWrap = false;
    job_.CurrentY += row_h0_;
  }

  int32_t CellWidth(const Column& col) const { return Nearest(col.width / tpp_ * zoom_ * 0.98); }

  // The columns of the strip from `first` to `last`: on a later strip the
  // key columns come first. The heading row is HeadLines rows high, more
  // when a heading needs more lines in its column.
  void SetStrip(int32_t first, int32_t last) {
    strip_.clear();
    for (int32_t c = 0; c < std::min(keys_, first); ++c) strip_.push_back(c);
    for (int32_t c = first; c <= last; ++c) strip_.push_back(c);
    const CaptionDevice printer = PrinterOfJob(tpp_ / geo_.PrnScale);
    platform::FontSpec font = head_font_.font_spec;
    font.size = static_cast<float>(font.size * zoom_);
    int32_t lines = head_lines_;
    for (const int32_t c : strip_) {
      Column& col = columns_[static_cast<size_t>(c)];
      if (!col.visible) continue;
      int32_t n = 1;
      col.heading = BreakHeading(font, col.caption, Nearest(CellWidth(col) * tpp_), printer, n);
      col.heading_wraps = n > 1;
      lines = std::max(lines, n);
    }
    heading_h_ = lines * row_h0_;
  }

  void PrintRow(bool heading) {
    const RowFont& font = heading ? head_font_ : font_;
    // 64 bits: absurd column widths cannot overflow the running edge.
    int64_t x = rtl_ ? geo_.PagePixelWidth - (job_.RightMarginPx + job_.LeftMarginPx)
                     : Nearest(job_.ControlLeftPx());
    for (const int32_t c : strip_) {
      platform::IgnoreError(grid_->Let(kCol, Variant(c)));
      const Column& col = columns_[static_cast<size_t>(c)];
      if (!col.visible) continue;
      std::u16string caption;
      if (heading) {
        caption = col.heading;
      } else if (auto v = grid_->Get(kText); v.ok()) {
        if (auto s = v->TakeString(); s.ok()) caption = std::move(*s);
      }
      const int32_t cell_w = CellWidth(col);
      if (rtl_) x -= cell_w;
      TextItem& t = job_.store().AppendText();
      SetFont(t, font);
      t.BackColor = heading ? head_back_ : back_;
      t.ForeColor = heading ? 0 : fore_;
      t.FrameColor = 0;
      t.CaptionAlign = col.alignment;
      t.Caption = std::move(caption);
      t.Left = Nearest(x * tpp_ + 5);
      t.Top = Nearest(job_.CurrentY * tpp_);
      t.Width = Nearest(cell_w * tpp_);
      t.Height = Nearest(row_h_ * tpp_);
      t.Frame = frame_;
      t.WordWrap = col.wrap || (heading && col.heading_wraps);
      if (!rtl_) x += cell_w;
    }
  }

  PrintJob& job_;
  const PageGeometry& geo_;
  ObjectRef grid_;
  double tpp_;
  double job_zoom_;  // the job's zoom: the grid's place on the page
  double zoom_;      // the grid's own zoom: its cells, rows and fonts
  bool rtl_ = false;
  std::vector<Column> columns_;
  RowFont font_;
  RowFont head_font_;
  ObjectRef font_object_;
  int32_t head_lines_ = 1;
  int32_t row_h0_ = 0;
  int32_t row_h_ = 0;
  int16_t frame_ = 0;
  int32_t back_ = kWhite;
  int32_t fore_ = 0;
  int32_t head_back_ = kSilver;
  int32_t up_steps_ = 0;
  bool scrolled_ = false;
  Variant entry_top_;  // the top record's bookmark on entry
  std::optional<double> saved_height_;
  std::optional<int32_t> left_col_;
  std::u16string caption_;  // the caption bar's text; none when empty
  int32_t keys_ = 0;        // key columns repeated on later strips
  std::vector<int32_t> strip_;  // the columns of the strip in hand
  int32_t heading_h_ = 0;       // the heading row of the strip in hand
};

}  // namespace

void PrintDataGrid(PrintJob& job) {
  if (!job.CurrentControl) return;
  DataGridRenderer(job).Run();
}

}  // namespace newprev
