#include "NewPrev/renderers/print_rich_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../job/job_fixture.h"
#include "NewPrev/preview/page_painter.h"
#include "NewPrev/preview/preview_state.h"
#include "NewPrev/renderers/renderers.h"
#include "NewPrev/store/replay.h"
#include "platform/forms/rich_text_box.h"
#include "platform/host/text.h"
#include "platform/testing/recording_device_context.h"

namespace newprev {
namespace {

using platform::forms::Label;
using platform::forms::RichTextBox;

constexpr double kTpp = 14.7;

int32_t Nearest(double x) { return platform::RoundToInt32(x); }

// Rich text of `paragraphs` numbered paragraphs, each a line or two long.
std::u16string Letter(int paragraphs, const char* word) {
  std::string rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs24 )";
  for (int i = 1; i <= paragraphs; ++i) {
    rtf += std::string(word) + " " + std::to_string(i) +
           " says that the quick brown fox jumps over the lazy dog.\\par ";
  }
  rtf += "}";
  return platform::FromUtf8(rtf);
}

// The preview window as the page painter sees it, painting on a recorder.
class RecordingWindow : public PreviewPaintTarget {
 public:
  platform::DeviceContext& ViewDc() override { return view; }
  MemoryDcFactory SurfaceFactory() override {
    return [this](const platform::DeviceContext& compatible, int32_t w, int32_t h,
                  bool) -> std::unique_ptr<platform::DeviceContext> {
      auto dc = std::make_unique<platform::testing::RecordingDeviceContext>(
          compatible.PixelsPerInchY(), w, h);
      surface = dc.get();
      return dc;
    };
  }
  bool RightToLeft() const override { return false; }
  void HoldPicture(const std::shared_ptr<platform::Picture>&) override {}

  platform::testing::RecordingDeviceContext view{96, 800, 600};
  platform::testing::RecordingDeviceContext* surface = nullptr;
};

struct PlacedSlice {
  RichTextItem item;
  int page = 0;
};

class PrintRichTextTest : public ::testing::Test, public testing::JobFixture {
 protected:
  PrintRichTextTest() {
    pagora->SetRightOffset(0);
    PreviewState().Reset();
  }

  std::shared_ptr<RichTextBox> AddBox(const std::u16string& name, int32_t top,
                                      const std::u16string& rtf) {
    auto box = form->Add<RichTextBox>(name, {600, top, 9000, 1500});
    box->SetTextRtf(rtf);
    return box;
  }

  std::vector<PlacedSlice> Slices() {
    std::vector<PlacedSlice> out;
    const PageStore& store = Module().Store;
    for (int16_t p = 0; p < store.PageCount(); ++p) {
      for (const PageItem& item : store.ItemsOfPage(p)) {
        if (item.Kind == ItemRichText) {
          out.push_back({store.RichTextItems()[static_cast<size_t>(item.Index)], p});
        }
      }
    }
    return out;
  }
};

TEST_F(PrintRichTextTest, Registered) {
  RendererSet set;
  RegisterRenderers(set);
  EXPECT_EQ(set.PrintRichText, &PrintRichText);
}

TEST_F(PrintRichTextTest, EmptyBoxGivesOneSliceAndNoPageBreak) {
  AddBox(u"Empty", 600, u"");
  auto job = Walk();
  const auto slices = Slices();
  ASSERT_EQ(slices.size(), 1u);
  EXPECT_EQ(slices[0].item.FirstChar, 0);
  EXPECT_EQ(Module().Store.PageCount(), 1);
  EXPECT_EQ(Module().Replay.RtfNextChar, 0);
}

TEST_F(PrintRichTextTest, LongTextFlowsOverPagesEachSliceWhereTheLastStopped) {
  auto box = AddBox(u"Letter", 600, Letter(120, "Paragraph"));
  auto job = Walk();
  // No preview was shown: the slices were measured on a surface of the job's.
  EXPECT_EQ(PreviewState().PreviewSurface, nullptr);
  const auto slices = Slices();
  ASSERT_GE(slices.size(), 3u);
  const int32_t first_y = Nearest(600 / kTpp * job->ZoomFactor + job->TopMarginPx);
  EXPECT_EQ(slices[0].item.Top, Nearest(first_y * kTpp) + 144);
  for (size_t i = 0; i < slices.size(); ++i) {
    EXPECT_EQ(slices[i].page, static_cast<int>(i));
    EXPECT_EQ(slices[i].item.Source, box);
    if (i == 0) continue;
    EXPECT_EQ(slices[i].item.Top, Nearest(job->TopMarginPx * kTpp + 144));
    EXPECT_GT(slices[i].item.FirstChar, slices[i - 1].item.FirstChar);
  }
  EXPECT_EQ(Module().Replay.RtfNextChar, box->document().Length());
  // Each slice starts at the beginning of a line: right after a paragraph
  // end or a space.
  const std::u16string text = box->document().PlainText();
  for (size_t i = 1; i < slices.size(); ++i) {
    const char16_t before = text[static_cast<size_t>(slices[i].item.FirstChar) - 1];
    EXPECT_TRUE(before == u'\n' || before == u' ') << i;
  }
}

TEST_F(PrintRichTextTest, TwoBoxesEachSlicePrintsItsOwnBox) {
  AddBox(u"First", 600, Letter(3, "Alpha"));
  AddBox(u"Second", 6000, Letter(3, "Omega"));
  Walk();
  ASSERT_EQ(Slices().size(), 2u);
  PrintStoredPages();
  ASSERT_EQ(printer().documents().size(), 1u);
  const std::string printed = printer().documents()[0].pages[0]->Text();
  EXPECT_NE(printed.find("\"Alpha\""), std::string::npos);
  EXPECT_NE(printed.find("\"Omega\""), std::string::npos);
  // Alpha is printed above Omega, once each paragraph.
  EXPECT_LT(printed.find("\"Alpha\""), printed.find("\"Omega\""));
}

TEST_F(PrintRichTextTest, TwoBoxesEachSliceIsPreviewedFromItsOwnBox) {
  AddBox(u"First", 600, Letter(3, "Alpha"));
  AddBox(u"Second", 6000, Letter(3, "Omega"));
  Walk();
  PreviewValues values;
  values.SurfaceWidth = 1071;
  values.SurfaceHeight = 1146;
  RecordingWindow window;
  ASSERT_TRUE(PrintPage(values, window, Module()).ok());
  ASSERT_NE(window.surface, nullptr);
  const std::string painted = window.surface->Text();
  EXPECT_NE(painted.find("\"Alpha\""), std::string::npos);
  EXPECT_NE(painted.find("\"Omega\""), std::string::npos);
  EXPECT_LT(painted.find("\"Alpha\""), painted.find("\"Omega\""));
}

// The x of the first word drawn on the surface.
int32_t FirstWordX(platform::testing::RecordingDeviceContext& surface, const char* word) {
  for (const std::string& line : surface.LinesStartingWith("TextOut(")) {
    if (line.find(std::string("\"") + word + "\"") != std::string::npos) {
      return std::stoi(line.substr(8));
    }
  }
  return -1;
}

// A page with rich text zooms like any other: the slice is drawn at the
// preview's scale, as the page's other items are.
TEST_F(PrintRichTextTest, PreviewShowsSlicesAtThePreviewsZoom) {
  AddBox(u"First", 600, Letter(3, "Alpha"));
  Walk();
  int32_t full = 0;
  for (const double zoom : {1.0, 0.5}) {
    SCOPED_TRACE(zoom);
    PreviewValues values;
    values.SurfaceWidth = 1071;
    values.SurfaceHeight = 1146;
    values.PreviewZoom = zoom;
    RecordingWindow window;
    ASSERT_TRUE(PrintPage(values, window, Module()).ok());
    EXPECT_EQ(values.PreviewZoom, zoom);
    const int32_t x = FirstWordX(*window.surface, "Alpha");
    ASSERT_GT(x, 0);
    if (zoom == 1.0) full = x;
    EXPECT_NEAR(x, full * zoom, 2);
  }
}

// The box prints in its own place and width on the page, at the job's zoom:
// its text breaks its lines at the same words at every zoom, and a line is
// as wide, relative to the box, as on the form.
TEST_F(PrintRichTextTest, BoxPrintsAtItsFormWidthAndTheJobsZoom) {
  // One long paragraph of words of many lengths, wrapped over many lines.
  std::string rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs24 )";
  const char* words[] = {"a", "greenhouse", "of", "seedlings", "is", "watered", "twice", "daily"};
  for (int i = 0; i < 120; ++i) rtf += std::string(words[i % 8]) + std::to_string(i) + " ";
  rtf += "}";
  AddBox(u"Letter", 600, platform::FromUtf8(rtf));
  std::vector<std::string> line_starts[2];
  int32_t left_edge[2] = {1 << 30, 1 << 30};
  int32_t right_edge[2] = {0, 0};
  const int16_t zooms[2] = {100, 150};
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(zooms[n]);
    pagora->SetZoom(zooms[n]);
    Module().Store.ClearPageStore();
    Walk();
    const auto slices = Slices();
    ASSERT_FALSE(slices.empty());
    const RichTextItem& item = slices[0].item;
    EXPECT_FLOAT_EQ(item.Zoom, zooms[n] / 100.0f);
    // The box's left is zoomed like every other control's, and its width.
    EXPECT_EQ(item.SourceLeft, Nearest(600 * zooms[n] / 100.0));
    const platform::Rect rect =
        RichTextRect(item.Top, item.Left, item.Bottom, item.SourceLeft, 9000, item.Zoom);
    EXPECT_EQ(rect.width(), Nearest(9000 * zooms[n] / 100.0));
    PrintStoredPages();
    ASSERT_FALSE(printer().documents().empty());
    // Words by line: a line starts where the y changes.
    int32_t last_y = -1;
    for (const std::string& line :
         printer().documents().back().pages.at(0)->LinesStartingWith("TextOut(")) {
      const size_t comma = line.find(", ");
      const int32_t x = std::stoi(line.substr(8, comma - 8));
      const int32_t y = std::stoi(line.substr(comma + 2));
      const size_t quote = line.find('"');
      const std::string word = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
      if (y != last_y) line_starts[n].push_back(word);
      last_y = y;
      left_edge[n] = std::min(left_edge[n], x);
      right_edge[n] = std::max(right_edge[n], x);
    }
    ASSERT_GT(line_starts[n].size(), 5u);
  }
  EXPECT_EQ(line_starts[0], line_starts[1]);
  // 600 dpi: the words run over most of the box's width at the zoom.
  const double span100 = right_edge[0] - left_edge[0];
  const double span150 = right_edge[1] - left_edge[1];
  EXPECT_NEAR(span150 / span100, 1.5, 0.05);
  EXPECT_GT(span100, 9000 / 2.4 * 0.8);
}

TEST_F(PrintRichTextTest, ControlBelowLandsBelowTextLongerThanTheBox) {
  // Ten paragraphs run far below the box's 1500 twips.
  AddBox(u"Notes", 600, Letter(10, "Note"));
  auto label = form->Add<Label>(u"After", {600, 2400, 3000, 300});
  label->set_caption(u"After the notes");
  Walk();
  const auto slices = Slices();
  ASSERT_EQ(slices.size(), 1u);
  // Where the text ends, measured as the replays lay it out.
  auto* box = dynamic_cast<RichTextBox*>(slices[0].item.Source.get());
  ASSERT_NE(box, nullptr);
  platform::testing::RecordingDeviceContext dc(96);
  platform::RichTextRange range;
  const RichTextItem& item = slices[0].item;
  range.format_twips =
      RichTextRect(item.Top, item.Left, item.Bottom, item.SourceLeft, 9000, item.Zoom);
  auto done = box->FormatRange(dc, range, false);
  ASSERT_TRUE(done.ok());
  const PageStore& store = Module().Store;
  const TextItem* after = nullptr;
  for (const TextItem& t : store.TextItems()) {
    if (t.Caption == u"After the notes") after = &t;
  }
  ASSERT_NE(after, nullptr);
  EXPECT_GE(after->Top, done->bottom_twips);
}

// The first word's place on the printed sheet.
std::string FirstPrintedWord(platform::testing::TestPrinter& printer) {
  const auto outs = printer.documents().at(0).pages.at(0)->LinesStartingWith("TextOut(");
  for (const std::string& line : outs) {
    if (line.find("\"Word\"") != std::string::npos) return line.substr(0, line.find(", \""));
  }
  return "";
}

TEST_F(PrintRichTextTest, BoxInAFramePrintsWhereTheFrameHasIt) {
  auto frame = form->Add<platform::forms::Frame>(u"Frame1", {1000, 300, 8000, 4000});
  auto inside = frame->Add<RichTextBox>(u"Inside", {200, 600, 6000, 1500});
  inside->SetTextRtf(u"{\\rtf1 Word one}");
  Walk();
  PrintStoredPages();
  const std::string framed = FirstPrintedWord(printer());
  ASSERT_FALSE(framed.empty());

  // The same box straight on the form at the same place.
  Module().Reset();
  const auto first_form = form;  // kept alive with its box until the end
  form = platform::forms::Form::Make(u"Form2");
  site = form->AddComponent(pagora, u"Pagora1", {60, 60, 721, 375});
  pagora->SetSite(site.get());
  auto direct = form->Add<RichTextBox>(u"Direct", {1200, 900, 6000, 1500});
  direct->SetTextRtf(u"{\\rtf1 Word one}");
  platform::testing::ScopedPrinters second;
  Walk();
  PrintStoredPages();
  EXPECT_EQ(FirstPrintedWord(second.printer()).substr(0, framed.find(',')),
            framed.substr(0, framed.find(',')));
}

TEST_F(PrintRichTextTest, ToPageEndsTheTextWhereTheJobStops) {
  pagora->SetToPage(1);
  AddBox(u"Letter", 600, Letter(120, "Paragraph"));
  auto job = Walk();
  EXPECT_TRUE(job->StopRequested);
  ASSERT_EQ(Slices().size(), 1u);
  EXPECT_EQ(Module().Store.PageCount(), 1);
  EXPECT_GT(Module().Replay.RtfNextChar, 0);
}

TEST_F(PrintRichTextTest, BoxThatCannotLayItsTextOutGivesOneBlankSlice) {
  // A rich text box of another host, without the format-range operation.
  auto foreign = form->Add<platform::forms::GenericControl>(u"Foreign", {600, 600, 4000, 1500},
                                                            u"RichTextBox");
  foreign->Put(u"Text", platform::Variant(u"Some text that cannot be laid out here"));
  foreign->Put(u"BackColor", platform::Variant(int32_t{0xFFFFFF}));
  foreign->Put(u"hWnd", platform::Variant(int32_t{77}));
  auto job = Walk();
  ASSERT_EQ(Slices().size(), 1u);
  EXPECT_EQ(Module().Store.PageCount(), 1);
  EXPECT_FALSE(Module().Job.JobAborted);
  // Printing it is a printer error: the document is cancelled and the user
  // told, once.
  PrintStoredPages();
  ASSERT_EQ(printer().documents().size(), 1u);
  EXPECT_TRUE(printer().documents()[0].killed);
  EXPECT_EQ(ui().messages().size(), 1u);
}

}  // namespace
}  // namespace newprev
