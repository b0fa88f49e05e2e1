// A text form printed to the PDF printer, from the walk to the paper, and the
// same form's preview page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "NewPrev/job/interin_widget.h"
#include "NewPrev/preview/preview_state.h"
#include "NewPrev/preview/prview.h"
#include "job_fixture.h"
#include "pdf_output.h"
#include "platform/host/text.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_printers.h"
#include "platform/qt/qt_ui.h"

namespace newprev::testing {
namespace {

using namespace platform::forms;

// The text of a PDF as poppler reads it; empty when the tool is missing.
std::string PdfText(const std::string& pdf) {
  const std::string txt = pdf + ".txt";
  const std::string cmd = "pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return {};
  std::ifstream in(txt);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(EndToEndTest, LongTextFormPrintsOnSeveralNumberedPages) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
  const auto dir = PdfTestDir("end_to_end");
  const std::string pdf = (dir / "invoice.pdf").string();
  std::filesystem::remove(pdf);

  JobFixture f;
  PdfPrinters printers(platform::FromUtf8(pdf));
  platform::testing::ScopedPrinters installed(printers);
  f.pagora->SetTopTitle(u"Invoice 2026-117");
  f.form->Add<Label>(u"Customer", {400, 300, 4000, 300})
      ->Let(u"Caption", platform::Variant(u"Customer: Ada Lovelace"));
  auto notes = f.form->Add<TextBox>(u"Notes", {400, 900, 7000, 3000});
  ASSERT_TRUE(notes->Let(u"MultiLine", platform::Variant(true)).ok());
  std::u16string text;
  for (int i = 1; i <= 160; ++i)
    text += u"Line " + platform::FormatNumber(i) + u" of the notes\r\n";
  ASSERT_TRUE(notes->Let(u"Text", platform::Variant(text)).ok());

  EXPECT_FALSE(f.pagora->LVPrint());
  const int16_t pages = Module().Store.PageCount();
  ASSERT_GE(pages, 3);
  const std::string out = PdfText(pdf);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(CountOf(out, "Invoice 2026-117"), pages);
  EXPECT_NE(out.find("Customer: Ada Lovelace"), std::string::npos);
  for (int p = 1; p <= pages; ++p) {
    EXPECT_NE(out.find("Page : " + std::to_string(p)), std::string::npos) << p;
  }
  // Every line of the text box reaches the paper once.
  for (int i : {1, 40, 80, 120, 160}) {
    EXPECT_EQ(CountOf(out, "Line " + std::to_string(i) + " of"), 1) << i;
  }
  // The host's text box is as it was.
  EXPECT_EQ(*platform::Read<std::u16string>(*notes, platform::MemberKey(u"Text")), text);
}

void SetFont(platform::forms::Control& control, float points) {
  platform::FontSpec font_spec = control.font()->font_spec();
  font_spec.name = u"Arial";
  font_spec.size = points;
  control.font()->set_spec(font_spec);
}

// The first stored text item whose caption starts with `prefix`.
const TextItem* StoredText(const std::u16string& prefix) {
  for (const TextItem& t : Module().Store.TextItems()) {
    if (t.Caption.rfind(prefix, 0) == 0) return &t;
  }
  return nullptr;
}

// Where the preview draws a stored text box at `zoom` on its surface, less a
// few pixels all round (the frame).
QRect PreviewBox(const TextItem& t, double zoom) {
  const double k = zoom / 14.7;
  const int left = static_cast<int>(t.Left * k) + 8;
  const int top = static_cast<int>(t.Top * k) + 6;
  const int width = static_cast<int>(t.Width * k);
  const int height = static_cast<int>(t.Height * k * 1.09);
  return QRect(left + 3, top + 3, width - 6, height - 6);
}

// The number of rows of text in `r`: runs of pixel rows with ink.
int TextRows(const QImage& image, const QRect& r) {
  int rows = 0;
  bool in_text = false;
  for (int y = r.top(); y <= r.bottom() && y < image.height(); ++y) {
    bool ink = false;
    for (int x = r.left(); x <= r.right() && x < image.width() && !ink; ++x) {
      ink = qGray(image.pixel(x, y)) < 140;
    }
    if (ink && !in_text) ++rows;
    in_text = ink;
  }
  return rows;
}

// The rows from the first to the last with ink in `r`; 0 when none.
int InkHeight(const QImage& image, const QRect& r) {
  int first = -1;
  int last = -1;
  for (int y = r.top(); y <= r.bottom() && y < image.height(); ++y) {
    for (int x = r.left(); x <= r.right() && x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 160) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return first < 0 ? 0 : last - first + 1;
}

// The lines of a PDF's text that hold any of `words`.
int LinesWithAny(const std::string& text, const std::vector<std::string>& words) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    for (const std::string& w : words) {
      if (line.find(w) != std::string::npos) {
        ++n;
        break;
      }
    }
  }
  return n;
}

// A long text box and a wrapped label print on paper in some number of lines;
// the preview shows every one of them, broken at the same words, at full
// size, three-quarter size and fitted to the window. Their text is in
// capitals, so the lines stand apart in the picture.
TEST(EndToEndTest, ThePreviewShowsTheLinesThatPrintAtEveryZoom) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
  platform::qt::EnsureApplication();
  const auto dir = std::filesystem::temp_directory_path() / "pagora_preview_lines";
  std::filesystem::create_directories(dir);
  const std::string pdf = (dir / "lines.pdf").string();
  std::filesystem::remove(pdf);

  JobFixture f;
  PdfPrinters printers(platform::FromUtf8(pdf));
  platform::testing::ScopedPrinters installed(printers);
  auto notes = f.form->Add<TextBox>(u"Notes", {400, 600, 6400, 5200});
  ASSERT_TRUE(notes->Let(u"MultiLine", platform::Variant(true)).ok());
  SetFont(*notes, 12);
  std::u16string text;
  for (int i = 0; i < 9; ++i) text += u"ALPHA BRAVO CHARLIE DELTA ECHO FOXTROT HOTEL INDIA ";
  ASSERT_TRUE(notes->Let(u"Text", platform::Variant(text)).ok());
  auto terms = f.form->Add<Label>(u"Terms", {400, 6400, 2900, 1500});
  ASSERT_TRUE(terms->Let(u"WordWrap", platform::Variant(true)).ok());
  SetFont(*terms, 10);
  ASSERT_TRUE(terms
                  ->Let(u"Caption", platform::Variant(u"KILO LIMA MIKE NOVEMBER OSCAR PAPA QUEBEC "
                                                      u"ROMEO SIERRA TANGO UNIFORM VICTOR"))
                  .ok());

  EXPECT_FALSE(f.pagora->LVPrint());
  const std::string paper = PdfText(pdf);
  ASSERT_FALSE(paper.empty());
  const int notes_lines = LinesWithAny(
      paper, {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "HOTEL", "INDIA"});
  const int terms_lines =
      LinesWithAny(paper, {"KILO", "LIMA", "MIKE", "NOVEMBER", "OSCAR", "PAPA", "QUEBEC", "ROMEO",
                           "SIERRA", "TANGO", "UNIFORM", "VICTOR"});
  ASSERT_GE(notes_lines, 8);
  ASSERT_GE(terms_lines, 3);

  ASSERT_TRUE(f.pagora->Preview());
  Prview& w = Prview::Instance();
  const TextItem* notes_item = StoredText(u"ALPHA");
  const TextItem* terms_item = StoredText(u"KILO");
  ASSERT_NE(notes_item, nullptr);
  ASSERT_NE(terms_item, nullptr);
  for (int step = 0; step < 3; ++step) {
    if (step > 0) {
      ASSERT_TRUE(w.ClickButton(u"Zoomout"));
    }
    const double zoom = PreviewState().PreviewZoom;
    const QImage view = w.GrabView();
    EXPECT_EQ(TextRows(view, PreviewBox(*notes_item, zoom)), notes_lines) << zoom;
    EXPECT_EQ(TextRows(view, PreviewBox(*terms_item, zoom)), terms_lines) << zoom;
  }
  EXPECT_EQ(PreviewState().ZoomMode, 0);
  Prview::Instance().Finir();
}

// A line full of descenders keeps them at every zoom: the text's height on
// the surface follows the zoom.
TEST(EndToEndTest, DescendersAreNotClippedAtAnyZoom) {
  platform::qt::EnsureApplication();
  JobFixture f;
  auto label = f.form->Add<Label>(u"Findings", {400, 600, 4000, 230});
  SetFont(*label, 9.75f);
  ASSERT_TRUE(label->Let(u"Caption", platform::Variant(u"Findings: gjpqy Egypt jog")).ok());
  ASSERT_TRUE(f.pagora->Preview());
  Prview& w = Prview::Instance();
  const TextItem* item = StoredText(u"Findings");
  ASSERT_NE(item, nullptr);
  for (int step = 0; step < 3; ++step) {
    if (step > 0) {
      ASSERT_TRUE(w.ClickButton(u"Zoomout"));
    }
    const double zoom = PreviewState().PreviewZoom;
    const QImage view = w.GrabView();
    // The box and a margin round it: whatever ink the caption leaves. From
    // the top of the capitals to the bottom of the descenders the text is
    // about 0.93 of its em; without the descenders it would be 0.72.
    const QRect around = PreviewBox(*item, zoom).adjusted(-3, -8, 3, 8);
    const double em = 9.75 * 20 / 14.7 * zoom;
    EXPECT_GE(InkHeight(view, around), 0.85 * em) << zoom;
  }
  Prview::Instance().Finir();
}

// A mouse click on a widget, delivered as the window system delivers one.
void ClickWithMouse(QWidget* widget) {
  const QPointF at = QRectF(widget->rect()).center();
  const QPointF global = widget->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

TEST(EndToEndTest, TheStopButtonEndsALongJobAndPutsTheFormBack) {
  platform::qt::EnsureApplication();
  JobFixture f;
  // The job runs on the real event loop: its yields deliver the click.
  platform::testing::ScopedUi real_ui(platform::qt::DefaultUi());
  f.form->SetScaleMode(3);
  for (int i = 0; i < 400; ++i) {
    f.form->Add<Label>(u"L" + platform::FormatNumber(i), {400, 300 + i * 400, 4000, 300})
        ->Let(u"Caption", platform::Variant(u"Line " + platform::FormatNumber(i)));
  }
  ASSERT_TRUE(f.pagora->Preview());
  const int16_t full_pages = Module().Store.PageCount();
  ASSERT_GT(full_pages, 5);
  Prview::Instance().Finir();

  // The user clicks the stop button once the third page is being laid out.
  bool clicked = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    InterinWidget* w = Interin::Instance().widget();
    if (clicked || w == nullptr || !w->isVisible()) return;
    if (!w->stoper()->text().contains(QStringLiteral(".... 3"))) return;
    clicked = true;
    ClickWithMouse(w->stoper());
  });
  watcher.start(0);
  EXPECT_FALSE(f.pagora->Preview());
  watcher.stop();
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(Prview::Instance().IsVisible());
  EXPECT_FALSE(Interin::Instance().IsLoaded());
  EXPECT_FALSE(Module().Job.JobAborted);  // cleared for the next job
  EXPECT_LT(Module().Job.LastPageIndex + 1, full_pages);
  EXPECT_EQ(f.form->scale_mode(), 3);
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(EndToEndTest, WithoutADisplayTheProgressWindowPaintsNothingYetFollowsThePages) {
  platform::qt::EnsureApplication();
  ASSERT_FALSE(platform::qt::HasDisplay());
  JobFixture f;
  platform::testing::ScopedUi real_ui(platform::qt::DefaultUi());
  for (int i = 0; i < 300; ++i) {
    f.form->Add<Label>(u"L" + platform::FormatNumber(i), {400, 300 + i * 400, 4000, 300})
        ->Let(u"Caption", platform::Variant(u"Line " + platform::FormatNumber(i)));
  }
  // The button's caption is read at every turn of the event loop the job
  // gives; its paints are counted.
  PaintCounter counter;
  std::vector<QString> captions;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    InterinWidget* w = Interin::Instance().widget();
    if (w == nullptr) return;
    w->stoper()->installEventFilter(&counter);
    w->installEventFilter(&counter);
    if (captions.empty() || captions.back() != w->stoper()->text()) {
      captions.push_back(w->stoper()->text());
    }
  });
  watcher.start(0);
  ASSERT_TRUE(f.pagora->Preview());
  watcher.stop();
  const int16_t pages = Module().Store.PageCount();
  Prview::Instance().Finir();
  ASSERT_GT(pages, 5);
  EXPECT_EQ(counter.paints, 0);
  // The page count still reaches the button at every page break.
  ASSERT_FALSE(captions.empty());
  EXPECT_TRUE(captions.back().contains(QStringLiteral(".... ") + QString::number(pages)))
      << captions.back().toStdString();
  EXPECT_GE(static_cast<int>(captions.size()), pages - 1);
}

}  // namespace
}  // namespace newprev::testing
