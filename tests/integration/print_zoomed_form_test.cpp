// A print job of a form that carries a live resize control: the job sees the
// form laid out as designed, whatever screen it was adapted to and whatever
// zoom it shows, and the form shows its own layout again afterwards, however
// the job ends.

#include <gtest/gtest.h>

#include "Ajustor/control/fitora.h"
#include "Ajustor/engine/cover.h"
#include "NewPrev/store/page_store.h"
#include "platform/forms/flex_grid.h"
#include "tests/NewPrev/job/job_fixture.h"

namespace {

using newprev::PrintJob;
using newprev::testing::JobFixture;
using platform::Variant;
using platform::forms::Label;

struct Seen {
  int16_t zoom = 0;
  int32_t label_width = 0;
  double zoom_factor = 0;
};
Seen* seen = nullptr;
platform::HostObject* resize_probe = nullptr;
Label* label_probe = nullptr;

void Record(PrintJob& job) {
  seen->zoom = *platform::Read<int16_t>(*resize_probe, platform::MemberKey(u"Zoom"));
  seen->label_width = label_probe->bounds().width;
  seen->zoom_factor = job.ZoomFactor;
}

class PrintZoomedFormTest : public ::testing::Test, public JobFixture {
 protected:
  PrintZoomedFormTest() {
    label = form->Add<Label>(u"Label1", {600, 900, 2000, 300});
    label->set_caption(u"Total");
    seen = &seen_;
    label_probe = label.get();
  }
  ~PrintZoomedFormTest() override {
    seen = nullptr;
    resize_probe = nullptr;
    label_probe = nullptr;
    ajustor::Interin::Instance().Unload();
  }

  // A resize control placed on a w x h screen and started on the current one.
  void PlaceResizeControl(int32_t w, int32_t h) {
    platform::MemoryPropertyBag bag;
    bag.Put(u"SetScale", Variant(w));
    bag.Put(u"HScale", Variant(h));
    fitora = ajustor::Fitora::Make();
    fitora_site = *form->CreateComponent(fitora, u"Fitora1", {0, 0, 465, 405}, &bag);
    fitora_site->Paint();
    resize_probe = fitora_site->Extender().get();
  }
  void SetScreen(int32_t w, int32_t h) {
    platform::ScreenMetrics m;
    m.width_px = w;
    m.height_px = h;
    ui().set_screen(m);
  }

  std::shared_ptr<Label> label;
  std::shared_ptr<ajustor::Fitora> fitora;
  std::shared_ptr<platform::forms::ComponentSite> fitora_site;
  Seen seen_;
};

TEST_F(PrintZoomedFormTest, JobSeesTheDesignedLayoutAtFactorOne) {
  struct Case {
    int32_t placed_w, placed_h;  // the designer's screen; runs on 1024 x 768
    int16_t zoom;
    int32_t width_in_job;
    double factor_in_job;  // the resolution factor
    int32_t width_after;
  };
  for (const Case& c : {Case{1024, 768, 150, 2000, 1.0, 3000},
                        Case{800, 600, 150, 2000, 1.28, 4032},  // 2000 x 1.28 x 1.05
                        Case{800, 600, 100, 2000, 1.28, 2688}}) {
    SCOPED_TRACE(c.zoom);
    label->Place({600, 900, 2000, 300});
    SetScreen(1024, 768);
    form->RemoveComponent(fitora_site);
    PlaceResizeControl(c.placed_w, c.placed_h);
    ASSERT_TRUE(fitora_site->Extender()->Let(u"Zoom", Variant(c.zoom)).ok());
    newprev::RendererSet set;
    set.PrintTextControl = &Record;
    newprev::ScopedRenderers renderers(set);
    Walk();
    EXPECT_EQ(seen_.zoom, c.zoom);  // the zoom itself is left alone
    EXPECT_EQ(seen_.label_width, c.width_in_job);
    EXPECT_DOUBLE_EQ(seen_.zoom_factor, 1.0);
    EXPECT_EQ(fitora->Zoom(), c.zoom);
    EXPECT_EQ(label->bounds().width, c.width_after);
    EXPECT_DOUBLE_EQ(fitora->Factor(), c.factor_in_job * c.zoom / 100);
  }
}

TEST_F(PrintZoomedFormTest, LayoutComesBackWhenTheJobIsStopped) {
  PlaceResizeControl(1024, 768);
  ASSERT_TRUE(fitora_site->Extender()->Let(u"Zoom", Variant(int16_t{75})).ok());
  form->Add<Label>(u"Label2", {600, 2000, 2000, 300});
  newprev::RendererSet set;
  set.PrintTextControl = [](PrintJob& job) {
    Record(job);
    newprev::Interin::Instance().ClickStoper();
  };
  newprev::ScopedRenderers renderers(set);
  Walk();
  EXPECT_EQ(seen_.label_width, 2000);
  EXPECT_EQ(fitora->Zoom(), 75);
  EXPECT_EQ(label->bounds().width, 1500);
  EXPECT_FALSE(fitora->DesignLayout());
}

TEST_F(PrintZoomedFormTest, AFormInPixelsGetsItsZoomedLayoutBackExactly) {
  ASSERT_TRUE(form->SetScaleMode(3).ok());
  PlaceResizeControl(1024, 768);
  ASSERT_TRUE(fitora_site->Extender()->Let(u"Zoom", Variant(int16_t{150})).ok());
  const platform::forms::Rect zoomed = label->bounds();
  newprev::RendererSet set;
  set.PrintTextControl = &Record;
  newprev::ScopedRenderers renderers(set);
  Walk();
  EXPECT_EQ(seen_.label_width, 2000);  // the designed size during the job, in twips
  EXPECT_EQ(label->bounds(), zoomed);
  EXPECT_EQ(form->scale_mode(), 3);
}

TEST_F(PrintZoomedFormTest, PagesAreTheSameWhateverZoomTheFormShows) {
  PlaceResizeControl(1024, 768);
  form->Add<Label>(u"Label2", {600, 1500, 3000, 600})->set_caption(u"Paid in full");
  auto pages_at = [&](int16_t zoom) {
    EXPECT_TRUE(fitora_site->Extender()->Let(u"Zoom", Variant(zoom)).ok());
    newprev::Module().Reset();
    Walk();
    std::vector<std::vector<int32_t>> items;
    for (const newprev::TextItem& t : newprev::Module().Store.TextItems()) {
      items.push_back({t.Left, t.Top, t.Width, t.Height, static_cast<int32_t>(t.FontSize * 100)});
    }
    return items;
  };
  const auto designed = pages_at(100);
  ASSERT_GE(designed.size(), 2u);
  EXPECT_EQ(pages_at(160), designed);
  EXPECT_EQ(pages_at(60), designed);
  EXPECT_EQ(fitora->Zoom(), 60);
}

// A form designed on 1024 x 768 and adapted to 1280 x 1024 (widths x 1.3125,
// heights x 1.333, fonts and grid rows with them) prints the pages it prints
// on its design screen, and is adapted again afterwards.
TEST_F(PrintZoomedFormTest, AFormAdaptedToALargerScreenPrintsAsOnItsDesignScreen) {
  form->Add<Label>(u"Label2", {600, 1500, 3000, 600})->set_caption(u"Paid in full");
  auto grid = form->Add<platform::forms::FlexGrid>(u"Grid1", {600, 2400, 4000, 1500});
  ASSERT_TRUE(grid->SetRows(4).ok());
  ASSERT_TRUE(grid->SetCols(2).ok());
  for (int32_t r = 0; r < 4; ++r) {
    ASSERT_TRUE(grid->SetTextMatrix(r, 0, u"Row " + std::u16string(1, u'1' + r)).ok());
    ASSERT_TRUE(grid->SetRowHeight(r, 300).ok());
  }
  auto pages_on = [&](int32_t w, int32_t h) {
    SetScreen(w, h);
    if (fitora_site) form->RemoveComponent(fitora_site);
    PlaceResizeControl(1024, 768);
    newprev::Module().Reset();
    Walk();
    std::vector<std::vector<int32_t>> items;
    for (const newprev::TextItem& t : newprev::Module().Store.TextItems()) {
      items.push_back({t.Left, t.Top, t.Width, t.Height, static_cast<int32_t>(t.FontSize * 100)});
    }
    return items;
  };
  const auto designed = pages_on(1024, 768);
  ASSERT_GE(designed.size(), 6u);
  const platform::forms::Rect design_bounds = label->bounds();
  const auto adapted = pages_on(1280, 1024);
  EXPECT_EQ(adapted, designed);
  // The form shows its adapted layout again.
  EXPECT_GT(label->bounds().width, design_bounds.width);
  EXPECT_GT(label->bounds().height, design_bounds.height);
  EXPECT_GT(*platform::Read<int32_t>(*grid, platform::MemberKey(u"RowHeight"),
                                     platform::Index(int32_t{0})),
            300);
  EXPECT_FALSE(fitora->DesignLayout());
  EXPECT_DOUBLE_EQ(fitora->Factor(), 1.25);
}

// A new resize control holds zoom 0 until its properties are read: a job
// prints it as it stands and puts nothing back; a zoom of 0 or less assigned
// later is ignored.
TEST_F(PrintZoomedFormTest, AZoomOfNothingIsIgnoredAndNeverPutBack) {
  fitora = ajustor::Fitora::Make();
  fitora_site = *form->CreateComponent(fitora, u"Fitora1", {0, 0, 465, 405}, nullptr);
  resize_probe = fitora_site->Extender().get();
  ASSERT_EQ(fitora->Zoom(), 0);
  newprev::RendererSet set;
  set.PrintTextControl = &Record;
  newprev::ScopedRenderers renderers(set);
  Walk();
  EXPECT_FALSE(newprev::Module().Job.JobAborted);
  EXPECT_TRUE(ui().messages().empty());
  EXPECT_EQ(seen_.label_width, 2000);
  EXPECT_DOUBLE_EQ(seen_.zoom_factor, 1.0);
  EXPECT_EQ(label->bounds().width, 2000);
  ASSERT_TRUE(fitora_site->Extender()->Let(u"Zoom", Variant(int16_t{0})).ok());
  EXPECT_EQ(label->bounds().width, 2000);
  EXPECT_GT(fitora->Factor(), 0);
}

}  // namespace
