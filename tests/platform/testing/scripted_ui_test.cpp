#include "platform/testing/scripted_ui.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

TEST(ScriptedUiTest, RunsActionsAtTheirYieldAndCounts) {
  ScopedUi scoped;
  std::vector<int> ran;
  scoped.ui().AtYield(3, [&] { ran.push_back(3); });
  scoped.ui().AtYield(1, [&] { ran.push_back(1); });
  // Actions run by yield number, not by registration order; two on the same yield run in the order
  // they were added, hence 3 before 30.
  scoped.ui().AtYield(3, [&] { ran.push_back(30); });
  for (int i = 0; i < 5; ++i) {
    CurrentUi().Yield();
    if (i == 1) {
      EXPECT_EQ(ran, std::vector<int>({1}));
    }
  }
  EXPECT_EQ(ran, std::vector<int>({1, 3, 30}));
  EXPECT_EQ(scoped.ui().yield_count(), 5);
}

TEST(ScriptedUiTest, RecordsMessagesAndRestoresThePreviousUi) {
  Ui* before = &CurrentUi();
  {
    ScopedUi outer;
    {
      ScopedUi inner;
      CurrentUi().MessageBox(u"Printer Operation #482", MessageIcon::Critical);
      ASSERT_EQ(inner.ui().messages().size(), 1u);
      EXPECT_EQ(inner.ui().messages()[0].icon, MessageIcon::Critical);
      EXPECT_EQ(inner.ui().last_message(), u"Printer Operation #482");
      EXPECT_TRUE(outer.ui().messages().empty());
    }
    EXPECT_EQ(&CurrentUi(), &outer.ui());
  }
  EXPECT_EQ(&CurrentUi(), before);
}

TEST(ScriptedUiTest, FixedMetricsMemoryTicksAndClipboard) {
  ScriptedUi ui;
  EXPECT_FALSE(ui.HasDisplay());
  EXPECT_DOUBLE_EQ(ui.Screen().twips_per_pixel_x, 15.0);
  // 1024 pixels at 15 twips each.
  EXPECT_DOUBLE_EQ(ui.Screen().width_twips(), 15360.0);
  ui.set_available_memory(1000);
  EXPECT_EQ(ui.AvailablePhysicalMemory(), 1000);
  ui.set_tick_count(0xFFFFFFF0u);
  ui.set_tick_step(0x20);
  // A read returns the current value and then advances it: 0xFFFFFFF0 + 0x20 overflows 32 bits and
  // leaves 0x10.
  EXPECT_EQ(ui.TickCount(), 0xFFFFFFF0u);
  EXPECT_EQ(ui.TickCount(), 0x10u);  // wraps like a 32-bit tick count
  EXPECT_EQ(ui.ClipboardPicture(), nullptr);
  auto pic = Picture::Make(2, 2);
  ui.SetClipboardPicture(pic);
  EXPECT_EQ(ui.ClipboardPicture(), pic);
  ui.ClearClipboard();
  EXPECT_EQ(ui.ClipboardPicture(), nullptr);
}

TEST(SystemServicesTest, AvailableMemoryAndTickCountComeFromTheSystem) {
  EXPECT_GT(SystemAvailableMemory(), 0);
  const uint32_t a = SystemTickCount();
  const uint32_t b = SystemTickCount();
  // Unsigned subtraction stays correct if the counter wraps between the two reads.
  EXPECT_LE(b - a, 1000u);
}

}  // namespace
}  // namespace platform::testing
