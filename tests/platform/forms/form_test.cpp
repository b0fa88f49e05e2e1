/*
 * Checks forms and MDI parents through their named members: outer size against client area, the
 * active child, and who keeps whom alive. Sizes such as Width stay in twips, while ScaleWidth
 * follows the scale mode, so the order of setting and reading matters. Parents hold their
 * controls, and a control's way back to its form does not own it.
 */
#include "platform/forms/form.h"

#include <gtest/gtest.h>

#include "platform/forms/controls.h"
#include "platform/host/steps.h"

namespace platform::forms {
namespace {

TEST(FormTest, MembersSizesAndScale) {
  auto form = Form::Make(u"Form1");
  // The name given to Make serves as class name, Name and first caption.
  EXPECT_EQ(form->TypeName(), u"Form1");
  EXPECT_TRUE(form->Implements(ControlKind::Form));
  EXPECT_EQ(*Read<std::u16string>(*form, MemberKey(u"caption")), u"Form1");
  EXPECT_EQ(*Read<std::u16string>(*form, MemberKey(u"Name")), u"Form1");
  EXPECT_EQ(*Read<int16_t>(*form, MemberKey(u"ScaleMode")), kScaleTwips);
  EXPECT_FALSE(*Read<bool>(*form, MemberKey(u"RightToLeft")));
  EXPECT_NE(*Read<int32_t>(*form, MemberKey(u"hWnd")), 0);
  EXPECT_NE(*Read<int32_t>(*form, MemberKey(u"hDC")), 0);
  // A form that belongs to no MDI parent answers itself.
  EXPECT_EQ(*Read<ObjectRef>(*form, MemberKey(u"ActiveForm")), ObjectRef(form));
  EXPECT_FALSE(*Read<bool>(*form, MemberKey(u"MDIChild")));

  // The client area is the outer size less the window frame.
  EXPECT_FLOAT_EQ(*Read<float>(*form, MemberKey(u"ScaleWidth")), 4680.0f);
  EXPECT_FLOAT_EQ(*Read<float>(*form, MemberKey(u"ScaleHeight")), 3195.0f);
  // Mode 3 counts pixels of 15 twips: 4680 / 15 = 312. After the widening below it is (6000 - 120)
  // / 15 = 392, with 120 twips for the frame.
  ASSERT_TRUE(form->Let(u"ScaleMode", Variant(int16_t{3})).ok());
  EXPECT_FLOAT_EQ(*Read<float>(*form, MemberKey(u"ScaleWidth")), 312.0f);
  EXPECT_FLOAT_EQ(*Read<float>(*form, MemberKey(u"Width")), 4800.0f);  // outer size in twips
  ASSERT_TRUE(form->Let(u"Width", Variant(6000.0)).ok());
  EXPECT_FLOAT_EQ(*Read<float>(*form, MemberKey(u"ScaleWidth")), 392.0f);

  // A minimised or maximised form cannot be sized.
  ASSERT_TRUE(form->Let(u"WindowState", Variant(int16_t{2})).ok());
  EXPECT_EQ(form->Let(u"Height", Variant(int32_t{5000})).number(), kErrFormNotSizable);
  EXPECT_EQ(form->Let(u"WindowState", Variant(int16_t{3})).number(), kErrInvalidValue);
}

TEST(FormTest, MdiParentAnswersItsActiveChild) {
  auto parent = MdiForm::Make(u"MDIForm1");
  EXPECT_TRUE(*Read<bool>(*parent, MemberKey(u"AutoShowChildren")));
  EXPECT_EQ(*Read<ObjectRef>(*parent, MemberKey(u"ActiveForm")), ObjectRef());
  auto first = Form::Make(u"Child1");
  auto second = Form::Make(u"Child2");
  parent->AddChild(first);
  parent->AddChild(second);
  // The child added last becomes the active one.
  EXPECT_EQ(*Read<ObjectRef>(*parent, MemberKey(u"ActiveForm")), ObjectRef(second));
  ASSERT_TRUE(parent->Activate(first));
  EXPECT_EQ(*Read<ObjectRef>(*parent, MemberKey(u"ActiveForm")), ObjectRef(first));
  // A form that was not added cannot be activated.
  EXPECT_FALSE(parent->Activate(Form::Make(u"Stranger")));
  EXPECT_TRUE(*Read<bool>(*first, MemberKey(u"MDIChild")));
  // The member belongs to the MDI parent, and a child does not inherit it.
  EXPECT_EQ(first->Get(u"AutoShowChildren").number(), kErrMemberNotFound);
}

TEST(FormTest, ControlsDoNotKeepTheirFormAlive) {
  // The weak pointer watches the form without holding it, so leaving the block releases the last
  // owner.
  std::weak_ptr<Form> weak;
  std::shared_ptr<TextBox> kept;
  {
    auto form = Form::Make(u"Form1");
    // The text box sits two levels deep, and its frame goes with the form too.
    kept = form->Add<Frame>(u"Frame1", {0, 0, 2000, 2000})->Add<TextBox>(u"Text1", {});
    weak = form;
  }
  EXPECT_TRUE(weak.expired());
  // A control that outlives its form answers errors, not crashes.
  EXPECT_EQ(kept->Get(u"Container").number(), kErrNoObject);
  EXPECT_EQ(kept->Get(u"Parent").number(), kErrNoObject);
  EXPECT_TRUE(kept->Get(u"Left").ok());
}

}  // namespace
}  // namespace platform::forms
