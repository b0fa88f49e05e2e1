#include "NewPrev/control/face.h"

#include <gtest/gtest.h>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/interin.h"
#include "NewPrev/preview/prview.h"
#include "NewPrev/state.h"
#include "platform/device/picture_holder.h"
#include "platform/forms/component_site.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/host/steps.h"
#include "platform/testing/scripted_ui.h"
#include "platform/testing/test_printer.h"

namespace newprev {
namespace {

using platform::MemberKey;
using platform::Read;

class FaceTest : public ::testing::Test {
 protected:
  FaceTest() {
    Module().Reset();
    form = platform::forms::Form::Make(u"Form1");
    form->Add<platform::forms::Label>(u"Label1", {100, 600, 1500, 300});
    pagora = Pagora::Make(nullptr);
    site = form->AddComponent(pagora, u"Pagora1", {100, 100, 2000, 1000});
    pagora->SetSite(site.get());
  }
  ~FaceTest() override {
    Prview::Instance().Finir();
    Module().Reset();
  }
  int32_t Extender(const char16_t* member) {
    return *Read<int32_t>(site->Extender(), MemberKey(member));
  }

  platform::testing::ScopedUi ui;
  platform::testing::ScopedPrinters printers;
  std::shared_ptr<platform::forms::Form> form;
  std::shared_ptr<Pagora> pagora;
  std::shared_ptr<platform::forms::ComponentSite> site;
};

TEST_F(FaceTest, SizeFollowsThePreviewButton) {
  // Placed by the container, the face takes its own size at once.
  EXPECT_EQ(Extender(u"Width"), kFaceWidthBoth);
  EXPECT_EQ(Extender(u"Height"), kFaceHeight);
  const int32_t preview_width = *Read<int32_t>(pagora->PrevBtn(), MemberKey(u"Width"));
  EXPECT_EQ(*Read<int32_t>(pagora->Printbt(), MemberKey(u"Left")), preview_width + 4);

  ASSERT_TRUE(pagora->SetPreviewBtnEnabled(false).ok());
  // The change shows at the next resize by the container.
  ASSERT_TRUE(site->Extender()->Let(u"Width", platform::Variant(int32_t{1000})).ok());
  EXPECT_EQ(Extender(u"Width"), kFaceWidthPrintOnly);
  EXPECT_EQ(*Read<int32_t>(pagora->Printbt(), MemberKey(u"Left")), 1);
  EXPECT_FALSE(*Read<bool>(pagora->PrevBtn(), MemberKey(u"Visible")));
}

TEST_F(FaceTest, ButtonsCarryTheirPicturesAndRunTheJobs) {
  for (const auto& button : {pagora->PrevBtn(), pagora->Printbt()}) {
    auto picture = Read<platform::ObjectRef>(button, MemberKey(u"Picture"));
    ASSERT_TRUE(picture.ok());
    auto pixels = platform::PictureOf(*picture);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width(), 20);
  }
  // The print button prints directly, the preview button shows the preview.
  auto print =
      std::dynamic_pointer_cast<platform::forms::CommandButton>(site->Constituent(u"Printbt"));
  ASSERT_NE(print, nullptr);
  EXPECT_TRUE(print->Click());
  EXPECT_EQ(printers.printer().documents().size(), 1u);
  auto preview =
      std::dynamic_pointer_cast<platform::forms::CommandButton>(site->Constituent(u"PrevBtn"));
  EXPECT_TRUE(preview->Click());
  EXPECT_TRUE(Prview::Instance().IsVisible());
}

TEST_F(FaceTest, DestroyingTheControlClosesItsPreview) {
  ASSERT_TRUE(pagora->Preview());
  ASSERT_TRUE(Prview::Instance().IsVisible());
  pagora->CloseJobWindows();  // what the control's end runs
  EXPECT_FALSE(Prview::Instance().IsVisible());
  EXPECT_EQ(Module().Store.PageCount(), 0);
}

TEST(InterinTest, ResizeCentresTheStopButtonInTheUpperThird) {
  platform::testing::ScopedUi ui;
  Interin& w = Interin::Instance();
  w.Move(0, 0, 9000, 6000);
  // Positions are kept in whole screen pixels (15 twips).
  const int32_t left = (9000 - w.StoperWidth()) / 2;
  const int32_t top = 6000 / 3 - (w.StoperHeight() + 300);
  EXPECT_NEAR(w.StoperLeft(), left, 15);
  EXPECT_NEAR(w.StoperTop(), top, 15);
  bool stopped = false;
  w.set_on_stop([&] { stopped = true; });
  w.ClickStoper();
  EXPECT_TRUE(stopped);
  w.set_on_stop(nullptr);
  w.Finito();
  EXPECT_FALSE(w.IsLoaded());
}

}  // namespace
}  // namespace newprev
