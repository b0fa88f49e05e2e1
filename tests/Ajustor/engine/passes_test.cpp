// The resolution pass at the first run-time paint and the zoom pass.

#include <gtest/gtest.h>

#include "Ajustor/engine/cover.h"
#include "Ajustor/engine/interin_widget.h"
#include "tests/Ajustor/fitora_fixture.h"

namespace ajustor::testing {
namespace {

using platform::forms::Control;
using platform::forms::Frame;
using platform::forms::Label;
using platform::forms::Line;
using platform::forms::Shape;
using platform::forms::SSTab;
using platform::forms::TabStrip;

struct Place {
  int32_t left, top, width, height;
  friend bool operator==(const Place&, const Place&) = default;
};
std::ostream& operator<<(std::ostream& o, const Place& p) {
  return o << "{" << p.left << ", " << p.top << ", " << p.width << ", " << p.height << "}";
}
Place PlaceOf(const platform::forms::Control& c) {
  const Rect r = c.bounds();
  return {r.left, r.top, r.width, r.height};
}
struct Ends {
  int32_t x1, y1, x2, y2;
  int32_t border;
  friend bool operator==(const Ends&, const Ends&) = default;
};
std::ostream& operator<<(std::ostream& o, const Ends& e) {
  return o << "{" << e.x1 << ", " << e.y1 << ", " << e.x2 << ", " << e.y2 << " w" << e.border
           << "}";
}
Ends EndsOf(const std::shared_ptr<Line>& line) {
  return {line->x1(), line->y1(), line->x2(), line->y2(),
          static_cast<int32_t>(Number(line, u"BorderWidth"))};
}

class PassesTest : public FitoraTest {
 protected:
  PassesTest() {
    label = form->Add<Label>(u"Label1", {1000, 600, 2000, 300});
    label->font()->set_spec({.name = u"Arial", .size = 8});
    line = form->Add<Line>(u"Line1", {});
    line->SetEnds(100, 300, 2100, 300);
    platform::IgnoreError(line->Let(u"BorderWidth", Variant(int16_t{2})));
    shape = form->Add<Shape>(u"Shape1", {400, 1200, 800, 600});
    platform::IgnoreError(shape->Let(u"BorderWidth", Variant(int16_t{2})));
    frame = form->Add<Frame>(u"Frame1", {200, 2000, 4000, 2000});
    in_frame = frame->Add<Label>(u"InFrame", {200, 300, 1000, 300});
    tab = form->Add<SSTab>(u"SSTab1", {4400, 2000, 4000, 2000});
    in_tab = tab->Add<Label>(u"InTab", {300, 400, 1200, 300});
    strip = form->Add<TabStrip>(u"TabStrip1", {4400, 4200, 4000, 1000});
    in_strip = strip->Add<Label>(u"InStrip", {600, 200, 1200, 300});
    fixed = form->Add<Label>(u"Fixed", {3000, 100, 1000, 300});
    fixed->set_tag(u"nosize");
  }

  std::shared_ptr<Label> label, in_frame, in_tab, in_strip, fixed;
  std::shared_ptr<Line> line;
  std::shared_ptr<Shape> shape;
  std::shared_ptr<Frame> frame;
  std::shared_ptr<SSTab> tab;
  std::shared_ptr<TabStrip> strip;
};

TEST_F(PassesTest, PlacedOn1024x768AndRunOn1280x1024) {
  Load(1024, 768);
  SetScreen(1280, 1024);
  const int covers = Interin::Instance().shown_count();
  Paint();

  EXPECT_DOUBLE_EQ(fitora->Factor(), 1.25);
  EXPECT_DOUBLE_EQ(fitora->pass().VerticalFactor, 1024.0 / 768.0);
  EXPECT_DOUBLE_EQ(fitora->pass().HorizontalFactor, 1.25 * 1.05);
  EXPECT_DOUBLE_EQ(fitora->BaseFactor(), 1.25);
  EXPECT_FALSE(fitora->Enabled());
  EXPECT_FALSE(site->extender()->visible());
  EXPECT_EQ(form->bounds().width, 12600);  // 9600 x 1.3125
  EXPECT_EQ(form->bounds().height, 9600);  // 7200 x 4/3
  EXPECT_EQ(Interin::Instance().shown_count(), covers + 1);
  EXPECT_FALSE(Interin::Instance().IsLoaded());  // unloaded at the end of the pass

  // Left and Width by 1.3125 (1312.5 rounds to even), Top and Height by 4/3;
  // inside a tab control Left stays; "nosize" stays.
  struct Case {
    std::shared_ptr<Control> control;
    Place place;
  };
  for (const Case& c :
       {Case{label, {1312, 800, 2625, 400}}, Case{shape, {525, 1600, 1050, 800}},
        Case{in_frame, {262, 400, 1312, 400}}, Case{in_tab, {300, 533, 1575, 400}},
        Case{in_strip, {600, 267, 1575, 400}}, Case{fixed, {3000, 100, 1000, 300}}}) {
    EXPECT_EQ(PlaceOf(*c.control), c.place) << platform::ToUtf8(c.control->name());
  }
  // Text by Factor x 0.97.
  EXPECT_FLOAT_EQ(label->font()->font_spec().size, static_cast<float>(8 * 1.25 * 0.97));
  EXPECT_FLOAT_EQ(fixed->font()->font_spec().size, 8.25f);
  // A line: X and border width horizontally, Y vertically.
  EXPECT_EQ(EndsOf(line), (Ends{131, 400, 2756, 400, 3}));
  EXPECT_EQ(Number(shape, u"BorderWidth"), 3);
}

TEST_F(PassesTest, OnTheScreenItWasPlacedOnNothingMoves) {
  Load(1024, 768);
  SetScreen(1024, 768);
  const int covers = Interin::Instance().shown_count();
  Paint();
  EXPECT_EQ(PlaceOf(*label), (Place{1000, 600, 2000, 300}));
  EXPECT_EQ(form->bounds().width, 9600);
  EXPECT_DOUBLE_EQ(fitora->BaseFactor(), 1);
  EXPECT_TRUE(fitora->Enabled());
  EXPECT_FALSE(site->extender()->visible());
  EXPECT_EQ(Interin::Instance().shown_count(), covers);
}

TEST_F(PassesTest, ZoomSetsFromTheCaptureAndHundredRestoresItExactly) {
  Load(1024, 768);
  SetScreen(1024, 768);
  Paint();
  const Place designed = PlaceOf(*label);
  const Ends designed_line = EndsOf(line);

  ASSERT_TRUE(Zoom(50).ok());
  const Place once = PlaceOf(*label);
  EXPECT_EQ(once, (Place{500, 300, 1000, 150}));
  EXPECT_FLOAT_EQ(label->font()->font_spec().size, 4);
  EXPECT_EQ(EndsOf(line), (Ends{50, 150, 1050, 150, 1}));  // all five by one factor
  EXPECT_EQ(PlaceOf(*in_tab), (Place{300, 200, 600, 150}));
  EXPECT_EQ(PlaceOf(*fixed), (Place{3000, 100, 1000, 300}));
  EXPECT_DOUBLE_EQ(fitora->Factor(), 0.5);
  EXPECT_FALSE(fitora->Enabled());
  EXPECT_TRUE(site->WasChanged(u"Zoom"));
  EXPECT_EQ(form->bounds().width, 9600);  // the zoom pass leaves the form's size

  ASSERT_TRUE(Zoom(50).ok());
  EXPECT_EQ(PlaceOf(*label), once);

  ASSERT_TRUE(Zoom(137).ok());
  ASSERT_TRUE(Zoom(100).ok());
  EXPECT_EQ(PlaceOf(*label), designed);
  EXPECT_EQ(EndsOf(line), designed_line);
  EXPECT_FLOAT_EQ(label->font()->font_spec().size, 8);
  EXPECT_DOUBLE_EQ(fitora->Factor(), 1);

  // The factor is Zoom / 100 in single precision.
  ASSERT_TRUE(Zoom(85).ok());
  EXPECT_DOUBLE_EQ(fitora->Factor(), static_cast<double>(0.85f));
}

TEST_F(PassesTest, ZoomAfterAResolutionPassWorksFromTheAdaptedLayout) {
  Load(1024, 768);
  SetScreen(1280, 1024);
  Paint();
  const Place adapted = PlaceOf(*label);
  ASSERT_TRUE(Zoom(200).ok());
  EXPECT_EQ(PlaceOf(*label), (Place{2624, 1600, 5250, 800}));
  EXPECT_DOUBLE_EQ(fitora->Factor(), 2.5);
  ASSERT_TRUE(Zoom(100).ok());
  EXPECT_EQ(PlaceOf(*label), adapted);
  EXPECT_DOUBLE_EQ(fitora->Factor(), 1.25);
}

TEST_F(PassesTest, ZoomBeforeTheFirstPaintDisablesTheStartUpAndKeepsAFactor) {
  Load(1024, 768);
  ASSERT_TRUE(Zoom(80).ok());
  EXPECT_DOUBLE_EQ(fitora->Factor(), static_cast<double>(0.8f));  // never 0
  SetScreen(1280, 1024);
  Paint();
  EXPECT_TRUE(site->extender()->visible());
  EXPECT_EQ(PlaceOf(*label), (Place{800, 480, 1600, 240}));
  EXPECT_EQ(form->bounds().width, 9600);
}

TEST_F(PassesTest, AnInvisibleControlNeverPaintsAndZoomStillLeavesAFactor) {
  Load(1024, 768);
  site->extender()->set_visible(false);
  SetScreen(1280, 1024);
  Paint();
  EXPECT_EQ(PlaceOf(*label), (Place{1000, 600, 2000, 300}));
  EXPECT_TRUE(fitora->Enabled());
  ASSERT_TRUE(Zoom(100).ok());
  EXPECT_DOUBLE_EQ(fitora->Factor(), 1);
}

TEST_F(PassesTest, ZoomOfNothingOrLessIsIgnoredAndNothingMoves) {
  Load(1024, 768);
  Paint();
  ASSERT_TRUE(Zoom(120).ok());
  const Place zoomed = PlaceOf(*label);
  for (int16_t z : {int16_t{0}, int16_t{-50}}) {
    EXPECT_TRUE(Zoom(z).ok()) << z;
    EXPECT_EQ(fitora->Zoom(), 120);
    EXPECT_EQ(PlaceOf(*label), zoomed);
    EXPECT_DOUBLE_EQ(fitora->Factor(), static_cast<double>(1.2f));
  }
}

TEST_F(PassesTest, AtDesignTimeZoomMovesTheControlsAndDisablesTheStartUp) {
  platform::MemoryPropertyBag bag;
  LoadFrom(bag, /*user_mode=*/false);
  Paint();  // nothing at design time
  EXPECT_TRUE(site->extender()->visible());
  ASSERT_TRUE(Zoom(50).ok());
  EXPECT_EQ(PlaceOf(*label), (Place{500, 300, 1000, 150}));
  EXPECT_EQ(fitora->Factor(), 1);  // Factor cannot be set at design time
  EXPECT_FALSE(fitora->Enabled());
  platform::MemoryPropertyBag saved;
  fitora->WriteProperties(saved);
  EXPECT_EQ(saved.ReadProperty(u"Enabled", Variant(true)), Variant(false));
}

TEST_F(PassesTest, SavedWithoutScreenSizeAdaptsFromTwelveThousandByOne) {
  platform::MemoryPropertyBag bag;
  LoadFrom(bag);
  SetScreen(1200, 900);
  Paint();
  EXPECT_DOUBLE_EQ(fitora->Factor(), 0.1);
  EXPECT_DOUBLE_EQ(fitora->pass().VerticalFactor, 900);
}

TEST_F(PassesTest, ASavedScreenOfZeroPixelsLeavesTheFactor) {
  Load(0, 0);
  SetScreen(1280, 1024);
  Paint();
  EXPECT_DOUBLE_EQ(fitora->Factor(), 1);
  EXPECT_DOUBLE_EQ(fitora->BaseFactor(), 1);
  EXPECT_FALSE(fitora->Enabled());
}

TEST_F(PassesTest, TheCoverStandsOverTheFormWithItsPictureWhileAPassRuns) {
  Load(1024, 768);
  Paint();
  form->set_caption(u"Orders");
  form->set_bounds({1500, 900, 6000, 4500});
  bool seen = false;
  ui().OnEveryYield([&](int) {
    // The second yield of the cover comes after its picture and its place.
    Interin& cover = Interin::Instance();
    if (!cover.IsLoaded() || cover.Width() == 0 || !cover.HasImage()) return;
    seen = true;
    EXPECT_EQ(cover.Caption(), u"Orders");
    EXPECT_EQ(cover.Left(), 1500);
    EXPECT_EQ(cover.Top(), 900);
    EXPECT_EQ(cover.Width(), 6000);
    EXPECT_EQ(cover.Height(), 4515);  // 4518 twips, in whole pixels
    const QImage& picture = cover.widget()->image();
    EXPECT_EQ(picture.width(), (6000 - Form::kFrameWidthTwips) / 15);
  });
  ASSERT_TRUE(Zoom(90).ok());
  EXPECT_TRUE(seen);
  EXPECT_FALSE(Interin::Instance().IsLoaded());
}

TEST_F(FitoraTest, AChildFormOfAMultipleDocumentParentIsCoveredWithoutACaption) {
  auto parent = platform::forms::MdiForm::Make(u"MDIForm1");
  parent->AddChild(form);
  form->set_caption(u"Orders");
  form->set_bounds({600, 300, 6000, 4500});
  form->Add<Label>(u"Label1", {100, 100, 1000, 300});
  Load(1024, 768);
  std::vector<std::u16string> captions;
  int32_t left = -1;
  ui().OnEveryYield([&](int) {
    captions.push_back(Interin::Instance().Caption());
    left = Interin::Instance().Left();
  });
  ASSERT_TRUE(Zoom(50).ok());
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"", u""}));
  EXPECT_EQ(left, 600);  // over the child form itself
  EXPECT_FALSE(Interin::Instance().IsLoaded());
}

}  // namespace
}  // namespace ajustor::testing
