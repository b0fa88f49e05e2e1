#include "platform/forms/controls.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/forms/form.h"
#include "platform/forms/picture_object.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {
namespace {

// A form with one control of each kind the tables below use.
struct Sample {
  std::shared_ptr<Form> form = Form::Make(u"Form1");
  std::shared_ptr<Label> label = form->Add<Label>(u"Label1", {120, 240, 1500, 300});
  std::shared_ptr<TextBox> text = form->Add<TextBox>(u"Text1", {120, 600, 1500, 300});
  std::shared_ptr<Shape> shape = form->Add<Shape>(u"Shape1", {0, 0, 500, 500});
  std::shared_ptr<Line> line = form->Add<Line>(u"Line1", {100, 200, 1000, 0});
  std::shared_ptr<Timer> timer = form->Add<Timer>(u"Timer1", {0, 0, 0, 0});
  std::shared_ptr<Image> image = form->Add<Image>(u"Image1", {0, 0, 400, 400});
  std::shared_ptr<CheckBox> check = form->Add<CheckBox>(u"Check1", {0, 0, 900, 300});
  std::shared_ptr<ComboBox> combo = form->Add<ComboBox>(u"Combo1", {0, 0, 900, 300});
  std::shared_ptr<CommonDialog> dialog = form->Add<CommonDialog>(u"Dlg1", {0, 0, 0, 0});

  ObjectRef Named(std::u16string_view name) { return form->Find(name); }
};

TEST(ControlsTest, TypeNamesAndInterfaces) {
  struct Case {
    std::u16string type;
    std::optional<ControlKind> kind;
  };
  const Case cases[] = {
      {u"TextBox", ControlKind::TextBox},
      {u"Label", ControlKind::Label},
      {u"ComboBox", ControlKind::ComboBox},
      {u"MaskEdBox", std::nullopt},
      {u"CheckBox", ControlKind::CheckBox},
      {u"OptionButton", ControlKind::OptionButton},
      {u"CommandButton", ControlKind::CommandButton},
      {u"Timer", ControlKind::Timer},
      {u"Line", ControlKind::Line},
      {u"Shape", ControlKind::Shape},
      {u"Image", ControlKind::Image},
      {u"PictureBox", ControlKind::PictureBox},
      {u"Frame", ControlKind::Frame},
      {u"SSTab", std::nullopt},
      {u"TabStrip", std::nullopt},
      {u"CommonDialog", std::nullopt},
      {u"ImageList", std::nullopt},
  };
  auto form = Form::Make(u"Form1");
  std::set<int32_t> handles;
  for (const Case& c : cases) {
    auto control = form->AddByType(c.type, c.type + u"1", {0, 0, 100, 100});
    ASSERT_TRUE(control) << ToUtf8(c.type);
    EXPECT_EQ(control->TypeName(), c.type);
    for (ControlKind k : {ControlKind::TextBox, ControlKind::Label, ControlKind::Line,
                          ControlKind::PictureBox, ControlKind::Form}) {
      EXPECT_EQ(control->Implements(k), c.kind == k) << ToUtf8(c.type);
    }
    EXPECT_NE(control->hwnd(), 0);
    handles.insert(control->hwnd());
  }
  EXPECT_EQ(handles.size(), std::size(cases));
  EXPECT_FALSE(CreateControl(u"textbox"));  // type names are exact
  EXPECT_FALSE(form->AddByType(u"Gauge", u"Gauge1", {}));
}

TEST(ControlsTest, MemberNamesMatchRegardlessOfCase) {
  Sample s;
  s.text->set_text(u"hello");
  s.text->set_tag(u"noprint");
  struct Case {
    ObjectRef control;
    std::u16string member;
    Variant expected;
  };
  const Case cases[] = {
      {s.label, u"CAPTION", Variant(u"Label1")},     {s.label, u"caption", Variant(u"Label1")},
      {s.text, u"text", Variant(u"hello")},          {s.text, u"TAG", Variant(u"noprint")},
      {s.text, u"multiline", Variant(false)},        {s.text, u"BorderStyle", Variant(int16_t{1})},
      {s.shape, u"fillstyle", Variant(int16_t{1})},  {s.line, u"x2", Variant(1100.0f)},
      {s.line, u"BORDERWIDTH", Variant(int16_t{1})}, {s.timer, u"interval", Variant(int32_t{0})},
      {s.check, u"VALUE", Variant(int16_t{0})},      {s.label, u"top", Variant(240.0f)},
      {s.label, u"BackStyle", Variant(int16_t{1})},
  };
  for (const Case& c : cases) {
    auto r = c.control->Get(c.member);
    ASSERT_TRUE(r.ok()) << ToUtf8(c.member);
    EXPECT_EQ(*r, c.expected) << ToUtf8(c.member);
  }
  // The default member reads the main property.
  EXPECT_EQ(*As<std::u16string>(s.text->Get(DefaultMember())), u"hello");
  EXPECT_EQ(*As<std::u16string>(s.label->Get(DefaultMember())), u"Label1");
}

TEST(ControlsTest, MissingMembersAndRefusedValues) {
  Sample s;
  const std::pair<ObjectRef, std::u16string> missing[] = {
      {s.timer, u"Width"},
      {s.timer, u"Height"},
      {s.line, u"Left"},
      {s.line, u"Height"},
      {s.label, u"hWnd"},
      {s.image, u"Font"},
      {s.dialog, u"Visible"},
      {s.dialog, u"Width"},
      {s.text, u"Caption"},
      {s.shape, u"Text"},
      {s.form, u"AutoShowChildren"},
  };
  for (const auto& [control, member] : missing) {
    EXPECT_EQ(control->Get(member).number(), kErrMemberNotFound) << ToUtf8(member);
    EXPECT_EQ(control->Let(member, Variant(int32_t{1})).number(), kErrMemberNotFound)
        << ToUtf8(member);
  }

  struct Refused {
    ObjectRef control;
    std::u16string member;
    Variant value;
    int32_t error;
  };
  const Refused refused[] = {
      {s.label, u"Alignment", Variant(int32_t{7}), kErrInvalidValue},
      {s.shape, u"FillStyle", Variant(int32_t{9}), kErrInvalidValue},
      {s.shape, u"Shape", Variant(int32_t{6}), kErrInvalidValue},
      {s.line, u"BorderWidth", Variant(int32_t{0}), kErrInvalidValue},
      {s.check, u"Value", Variant(int32_t{3}), kErrInvalidValue},
      {s.text, u"ScrollBars", Variant(int32_t{4}), kErrInvalidValue},
      {s.text, u"Width", Variant(int32_t{-1}), kErrInvalidValue},
      {s.text, u"ForeColor", Variant(int32_t{0x1000000}), kErrInvalidValue},
      {s.combo, u"ListIndex", Variant(int32_t{0}), kErrInvalidValue},  // empty list
      {s.text, u"Left", Variant(u"far"), kErrTypeMismatch},
      {s.text, u"Top", Variant(3e9), kErrOverflow},
      {s.text, u"hWnd", Variant(int32_t{1}), kErrReadOnly},
      {s.form, u"ScaleMode", Variant(int32_t{8}), kErrInvalidValue},
      {s.form, u"ScaleMode", Variant(int32_t{-1}), kErrInvalidValue},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(r.control->Let(r.member, r.value).number(), r.error) << ToUtf8(r.member);
  }
  // A refused value leaves the property as it was.
  EXPECT_EQ(*As<int16_t>(s.label->Get(u"Alignment")), 0);
  EXPECT_EQ(s.text->bounds().width, 1500);
  // System colours are stored as they are.
  EXPECT_TRUE(s.text->Let(u"BackColor", Variant(kColorButtonFace)).ok());
  EXPECT_EQ(s.text->back_color(), kColorButtonFace);
}

TEST(ControlsTest, ContainerChainsAndScaleModes) {
  auto form = Form::Make(u"Form1");
  auto picture = form->Add<PictureBox>(u"Picture1", {300, 450, 6000, 4500});
  auto frame = picture->Add<Frame>(u"Frame1", {150, 300, 3000, 3000});
  auto text = frame->Add<TextBox>(u"Text1", {120, 240, 1500, 300});
  auto label = form->Add<Label>(u"Label1", {60, 0, 600, 300});

  // Containers lead back to the form.
  EXPECT_EQ(*Read<ObjectRef>(*text, MemberKey(u"Container")), ObjectRef(frame));
  EXPECT_EQ(*Read<ObjectRef>(*frame, MemberKey(u"Container")), ObjectRef(picture));
  EXPECT_EQ(*Read<ObjectRef>(*picture, MemberKey(u"Container")), ObjectRef(form));
  EXPECT_EQ(*Read<ObjectRef>(*text, MemberKey(u"Parent")), ObjectRef(form));

  // The collection lists everything in creation order, nested controls too.
  ObjectRef controls = *Read<ObjectRef>(*form, MemberKey(u"Controls"));
  EXPECT_EQ(*Read<int32_t>(controls, MemberKey(u"Count")), 4);
  const ObjectRef expected[] = {picture, frame, text, label};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(*Read<ObjectRef>(controls, MemberKey(u"Item"), Index(i)), expected[i]);
  }
  EXPECT_EQ(*Read<ObjectRef>(controls, DefaultMember(), Index(u"text1")), ObjectRef(text));
  EXPECT_EQ(controls->Get(u"Item", Index(4)).number(), kErrSubscript);
  EXPECT_EQ(controls->Get(u"Item", Index(u"Nope")).number(), kErrSubscript);

  // Pixels on the form: form-level controls and controls in frames use them;
  // controls in the picture box use the picture box's own unit (twips).
  ASSERT_TRUE(form->Let(u"ScaleMode", Variant(int16_t{3})).ok());
  EXPECT_FLOAT_EQ(*Read<float>(*label, MemberKey(u"Left")), 4.0f);
  EXPECT_FLOAT_EQ(*Read<float>(*text, MemberKey(u"Width")), 100.0f);
  EXPECT_FLOAT_EQ(*Read<float>(*frame, MemberKey(u"Left")), 150.0f);
  ASSERT_TRUE(label->Let(u"Width", Variant(int32_t{50})).ok());
  EXPECT_EQ(label->bounds().width, 750);
  ASSERT_TRUE(picture->Let(u"ScaleMode", Variant(int16_t{3})).ok());
  EXPECT_FLOAT_EQ(*Read<float>(*frame, MemberKey(u"Top")), 20.0f);
  ASSERT_TRUE(form->SetScaleMode(kScaleTwips).ok());
  EXPECT_FLOAT_EQ(*Read<float>(*text, MemberKey(u"Width")), 1500.0f);
  // Fractions of a twip round to whole twips, halves to even.
  ASSERT_TRUE(label->Let(u"Left", Variant(1312.5)).ok());
  EXPECT_EQ(label->bounds().left, 1312);

  // Moving a control into another container; never into itself.
  ASSERT_TRUE(label->Set(u"Container", frame).ok());
  EXPECT_EQ(label->container(), ObjectRef(frame));
  EXPECT_EQ(frame->Set(u"Container", frame).number(), kErrInvalidValue);
  EXPECT_EQ(picture->Set(u"Container", frame).number(), kErrInvalidValue);
  EXPECT_EQ(label->Set(u"Container", text).number(), kErrInvalidValue);
}

TEST(ControlsTest, ControlArraysAndFonts) {
  auto form = Form::Make(u"Form1");
  auto first = form->AddIndexed<OptionButton>(u"Opt", 0, {0, 0, 900, 300});
  auto second = form->AddIndexed<OptionButton>(u"Opt", 1, {0, 400, 900, 300});
  auto alone = form->Add<Label>(u"Label1", {0, 800, 900, 300});
  EXPECT_EQ(*Read<int16_t>(*second, MemberKey(u"Index")), 1);
  EXPECT_EQ(alone->Get(u"Index").number(), kErrNotAnArray);

  // Option buttons of one container exclude each other.
  ASSERT_TRUE(first->Let(u"Value", Variant(true)).ok());
  ASSERT_TRUE(second->Let(u"Value", Variant(true)).ok());
  EXPECT_FALSE(first->value());
  EXPECT_TRUE(second->value());

  // Each control has its own copy of the form's font.
  EXPECT_EQ(alone->font()->font_spec(), form->font()->font_spec());
  EXPECT_NE(alone->font(), form->font());
  ObjectRef font = *Read<ObjectRef>(*alone, MemberKey(u"Font"));
  ASSERT_TRUE(font->Let(u"Bold", Variant(true)).ok());
  EXPECT_TRUE(alone->font()->font_spec().bold);
  EXPECT_FALSE(first->font()->font_spec().bold);
  // Assigning a font object copies its attributes.
  ASSERT_TRUE(first->Set(u"Font", FontObject::Make({.name = u"Arial", .size = 12})).ok());
  EXPECT_EQ(first->font()->font_spec().name, u"Arial");
  EXPECT_FLOAT_EQ(first->font()->font_spec().size, 12.0f);
}

TEST(ControlsTest, Pictures) {
  auto form = Form::Make(u"Form1");
  auto image = form->Add<Image>(u"Image1", {0, 0, 3000, 3000});
  auto holder = form->Add<PictureBox>(u"Picture1", {0, 0, 3000, 3000});

  // No picture: the picture object's default member is 0.
  ObjectRef none = *Read<ObjectRef>(*image, MemberKey(u"Picture"));
  EXPECT_EQ(none->TypeName(), u"Picture");
  EXPECT_EQ(*Read<int32_t>(none, DefaultMember()), 0);

  auto pic = Picture::Make(40, 20);
  image->set_picture(pic);
  ObjectRef some = *Read<ObjectRef>(*image, MemberKey(u"Picture"));
  EXPECT_EQ(*Read<int32_t>(some, DefaultMember()), pic->handle());
  EXPECT_EQ(*Read<int32_t>(some, MemberKey(u"Width")), 1058);  // HiMetric: 40 px at 96 dpi
  // Without Stretch the image takes its picture's size.
  EXPECT_EQ(image->bounds().width, 600);
  EXPECT_EQ(image->bounds().height, 300);

  // One control's picture assigned to another; cleared by Nothing or 0.
  ASSERT_TRUE(holder->Set(u"Picture", some).ok());
  EXPECT_EQ(holder->picture(), pic);
  EXPECT_EQ(holder->bounds().width, 3000);  // no AutoSize
  ASSERT_TRUE(holder->Let(u"Picture", Variant(int32_t{0})).ok());
  EXPECT_FALSE(holder->picture());
  ASSERT_TRUE(image->Set(u"Picture", nullptr).ok());
  EXPECT_FALSE(image->picture());
  EXPECT_EQ(holder->Let(u"Picture", Variant(int32_t{5})).number(), kErrInvalidValue);
  EXPECT_EQ(holder->Set(u"Picture", form).number(), kErrTypeMismatch);

  // The picture box's client area is inside its 2-pixel border.
  EXPECT_FLOAT_EQ(*Read<float>(*holder, MemberKey(u"ScaleWidth")), 2940.0f);
}

TEST(ControlsTest, ListsMasksAndButtons) {
  auto form = Form::Make(u"Form1");
  auto combo = form->Add<ComboBox>(u"Combo1", {0, 0, 900, 300});
  for (auto item : {u"one", u"three"}) ASSERT_TRUE(combo->Call(u"AddItem", Index(item)).ok());
  ASSERT_TRUE(combo->Call(u"AddItem", Index(u"two", 1)).ok());
  EXPECT_EQ(*Read<int16_t>(*combo, MemberKey(u"ListCount")), 3);
  EXPECT_EQ(*Read<std::u16string>(*combo, MemberKey(u"List"), Index(1)), u"two");
  EXPECT_EQ(*Read<std::u16string>(*combo, MemberKey(u"List"), Index(7)), u"");
  ASSERT_TRUE(combo->Let(u"ListIndex", Variant(int32_t{2})).ok());
  EXPECT_EQ(combo->text(), u"three");
  ASSERT_TRUE(combo->Call(u"RemoveItem", Index(0)).ok());
  EXPECT_EQ(*Read<int32_t>(*combo, MemberKey(u"ListIndex")), 1);
  EXPECT_EQ(combo->Call(u"RemoveItem", Index(5)).number(), kErrInvalidCall);
  ASSERT_TRUE(combo->Let(u"Style", Variant(int16_t{2})).ok());
  EXPECT_EQ(combo->Let(u"Text", Variant(u"x")).number(), kErrReadOnly);

  auto mask = form->Add<MaskEdBox>(u"Mask1", {0, 0, 900, 300});
  EXPECT_EQ(mask->TypeName(), u"MaskEdBox");
  ASSERT_TRUE(mask->Let(u"Mask", Variant(u"##/##/####")).ok());
  EXPECT_EQ(mask->text(), u"__/__/____");
  ASSERT_TRUE(mask->Let(u"Text", Variant(u"24/12/19__")).ok());
  EXPECT_EQ(*Read<std::u16string>(*mask, MemberKey(u"ClipText")), u"241219");
  EXPECT_EQ(mask->Let(u"Text", Variant(u"ab/12/1999")).number(), kErrInvalidValue);
  EXPECT_EQ(mask->Let(u"Text", Variant(u"24-12-1999")).number(), kErrInvalidValue);
  EXPECT_EQ(mask->text(), u"24/12/19__");

  auto button = form->Add<CommandButton>(u"Command1", {0, 0, 900, 300});
  int clicks = 0;
  button->set_on_click([&] { ++clicks; });
  ASSERT_TRUE(button->Let(u"Value", Variant(true)).ok());
  button->set_enabled(false);
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(clicks, 1);
}

TEST(ControlsTest, OutsideControlsKeepWhatIsAssigned) {
  auto form = Form::Make(u"Form1");
  auto chart = form->Add<GenericControl>(u"Chart1", {100, 100, 2000, 1500}, u"MSChart");
  EXPECT_EQ(chart->TypeName(), u"MSChart");
  EXPECT_FALSE(chart->Implements(ControlKind::PictureBox));
  EXPECT_EQ(*Read<float>(*chart, MemberKey(u"Width")), 2000.0f);  // common members
  EXPECT_EQ(chart->Get(u"RowCount").number(), kErrMemberNotFound);
  ASSERT_TRUE(chart->Let(u"RowCount", Variant(int32_t{5})).ok());
  EXPECT_EQ(*Read<int32_t>(*chart, MemberKey(u"rowcount")), 5);
  ASSERT_TRUE(chart->Let(u"TextMatrix", Index(1, 2), Variant(u"cell")).ok());
  EXPECT_EQ(*Read<std::u16string>(*chart, MemberKey(u"TextMatrix"), Index(1, 2)), u"cell");
  EXPECT_EQ(chart->Get(u"TextMatrix", Index(2, 1)).number(), kErrMemberNotFound);
  // Common members keep their checks.
  EXPECT_EQ(chart->Let(u"Height", Variant(int32_t{-5})).number(), kErrInvalidValue);
}

TEST(ControlsTest, LabelAutoSize) {
  auto form = Form::Make(u"Form1");
  auto label = form->Add<Label>(u"Label1", {0, 0, 3000, 3000});
  ASSERT_TRUE(label->Let(u"AutoSize", Variant(true)).ok());
  const int32_t one_line = label->bounds().height;
  const int32_t width = label->bounds().width;
  EXPECT_GT(one_line, 0);
  ASSERT_TRUE(label->Let(u"Caption", Variant(u"Label1\r\nLabel1")).ok());
  EXPECT_EQ(label->bounds().height, 2 * one_line);
  EXPECT_EQ(label->bounds().width, width);
  // With WordWrap the width stays and the caption wraps to it.
  ASSERT_TRUE(label->Let(u"WordWrap", Variant(true)).ok());
  ASSERT_TRUE(label->Let(u"Caption", Variant(u"Label1 Label1 Label1")).ok());
  EXPECT_EQ(label->bounds().height, 3 * one_line);
  EXPECT_EQ(label->bounds().width, width);
}

}  // namespace
}  // namespace platform::forms
