// `pagora layout` and the --screen option of the job commands.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "apps/pagora/cli/options.h"
#include "cli_fixture.h"

namespace pagora_cli::testing {
namespace {

using nlohmann::json;

json Layout(const std::vector<std::string>& extra, std::string* err = nullptr) {
  std::vector<std::string> args{"layout", Example("contacts.frm")};
  args.insert(args.end(), extra.begin(), extra.end());
  CommandRun r = RunCommand(args);
  EXPECT_EQ(r.status, 0) << r.err;
  if (err) *err = r.err;
  return json::parse(r.out);
}

const json& Control(const json& layout, const std::string& name) {
  for (const json& c : layout["controls"]) {
    if (c["Name"] == name) return c;
  }
  ADD_FAILURE() << name << " is not listed";
  static const json none;
  return none;
}

TEST(PagoraLayout, PlacedOn1024x768AndStartedOn1280x1024) {
  const json l = Layout({"--screen", "1280x1024"});
  EXPECT_EQ(l["screen"], json({1280, 1024}));
  EXPECT_EQ(l["Factor"], 1.25);
  // Horizontally by 1.25 x 1.05, vertically by 4/3, text by 1.25 x 0.97.
  struct Case {
    const char* name;
    json expected;
  };
  for (const Case& c : {
           Case{"lblTitle",
                {{"Name", "lblTitle"},
                 {"Index", nullptr},
                 {"Left", 315},
                 {"Top", 160},
                 {"Width", 5250},
                 {"Height", 480},
                 {"FontSize", 14.55}}},
           Case{"linRule",
                {{"Name", "linRule"},
                 {"Index", nullptr},
                 {"Left", nullptr},
                 {"Top", nullptr},
                 {"Width", nullptr},
                 {"Height", nullptr},
                 {"FontSize", nullptr},
                 {"X1", 315},
                 {"Y1", 720},
                 {"X2", 9135},
                 {"Y2", 720},
                 {"BorderWidth", 3}}},
           Case{"lblManager",
                {{"Name", "lblManager"},
                 {"Index", nullptr},
                 {"Left", 158},
                 {"Top", 480},
                 {"Width", 1575},
                 {"Height", 340},
                 {"FontSize", 10.003125}}},
       }) {
    EXPECT_EQ(Control(l, c.name), c.expected) << c.name;
  }
  EXPECT_EQ(Control(l, "shpStamp")["BorderWidth"], 4);
  EXPECT_EQ(Control(l, "grdCalls")["ColWidth"], json({1181, 2231, 2625}));
  EXPECT_EQ(Control(l, "lblFooter")["Top"], 3720);  // tagged nosize
  EXPECT_EQ(l["form"]["Width"], 9608);  // (7200 + 120) x 1.3125, rounded
}

TEST(PagoraLayout, ZoomsInOrderAndHundredGivesTheStartedLayoutBack) {
  const json started = Layout({"--screen", "1024x768"});
  EXPECT_EQ(started["Factor"], 1);
  EXPECT_EQ(Control(started, "lblTitle")["Width"], 4000);  // the designer's screen
  const json half = Layout({"--screen", "1024x768", "--zoom", "50"});
  EXPECT_EQ(half["Factor"], 0.5);
  EXPECT_EQ(Control(half, "lblTitle")["Width"], 2000);
  EXPECT_EQ(Control(half, "lblTitle")["FontSize"], 6);
  const json back = Layout({"--screen", "1024x768", "--zoom", "50", "--zoom", "137", "--zoom=100"});
  EXPECT_EQ(back, started);
}

TEST(PagoraLayout, AFormWithoutAResizeComponentIsWrittenAsDesignedWithAWarning) {
  CommandRun r = RunCommand({"layout", Example("orders.frm"), "--screen", "1600x1200"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("has no Fitora resize component"), std::string::npos) << r.err;
  const json l = json::parse(r.out);
  EXPECT_TRUE(l["Factor"].is_null());
  EXPECT_EQ(Control(l, "grdOrders")["ColWidth"], json({1200, 2400, 2200, 800, 1400}));
}

TEST(PagoraLayout, BadScreensAndZoomsExitTwo) {
  const std::string form = Example("contacts.frm");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  for (const Case& c : {
           Case{{"layout", form, "--zoom", "0"}, "--zoom needs a percentage"},
           Case{{"layout", form, "--zoom", "fit"}, "--zoom needs a percentage"},
           Case{{"render", form, "--png", "x", "--zoom", "150"}, "unknown zoom 150"},
           Case{{"layout", form, "--screen", "1280"}, "--screen needs WIDTHxHEIGHT"},
           Case{{"dump", form, "--screen", "0x768"}, "--screen needs WIDTHxHEIGHT"},
           Case{{"layout", form, "--pdf", "a.pdf"}, "--pdf does not apply to layout"},
           Case{{"layout", form, "--set", "Zoom=80"}, "--set does not apply to layout"},
           Case{{"layout", form, "--landscape"}, "--landscape does not apply to layout"},
       }) {
    CommandRun r = RunCommand(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_NE(UsageText().find("pagora layout FORM [--screen WxH] [--zoom PCT]..."),
            std::string::npos);
}

// A form adapted to a larger screen prints as designed: the job lays it out
// at its design screen.
TEST(PagoraScreen, AFormAdaptedToTheScreenPrintsAsDesigned) {
  auto dump = [](const std::vector<std::string>& extra) {
    std::vector<std::string> args{"dump", Example("contacts.frm")};
    args.insert(args.end(), extra.begin(), extra.end());
    CommandRun r = RunCommand(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
  };
  const json designed = dump({});
  EXPECT_EQ(dump({"--screen", "1024x768"}), designed);  // the designer's screen: nothing moves
  EXPECT_EQ(dump({"--screen", "1280x1024"}), designed);
  EXPECT_EQ(dump({"--screen", "1600x1200"}), designed);
}

TEST(PagoraScreen, ASecondResizeBlockIsKeptAsAPlainControl) {
  TempDir dir;
  std::ifstream in(Example("contacts.frm"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A second block after the first one, which stays the live component.
  const size_t at = text.find("End\r\nAttribute VB_Name");
  ASSERT_NE(at, std::string::npos);
  text.insert(at,
              "   Begin TailorixZoom5v.Fitora Fitora2\r\n      Left = 100\r\n"
              "      Top = 100\r\n      Zoom = 150\r\n   End\r\n");
  std::ofstream(dir / "two.frm", std::ios::binary) << text;
  CommandRun r = RunCommand({"layout", dir / "two.frm", "--screen", "1280x1024"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Fitora2: a form holds one Fitora"), std::string::npos) << r.err;
  const json l = json::parse(r.out);
  EXPECT_EQ(l["Factor"], 1.25);
  EXPECT_EQ(Control(l, "Fitora2")["Left"], 131);  // moved like any other control
  CommandRun print = RunCommand({"dump", dir / "two.frm"});
  EXPECT_EQ(print.status, 0) << print.err;
}

}  // namespace
}  // namespace pagora_cli::testing
