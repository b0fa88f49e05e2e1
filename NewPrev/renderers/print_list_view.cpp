#include "NewPrev/renderers/print_list_view.h"

#include <algorithm>
#include <cstdint>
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
const MemberKey kColumnHeaders(u"ColumnHeaders");
const MemberKey kCount(u"Count");
const MemberKey kFont(u"Font");
const MemberKey kForeColor(u"ForeColor");
const MemberKey kHeight(u"Height");
const MemberKey kItem(u"Item");
const MemberKey kListItems(u"ListItems");
const MemberKey kSubItems(u"SubItems");
const MemberKey kTag(u"Tag");
const MemberKey kText(u"Text");
const MemberKey kVisible(u"Visible");
const MemberKey kWidth(u"Width");
const MemberKey kZOrder(u"ZOrder");

constexpr int32_t kSilver = 0xC0C0C0;
constexpr int32_t kWhite = 0xFFFFFF;

int32_t Nearest(double x) { return platform::RoundToInt32(x); }

struct Column {
  double width = 0;  // twips
  int16_t alignment = 0;
  std::u16string text;
  std::u16string heading;  // the text broken into the lines its cell needs
  bool heading_wraps = false;
};

class ListViewRenderer {
 public:
  explicit ListViewRenderer(PrintJob& job)
      : job_(job),
        geo_(job.module().Geometry),
        list_(job.CurrentControl),
        tpp_(geo_.TwipsPerPixel),
        job_zoom_(job.ZoomFactor),
        zoom_(job.ZoomFactor) {}

  void Run() {
    Pagora& pagora = job_.control();
    const bool grid_lines_on = pagora.GridLinesOK();
    const ControlEntry& entry = job_.Entry();
    job_.CurrentY =
        std::max(job_.CurrentY, Nearest(entry.TopGap / tpp_ * job_zoom_ + job_.CurrentY));

    std::u16string tag;
    TryGet(tag, list_, kTag);
    const double letter = job_.FaceLineHeight().value_or(0);
    if (2 * letter + job_.CurrentY + job_.TopMarginPx + job_.FootMarginPx > geo_.PagePixelHeight ||
        (tag == u"newpage" && job_.CurrentIndex > 0)) {
      job_.NewPage();
      if (job_.StopRequested) return;
    }
    const int32_t list_top = job_.CurrentY;
    double saved_height = 0;
    const bool have_height = TryGet(saved_height, list_, kHeight);

    ReadColumns();
    ObjectRef font;
    if (TryGet(font, list_, kFont) && font) {
      font_ = platform::ReadFontSpec(font);
      if (auto r = job_.store().AddFontName(font_.name); r.ok()) font_name_ = *r;
    }

    x0_ = Nearest(job_.ControlLeftPx());
    const ToFit fit = pagora.GridToFit();
    const bool split = fit == ToFit::Split || fit == ToFit::SplitNewPage;
    const int32_t count = static_cast<int32_t>(columns_.size());
    int32_t first_col = 1;
    int32_t last_fit = count;
    bool overflow = false;
    if (split) {
      overflow = FitStrip(first_col, 40, last_fit);
    } else if (fit == ToFit::Shrink) {
      Shrink();
    }
    row_h_ = Nearest(font_.size * zoom_ * 2.121);

    if (job_.ColorOutput == 0) {
      back_ = kWhite;
      fore_ = 0;
      head_back_ = kWhite;
    } else {
      TryGet(back_, list_, kBackColor);
      TryGet(fore_, list_, kForeColor);
      back_ = ResolveSysColor(back_);
      fore_ = ResolveSysColor(fore_);
    }

    ObjectRef items;
    int32_t item_count = 0;
    if (TryGet(items, list_, kListItems) && items) TryGet(item_count, items, kCount);
    // A list without items still prints its heading row, as grids do.
    const bool headings_only = item_count == 0 && count > 0;
    keys_ = std::clamp<int32_t>(pagora.KeyColumns(), 0, std::max(count - 1, 0));
    int32_t last_col = overflow ? last_fit : count;
    SetStrip(first_col, last_col);
    bool heading = true;
    // The page test waits for an item row below a heading, so that a heading
    // taller than half a page cannot repeat for ever.
    bool page_has_item = false;
    for (int32_t i = 1; i <= item_count || (headings_only && heading);) {
      job_.YieldIfDue();
      if (job_.JobAborted()) break;
      frame_ = grid_lines_on ? 1 : 0;
      const bool is_heading = heading;
      ObjectRef item;
      if (!is_heading) TryGet(item, items, kItem, platform::Index(i));
      int64_t x = x0_;  // 64 bits: absurd widths cannot overflow the edge
      const int32_t h = is_heading ? heading_h_ : row_h_;
      for (const int32_t c : strip_) AppendCell(c, item, is_heading, x, h);
      heading = false;
      job_.CurrentY += h;
      if (!is_heading) page_has_item = true;

      const bool strip_done = headings_only ? is_heading : !is_heading && i == item_count;
      if (strip_done && overflow) {
        // The next strip lists the items again for the columns that follow.
        first_col = last_fit + 1;
        job_.CurrentY += 2 * row_h_;
        if (fit == ToFit::SplitNewPage) {
          job_.NewPage();
          if (job_.StopRequested) return;
          page_has_item = false;
        }
        // A strip starts with the headings of its own columns.
        heading = true;
        overflow = FitStrip(first_col, 20, last_fit);
        last_col = last_fit;
        SetStrip(first_col, last_col);
        i = 1;
        continue;
      }
      if (page_has_item &&
          job_.CurrentY >= geo_.PagePixelHeight - (job_.FootMarginPx + row_h_ + 50)) {
        heading = true;
        job_.NewPage();
        if (job_.StopRequested) return;
        page_has_item = false;
      }
      if (!is_heading) ++i;
    }

    ObjectRef extender = pagora.site() != nullptr ? pagora.site()->Extender() : nullptr;
    if (extender) platform::IgnoreError(extender->Let(kVisible, Variant(true)));
    // The height as it was (assigned only when it differs: an assignment is
    // not free of side effects on every host).
    double height = saved_height;
    if (have_height && TryGet(height, list_, kHeight) && height != saved_height) {
      if (!list_->Let(kHeight, Variant(saved_height)).ok()) {
        platform::IgnoreError(list_->Let(kHeight, Variant(saved_height)));
      }
    }
    if (extender) platform::IgnoreError(extender->Call(kZOrder, platform::Index(int16_t{0})));
    // The next control keeps a row's distance from the list, or starts level
    // with the list's top beside it.
    job_.CurrentY = pagora.SideBySide() ? list_top : job_.CurrentY + row_h_;
  }

 private:
  void ReadColumns() {
    ObjectRef headers;
    int32_t count = 0;
    if (!TryGet(headers, list_, kColumnHeaders) || !headers) return;
    TryGet(count, headers, kCount);
    columns_.resize(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 1; i <= count; ++i) {
      ObjectRef header;
      if (!TryGet(header, headers, kItem, platform::Index(i)) || !header) continue;
      Column& col = columns_[static_cast<size_t>(i - 1)];
      TryGet(col.width, header, kWidth);
      TryGet(col.alignment, header, kAlignment);
      TryGet(col.text, header, kText);
    }
  }

  // The columns from `first` that fit beside the margins (at least `first`
  // itself, so that every strip makes progress); answers whether more remain.
  bool FitStrip(int32_t first, int32_t allowance, int32_t& last_fit) const {
    const int32_t count = static_cast<int32_t>(columns_.size());
    double w = 0;
    // A later strip starts with the key columns.
    for (int32_t c = 1; c <= std::min(keys_, first - 1); ++c) {
      w += columns_[static_cast<size_t>(c - 1)].width / tpp_;
    }
    for (int32_t c = first; c <= count; ++c) {
      w += columns_[static_cast<size_t>(c - 1)].width / tpp_;
      if (w * job_zoom_ + x0_ + job_.RightMarginPx + allowance > geo_.PagePixelWidth) {
        last_fit = std::max(c - 1, first);
        return last_fit < count;
      }
    }
    last_fit = count;
    return false;
  }

  // The list's own zoom when its columns are wider than the page: the page
  // width over the list's right end and an allowance when the list fits with
  // it, otherwise the zoom that makes its columns fit beside the margins (the
  // list keeps its place).
  void Shrink() {
    double w = 0;
    for (const Column& c : columns_) w += c.width / tpp_;
    if (w <= 0 || w * job_zoom_ + x0_ + job_.RightMarginPx + 50 <= geo_.PagePixelWidth) return;
    const double cell_pads = 8.0 * static_cast<double>(columns_.size());
    const double classic = geo_.PagePixelWidth / (w + x0_ + job_.RightMarginPx + 120);
    const double room = geo_.PagePixelWidth - x0_ - job_.RightMarginPx - 10 - cell_pads;
    const bool classic_fits =
        x0_ + w * classic + cell_pads + job_.RightMarginPx + 10 <= geo_.PagePixelWidth;
    zoom_ = classic_fits || room <= 0 ? classic : room / w;
  }

  // The columns of the strip from `first` to `last`: on a later strip the
  // key columns come first. The heading row grows to the lines its longest
  // heading needs in its column.
  void SetStrip(int32_t first, int32_t last) {
    strip_.clear();
    for (int32_t c = 1; c <= std::min(keys_, first - 1); ++c) strip_.push_back(c);
    for (int32_t c = first; c <= last; ++c) strip_.push_back(c);
    const CaptionDevice printer = PrinterOfJob(tpp_ / geo_.PrnScale);
    platform::FontSpec font = font_;
    font.size = static_cast<float>(font_.size * zoom_);
    int32_t lines = 1;
    for (const int32_t c : strip_) {
      Column& col = columns_[static_cast<size_t>(c - 1)];
      int32_t n = 1;
      col.heading = BreakHeading(font, col.text, Nearest(CellWidth(col) * tpp_), printer, n);
      col.heading_wraps = n > 1;
      lines = std::max(lines, n);
    }
    heading_h_ = row_h_ * lines;
  }

  int32_t CellWidth(const Column& col) const { return Nearest(col.width / tpp_ * zoom_ + 8); }

  void AppendCell(int32_t c, const ObjectRef& item, bool heading, int64_t& x, int32_t row_h) {
    const Column& col = columns_[static_cast<size_t>(c - 1)];
    std::u16string caption;
    if (heading) {
      caption = col.heading;
    } else if (item) {
      if (c == 1) {
        TryGet(caption, item, kText);
      } else {
        TryGet(caption, item, kSubItems, platform::Index(c - 1));
      }
    }
    const int32_t cell_w = CellWidth(col);
    TextItem& t = job_.store().AppendText();
    t.FontName = font_name_;
    t.Bold = font_.bold;
    t.Italic = font_.italic;
    t.Underline = font_.underline;
    t.Strikethrough = font_.strikethrough;
    t.FontSize = font_.size * zoom_;
    t.CaptionAlign = col.alignment;
    t.Caption = std::move(caption);
    t.BackColor = heading ? head_back_ : back_;
    t.ForeColor = heading ? 0 : fore_;
    t.FrameColor = 0;
    t.Left = Nearest(x * tpp_ + 5);
    t.Top = Nearest(job_.CurrentY * tpp_);
    t.Width = Nearest(cell_w * tpp_);
    t.Height = Nearest(row_h * tpp_);
    t.Frame = frame_;
    t.WordWrap = heading && col.heading_wraps;
    x += cell_w;
  }

  PrintJob& job_;
  const PageGeometry& geo_;
  ObjectRef list_;
  double tpp_;
  double job_zoom_;  // the job's zoom: the list's place on the page
  double zoom_;      // the list's own zoom: its cells, rows and fonts
  std::vector<Column> columns_;
  platform::FontSpec font_;
  int16_t font_name_ = 0;
  int32_t x0_ = 0;
  int32_t row_h_ = 0;
  int32_t heading_h_ = 0;  // the heading row of the strip in hand
  int32_t keys_ = 0;       // key columns repeated on later strips
  std::vector<int32_t> strip_;  // the columns of the strip in hand, 1-based
  int16_t frame_ = 0;
  int32_t back_ = kWhite;
  int32_t fore_ = 0;
  int32_t head_back_ = kSilver;
};

}  // namespace

void PrintListView(PrintJob& job) {
  if (!job.CurrentControl) return;
  ListViewRenderer(job).Run();
}

}  // namespace newprev
