#include "NewPrev/renderers/print_check_option.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../job/job_fixture.h"
#include "NewPrev/renderers/check_glyphs.h"
#include "platform/device/std_picture.h"
#include "platform/testing/failing_host.h"

namespace newprev {
namespace {

using platform::ObjectRef;
using platform::Variant;
using platform::forms::CheckBox;
using platform::forms::OptionButton;

int32_t Nearest(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

// The caption record of one control and the glyph printed after it.
struct Printed {
  TextItem text;
  std::optional<PictureItem> glyph;
  int page = -1;  // -1 when the record belongs to no page
};

// The handle of an image's picture (0 for none).
int32_t HandleOf(const ObjectRef& image) {
  ObjectRef picture;
  int32_t handle = 0;
  if (platform::TryGet(picture, image, platform::MemberKey(u"Picture")) && picture) {
    platform::TryGet(handle, picture, platform::DefaultMember());
  }
  return handle;
}

class PrintCheckOptionTest : public ::testing::Test, public testing::JobFixture {
 protected:
  // The records of the control captioned `caption`: its text record and the
  // picture record that directly follows it in the display list.
  static std::optional<Printed> Find(const std::u16string& caption, int32_t width = -1) {
    const PageStore& store = Module().Store;
    const auto& items = store.PageItems();
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].Kind != ItemText) continue;
      const TextItem& t = store.TextItems()[static_cast<size_t>(items[i].Index)];
      if (t.Caption != caption || (width >= 0 && t.Width != width)) continue;
      Printed p{t, std::nullopt, -1};
      if (i + 1 < items.size() && items[i + 1].Kind == ItemPicture) {
        p.glyph = store.PictureItems()[static_cast<size_t>(items[i + 1].Index)];
      }
      for (int16_t page = 0; page < store.PageCount(); ++page) {
        const PageEntry& e = store.Pages()[static_cast<size_t>(page)];
        if (static_cast<int32_t>(i) >= e.FirstItem && static_cast<int32_t>(i) < e.EndItem) {
          p.page = page;
        }
      }
      return p;
    }
    return std::nullopt;
  }

  static int32_t GlyphHandle(const PictureItem& item) {
    const auto& pictures = Module().Store.PictureObjects();
    int32_t handle = 0;
    platform::TryGet(handle, pictures.at(static_cast<size_t>(item.Picture)),
                     platform::DefaultMember());
    return handle;
  }

  std::shared_ptr<CheckBox> AddCheck(const std::u16string& name, int32_t top, int16_t value) {
    auto box = form->Add<CheckBox>(name, {1470, top, 2940, 294});
    box->set_value(value);
    return box;
  }
};

TEST_F(PrintCheckOptionTest, Registered) {
  EXPECT_EQ(DefaultRenderers().PrintCheckOption, &PrintCheckOption);
}

// Every state shows its own glyph; glyphs printed again share one picture.
TEST_F(PrintCheckOptionTest, GlyphFollowsTheStateAndIsStoredOnce) {
  AddCheck(u"Unchecked", 1470, 0);
  AddCheck(u"Checked", 2940, 1);
  AddCheck(u"Greyed", 4410, 2);
  AddCheck(u"CheckedToo", 5880, 1);
  auto selected = form->Add<OptionButton>(u"Selected", {1470, 7350, 2940, 294});
  form->Add<OptionButton>(u"Unselected", {1470, 8820, 2940, 294});
  selected->set_value(true);
  ASSERT_EQ(HandleOf(pagora->Check()), 0) << "the face gives the glyph images no picture";
  Walk();
  EXPECT_FALSE(Module().Job.JobAborted);

  struct Case {
    std::u16string caption;
    const ObjectRef& image;
    int32_t width;
    int32_t height;
  };
  const Case cases[] = {
      {u"Unchecked", pagora->Unchek(), 15, 15}, {u"Checked", pagora->Check(), 15, 15},
      {u"Greyed", pagora->Check(), 15, 15},     {u"CheckedToo", pagora->Check(), 15, 15},
      {u"Selected", pagora->Optyes(), 14, 15},  {u"Unselected", pagora->Optino(), 16, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption.begin(), c.caption.end()));
    const auto printed = Find(c.caption);
    ASSERT_TRUE(printed.has_value());
    ASSERT_TRUE(printed->glyph.has_value());
    EXPECT_NE(HandleOf(c.image), 0);
    EXPECT_EQ(GlyphHandle(*printed->glyph), HandleOf(c.image));
    const ObjectRef& stored =
        Module().Store.PictureObjects().at(static_cast<size_t>(printed->glyph->Picture));
    auto* holder = dynamic_cast<platform::PictureHolder*>(stored.get());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->held_picture()->width(), c.width);
    EXPECT_EQ(holder->held_picture()->height(), c.height);
    EXPECT_DOUBLE_EQ(printed->glyph->Scale, 1.0);
  }
  EXPECT_EQ(Module().Store.PictureObjectCount(), 4);
  EXPECT_EQ(Module().Store.PictureItemCount(), 6);
}

TEST_F(PrintCheckOptionTest, GlyphsDifferAndTheCirclesAreBlackAndWhite) {
  const auto check = MakeGlyph(Glyph::Check);
  const auto unchek = MakeGlyph(Glyph::Unchek);
  EXPECT_NE(check->pixels(), unchek->pixels());
  const auto yes = MakeGlyph(Glyph::Optyes);
  const auto no = MakeGlyph(Glyph::Optino);
  for (const auto& circle : {yes, no}) {
    for (uint32_t px : circle->pixels()) EXPECT_TRUE(px == 0xFF000000 || px == 0xFFFFFFFF);
  }
  // The selected circle has its dot in the middle, the other one not.
  EXPECT_EQ(yes->pixel(7, 7), 0xFF000000u);
  EXPECT_EQ(no->pixel(8, 9), 0xFFFFFFFFu);
}

TEST_F(PrintCheckOptionTest, AnImageWithItsOwnPictureKeepsIt) {
  auto own = platform::Picture::Make(15, 15, 0xFF00FF00);
  ASSERT_TRUE(pagora->Check()->Set(u"Picture", platform::StdPicture::Make(own)));
  AddCheck(u"Checked", 1470, 1);
  Walk();
  const auto printed = Find(u"Checked");
  ASSERT_TRUE(printed && printed->glyph);
  EXPECT_EQ(GlyphHandle(*printed->glyph), own->handle());
}

TEST_F(PrintCheckOptionTest, CaptionBoxAndGlyphPlace) {
  pagora->SetZoom(150);
  auto box = AddCheck(u"Box", 1470, 1);
  ASSERT_TRUE(box->Let(u"Caption", Variant(u"Paid in full")));
  ASSERT_TRUE(box->Let(u"ForeColor", Variant(int32_t{0x0000FF})));
  ASSERT_TRUE(box->Let(u"BackColor", Variant(int32_t{0x00FF00})));
  ASSERT_TRUE(box->Set(
      u"Font", platform::FontObject::Make({u"Arial", 12.0f, true, true, true, true, 2, 700})));
  Walk();
  const auto printed = Find(u"Paid in full");
  ASSERT_TRUE(printed && printed->glyph);
  const TextItem& t = printed->text;
  EXPECT_EQ(Module().Store.FontNames()[static_cast<size_t>(t.FontName)], u"Arial");
  EXPECT_TRUE(t.Bold && t.Italic && t.Underline && t.Strikethrough);
  EXPECT_DOUBLE_EQ(t.FontSize, 18.0);
  EXPECT_EQ(t.Charset, 0);
  EXPECT_EQ(t.Weight, 0);
  EXPECT_EQ(t.ForeColor, 0x0000FF);
  EXPECT_EQ(t.BackColor, 0xFFFFFF);
  EXPECT_EQ(t.FrameColor, 0);
  EXPECT_EQ(t.Frame, 0);
  EXPECT_TRUE(t.WordWrap);
  EXPECT_FALSE(t.Transparent);
  EXPECT_EQ(t.HeightTag, 0);
  EXPECT_EQ(t.CaptionAlign, 0);
  // Zoom 1.5: left margin 38 and top margin 113 layout pixels; the control is
  // 100 pixels from the form's left and top, 200 wide and 20 high.
  const int32_t y = Nearest(100 * 1.5 + 113);
  // The form position is zoomed, the margin (zoomed by the job) is not
  // zoomed again.
  const double x0 = 100 * 1.5 + 38;
  EXPECT_EQ(t.Top, Nearest(y * 14.7));
  EXPECT_EQ(t.Left, Nearest((x0 + 14) * 14.7));
  EXPECT_EQ(t.Width, Nearest(200 * 1.5 * 0.75 * 14.7));
  EXPECT_EQ(t.Height, Nearest(Nearest(20 * 1.5 + 4) * 14.7));
  EXPECT_FLOAT_EQ(printed->glyph->Left, static_cast<float>(x0));
  EXPECT_FLOAT_EQ(printed->glyph->Top, static_cast<float>(y));
}

// Alignment 1 moves glyph and caption right together. A right-to-left form
// mirrors the control: the glyph at its right edge, the caption right-aligned
// and ending 14 pixels left of the glyph's right edge; there Alignment 1 puts
// the glyph at the left edge with the caption right of it.
TEST_F(PrintCheckOptionTest, RightAlignmentAndRightToLeft) {
  struct Case {
    int16_t alignment;
    bool right_to_left;
    int16_t caption_align;
  };
  const double t = 2.4 / 7.2;  // the test printer's 600 dpi
  const double glyph_width = 15 * 13.5 / 14.7;
  for (const Case& c : {Case{0, false, 0}, Case{1, false, 0}, Case{0, true, 1}, Case{1, true, 1}}) {
    SCOPED_TRACE(std::to_string(c.alignment) + (c.right_to_left ? " rtl" : ""));
    Module().Reset();
    testing::JobFixture f;
    f.form->set_right_to_left(c.right_to_left);
    auto box = f.form->Add<CheckBox>(u"Box", {1470, 1470, 2940, 294});
    ASSERT_TRUE(box->Let(u"Alignment", Variant(c.alignment)));
    f.Walk();
    const auto printed = Find(u"Box");
    ASSERT_TRUE(printed && printed->glyph);
    const int32_t box_off = c.alignment == 1 && !c.right_to_left ? Nearest(200 - 20 * t) : 0;
    EXPECT_EQ(printed->text.CaptionAlign, c.caption_align);
    EXPECT_EQ(printed->text.RightToLeft, c.right_to_left);
    if (!c.right_to_left || c.alignment == 1) {
      const double x0 = 100 + 25 + box_off;
      EXPECT_FLOAT_EQ(printed->glyph->Left, static_cast<float>(x0));
      EXPECT_EQ(printed->text.Left, Nearest((x0 + 14) * 14.7));
    } else {
      const double right = 100 + 25 + 200;
      EXPECT_FLOAT_EQ(printed->glyph->Left, static_cast<float>(right - glyph_width));
      EXPECT_EQ(printed->text.Left + printed->text.Width, Nearest((right - 14) * 14.7));
      // The caption stays on the control, clear of the glyph.
      EXPECT_GE(printed->text.Left, Nearest(125 * 14.7));
    }
  }
}

TEST_F(PrintCheckOptionTest, MonochromeCaptionIsBlackOnWhite) {
  pagora->SetColor(Chromos::v_Monochrome);
  auto box = AddCheck(u"Box", 1470, 0);
  ASSERT_TRUE(box->Let(u"ForeColor", Variant(int32_t{0x0000FF})));
  Walk();
  const auto printed = Find(u"Box");
  ASSERT_TRUE(printed);
  EXPECT_EQ(printed->text.ForeColor, 0);
  EXPECT_EQ(printed->text.BackColor, 0xFFFFFF);
}

TEST_F(PrintCheckOptionTest, EmptyCaptionPrintsTheBoxWithoutGlyph) {
  auto box = AddCheck(u"Box", 1470, 1);
  ASSERT_TRUE(box->Let(u"Caption", Variant(u"")));
  Walk();
  const auto printed = Find(u"", Nearest(200 * 0.75 * 14.7));
  ASSERT_TRUE(printed);
  EXPECT_FALSE(printed->glyph);
  EXPECT_EQ(Module().Store.PictureItemCount(), 0);
}

// The break looks at the control's top plus 34 layout pixels, whatever the
// control's height, and a "newpage" tag breaks before any control but the
// first. The pen stays at the control's top.
TEST_F(PrintCheckOptionTest, PageBreaks) {
  struct Case {
    int32_t y;  // the control's top on the page, in layout pixels
    int32_t height;
    std::u16string tag;
    bool first;  // the only control of the form
    int page;
  };
  const Case cases[] = {
      {1037, 294, u"", false, 0},       {1038, 294, u"", false, 1},
      {1000, 2940, u"", false, 0},      {400, 294, u"newpage", false, 1},
      {400, 294, u"NewPage", false, 0}, {400, 294, u"newpage", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    Module().Reset();
    testing::JobFixture f;
    ASSERT_EQ(f.printer().Height().value(), 16840);  // page of 1146 layout pixels
    if (!c.first) f.form->Add<CheckBox>(u"First", {1470, 0, 2940, 294});
    const int32_t top = Nearest((c.y - 75) * 14.7);
    auto probe = f.form->Add<CheckBox>(u"Probe", {1470, top, 2940, c.height});
    ASSERT_TRUE(probe->Let(u"Tag", Variant(c.tag)));
    f.form->Add<CheckBox>(u"Next", {1470, top + 147, 2940, 294});
    f.Walk();
    const auto printed = Find(u"Probe");
    ASSERT_TRUE(printed && printed->glyph);
    EXPECT_EQ(printed->page, c.page);
    const int32_t y = c.page == 0 ? c.y : 75;
    EXPECT_FLOAT_EQ(printed->glyph->Top, static_cast<float>(y));
    const auto next = Find(u"Next");
    ASSERT_TRUE(next && next->glyph);
    // The next control is measured from this one's top (147 twips, 10 pixels).
    const int32_t next_y = y + 10 + 34 + 75 > 1146 ? 75 : y + 10;
    EXPECT_FLOAT_EQ(next->glyph->Top, static_cast<float>(next_y));
  }
}

// A host failure shows the job's error message and abandons the job; what
// was appended before the failure stays, the next control is not printed.
TEST_F(PrintCheckOptionTest, HostFailureReportsAndAbandonsTheJob) {
  struct Case {
    std::u16string member;
    bool caption_printed;
  };
  for (const Case& c : {Case{u"Height", false}, Case{u"Font", false}, Case{u"Value", true}}) {
    SCOPED_TRACE(std::string(c.member.begin(), c.member.end()));
    Module().Reset();
    testing::JobFixture f;
    auto box = f.form->Add<CheckBox>(u"Box", {1470, 1470, 2940, 294});
    auto broken = platform::testing::FailingHost::Wrap(box);
    broken->FailMember(c.member, platform::kErrMemberNotFound, platform::testing::kFailGet);
    ASSERT_TRUE(f.form->ReplaceInCollection(box, broken));
    f.form->Add<CheckBox>(u"After", {1470, 2940, 2940, 294});
    f.Walk();
    EXPECT_TRUE(Module().Job.JobAborted);
    EXPECT_EQ(f.ui().last_message(), u"Printer Operation #438");
    EXPECT_EQ(Find(u"Box").has_value(), c.caption_printed);
    EXPECT_EQ(Module().Store.PictureItemCount(), 0);
    EXPECT_FALSE(Find(u"After").has_value());
  }
}

}  // namespace
}  // namespace newprev
