#include "apps/pagora/cli/job_warnings.h"

#include <algorithm>
#include <string>

#include "NewPrev/job/content_width.h"
#include "NewPrev/state.h"
#include "platform/host/text.h"

namespace pagora_cli {

namespace {

std::string U8(std::u16string_view s) { return platform::ToUtf8(s); }

}  // namespace

// A job that stopped at ToPage left part of the form unprinted: say so.
void WarnIfCut(std::ostream& err, const newprev::Pagora& pagora) {
  if (!newprev::Module().Job.EndedAtToPage) return;
  err << "pagora: warning: the form has more to print: the job ended at page " << pagora.ToPage()
      << " (ToPage); --set ToPage=0 prints every page\n";
}

// Labels whose wrapped caption lost lines at the bottom of its box, even
// condensed: named.
void WarnIfCaptionsCut(std::ostream& err) {
  const auto& cut = newprev::Module().Job.CutCaptions;
  if (cut.empty()) return;
  err << "pagora: warning: the caption of ";
  for (size_t i = 0; i < cut.size(); ++i) err << (i == 0 ? "" : ", ") << U8(cut[i]);
  err << (cut.size() == 1 ? " does" : " do") << " not fit in its box: its last lines are cut\n";
}

// Controls of the job that ran past the printable width: how many, and the
// Zoom that fits them.
void WarnIfTooWide(std::ostream& err, const newprev::Pagora& pagora) {
  const newprev::ContentWidth& width = newprev::Module().Job.Width;
  if (width.ControlsPastWidth == 0) return;
  const bool one = width.ControlsPastWidth == 1;
  err << "pagora: warning: " << width.ControlsPastWidth << (one ? " control runs" : " controls run")
      << " past the printable width at Zoom " << pagora.Zoom() << "; Zoom " << width.FittingZoom
      << " fits " << (one ? "it" : "them") << " (--set Zoom=" << width.FittingZoom
      << " or --fit-width)\n";
}

// Items laid out beyond the edges of the paper (a negative margin, a large
// right offset) print cut or not at all: how many, past which edges.
void WarnIfOffPaper(std::ostream& err) {
  const newprev::PrintModule& m = newprev::Module();
  const newprev::PageGeometry& g = m.Geometry;
  const newprev::PageStore& store = m.Store;
  constexpr double kTwips = 14.7;  // twips per layout pixel
  const double paper_height = g.PagePixelHeight * kTwips + g.SheetMargins.top;
  int32_t above = 0, below = 0, left = 0;
  // A box in twips of the page, placed on the sheet.
  auto check = [&](double l, double t, double b) {
    if (t + g.SheetMargins.top < 0) ++above;
    if (b + g.SheetMargins.top > paper_height) ++below;
    if (l + g.SheetMargins.left < 0) ++left;
  };
  for (int16_t p = 0; p < store.PageCount(); ++p) {
    for (const newprev::PageItem& item : store.ItemsOfPage(p)) {
      const auto i = static_cast<size_t>(item.Index);
      switch (item.Kind) {
        case newprev::ItemText:
          if (i < store.TextItems().size()) {
            const newprev::TextItem& t = store.TextItems()[i];
            if (!t.Caption.empty() && t.Caption.find_first_not_of(u' ') != std::u16string::npos) {
              check(t.Left, t.Top, t.Top + t.Height);
            }
          }
          break;
        case newprev::ItemLine:
          if (i < store.LineItems().size()) {
            const newprev::LineItem& l = store.LineItems()[i];
            check(std::min(l.X1, l.X2) * kTwips, std::min(l.Y1, l.Y2) * kTwips,
                  std::max(l.Y1, l.Y2) * kTwips);
          }
          break;
        case newprev::ItemShape:
          if (i < store.ShapeItems().size()) {
            const newprev::ShapeItem& s = store.ShapeItems()[i];
            check(s.Left * kTwips, s.Top * kTwips, (s.Top + s.Height) * kTwips);
          }
          break;
        case newprev::ItemPicture:
          if (i < store.PictureItems().size()) {
            const newprev::PictureItem& q = store.PictureItems()[i];
            check(q.Left * kTwips, q.Top * kTwips, q.Top * kTwips);
          }
          break;
        default:
          break;
      }
    }
  }
  if (above + below + left == 0) return;
  std::string edges;
  auto edge = [&](int32_t n, const char* where) {
    if (n == 0) return;
    if (!edges.empty()) edges += ", ";
    edges += std::to_string(n) + " " + where;
  };
  edge(above, "above the top of the paper");
  edge(below, "below its foot");
  edge(left, "left of its left edge");
  err << "pagora: warning: items fall off the paper and print cut or not at all: " << edges
      << " (see TopMargin, FootMargin, LeftMargin and RightOffset)\n";
}

// Controls the job had to leave out: named, with why. True when there were
// any, which makes the job a failure: its printout is not the whole form.
bool WarnIfSkipped(std::ostream& err) {
  const auto& skipped = newprev::Module().Job.Skipped;
  if (skipped.empty()) return false;
  const bool one = skipped.size() == 1;
  err << "pagora: warning: " << skipped.size() << (one ? " control" : " controls")
      << " could not be printed and " << (one ? "was" : "were") << " left out:";
  for (size_t i = 0; i < skipped.size(); ++i) {
    const newprev::SkippedControl& c = skipped[i];
    err << (i == 0 ? " " : ", ") << U8(c.Name) << " (";
    if (!c.Message.empty()) err << U8(c.Message) << ", ";
    err << "error " << c.Number << ")";
  }
  err << '\n';
  return true;
}

// Controls on the form's face that the job left out: which, and why.
void WarnIfUnprinted(std::ostream& err) {
  for (const newprev::UnprintedControl& c : newprev::Module().Job.Unprinted) {
    err << "pagora: warning: " << U8(c.Name) << " (" << U8(c.TypeName)
        << ") is not printed: " << U8(c.Reason) << '\n';
  }
}

// Settings the component stores although the job cannot do what they say
// (from --set or from the form file): what the job does instead.
void WarnAboutSettings(std::ostream& err, const newprev::Pagora& pagora) {
  const auto orientation = static_cast<int32_t>(pagora.Orientation());
  if (orientation != 0 && orientation != 1) {
    err << "pagora: warning: Orientation is " << orientation
        << ", neither 0 (portrait) nor 1 (landscape): the printer keeps its own orientation\n";
  }
  const float copies = pagora.Copies();
  if (!(copies >= 0.5f && copies < 32767.5f)) {
    err << "pagora: warning: Copies is " << copies
        << ", outside the 1 to 32767 copies a printer takes: the printer keeps its own number "
           "of copies\n";
  }
  if (pagora.FromPage() < 1) {
    err << "pagora: warning: FromPage is " << pagora.FromPage()
        << ": the pages are numbered from " << pagora.FromPage() << '\n';
  }
  const auto fit = static_cast<int32_t>(pagora.GridToFit());
  if (fit < 0 || fit > 3) {
    err << "pagora: warning: GridToFit is " << fit
        << ", none of 0 (none), 1 (split), 2 (shrink) and 3 (split on new pages): grids print as "
           "with 0, cut at the page's edge\n";
  }
}

}  // namespace pagora_cli
