#include "NewPrev/store/page_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/device/device_context.h"
#include "platform/host/host_object.h"
#include "platform/host/text.h"

namespace newprev {
namespace {

using platform::Args;
using platform::MemberKey;
using platform::Result;
using platform::Status;
using platform::Variant;

// A picture reference whose default member answers its handle; a handle of
// nullopt makes the read fail.
class FakePicture : public platform::HostObject {
 public:
  explicit FakePicture(std::optional<int32_t> handle) : handle_(handle) {}
  static std::shared_ptr<FakePicture> Make(std::optional<int32_t> handle) {
    return std::make_shared<FakePicture>(handle);
  }
  std::u16string TypeName() const override { return u"Picture"; }

 protected:
  Result<Variant> GetMember(MemberKey m, Args) override {
    if (m != platform::DefaultMember() || !handle_) {
      return platform::HostError::Of(platform::kErrMemberNotFound);
    }
    return Variant(*handle_);
  }
  Status LetMember(MemberKey, Args, const Variant&) override {
    return platform::HostError::Of(platform::kErrReadOnly);
  }

 private:
  std::optional<int32_t> handle_;
};

TEST(PageStoreTest, AppendsPairTheDisplayListWithRecordsOfEachKind) {
  PageStore s;
  s.AppendText().Caption = u"a";
  s.AppendLine().X2 = 5;
  s.AppendText().Caption = u"b";
  s.AppendShape();
  s.AppendPicture();
  s.AppendRichText().FirstChar = 7;

  ASSERT_EQ(s.PageItemCount(), 6);
  const PageItem expected[] = {{ItemText, 0},  {ItemLine, 0},    {ItemText, 1},
                               {ItemShape, 0}, {ItemPicture, 0}, {ItemRichText, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s.PageItems()[i].Kind, expected[i].Kind) << i;
    EXPECT_EQ(s.PageItems()[i].Index, expected[i].Index) << i;
  }
  EXPECT_EQ(s.TextItemCount(), 2);
  EXPECT_EQ(s.TextItems()[1].Caption, u"b");
  EXPECT_EQ(s.LineItems()[0].X2, 5);
  EXPECT_EQ(s.RichTextItems()[0].FirstChar, 7);
  // Fields a producer does not write stay zero or empty.
  EXPECT_EQ(s.TextItems()[0].FontSize, 0);
  EXPECT_EQ(s.TextItems()[0].HeightTag, 0);
}

TEST(PageStoreTest, PagesAreContiguousRangesOfTheDisplayList) {
  PageStore s;
  // A job that produced nothing still closes one empty page.
  ASSERT_TRUE(s.ClosePage().ok());
  EXPECT_EQ(s.PageCount(), 1);
  EXPECT_EQ(s.Pages()[0].FirstItem, 0);
  EXPECT_EQ(s.Pages()[0].EndItem, 0);
  EXPECT_TRUE(s.ItemsOfPage(0).empty());

  s.ClearPageStore();
  const int items_per_page[] = {2, 0, 3, 1};
  for (int n : items_per_page) {
    for (int i = 0; i < n; ++i) s.AppendLine();
    ASSERT_TRUE(s.ClosePage().ok());
  }
  ASSERT_EQ(s.PageCount(), 4);
  EXPECT_EQ(s.PageFirstItem(0), 0);
  EXPECT_EQ(s.PageFirstItem(3), s.Pages()[2].EndItem);
  EXPECT_EQ(s.PageFirstItem(3), 5);
  EXPECT_EQ(s.PageFirstItem(4), 6);  // where the next page starts
  for (int16_t p = 0; p < 4; ++p) {
    EXPECT_EQ(s.Pages()[p].FirstItem, s.PageFirstItem(p));
    EXPECT_EQ(s.ItemsOfPage(p).size(), static_cast<size_t>(items_per_page[p]));
  }
  EXPECT_EQ(s.ItemsOfPage(2).front().Index, 2);
  EXPECT_TRUE(s.ItemsOfPage(4).empty());
  EXPECT_TRUE(s.ItemsOfPage(-1).empty());

  // Items after the last close belong to no page.
  s.AppendText();
  EXPECT_EQ(s.Pages()[3].EndItem, 6);
}

TEST(PageStoreTest, TruncateDropsTheCutItemsAndTheirRecordsButNoClosedPage) {
  PageStore s;
  s.AppendText();
  s.AppendLine();
  ASSERT_TRUE(s.ClosePage().ok());  // items 0, 1
  s.AppendText();
  s.AppendPicture();
  s.AppendText();  // a dropped page's items 2, 3, 4

  s.TruncateItems(s.PageFirstItem(s.PageCount()));
  EXPECT_EQ(s.PageItemCount(), 2);
  EXPECT_EQ(s.TextItemCount(), 1);
  EXPECT_EQ(s.LineItemCount(), 1);
  EXPECT_EQ(s.PictureItemCount(), 0);

  // New items point at the slots the cut ones had.
  s.AppendText().Caption = u"kept";
  EXPECT_EQ(s.PageItems()[2].Index, 1);
  EXPECT_EQ(s.TextItems()[1].Caption, u"kept");

  // A count inside a closed page is raised to the page's end.
  s.TruncateItems(0);
  EXPECT_EQ(s.PageItemCount(), 2);
  EXPECT_EQ(s.TextItemCount(), 1);
}

TEST(PageStoreTest, ThousandsOfTextRecordsStayWhereTheyWereAppendedAcrossTruncation) {
  PageStore s;
  constexpr int kMany = 5000;  // several of the blocks the records grow by
  TextItem& first = s.AppendText();
  first.Caption = u"record 0";
  for (int i = 1; i < kMany; ++i) s.AppendText().Caption = u"record " + platform::FormatNumber(i);
  // Growth moved nothing: the first record is where it was handed out.
  EXPECT_EQ(&first, &s.TextItems()[0]);
  ASSERT_EQ(s.TextItemCount(), kMany);
  EXPECT_EQ(s.TextItems()[4321].Caption, u"record 4321");
  EXPECT_EQ(s.TextItems().back().Caption, u"record 4999");
  ASSERT_TRUE(s.ClosePage().ok());
  for (int i = 0; i < 1500; ++i) s.AppendText().Caption = u"dropped";
  // A cut across the blocks: the next records start empty where the cut was.
  s.TruncateItems(kMany);
  EXPECT_EQ(s.TextItemCount(), kMany);
  TextItem& next = s.AppendText();
  EXPECT_TRUE(next.Caption.empty());
  EXPECT_EQ(next.Left, 0);
  size_t counted = 0;
  for (const TextItem& t : s.TextItems()) counted += t.Caption == u"dropped" ? 1 : 0;
  EXPECT_EQ(counted, 0u);
  EXPECT_EQ(s.TextItems().end() - s.TextItems().begin(), kMany + 1);
}

TEST(PageStoreTest, FontNamesAreInternedExactlyAndCaseSensitively) {
  PageStore s;
  EXPECT_EQ(*s.AddFontName(u"Arial"), 0);
  EXPECT_EQ(*s.AddFontName(u"arial"), 1);
  EXPECT_EQ(*s.AddFontName(u"Arial "), 2);
  EXPECT_EQ(*s.AddFontName(u"Arial"), 0);
  EXPECT_EQ(*s.AddFontName(u""), 3);
  EXPECT_EQ(s.FontNameCount(), 4);
  EXPECT_EQ(s.FontNames()[1], u"arial");
}

TEST(PageStoreTest, PicturesWithTheSameHandleShareOneEntry) {
  PageStore s;
  auto first = FakePicture::Make(1001);
  auto same_handle = FakePicture::Make(1001);
  auto other = FakePicture::Make(1002);
  EXPECT_EQ(*s.AddPictureObject(first), 0);
  EXPECT_EQ(*s.AddPictureObject(other), 1);
  EXPECT_EQ(*s.AddPictureObject(same_handle), 0);
  EXPECT_EQ(s.PictureObjectCount(), 2);
  EXPECT_EQ(s.PictureObjects()[0], first);
  EXPECT_EQ(same_handle.use_count(), 1);  // the second reference is not kept

  // The store keeps its pictures alive until it is cleared.
  std::weak_ptr<FakePicture> watch = first;
  first.reset();
  EXPECT_FALSE(watch.expired());
  s.ClearPageStore();
  EXPECT_TRUE(watch.expired());

  EXPECT_EQ(s.AddPictureObject(nullptr).number(), platform::kErrNoObject);
  EXPECT_EQ(s.AddPictureObject(FakePicture::Make(std::nullopt)).number(),
            platform::kErrMemberNotFound);
  EXPECT_EQ(s.PictureObjectCount(), 0);
}

TEST(PageStoreTest, EverySystemColourTheHostNamesResolvesToItsOwnColour) {
  for (int32_t index = 0; index <= 24; ++index) {
    const auto reference = static_cast<int32_t>(kSysColorBase + static_cast<uint32_t>(index));
    EXPECT_EQ(SysColorIndex(reference), index) << index;
    EXPECT_EQ(ResolveSysColor(reference), static_cast<int32_t>(platform::SysColor(index))) << index;
  }
  // The colours past the old twenty are their own, not the scroll bar's.
  EXPECT_EQ(ResolveSysColor(static_cast<int32_t>(0x80000015u)), 0x000000);  // 3-D dark shadow
  EXPECT_EQ(ResolveSysColor(static_cast<int32_t>(0x80000016u)), 0xC0C0C0);  // 3-D light
  EXPECT_EQ(ResolveSysColor(static_cast<int32_t>(0x80000018u)), 0xE1FFFF);  // tooltip background
  EXPECT_EQ(ResolveSysColor(static_cast<int32_t>(0x80000000u)), 0xC0C0C0);  // scroll bar

  // Values that name no system colour: past the table, and plain colours.
  for (uint32_t c : {0x80000019u, 0x8000FFFFu, 0xFFFFFFFFu}) {
    EXPECT_EQ(SysColorIndex(static_cast<int32_t>(c)), kNoSysColor) << std::hex << c;
    EXPECT_EQ(ResolveSysColor(static_cast<int32_t>(c)), 0) << std::hex << c;
  }
  EXPECT_EQ(SysColorIndex(5), kNoSysColor);
  EXPECT_EQ(ResolveSysColor(0x123456), 0x123456);
}

TEST(PageStoreTest, ClearEmptiesEverythingAndTheNextAppendStartsAtZero) {
  PageStore s;
  s.AppendText();
  s.AppendShape();
  s.AppendRichText();
  ASSERT_TRUE(s.ClosePage().ok());
  ASSERT_TRUE(s.AddFontName(u"Arial").ok());
  ASSERT_TRUE(s.AddPictureObject(FakePicture::Make(7)).ok());

  s.ClearPageStore();
  EXPECT_EQ(s.PageItemCount(), 0);
  EXPECT_EQ(s.TextItemCount(), 0);
  EXPECT_EQ(s.LineItemCount(), 0);
  EXPECT_EQ(s.ShapeItemCount(), 0);
  EXPECT_EQ(s.PictureItemCount(), 0);
  EXPECT_EQ(s.RichTextItemCount(), 0);
  EXPECT_EQ(s.PageCount(), 0);
  EXPECT_EQ(s.FontNameCount(), 0);
  EXPECT_EQ(s.PictureObjectCount(), 0);

  s.AppendShape().Left = 3;
  EXPECT_EQ(s.PageItems()[0].Index, 0);
  EXPECT_EQ(s.ShapeItems()[0].Left, 3);
  // Interning starts over too.
  EXPECT_EQ(*s.AddFontName(u"Times New Roman"), 0);
  EXPECT_EQ(*s.AddPictureObject(FakePicture::Make(7)), 0);
}

TEST(PageStoreTest, SixteenBitTablesOverflowAtTheir32768thEntry) {
  PageStore s;
  for (int i = 0; i < PageStore::kMaxCount16; ++i) ASSERT_TRUE(s.ClosePage().ok()) << i;
  EXPECT_EQ(s.PageCount(), 32767);
  s.AppendText();
  EXPECT_EQ(s.ClosePage().number(), platform::kErrOverflow);
  EXPECT_EQ(s.PageCount(), 32767);
  EXPECT_EQ(s.Pages().back().EndItem, 0);

  for (int i = 0; i < PageStore::kMaxCount16; ++i) {
    const std::string digits = std::to_string(i);
    ASSERT_EQ(*s.AddFontName(u"F" + std::u16string(digits.begin(), digits.end())), i);
  }
  EXPECT_EQ(s.AddFontName(u"one more").number(), platform::kErrOverflow);
  EXPECT_EQ(*s.AddFontName(u"F0"), 0);  // names already held are still found
  EXPECT_EQ(s.FontNameCount(), 32767);

  for (int i = 0; i < PageStore::kMaxCount16; ++i) {
    ASSERT_EQ(*s.AddPictureObject(FakePicture::Make(i + 1)), i);
  }
  EXPECT_EQ(s.AddPictureObject(FakePicture::Make(-5)).number(), platform::kErrOverflow);
  EXPECT_EQ(*s.AddPictureObject(FakePicture::Make(1)), 0);
  EXPECT_EQ(s.PictureObjectCount(), 32767);
}

}  // namespace
}  // namespace newprev
