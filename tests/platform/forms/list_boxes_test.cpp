#include "platform/forms/list_boxes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {
namespace {

namespace fs = std::filesystem;

Variant At(int32_t i) { return Variant(i); }

std::vector<std::u16string> Texts(HostObject& list) {
  std::vector<std::u16string> out;
  const int32_t n = *Read<int32_t>(list, MemberKey(u"ListCount"));
  for (int32_t i = 0; i < n; ++i) {
    const Variant a[1] = {At(i)};
    out.push_back(*Read<std::u16string>(list, MemberKey(u"List"), a));
  }
  return out;
}

Result<Variant> Call(HostObject& obj, std::u16string_view method, std::vector<Variant> args) {
  return obj.Call(method, Args(args.data(), args.size()));
}

struct ListFixture : ::testing::Test {
  std::shared_ptr<Form> form = Form::Make(u"Form1");
  std::shared_ptr<ListBox> list = form->Add<ListBox>(u"List1", {0, 0, 2000, 1500});

  void Fill(std::initializer_list<std::u16string> items) {
    for (const auto& item : items) ASSERT_TRUE(Call(*list, u"AddItem", {Variant(item)}).ok());
  }
  Result<Variant> Get(std::u16string_view member, int32_t i) {
    const Variant a[1] = {At(i)};
    return list->Get(member, a);
  }
  Status Let(std::u16string_view member, int32_t i, const Variant& v) {
    const Variant a[1] = {At(i)};
    return list->Let(member, a, v);
  }
};

TEST_F(ListFixture, IndexedMembersAndOutOfRange) {
  Fill({u"alpha", u"beta", u"gamma"});
  ASSERT_TRUE(Let(u"ItemData", 1, Variant(int32_t{42})).ok());
  ASSERT_TRUE(Let(u"List", 2, Variant(u"delta")).ok());
  EXPECT_EQ(Texts(*list), (std::vector<std::u16string>{u"alpha", u"beta", u"delta"}));
  EXPECT_EQ(*Get(u"ItemData", 1), Variant(int32_t{42}));
  EXPECT_EQ(*Get(u"ItemData", 0), Variant(int32_t{0}));

  struct Case {
    std::u16string_view member;
    int32_t index;
    int32_t error;  // 0: reads ""
  };
  const Case reads[] = {
      {u"List", -1, 0},
      {u"List", 3, 0},
      {u"List", -2, kErrBadListIndex},
      {u"ItemData", 3, kErrBadListIndex},
      {u"ItemData", -1, kErrBadListIndex},
      {u"Selected", 3, kErrBadListIndex},
      {u"Selected", -1, kErrBadListIndex},
  };
  for (const Case& c : reads) {
    auto r = Get(c.member, c.index);
    if (c.error == 0) {
      EXPECT_EQ(*r, Variant(u"")) << ToUtf8(c.member) << c.index;
    } else {
      EXPECT_EQ(r.number(), c.error) << ToUtf8(c.member) << c.index;
    }
  }
  for (std::u16string_view m : {u"List", u"ItemData", u"Selected"}) {
    EXPECT_EQ(Let(m, 3, Variant(int32_t{1})).number(), kErrBadListIndex) << ToUtf8(m);
  }
  EXPECT_EQ(list->Let(u"ListIndex", Variant(int32_t{3})).number(), kErrInvalidValue);
  EXPECT_EQ(list->Let(u"ListCount", Variant(int32_t{0})).number(), kErrReadOnly);
  EXPECT_EQ(list->Get(u"Caption").number(), kErrMemberNotFound);
  EXPECT_EQ(Call(*list, u"AddItem", {Variant(u"x"), At(5)}).number(), kErrInvalidCall);
  EXPECT_EQ(Call(*list, u"RemoveItem", {At(3)}).number(), kErrInvalidCall);

  // The selected item is the Text, the default member.
  ASSERT_TRUE(list->Let(u"ListIndex", Variant(int32_t{1})).ok());
  EXPECT_EQ(*list->Get(DefaultMember()), Variant(u"beta"));
  ASSERT_TRUE(list->Let(u"Text", Variant(u"ALPHA")).ok());
  EXPECT_EQ(list->list_index(), 0);
  EXPECT_EQ(list->Let(u"Text", Variant(u"omega")).number(), kErrInvalidValue);
}

TEST_F(ListFixture, SortedInsertionAndSortingExistingItems) {
  ASSERT_TRUE(list->Let(u"Sorted", Variant(true)).ok());
  Fill({u"pear", u"Apple", u"fig", u"apple", u"Banana"});
  // Case-insensitive, equal texts in the order they came.
  EXPECT_EQ(Texts(*list),
            (std::vector<std::u16string>{u"Apple", u"apple", u"Banana", u"fig", u"pear"}));
  // An explicit index is honoured.
  ASSERT_TRUE(Call(*list, u"AddItem", {Variant(u"zz"), At(0)}).ok());
  EXPECT_EQ(list->item(0), u"zz");

  // Sorting a list filled before Sorted keeps each item's data and selection.
  auto other = form->Add<ListBox>(u"List2", {0, 0, 2000, 1500});
  for (const char16_t* s : {u"c", u"a", u"b"}) ASSERT_TRUE(other->AddItem(s).ok());
  const Variant one[1] = {At(0)};
  ASSERT_TRUE(other->Let(u"ItemData", one, Variant(int32_t{7})).ok());  // "c"
  ASSERT_TRUE(other->set_list_index(2).ok());                           // "b"
  other->set_sorted(true);
  EXPECT_EQ(Texts(*other), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_EQ(other->item_data(2), 7);
  EXPECT_EQ(other->list_index(), 1);
  EXPECT_TRUE(other->selected(1));
}

TEST_F(ListFixture, RemoveItemAndClearKeepListIndexOnItsItem) {
  Fill({u"a", u"b", u"c", u"d"});
  ASSERT_TRUE(list->Let(u"ListIndex", Variant(int32_t{2})).ok());  // "c"
  ASSERT_TRUE(list->Let(u"TopIndex", Variant(int32_t{3})).ok());
  ASSERT_TRUE(Call(*list, u"RemoveItem", {At(0)}).ok());
  EXPECT_EQ(list->list_index(), 1);
  EXPECT_EQ(*list->Get(u"Text"), Variant(u"c"));
  EXPECT_EQ(list->top_index(), 2);  // clamped to the last item
  ASSERT_TRUE(Call(*list, u"AddItem", {Variant(u"x"), At(0)}).ok());
  EXPECT_EQ(*list->Get(u"Text"), Variant(u"c"));
  ASSERT_TRUE(Call(*list, u"RemoveItem", {At(2)}).ok());  // the selected one
  EXPECT_EQ(list->list_index(), -1);
  EXPECT_EQ(*list->Get(u"Text"), Variant(u""));
  ASSERT_TRUE(Call(*list, u"Clear", {}).ok());
  EXPECT_EQ(*list->Get(u"ListCount"), Variant(int16_t{0}));
  EXPECT_EQ(list->top_index(), 0);
  EXPECT_EQ(Call(*list, u"Clear", {At(1)}).number(), kErrInvalidCall);
}

TEST_F(ListFixture, SelectedFollowsSelectionMode) {
  Fill({u"a", u"b", u"c", u"d", u"e", u"f"});
  auto selected = [this] {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < list->list_count(); ++i) {
      if (*As<bool>(Get(u"Selected", i))) out.push_back(i);
    }
    return out;
  };
  // Single selection: Selected is ListIndex.
  ASSERT_TRUE(Let(u"Selected", 1, Variant(true)).ok());
  ASSERT_TRUE(Let(u"Selected", 4, Variant(true)).ok());
  EXPECT_EQ(selected(), std::vector<int32_t>{4});
  EXPECT_EQ(list->list_index(), 4);
  ASSERT_TRUE(Let(u"Selected", 4, Variant(false)).ok());
  EXPECT_EQ(list->list_index(), -1);

  struct Mode {
    std::u16string_view member;
    int16_t value;
  };
  for (const Mode m : {Mode{u"MultiSelect", 1}, Mode{u"MultiSelect", 2}, Mode{u"Style", 1}}) {
    SCOPED_TRACE(ToUtf8(m.member) + "=" + std::to_string(m.value));
    ASSERT_TRUE(list->Let(u"MultiSelect", Variant(int16_t{0})).ok());
    ASSERT_TRUE(list->Let(u"Style", Variant(int16_t{0})).ok());
    ASSERT_TRUE(list->Let(u"ListIndex", Variant(int32_t{0})).ok());
    ASSERT_TRUE(list->Let(m.member, Variant(m.value)).ok());
    // Each item keeps its own flag; ListIndex is only the current item.
    ASSERT_TRUE(Let(u"Selected", 2, Variant(true)).ok());
    ASSERT_TRUE(Let(u"Selected", 5, Variant(true)).ok());
    ASSERT_TRUE(list->Let(u"ListIndex", Variant(int32_t{3})).ok());
    EXPECT_EQ(selected(), (std::vector<int32_t>{0, 2, 5}));
    ASSERT_TRUE(Let(u"Selected", 0, Variant(false)).ok());
    EXPECT_EQ(selected(), (std::vector<int32_t>{2, 5}));
  }
  // Back to a single selection: only the current item stays selected.
  ASSERT_TRUE(list->Let(u"Style", Variant(int16_t{0})).ok());
  EXPECT_EQ(selected(), std::vector<int32_t>{3});
}

TEST_F(ListFixture, SettingsDefaultsAndRanges) {
  struct Case {
    std::u16string_view member;
    Variant initial;
    Variant good;
    Variant bad;
  };
  const Case cases[] = {
      {u"Style", Variant(int16_t{0}), Variant(int16_t{1}), Variant(int16_t{2})},
      {u"MultiSelect", Variant(int16_t{0}), Variant(int16_t{2}), Variant(int16_t{3})},
      {u"Columns", Variant(int16_t{0}), Variant(int16_t{3}), Variant(int16_t{-1})},
      {u"BorderStyle", Variant(int16_t{1}), Variant(int16_t{0}), Variant(int16_t{2})},
      {u"TopIndex", Variant(int32_t{0}), Variant(int32_t{0}), Variant(int32_t{1})},
      {u"IntegralHeight", Variant(true), Variant(false), Variant(u"maybe")},
      {u"RightToLeft", Variant(false), Variant(true), Variant(u"maybe")},
      {u"Sorted", Variant(false), Variant(true), Variant(u"maybe")},
      {u"ForeColor", Variant(kColorWindowText), Variant(int32_t{255}), Variant(0x1000000)},
      {u"BackColor", Variant(kColorWindowBackground), Variant(int32_t{0}), Variant(0x1000000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.member));
    EXPECT_EQ(*list->Get(c.member), c.initial);
    EXPECT_FALSE(list->Let(c.member, c.bad).ok());
    EXPECT_EQ(*list->Get(c.member), c.initial);
    ASSERT_TRUE(list->Let(c.member, c.good).ok());
    EXPECT_EQ(*list->Get(c.member), c.good);
  }
  // The common members the printing of a list reads.
  EXPECT_EQ(*list->Get(u"Height"), Variant(1500.0f));
  EXPECT_EQ(*list->Get(u"Width"), Variant(2000.0f));
  EXPECT_TRUE(list->Get(u"Font").ok());

  // A list on a right-to-left form reads right to left.
  auto rtl_form = Form::Make(u"Form2");
  rtl_form->set_right_to_left(true);
  auto rtl = rtl_form->Add<ListBox>(u"List1", {0, 0, 100, 100});
  EXPECT_EQ(*rtl->Get(u"RightToLeft"), Variant(true));
}

// A folder of files made for one test and removed after it.
struct FileListFixture : ::testing::Test {
  fs::path dir;
  std::shared_ptr<Form> form = Form::Make(u"Form1");
  std::shared_ptr<FileListBox> files = form->Add<FileListBox>(u"File1", {0, 0, 2000, 1500});

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("list_boxes_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "sub.txt");  // a folder is never listed
    for (const char* name :
         {"b.txt", "A.TXT", "c.log", "README", "d.TxT", "notes.md", ".hidden.txt", "locked.txt"}) {
      std::ofstream(dir / name) << name;
    }
    fs::permissions(dir / "locked.txt", fs::perms::owner_write, fs::perm_options::remove);
    ASSERT_TRUE(files->set_path(FromUtf8(dir.string())).ok());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

TEST_F(FileListFixture, PatternsSortingAndFilters) {
  struct Case {
    std::u16string pattern;
    std::vector<std::u16string> expected;
  };
  const Case cases[] = {
      {u"*.*", {u"A.TXT", u"b.txt", u"c.log", u"d.TxT", u"locked.txt", u"notes.md", u"README"}},
      {u"*.txt", {u"A.TXT", u"b.txt", u"d.TxT", u"locked.txt"}},
      {u"*.log; *.MD", {u"c.log", u"notes.md"}},
      {u"?.txt", {u"A.TXT", u"b.txt", u"d.TxT"}},
      {u"*.", {u"README"}},
      {u"*.zip", {}},
      {u"", {u"A.TXT", u"b.txt", u"c.log", u"d.TxT", u"locked.txt", u"notes.md", u"README"}},
  };
  EXPECT_EQ(*files->Get(u"Pattern"), Variant(u"*.*"));
  for (const Case& c : cases) {
    ASSERT_TRUE(files->Let(u"Pattern", Variant(c.pattern)).ok());
    EXPECT_EQ(Texts(*files), c.expected) << ToUtf8(c.pattern);
  }

  ASSERT_TRUE(files->Let(u"Pattern", Variant(u"*.txt")).ok());
  ASSERT_TRUE(files->Let(u"Hidden", Variant(true)).ok());
  ASSERT_TRUE(files->Let(u"ReadOnly", Variant(false)).ok());
  EXPECT_EQ(Texts(*files),
            (std::vector<std::u16string>{u".hidden.txt", u"A.TXT", u"b.txt", u"d.TxT"}));
  ASSERT_TRUE(files->Let(u"Normal", Variant(false)).ok());
  ASSERT_TRUE(files->Let(u"Archive", Variant(false)).ok());
  EXPECT_EQ(Texts(*files), std::vector<std::u16string>{u".hidden.txt"});
}

TEST_F(FileListFixture, PathSelectionAndRefresh) {
  EXPECT_EQ(*files->Get(u"Path"), Variant(FromUtf8(dir.string())));
  // A missing folder is refused and the list stays.
  const std::u16string missing = FromUtf8((dir / "nowhere").string());
  const Status s = files->Let(u"Path", Variant(missing));
  EXPECT_EQ(s.number(), kErrPathNotFound);
  EXPECT_EQ(s.error().message, u"Path not found");
  EXPECT_EQ(files->Let(u"Path", Variant(FromUtf8((dir / "b.txt").string()))).number(),
            kErrPathNotFound);
  EXPECT_EQ(*files->Get(u"ListCount"), Variant(int16_t{7}));

  ASSERT_TRUE(files->Let(u"FileName", Variant(u"c.LOG")).ok());
  EXPECT_EQ(*files->Get(u"ListIndex"), Variant(int32_t{2}));
  EXPECT_EQ(*files->Get(DefaultMember()), Variant(u"c.log"));
  EXPECT_EQ(files->Let(u"FileName", Variant(u"zzz")).number(), 53);
  EXPECT_EQ(files->Let(u"ListIndex", Variant(int32_t{7})).number(), kErrInvalidValue);
  const Variant past[1] = {Variant(int32_t{7})};
  EXPECT_EQ(*files->Get(u"List", past), Variant(u""));

  // The list is what the folder held when it was last read.
  std::ofstream(dir / "e.txt") << "e";
  EXPECT_EQ(*files->Get(u"ListCount"), Variant(int16_t{7}));
  ASSERT_TRUE(files->Call(u"Refresh").ok());
  EXPECT_EQ(*files->Get(u"ListCount"), Variant(int16_t{8}));
  EXPECT_EQ(*files->Get(u"ListIndex"), Variant(int32_t{-1}));
  EXPECT_EQ(files->files()[4], u"e.txt");
}

TEST(ListBoxesTest, CreatedByTypeName) {
  auto form = Form::Make(u"Form1");
  struct Case {
    std::u16string type;
    ControlKind kind;
  };
  for (const Case& c :
       {Case{u"ListBox", ControlKind::ListBox}, Case{u"FileListBox", ControlKind::FileListBox}}) {
    auto control = form->AddByType(c.type, c.type + u"1", {0, 0, 1000, 1000});
    ASSERT_TRUE(control) << ToUtf8(c.type);
    EXPECT_EQ(control->TypeName(), c.type);
    EXPECT_TRUE(control->Implements(c.kind));
    EXPECT_FALSE(control->Implements(c.kind == ControlKind::ListBox ? ControlKind::FileListBox
                                                                    : ControlKind::ListBox));
    EXPECT_FALSE(control->Implements(ControlKind::ComboBox));
    EXPECT_EQ(form->Find(c.type + u"1"), control);
  }
  EXPECT_FALSE(CreateControl(u"listbox"));
}

}  // namespace
}  // namespace platform::forms
