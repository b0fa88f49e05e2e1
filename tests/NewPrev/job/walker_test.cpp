#include "NewPrev/job/walker.h"

#include <gtest/gtest.h>

#include "job_fixture.h"
#include "platform/device/picture.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/testing/failing_host.h"

namespace newprev::testing {
namespace {

using namespace platform::forms;

std::vector<Rendered>* seen = nullptr;

void Record(PrintJob& job) {
  const ControlEntry& e = job.Entry();
  seen->push_back(
      {e.ControlName, job.CurrentIndex, e.TopGap, e.AbsTop, e.AbsLeft, e.Extent, job.ZoomFactor});
}

// Every slot records what it is handed.
RendererSet RecordingSet() {
  RendererSet s;
  s.PrintTextControl = s.PrintFileList = s.PrintLine = s.PrintCheckOption = s.PrintListView =
      s.PrintPicture = s.PrintShape = s.PrintListBox = s.PrintFlexGrid = s.PrintDataGrid =
          s.PrintRichText = s.PrintFrame = &Record;
  return s;
}

class WalkerTest : public ::testing::Test, public JobFixture {
 protected:
  WalkerTest() : renderers_(set_) { seen = &rendered; }
  ~WalkerTest() override { seen = nullptr; }

  std::vector<std::u16string> Names() const {
    std::vector<std::u16string> names;
    for (const auto& r : rendered) names.push_back(r.name);
    return names;
  }

  std::vector<Rendered> rendered;
  RendererSet set_ = RecordingSet();
  ScopedRenderers renderers_;
};

TEST_F(WalkerTest, OrdersByAbsoluteTopAndKeepsCollectionOrderForEqualTops) {
  form->Add<Label>(u"Low", {100, 3000, 1000, 300});
  form->Add<TextBox>(u"High", {100, 500, 1000, 300});
  auto frame = form->Add<Frame>(u"Frame1", {2000, 1000, 3000, 3000});
  frame->Add<Label>(u"InFrame", {100, 200, 1000, 300});  // absolute top 1200, left 2100
  form->Add<Label>(u"SameTopFirst", {100, 4000, 1000, 300});
  form->Add<Label>(u"SameTopSecond", {3000, 4000, 1000, 300});
  Walk();
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"High", u"Frame1", u"InFrame", u"Low",
                                                  u"SameTopFirst", u"SameTopSecond"}));
  EXPECT_EQ(rendered[0].top_gap, 500);
  // The frame prints before the controls inside it, which keep their
  // distance from its top.
  EXPECT_EQ(rendered[1].top_gap, 500);
  EXPECT_EQ(rendered[2].abs_top, 1200);
  EXPECT_EQ(rendered[2].abs_left, 2100);
  EXPECT_EQ(rendered[2].top_gap, 200);
  EXPECT_EQ(rendered[5].top_gap, 0);
}

// Past 32 767 controls every one is still handed its own entry: the index of
// the control being rendered is not a 16-bit number. The controls arrive in
// the reverse of their top order, and those of equal tops keep theirs.
TEST_F(WalkerTest, EveryControlPastThe32767thGetsItsOwnEntry) {
  constexpr int kCount = 33000;
  for (int i = 0; i < kCount; ++i) {
    form->Add<Label>(u"L" + platform::FormatNumber(i), {100, 10 * ((kCount - 1 - i) / 2), 900, 10});
  }
  Walk();
  ASSERT_EQ(rendered.size(), static_cast<size_t>(kCount));
  for (int k = 0; k < kCount; ++k) {
    const int expected = (kCount - 1 - k) - (k % 2 == 0 ? 1 : -1);
    ASSERT_EQ(rendered[static_cast<size_t>(k)].name, u"L" + platform::FormatNumber(expected));
    ASSERT_EQ(rendered[static_cast<size_t>(k)].index, k);
  }
}

TEST(ProgressWindowPlaceTest, CoversTheFormWithinTheScreen) {
  platform::ScreenMetrics screen;  // 1024 x 768 pixels of 15 twips: 15360 x 11520 twips
  struct Case {
    const char* name;
    int32_t left, top, width, height;
    ProgressPlace expected;
  };
  const Case cases[] = {
      {"a form on the screen", 600, 900, 4800, 3600, {600, 900, 4800, 3618}},
      {"a table form 2.4 million twips tall", 0, 0, 11000, 2400000, {0, 0, 11000, 11520}},
      {"the largest sizes there are", 5000, 5000, INT32_MAX, INT32_MAX, {0, 0, 15360, 11520}},
      {"past the right and bottom edges", 14000, 11000, 4800, 3600, {10560, 7902, 4800, 3618}},
      {"above and left of the screen", -500, -300, 4800, 3600, {0, 0, 4800, 3618}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProgressWindowPlace(c.left, c.top, c.width, c.height, screen), c.expected);
  }
}

TEST_F(WalkerTest, TheProgressWindowOfAVeryTallFormIsNoTallerThanTheScreen) {
  form->set_bounds({0, 0, 11000, 2400000});
  form->Add<Label>(u"Top", {100, 100, 1000, 300});
  form->Add<Label>(u"Bottom", {100, 2390000, 1000, 300});
  int32_t tallest = 0;
  ui().OnEveryYield([&](int) {
    if (Interin::Instance().IsVisible()) {
      tallest = std::max(tallest, Interin::Instance().Height());
    }
  });
  Walk();
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Top", u"Bottom"}));
  EXPECT_GT(tallest, 0);
  EXPECT_LE(tallest, 11520);
}

// The walk yields by elapsed time, not once per control: a still clock gives
// a handful of yields for 300 controls, 10 ms per control and pass (the
// resize-control search, the collection, the dispatch) about one every third
// control.
TEST_F(WalkerTest, YieldsWhenMillisecondsHavePassedNotPerControl) {
  for (int i = 0; i < 300; ++i) {
    form->Add<Label>(u"L" + platform::FormatNumber(i), {100, 100 + 10 * i, 900, 10});
  }
  Walk();
  ASSERT_EQ(rendered.size(), 300u);
  const int still = ui().yield_count();
  EXPECT_LT(still, 10);

  rendered.clear();
  ui().Reset();
  ui().set_tick_step(10);
  Walk();
  ASSERT_EQ(rendered.size(), 300u);
  EXPECT_GT(ui().yield_count(), still + 250);
  EXPECT_LT(ui().yield_count(), still + 350);
}

// Two thousand controls on one page: no page starts to yield at, yet the stop
// button pressed part way ends the dispatch within the next few controls.
TEST_F(WalkerTest, TheStopButtonEndsTheDispatchOfManyControlsOnOnePage) {
  for (int i = 0; i < 2000; ++i) {
    form->Add<Label>(u"L" + platform::FormatNumber(i), {100 + i, 100, 900, 10});
  }
  ui().set_tick_step(10);
  ui().OnEveryYield([&](int) {
    if (rendered.size() >= 100) Interin::Instance().ClickStoper();
  });
  Walk();
  EXPECT_TRUE(Module().Job.JobAborted);
  EXPECT_GE(rendered.size(), 100u);
  EXPECT_LE(rendered.size(), 104u);
}

TEST_F(WalkerTest, SkipsWhatIsNotPrinted) {
  form->Add<Label>(u"Printed", {100, 100, 1000, 300});
  form->Add<Label>(u"Tagged", {100, 200, 1000, 300})->set_tag(u"noprint");
  auto tagged_frame = form->Add<Frame>(u"TaggedFrame", {100, 300, 3000, 1000});
  tagged_frame->set_tag(u"noprint");
  tagged_frame->Add<Label>(u"InTaggedFrame", {10, 10, 100, 100});
  auto hidden_frame = form->Add<Frame>(u"HiddenFrame", {100, 400, 3000, 1000});
  hidden_frame->set_visible(false);
  hidden_frame->Add<Label>(u"InHiddenFrame", {10, 10, 100, 100});
  form->Add<Label>(u"Hidden", {100, 500, 1000, 300})->set_visible(false);
  form->Add<TextBox>(u"FarLeft", {-600, 600, 1000, 300});
  form->Add<TextBox>(u"JustInside", {-555, 700, 1000, 300});
  form->Add<CommonDialog>(u"Dialog1", {100, 800, 400, 400});
  form->Add<ImageList>(u"Images1", {100, 900, 400, 400});
  form->Add<CommandButton>(u"Ok", {100, 1000, 1000, 400});
  form->Add<Timer>(u"Tick", {100, 1100, 400, 400});
  form->Add<PictureBox>(u"EmptyPicture", {100, 1200, 1000, 1000});
  form->Add<Image>(u"FullImage", {100, 1300, 1000, 1000})
      ->set_picture(platform::Picture::Make(4, 4));
  auto line = form->Add<Line>(u"OffLeftLine", {0, 0, 0, 0});
  platform::IgnoreError(line->Let(u"X1", platform::Variant(int32_t{-2000})));
  platform::IgnoreError(line->Let(u"X2", platform::Variant(int32_t{-1000})));
  platform::IgnoreError(line->Let(u"Y1", platform::Variant(int32_t{1500})));
  platform::IgnoreError(line->Let(u"Y2", platform::Variant(int32_t{1400})));
  form->Add<GenericControl>(u"OddGrid", {100, 1600, 1000, 1000}, u"ThirdPartyFlexGrid");
  Walk();
  // The print control itself, the dialog, the image list, buttons, timers, an
  // empty picture box and an unknown grid print nothing.
  EXPECT_EQ(Names(),
            (std::vector<std::u16string>{u"Printed", u"JustInside", u"FullImage", u"OffLeftLine"}));
  EXPECT_EQ(rendered[3].abs_top, 1400);
  EXPECT_EQ(rendered[3].extent, -1500);
}

TEST_F(WalkerTest, ControlsBelowAGridFlowAfterItUnlessSideBySide) {
  form->Add<GenericControl>(u"Grid", {100, 1000, 4000, 2000}, u"MSFlexGrid");
  form->Add<Label>(u"Beside", {4500, 1500, 1000, 300});
  form->Add<Label>(u"Below", {100, 3500, 1000, 300});
  auto run = [&](bool side_by_side) {
    rendered.clear();
    pagora->SetSideBySide(side_by_side);
    Walk();
    return rendered;
  };
  auto flowing = run(false);
  ASSERT_EQ(flowing.size(), 3u);
  EXPECT_EQ(flowing[0].extent, 2000);
  EXPECT_EQ(flowing[1].top_gap, 500);   // beside: keeps its distance from the grid's top
  EXPECT_EQ(flowing[2].top_gap, 2000);  // after "Beside", which is no grid: plain distance

  // The label right below the grid, with nothing in between, flows after it.
  form = Form::Make(u"Form2");
  pagora = Pagora::Make(nullptr);
  site = form->AddComponent(pagora, u"Pagora1", {60, 60, 721, 375});
  pagora->SetSite(site.get());
  form->Add<GenericControl>(u"Grid", {100, 1000, 4000, 2000}, u"MSFlexGrid");
  form->Add<Label>(u"Below", {100, 3500, 1000, 300});
  auto below = run(false);
  ASSERT_EQ(below.size(), 2u);
  EXPECT_EQ(below[1].top_gap, 0);
  auto side = run(true);
  EXPECT_EQ(side[1].top_gap, 2500);
}

TEST_F(WalkerTest, EveryCollectedGridTypeHoldsTheControlBelowItUntilItsPrintoutEnds) {
  for (const std::u16string type : {u"MSFlexGrid", u"VSFlex", u"VSFlexGrid", u"DataGrid"}) {
    SCOPED_TRACE(platform::ToUtf8(type));
    form = Form::Make(u"Form2");
    pagora = Pagora::Make(nullptr);
    site = form->AddComponent(pagora, u"Pagora1", {60, 60, 721, 375});
    pagora->SetSite(site.get());
    form->Add<GenericControl>(u"Grid", {100, 1000, 4000, 2000}, type);
    form->Add<Label>(u"Below", {100, 3500, 1000, 300});
    rendered.clear();
    Walk();
    ASSERT_FALSE(rendered.empty());
    EXPECT_EQ(rendered.back().name, u"Below");
    EXPECT_EQ(rendered.back().top_gap, 0);
  }
}

// Controls on the form's face that no renderer prints are named with the
// reason, once each; those hidden, tagged or without a face are not. The
// controls below an unknown grid keep their distance from it.
TEST_F(WalkerTest, ControlsLeftOutAreNamedAndKeepTheirPlace) {
  form->Add<Label>(u"Above", {100, 100, 1000, 300});
  form->Add<GenericControl>(u"Tree1", {100, 500, 3000, 400}, u"TreeView");
  form->Add<GenericControl>(u"Grid", {100, 1000, 4000, 2000}, u"OtherFlexGrid");
  form->Add<Label>(u"Below", {100, 3500, 1000, 300});
  form->Add<GenericControl>(u"HiddenTree", {100, 600, 3000, 400}, u"TreeView")
      ->set_visible(false);
  form->Add<GenericControl>(u"TaggedTree", {100, 700, 3000, 400}, u"TreeView")
      ->set_tag(u"noprint");
  form->Add<GenericControl>(u"Sock", {100, 800, 400, 400}, u"Winsock");
  form->Add<CommandButton>(u"Ok", {100, 900, 1000, 400});
  auto frame = form->Add<Frame>(u"HiddenFrame", {5000, 100, 3000, 1000});
  frame->set_visible(false);
  frame->Add<GenericControl>(u"TreeInHiddenFrame", {10, 10, 100, 100}, u"TreeView");
  for (int job = 0; job < 2; ++job) {
    rendered.clear();
    Walk();
    const auto& unprinted = Module().Job.Unprinted;
    ASSERT_EQ(unprinted.size(), 2u) << "each walk names each control once";
    EXPECT_EQ(unprinted[0].Name, u"Tree1");
    EXPECT_EQ(unprinted[0].TypeName, u"TreeView");
    EXPECT_NE(unprinted[0].Reason.find(u"no renderer"), std::u16string::npos);
    EXPECT_EQ(unprinted[1].Name, u"Grid");
    EXPECT_NE(unprinted[1].Reason.find(u"MSFlexGrid"), std::u16string::npos);
  }
  ASSERT_EQ(Names(), (std::vector<std::u16string>{u"Above", u"Below"}));
  EXPECT_EQ(rendered[1].top_gap, 2500);  // from the unknown grid's top
}

// The pen moves down to a left-out control's top, so on paper the controls
// below it stand as far from those above as on the form.
TEST(WalkerDistanceTest, TheSpaceOfALeftOutGridStays) {
  JobFixture env;
  env.form->Add<Label>(u"Above", {100, 100, 1000, 300})->set_caption(u"above");
  env.form->Add<GenericControl>(u"Grid", {100, 1000, 4000, 2000}, u"OtherFlexGrid");
  env.form->Add<Label>(u"Below", {100, 3500, 1000, 300})->set_caption(u"below");
  env.Walk();
  int32_t above = -1, below = -1;
  const PageStore& store = Module().Store;
  for (const TextItem& t : store.TextItems()) {
    if (t.Caption == u"above") above = t.Top;
    if (t.Caption == u"below") below = t.Top;
  }
  ASSERT_GE(above, 0);
  ASSERT_GE(below, 0);
  EXPECT_NEAR(below - above, 3400, 30);
}

platform::HostObject* fitora_probe = nullptr;
int16_t zoom_seen_by_renderer = 0;

TEST_F(WalkerTest, ResizeControlShowsDesignedZoomForTheJobAndGetsItsZoomBack) {
  auto fitora = form->Add<GenericControl>(u"Fitora1", {0, 0, 100, 100}, u"Fitora");
  fitora->Put(u"Zoom", platform::Variant(int16_t{150}));
  fitora->Put(u"Factor", platform::Variant(1.5));
  form->Add<Label>(u"Label1", {100, 100, 1000, 300});
  fitora_probe = fitora.get();
  set_.PrintTextControl = [](PrintJob& job) {
    Record(job);
    zoom_seen_by_renderer = *platform::Read<int16_t>(*fitora_probe, platform::MemberKey(u"Zoom"));
  };
  ScopedRenderers again(set_);
  Walk();
  fitora_probe = nullptr;
  ASSERT_EQ(rendered.size(), 1u);
  EXPECT_EQ(zoom_seen_by_renderer, 100);
  EXPECT_DOUBLE_EQ(rendered[0].zoom_factor, 1.0 / 1.5);
  EXPECT_EQ(*platform::Read<int16_t>(*fitora, platform::MemberKey(u"Zoom")), 150);
}

TEST_F(WalkerTest, ResizeBlockWithoutItsLibraryPrintsAtZoom100) {
  // What the form file leaves when the resize control's library is not
  // loaded: a "Fitora" that answers neither Zoom nor Factor.
  auto block = form->Add<GenericControl>(u"Fitora1", {0, 0, 465, 405}, u"Fitora");
  block->Put(u"SetScale", platform::Variant(int32_t{1024}));
  form->Add<Label>(u"Label1", {100, 100, 1000, 300});
  pagora->SetZoom(150);
  Walk();
  ASSERT_EQ(Names(), (std::vector<std::u16string>{u"Label1"}));
  EXPECT_DOUBLE_EQ(rendered[0].zoom_factor, 1.5);
  EXPECT_FALSE(block->Get(u"Zoom").ok());  // nothing was assigned to it
}

TEST_F(WalkerTest, TabControlPrintsTheControlsOfTheTabShownAtTheirPlaces) {
  auto tabs = form->Add<SSTab>(u"SSTab1", {200, 300, 5000, 3000});
  const auto add_tab = [&](int16_t tab, const std::u16string& suffix) {
    ASSERT_TRUE(tabs->Let(u"Tab", platform::Variant(tab)).ok());
    tabs->Add<Label>(u"Label" + suffix, {240, 600, 2000, 255});
    tabs->Add<Line>(u"Line" + suffix, {240, 1000, 2000, 0});
    tabs->Add<Frame>(u"Frame" + suffix, {240, 1200, 3000, 1000})
        ->Add<TextBox>(u"Text" + suffix, {120, 300, 2000, 300});
  };
  add_tab(0, u"A");
  add_tab(1, u"B");
  add_tab(2, u"C");
  ASSERT_TRUE(tabs->Let(u"Tab", platform::Variant(int16_t{1})).ok());
  Walk();
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"LabelB", u"LineB", u"FrameB", u"TextB"}));
  ASSERT_EQ(rendered.size(), 4u);
  EXPECT_EQ(rendered[0].abs_left, 200 + 240);
  EXPECT_EQ(rendered[2].abs_left, 200 + 240);
  EXPECT_EQ(rendered[3].abs_left, 200 + 240 + 120);

  // Another tab chosen: its controls come back to their places, the others go.
  ASSERT_TRUE(tabs->Let(u"Tab", platform::Variant(int16_t{0})).ok());
  rendered.clear();
  Walk();
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"LabelA", u"LineA", u"FrameA", u"TextA"}));
  ASSERT_EQ(rendered.size(), 4u);
  EXPECT_EQ(rendered[0].abs_left, 200 + 240);
  EXPECT_EQ(*platform::Read<int32_t>(*form->Find(u"LabelB"), platform::MemberKey(u"Left")),
            240 - SSTab::kHiddenTabShift);
}

TEST_F(WalkerTest, HostFormIsRestoredAfterTheWalkWhateverEndsIt) {
  form->SetScaleMode(3);
  form->Add<Label>(u"A", {100, 100, 1000, 300});
  form->Add<Label>(u"B", {100, 400, 1000, 300});
  // The stop button is pressed during the first control.
  set_.PrintTextControl = [](PrintJob& job) {
    Record(job);
    Interin::Instance().ClickStoper();
  };
  ScopedRenderers again(set_);
  Walk();
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A"}));
  EXPECT_EQ(form->scale_mode(), 3);
  EXPECT_TRUE(*platform::Read<bool>(site->Extender(), platform::MemberKey(u"Visible")));
  EXPECT_FALSE(Interin::Instance().IsLoaded());
}

TEST_F(WalkerTest, BrokenControlsAreSkippedAndTheRestPrints) {
  form->Add<Label>(u"Before", {100, 100, 1000, 300});
  auto broken = form->Add<Label>(u"Broken", {100, 400, 1000, 300});
  auto flaky = form->Add<Label>(u"Flaky", {100, 700, 1000, 300});
  form->Add<Label>(u"After", {100, 1000, 1000, 300});
  auto dead = platform::testing::FailingHost::Wrap(broken);
  dead->FailEvery(1, platform::kErrNoObject);
  auto no_top = platform::testing::FailingHost::Wrap(flaky);
  no_top->FailMember(u"Top", platform::kErrMemberNotFound);
  ASSERT_TRUE(form->ReplaceInCollection(broken, dead));
  ASSERT_TRUE(form->ReplaceInCollection(flaky, no_top));
  form->SetScaleMode(3);
  Walk();
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Before", u"After"}));
  EXPECT_EQ(form->scale_mode(), 3);
  // The job knows what it left out, by name where the name can be read.
  const auto& skipped = Module().Job.Skipped;
  ASSERT_EQ(skipped.size(), 2u);
  EXPECT_EQ(skipped[0].Number, platform::kErrNoObject);
  EXPECT_EQ(skipped[1].Name, u"Flaky");
  EXPECT_EQ(skipped[1].Number, platform::kErrMemberNotFound);
}

TEST_F(WalkerTest, FormThatRefusesTwipsEndsTheWalkUntouched) {
  form->Add<Label>(u"Label1", {100, 100, 1000, 300});
  // A host whose form cannot switch its scale mode: nothing is rendered and
  // nothing is left changed.
  auto stubborn = platform::testing::FailingHost::Wrap(form);
  stubborn->FailMember(u"ScaleMode", platform::kErrInvalidValue, platform::testing::kFailLet);
  pagora = Pagora::Make(nullptr);
  // The control's parent form is the wrapped one.
  struct WrappedSite : platform::ControlSite {
    platform::ControlSite& inner;
    platform::ObjectRef form;
    WrappedSite(platform::ControlSite& i, platform::ObjectRef f) : inner(i), form(std::move(f)) {}
    platform::ObjectRef ParentForm() override { return form; }
    platform::ObjectRef Extender() override { return inner.Extender(); }
    bool UserMode() const override { return true; }
    void PropertyChanged(std::u16string_view p) override { inner.PropertyChanged(p); }
    platform::ObjectRef Surface() override { return inner.Surface(); }
    platform::ObjectRef AddConstituent(std::u16string_view t, std::u16string_view n) override {
      return inner.AddConstituent(t, n);
    }
  } wrapped(*site, stubborn);
  pagora->SetSite(&wrapped);
  PrintJob walk(*pagora, Module());
  PrintFormControls(walk);
  EXPECT_TRUE(rendered.empty());
  EXPECT_TRUE(*platform::Read<bool>(site->Extender(), platform::MemberKey(u"Visible")));
  EXPECT_FALSE(Interin::Instance().IsLoaded());
}

TEST_F(WalkerTest, MultipleDocumentParentPrintsItsActiveChild) {
  auto parent = MdiForm::Make(u"MDIForm1");
  auto child = Form::Make(u"Child1");
  parent->AddChild(child);
  child->Add<Label>(u"ChildLabel", {100, 100, 1000, 300});
  parent->Add<PictureBox>(u"Toolbar", {0, 0, 4000, 400})
      ->set_picture(platform::Picture::Make(2, 2));
  pagora = Pagora::Make(nullptr);
  site = parent->AddComponent(pagora, u"Pagora1", {60, 60, 721, 375});
  pagora->SetSite(site.get());
  auto job = Walk();
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"ChildLabel"}));
  EXPECT_TRUE(job->ParentIsMdi);
}

TEST_F(WalkerTest, MultipleDocumentParentWithoutAChildPrintsItsOwnControls) {
  auto parent = MdiForm::Make(u"MDIForm1");
  auto bar = parent->Add<PictureBox>(u"Toolbar", {0, 0, 4000, 600});
  bar->Add<Label>(u"BarLabel", {120, 120, 1500, 255});
  pagora = Pagora::Make(nullptr);
  site = parent->AddComponent(pagora, u"Pagora1", {60, 60, 721, 375});
  pagora->SetSite(site.get());
  auto job = Walk();
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"BarLabel"}));
  EXPECT_EQ(job->HostForm.get(), parent.get());
  // The page closed after the walk has the printer's geometry: its foot line
  // sits near the bottom of the paper.
  const PageStore& store = Module().Store;
  ASSERT_EQ(store.PageCount(), 1);
  EXPECT_GT(Module().Geometry.PagePixelHeight, 0);
  const TextItem& foot = store.TextItems().back();
  EXPECT_GT(foot.Top, Module().Geometry.PagePixelHeight / 2);
}

}  // namespace
}  // namespace newprev::testing
