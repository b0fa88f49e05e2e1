#include "platform/forms/list_view.h"

#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/frm_loader.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {
namespace {

template <class T>
T Get(const ObjectRef& o, std::u16string_view member, Args args = {}) {
  auto r = As<T>(o->Get(member, args));
  EXPECT_TRUE(r.ok()) << ToUtf8(std::u16string(member));
  return r.value_or(T{});
}

// Columns and items through the collections, as a program fills them; the
// sizes read and write back as a resize control scales them.
TEST(ListViewTest, CollectionsAddReadAndRemove) {
  auto form = Form::Make(u"Form1");
  ObjectRef lv = form->AddByType(u"ListView", u"Lv", {0, 0, 4000, 2000});
  ASSERT_TRUE(lv);
  ObjectRef headers = Get<ObjectRef>(lv, u"ColumnHeaders");
  ObjectRef items = Get<ObjectRef>(lv, u"ListItems");
  ASSERT_TRUE(headers && items);
  ObjectRef name = *As<ObjectRef>(headers->Call(u"Add", Index(Variant(), u"name", u"Name")));
  ASSERT_TRUE(headers->Call(u"Add", Index(Variant(), Variant(), u"Qty", 800, 1)));
  EXPECT_EQ(Get<int32_t>(headers, u"Count"), 2);
  EXPECT_EQ(Get<int32_t>(name, u"Width"), 1440);
  ObjectRef qty = Get<ObjectRef>(headers, u"Item", Index(2));
  EXPECT_EQ(Get<ObjectRef>(lv, u"ColumnHeaders", Index(2)), qty);  // ColumnHeaders(2)
  EXPECT_EQ(Get<int16_t>(qty, u"Alignment"), 1);
  EXPECT_EQ(Get<int16_t>(qty, u"Index"), 2);
  EXPECT_EQ(Get<std::u16string>(Get<ObjectRef>(headers, u"Item", Index(u"name")), u"Text"),
            u"Name");
  EXPECT_EQ(name->Let(u"Alignment", Variant(int16_t{1})).number(), kErrInvalidValue);
  const int32_t w = Get<int32_t>(qty, u"Width");
  ASSERT_TRUE(qty->Let(u"Width", Variant(w * 2)));
  EXPECT_EQ(Get<int32_t>(qty, u"Width"), 1600);

  ObjectRef apple = *As<ObjectRef>(items->Call(u"Add", Index(Variant(), Variant(), u"apple")));
  ASSERT_TRUE(apple->Let(u"SubItems", Index(1), Variant(u"3")));
  EXPECT_EQ(Get<std::u16string>(apple, u"SubItems", Index(1)), u"3");
  EXPECT_EQ(apple->Let(u"SubItems", Index(2), Variant(u"x")).number(), kErrInvalidValue);
  ASSERT_TRUE(items->Call(u"Add", Index(1, Variant(), u"pear")));
  EXPECT_EQ(Get<std::u16string>(Get<ObjectRef>(items, u"Item", Index(1)), u"Text"), u"pear");
  EXPECT_EQ(Get<int32_t>(apple, u"Index"), 2);
  EXPECT_EQ(items->Get(u"Item", Index(3)).number(), kErrIndexOutOfBounds);
  ASSERT_TRUE(items->Call(u"Remove", Index(1)));
  EXPECT_EQ(Get<int32_t>(apple, u"Index"), 1);
  ASSERT_TRUE(items->Call(u"Clear"));
  EXPECT_EQ(Get<int32_t>(items, u"Count"), 0);
}

// Column headers come from the designer's nested blocks (widths in
// HiMetric), items and columns from the content file.
// Every item keeps its 1-based Index through insertions and removals
// anywhere, with 80 000 items added one by one as a program fills a list (an
// Add that renumbered every item would take half a minute here).
TEST(ListViewTest, IndexesFollowInsertionsAndRemovalsAmongManyItems) {
  auto form = Form::Make(u"Form1");
  ObjectRef lv = form->AddByType(u"ListView", u"Lv", {0, 0, 4000, 2000});
  ObjectRef items = Get<ObjectRef>(lv, u"ListItems");
  constexpr int32_t kItems = 80'000;
  for (int32_t i = 0; i < kItems; ++i) {
    ASSERT_TRUE(items->Call(u"Add", Index(Variant(), Variant(), u"item")));
  }
  ObjectRef last = Get<ObjectRef>(items, u"Item", Index(kItems));
  ObjectRef middle = Get<ObjectRef>(items, u"Item", Index(kItems / 2));
  ASSERT_TRUE(items->Call(u"Add", Index(kItems / 2, Variant(), u"inserted")));
  EXPECT_EQ(Get<int32_t>(middle, u"Index"), kItems / 2 + 1);
  EXPECT_EQ(Get<int32_t>(last, u"Index"), kItems + 1);
  ASSERT_TRUE(items->Call(u"Remove", Index(1)));
  EXPECT_EQ(Get<int32_t>(middle, u"Index"), kItems / 2);
  EXPECT_EQ(Get<int32_t>(last, u"Index"), kItems);
  for (int32_t i : {1, kItems / 2 - 1, kItems / 2, kItems}) {
    EXPECT_EQ(Get<int32_t>(Get<ObjectRef>(items, u"Item", Index(i)), u"Index"), i);
  }
  ObjectRef headers = Get<ObjectRef>(lv, u"ColumnHeaders");
  ObjectRef second = *As<ObjectRef>(headers->Call(u"Add", Index(Variant(), Variant(), u"B")));
  ASSERT_TRUE(headers->Call(u"Add", Index(1, Variant(), u"A")));
  EXPECT_EQ(Get<int16_t>(second, u"Index"), 2);
}

TEST(ListViewTest, DesignTimeColumnsAndContentItems) {
  auto loaded = LoadForm(
      "VERSION 5.00\nBegin VB.Form Form1\n"
      "   Begin MSComctlLib.ListView Lv1\n"
      "      Height = 2000\n      Left = 100\n      Top = 200\n      Width = 5000\n"
      "      View = 3\n      _Version = 393217\n      NumItems = 2\n"
      "      BeginProperty ColumnHeader(1) {BDD1F052-858B-11D1-B16A-00C0F0283628}\n"
      "         Text = \"Name\"\n         Object.Width = 2540\n      EndProperty\n"
      "      BeginProperty ColumnHeader(2) {BDD1F052-858B-11D1-B16A-00C0F0283628}\n"
      "         Alignment = 1\n         SubItemIndex = 1\n         Text = \"Price\"\n"
      "         Object.Width = 1270\n      EndProperty\n"
      "   End\nEnd\n",
      u".", u"Form1.frm");
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  auto lv = std::dynamic_pointer_cast<ListView>(loaded->form->Find(u"Lv1"));
  ASSERT_TRUE(lv);
  EXPECT_EQ(Get<int16_t>(lv, u"View"), 3);
  ASSERT_EQ(lv->columns().size(), 2u);
  EXPECT_EQ(lv->columns()[0]->text, u"Name");
  EXPECT_EQ(lv->columns()[0]->width, 1440);
  EXPECT_EQ(lv->columns()[1]->width, 720);
  EXPECT_EQ(lv->columns()[1]->alignment, 1);

  Loaded<ContentFile> content = ParseContentFile(
      R"({"controls": {"Lv1": {"items": [["apple", "3"], {"text": "pear", "subItems": ["4"]}]}}})",
      ".", u"Form1.frm.json");
  ASSERT_TRUE(content.ok());
  auto warnings = ApplyContent(*loaded->form, *content, ".", u"Form1.frm.json");
  ASSERT_TRUE(warnings.ok());
  EXPECT_TRUE(warnings->empty());
  ASSERT_EQ(lv->items().size(), 2u);
  EXPECT_EQ(lv->items()[1]->text, u"pear");
  EXPECT_EQ(lv->items()[1]->sub_items, (std::vector<std::u16string>{u"4"}));
  EXPECT_EQ(lv->columns().size(), 2u);  // the designer's columns stay
}

}  // namespace
}  // namespace platform::forms
