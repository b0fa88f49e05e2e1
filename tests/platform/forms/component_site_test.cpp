#include "platform/forms/component_site.h"

#include <gtest/gtest.h>

#include "platform/device/text_metrics.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/host/steps.h"

namespace platform::forms {
namespace {

// A component with one property of its own and a hold on its site, as the
// print and resize controls keep theirs.
class Widget : public HostObject {
 public:
  std::u16string TypeName() const override { return u"Widget"; }
  std::shared_ptr<ControlSite> site;
  int32_t zoom = 100;

 protected:
  Result<Variant> GetMember(MemberKey m, Args) override {
    if (m == MemberKey(u"Zoom")) return Variant(zoom);
    if (m == MemberKey(u"Name")) return Variant(u"inner name");
    return HostError::Of(kErrMemberNotFound);
  }
  Status LetMember(MemberKey m, Args, const Variant& v) override {
    if (m != MemberKey(u"Zoom")) return HostError::Of(kErrMemberNotFound);
    auto z = v.ToLong();
    if (!z) return z.error();
    zoom = *z;
    if (site) site->PropertyChanged(u"Zoom");
    return Status::Ok();
  }
};

struct Placed {
  std::shared_ptr<Form> form = Form::Make(u"Form1");
  std::shared_ptr<Widget> widget = std::make_shared<Widget>();
  std::shared_ptr<ComponentSite> site;
  Placed() {
    form->Add<Label>(u"Label1", {0, 0, 1000, 300});
    site = form->AddComponent(widget, u"Widget1", {150, 300, 721, 375});
    widget->site = site;
  }
};

TEST(ComponentSiteTest, ExtenderAnswersPlacementAndForwardsTheRest) {
  Placed p;
  ASSERT_EQ(p.form->controls().size(), 2u);
  ObjectRef ext = p.form->controls()[1];
  EXPECT_EQ(ext, p.site->Extender());
  EXPECT_EQ(ext->TypeName(), u"Widget");
  // Name is the extender's, not the component's.
  EXPECT_EQ(*Read<std::u16string>(ext, MemberKey(u"name")), u"Widget1");
  EXPECT_EQ(*Read<int32_t>(ext, MemberKey(u"Left")), 150);
  EXPECT_EQ(*Read<int32_t>(ext, MemberKey(u"width")), 721);
  EXPECT_EQ(*Read<ObjectRef>(ext, MemberKey(u"Container")), ObjectRef(p.form));
  EXPECT_EQ(*Read<ObjectRef>(ext, MemberKey(u"Object")), ObjectRef(p.widget));
  EXPECT_EQ(ext->Get(u"Index").number(), kErrNotAnArray);
  // Other members reach the component.
  EXPECT_TRUE(ext->Let(u"ZOOM", Variant(int32_t{150})).ok());
  EXPECT_EQ(p.widget->zoom, 150);
  EXPECT_EQ(*Read<int32_t>(ext, MemberKey(u"Zoom")), 150);
  EXPECT_EQ(ext->Get(u"Caption").number(), kErrMemberNotFound);
  EXPECT_TRUE(p.site->WasChanged(u"zoom"));
  EXPECT_FALSE(p.site->WasChanged(u"Factor"));

  // Visible and ZOrder act on the extender.
  EXPECT_TRUE(ext->Let(u"Visible", Variant(false)).ok());
  EXPECT_FALSE(p.site->extender()->visible());
  EXPECT_TRUE(ext->Call(u"ZOrder", Index(0)).ok());
  const int32_t front = p.site->extender()->z_order();
  EXPECT_TRUE(ext->Call(u"ZOrder", Index(1)).ok());
  EXPECT_LT(p.site->extender()->z_order(), front);
  EXPECT_EQ(ext->Call(u"ZOrder", Index(2)).number(), kErrInvalidCall);

  // Positions follow the form's scale mode.
  p.form->SetScaleMode(kScalePixels);
  EXPECT_FLOAT_EQ(*Read<float>(ext, MemberKey(u"Left")), 10.0f);
  EXPECT_TRUE(ext->Let(u"Width", Variant(int32_t{20})).ok());
  EXPECT_EQ(p.site->extender()->bounds().width, 300);
  EXPECT_EQ(ext->Let(u"Height", Variant(int32_t{-1})).number(), kErrInvalidValue);
}

TEST(ComponentSiteTest, ResizeHandlerRunsOnceForItsOwnResize) {
  Placed p;
  int calls = 0;
  ObjectRef ext = p.site->Extender();
  p.site->set_on_resize([&] {
    ++calls;
    IgnoreError(ext->Let(u"Width", Variant(int32_t{363})));  // the component sizes itself
  });
  EXPECT_TRUE(ext->Let(u"Width", Variant(int32_t{900})).ok());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(p.site->extender()->bounds().width, 363);
  EXPECT_TRUE(ext->Let(u"Left", Variant(int32_t{10})).ok());
  EXPECT_EQ(calls, 1);
}

TEST(ComponentSiteTest, SiteServices) {
  Placed p;
  EXPECT_EQ(p.site->ParentForm(), ObjectRef(p.form));
  EXPECT_TRUE(p.site->UserMode());
  p.site->set_user_mode(false);
  EXPECT_FALSE(p.site->UserMode());

  ObjectRef surface = p.site->Surface();
  ObjectRef font = *Read<ObjectRef>(surface, MemberKey(u"Font"));
  EXPECT_EQ(*Read<std::u16string>(font, MemberKey(u"Name")), u"Arial");
  EXPECT_FLOAT_EQ(*Read<float>(font, MemberKey(u"Size")), 9.75f);
  EXPECT_EQ(*Read<int16_t>(surface, MemberKey(u"ScaleMode")), kScaleTwips);
  EXPECT_FLOAT_EQ(*Read<float>(surface, MemberKey(u"ScaleWidth")), 721.0f);

  // TextHeight of one line is the font's line height in the surface's unit.
  const FontSpec arial{.name = u"Arial", .size = 9.75f};
  const int32_t line_px = SystemTextMetrics().Extent(arial, u"A", 96).height;
  ASSERT_GT(line_px, 0);
  EXPECT_FLOAT_EQ(*As<float>(surface->Call(u"TextHeight", Index(u"A"))), line_px * 15.0f);
  EXPECT_FLOAT_EQ(*As<float>(surface->Call(u"TextHeight", Index(u"A\r\nB"))), 2 * line_px * 15.0f);
  EXPECT_TRUE(surface->Let(u"ScaleMode", Variant(int16_t{3})).ok());
  EXPECT_FLOAT_EQ(*As<float>(surface->Call(u"TextHeight", Index(u"A"))),
                  static_cast<float>(line_px));
  const int32_t wide_px = SystemTextMetrics().Extent(arial, u"Wide text", 96).width;
  EXPECT_FLOAT_EQ(*As<float>(surface->Call(u"TextWidth", Index(u"Wide text"))),
                  static_cast<float>(wide_px));
  EXPECT_EQ(surface->Let(u"ScaleMode", Variant(int16_t{8})).number(), kErrInvalidValue);

  // Constituents live on the surface, not in the form's collection.
  ObjectRef button = p.site->AddConstituent(u"CommandButton", u"PrevBtn");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->TypeName(), u"CommandButton");
  EXPECT_TRUE(p.site->AddConstituent(u"PictureBox", u"baki"));
  EXPECT_TRUE(p.site->AddConstituent(u"Image", u"Check"));
  EXPECT_TRUE(p.site->AddConstituent(u"CheckBox", u"Stoper"));
  EXPECT_FALSE(p.site->AddConstituent(u"NoSuchControl", u"x"));
  EXPECT_FALSE(p.site->AddConstituent(u"Image", u"check"));  // name taken
  EXPECT_EQ(p.form->controls().size(), 2u);
  EXPECT_EQ(p.site->Constituent(u"prevbtn"), button);
  EXPECT_EQ(*Read<ObjectRef>(button, MemberKey(u"Container")), surface);
  // In pixels, as the surface is now.
  EXPECT_TRUE(button->Let(u"Width", Variant(int32_t{24})).ok());
  EXPECT_EQ(std::static_pointer_cast<Control>(button)->bounds().width, 360);
}

TEST(ComponentSiteTest, FormIsFreedWhileTheComponentHoldsItsSite) {
  std::weak_ptr<Form> weak_form;
  std::weak_ptr<Widget> weak_widget;
  {
    Placed p;
    weak_form = p.form;
    weak_widget = p.widget;
  }
  EXPECT_TRUE(weak_form.expired());
  EXPECT_TRUE(weak_widget.expired());
}

}  // namespace
}  // namespace platform::forms
