// Captions the designer fitted tightly to one-line boxes in the form's own
// faces keep every word on paper, though the faces that stand in for those
// faces are a little wider: printed to a real PDF and read back with poppler.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../job/pdf_output.h"
#include "NewPrev/control/pagora.h"
#include "NewPrev/job/interin.h"
#include "NewPrev/preview/prview.h"
#include "NewPrev/renderers/caption_fit.h"
#include "NewPrev/state.h"
#include "platform/device/text_metrics.h"
#include "platform/forms/component_site.h"
#include "platform/forms/form.h"
#include "platform/forms/frm_loader.h"
#include "platform/host/text.h"
#include "platform/testing/scripted_ui.h"
#include "platform/testing/test_printer.h"

namespace newprev {
namespace {

using testing::PdfWord;
using testing::TextWithCaption;
using testing::Words;

// The tight form printed at `zoom` to `pdf`.
class TightCaptions {
 public:
  TightCaptions(const std::string& pdf, int16_t zoom) : printers_(platform::FromUtf8(pdf)) {
    Module().Reset();
    auto loaded = platform::forms::LoadFormFile(
        platform::FromUtf8(std::string(PAGORA_TEST_DATA) + "/forms/tight_captions.frm"));
    EXPECT_TRUE(loaded.ok()) << loaded.error().Describe();
    if (!loaded.ok()) return;
    form_ = loaded->form;
    pagora_ = Pagora::Make(nullptr);
    site_ = form_->AddComponent(pagora_, u"Pagora1", {-841, -495, 721, 375});
    pagora_->SetSite(site_.get());
    pagora_->SetZoom(zoom);
    EXPECT_FALSE(pagora_->LVPrint());
  }
  ~TightCaptions() {
    Interin::Instance().Finito();
    Prview::Instance().Finir();
    Module().Reset();
  }

 private:
  platform::testing::ScopedUi ui_;
  testing::PdfPrinters printers_;
  platform::testing::ScopedPrinters installed_{printers_};
  std::shared_ptr<platform::forms::Form> form_;
  std::shared_ptr<Pagora> pagora_;
  std::shared_ptr<platform::forms::ComponentSite> site_;
};

struct TightCase {
  const char* caption;
  float form_size;  // the size the form gives the caption, in points
  bool condensed;   // the printed face makes it too wide for its box
};

// Captions of tests/data/forms/tight_captions.frm.
const TightCase kCases[] = {
    {"Customer reference number", 8.25f, true},  // MS Sans Serif, WordWrap
    {"Payment within thirty days", 10, true},    // Arial bold
    {"Delivery to the front desk", 12, true},    // Times New Roman, framed
    {"Total amount due now", 9, true},           // Tahoma, right aligned
    {"Order code AB 1234", 10, true},            // Courier New, centred
    {"Mrs Jane Holloway Smith", 8.25f, true},    // text box
    {"Express courier service", 9, true},        // combo box
    {"Signed", 8.25f, false},                    // room to spare
};

class TightCaptionTest : public ::testing::TestWithParam<int16_t> {};

// Every word of every tight caption lies inside its box on one line, the
// caption condensed no more than a substitute face's extra width explains;
// a caption with room to spare, and one that did not fit on the form
// either, print in their own size.
TEST_P(TightCaptionTest, EveryWordPrintsOnOneLineInsideItsBox) {
  if (!testing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const int16_t zoom = GetParam();
  const auto pdf =
      (testing::PdfTestDir("tight") / ("zoom" + std::to_string(zoom) + ".pdf")).string();
  std::filesystem::remove(pdf);
  TightCaptions job(pdf, zoom);
  const std::vector<PdfWord> words = testing::PdfWords(pdf);
  ASSERT_FALSE(words.empty());
  const double zf = zoom / 100.0;

  for (const TightCase& c : kCases) {
    SCOPED_TRACE(c.caption);
    const TextItem* box = TextWithCaption(platform::FromUtf8(c.caption));
    ASSERT_TRUE(box);
    if (c.condensed) {
      EXPECT_LT(box->FontSize, c.form_size * zf);
      EXPECT_GE(box->FontSize, c.form_size * zf / kMaxCaptionCondense - 1e-3);
    } else {
      EXPECT_FLOAT_EQ(box->FontSize, c.form_size * zf);
    }
    // The box on the sheet in points, with half a point of slack for the
    // glyphs' own boxes.
    const double left = testing::SheetXPt(box->Left) - 0.5;
    const double right = testing::SheetXPt(box->Left + box->Width) + 0.5;
    const double top = testing::SheetYPt(box->Top) - 0.5;
    const double bottom = testing::SheetYPt(box->Top + box->Height) + 0.5;
    double line = -1;
    for (const std::string& w : Words(c.caption)) {
      SCOPED_TRACE(w);
      const PdfWord* found = nullptr;
      for (const PdfWord& p : words) {
        if (p.text == w && p.y_min >= top && p.y_max <= bottom && p.x_max >= left &&
            p.x_min <= right)
          found = &p;
      }
      if (!found) {
        ADD_FAILURE() << "not printed in its box's line";
        continue;
      }
      EXPECT_GE(found->x_min, left);
      EXPECT_LE(found->x_max, right);
      if (line < 0) line = found->y_min;
      EXPECT_NEAR(found->y_min, line, 0.5) << "wrapped onto another line";
    }
  }
  const TextItem* cut =
      TextWithCaption(u"A note far longer than its one-line box, cut short on the form too");
  ASSERT_TRUE(cut);
  EXPECT_FLOAT_EQ(cut->FontSize, 8.25f * zf);
}

INSTANTIATE_TEST_SUITE_P(Zooms, TightCaptionTest, ::testing::Values(int16_t{100}, int16_t{150}),
                         [](const auto& info) { return "Zoom" + std::to_string(info.param); });

}  // namespace
}  // namespace newprev
