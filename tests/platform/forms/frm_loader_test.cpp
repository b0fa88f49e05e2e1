/*
 * Writes small forms into a temporary folder, loads them and inspects the result: the form and its
 * controls, bags for print components, ignored properties and warnings. The fixture's Load writes
 * Form1.frm and reads it back, so a companion Form1.frx, a content file Form1.frm.json or other
 * data must be written before it. Two outcomes are kept apart. A bad value, offset or path in
 * those files mostly stops the load with an error that names the file, while a class the host
 * lacks or a property value it refuses leaves a default and a warning.
 */
#include "platform/forms/frm_loader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/forms/binary_value.h"
#include "platform/forms/controls.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/list_boxes.h"
#include "platform/forms/picture_object.h"
#include "platform/forms/data_grid.h"
#include "platform/forms/vs_flex_grid.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {
namespace {

namespace fs = std::filesystem;

// Little-endian, low byte first: U16(0x0102) gives 02 01. The braces make a list of two
// characters, so zero bytes stay in the string.
std::string U16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// The low half goes first, which keeps the whole number little-endian: 40 becomes 28 00 00 00.
std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

// A 2 x 1 bitmap, red then blue, as a picture record holds it.
std::string TinyBitmap() {
  // The lengths are spelled out because the first literal starts with a zero byte, where a plain
  // conversion to a string would stop. Pixels are stored blue, green, red, so 00 00 FF is red. Two
  // pixels take 6 bytes and the padding makes 8.
  const std::string pixels = std::string("\x00\x00\xFF", 3) + std::string("\xFF\x00\x00", 3) +
                             std::string(2, '\0');  // rows padded to 4 bytes
  // The fields add up to the 40 bytes the first one announces: nine of four bytes and two of two.
  // A field added or dropped here would also break the pixel offset below.
  std::string info = U32(40) + U32(2) + U32(1) + U16(1) + U16(24) + U32(0) +
                     U32(static_cast<uint32_t>(pixels.size())) + U32(2835) + U32(2835) + U32(0) +
                     U32(0);
  // 14 bytes of file header, 40 of info and 8 of pixels make 62, and the pixels start at 14 + 40 =
  // 54.
  const uint32_t size = 14 + static_cast<uint32_t>(info.size() + pixels.size());
  return "BM" + U32(size) + U32(0) + U32(14 + 40) + info + pixels;
}

// Gives each test a folder of its own, so that a .frx or content file written by one test cannot
// be picked up by another.
class FrmLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // The random number keeps test processes that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("frm_loader_test_" + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The name is relative to the test's folder and may hold subfolders, which are made first.
  // Binary mode keeps line ends and zero bytes as given. The stream is a temporary that closes at
  // the end of its statement, so the bytes can be read back by the next call.
  void Write(const fs::path& name, const std::string& bytes) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // Replaces Form1.frm on each call, so one test can load several forms in turn. Companion files
  // from an earlier call stay in the folder and are seen again unless the test overwrites them.
  Loaded<LoadedForm> Load(const std::string& text, const FormLoadOptions& options = {}) {
    Write("Form1.frm", text);
    return LoadFormFile(FromUtf8((dir_ / "Form1.frm").string()), options);
  }
  // Null stands both for a name that is not on the form and for an object that is not a control,
  // so tests check the result before they use it.
  static std::shared_ptr<Control> Find(const LoadedForm& loaded, std::u16string_view name) {
    return std::dynamic_pointer_cast<Control>(loaded.form->Find(name));
  }
  // Converts the value to T rather than demanding that it is stored as T. A failed read is
  // replaced by a type mismatch error, so both checks report it, and the caller goes on with T{}.
  template <class T = Variant>
  static T Get(const std::shared_ptr<Control>& c, std::u16string_view member, Args args = {}) {
    auto r = c->Get(member, args);
    EXPECT_TRUE(r.ok()) << ToUtf8(member);
    auto v = r.ok() ? r->template To<T>() : Result<T>(HostError::Of(kErrTypeMismatch));
    EXPECT_TRUE(v.ok()) << ToUtf8(member);
    return v.ok() ? *v : T{};
  }

  fs::path dir_;
};

// Most of what a form file holds, in one file with CRLF line ends.
std::string Crlf(const std::string& lf) {
  std::string out;
  // The input must have bare LF ends; a CRLF already in it would come out as CR CR LF.
  for (char ch : lf) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

// The block order and spellings here are what the test below relies on: doubled quotes in a
// caption, hexadecimal and signed decimal colours, values with a trailing comment, the array
// element 1 before 0, and a nested menu. The code after the last End sets the caption to
// "changed", which must not reach the form because the loader reads the design and runs nothing.
const char kOrders[] =
    "VERSION 5.00\n"
    "Object = \"{00000000-0000-0000-0000-0000000000AA}#1.0#0\"; \"GRID.OCX\"\n"
    "Begin VB.Form Orders\n"
    "   Caption         =   \"Orders \"\"2024\"\"\"\n"
    "   ClientHeight    =   3000\n"
    "   ClientLeft      =   60\n"
    "   ClientTop       =   345\n"
    "   ClientWidth     =   4000\n"
    "   ScaleMode       =   3  'Pixel\n"
    "   BeginProperty Font\n"
    "      Name            =   \"Arial\"\n"
    "      Size            =   9.75\n"
    "      Charset         =   0\n"
    "      Weight          =   700\n"
    "      Underline       =   0   'False\n"
    "      Italic          =   -1  'True\n"
    "      Strikethrough   =   0   'False\n"
    "   EndProperty\n"
    "   Begin VB.Frame Frame1\n"
    "      Caption         =   \"Customer\"\n"
    "      Height          =   1500\n"
    "      Left            =   100\n"
    "      Top             =   200\n"
    "      Width           =   3000\n"
    "      Begin VB.Frame Frame2\n"
    "         Height          =   900\n"
    "         Left            =   50\n"
    "         Top             =   300\n"
    "         Width           =   2000\n"
    "         Begin VB.Label Label1\n"
    "            BackColor       =   &H00FF0000&\n"
    "            ForeColor       =   &H80000008&\n"
    "            Height          =   255\n"
    "            Left            =   120\n"
    "            Top             =   240\n"
    "            Width           =   1200\n"
    "            Alignment       =   2  'Zentriert\n"
    "         End\n"
    "      End\n"
    "   End\n"
    "   Begin VB.OptionButton Choice\n"
    "      Caption         =   \"Post\"\n"
    "      Index           =   1\n"
    "      Left            =   100\n"
    "      Top             =   1800\n"
    "   End\n"
    "   Begin VB.OptionButton Choice\n"
    "      Caption         =   \"Mail\"\n"
    "      Index           =   0\n"
    "      Left            =   100\n"
    "      Top             =   2100\n"
    "      BeginProperty Font\n"
    "         Name            =   \"Courier New\"\n"
    "         Size            =   12\n"
    "      EndProperty\n"
    "   End\n"
    "   Begin VB.TextBox Text1\n"
    "      Height          =   315\n"
    "      Left            =   100\n"
    "      Top             =   2400\n"
    "      Width           =   2000\n"
    "      LinkTimeout     =   50\n"
    "   End\n"
    "   Begin VB.Line Line1\n"
    "      X1              =   10\n"
    "      X2              =   400\n"
    "      Y1              =   20\n"
    "      Y2              =   20\n"
    "   End\n"
    "   Begin GaugeLib.Gauge Grid1\n"
    "      Height          =   1000\n"
    "      Left            =   3200\n"
    "      Top             =   200\n"
    "      Width           =   700\n"
    "      _ExtentX        =   1235\n"
    "      _Version        =   393216\n"
    "      BackColor       =   -2147483643\n"
    "      Rows            =   40000\n"
    "      Object.Width    =   700\n"
    "      ColWidth(2)     =   900\n"
    "      Tab(0).ControlEnabled=   0   'False\n"
    "      BeginProperty FontFixed\n"
    "         Name            =   \"Tahoma\"\n"
    "         Size            =   8.25\n"
    "      EndProperty\n"
    "      BeginProperty Panels\n"
    "         Count           =   2\n"
    "      EndProperty\n"
    "   End\n"
    "   Begin ENPagora5.Pagora Pagora1\n"
    "      Left            =   3200\n"
    "      Top             =   2400\n"
    "      _ExtentX        =   1270\n"
    "      _ExtentY        =   635\n"
    "      Zoom            =   80\n"
    "      PrevBkColor     =   &H00FFFFFF&\n"
    "      LeftMargin      =   0.75\n"
    "      RepeatHeader    =   0   'False\n"
    "      Copies          =   70000\n"
    "      FootTitle       =   \"Seite :\"\n"
    "      BeginProperty TitlesFont {00000000-0000-0000-0000-0000000000BB}\n"
    "         Name            =   \"Times New Roman\"\n"
    "         Size            =   14.25\n"
    "         Weight          =   700\n"
    "      EndProperty\n"
    "   End\n"
    "   Begin VB.Menu mnuFile\n"
    "      Caption         =   \"&File\"\n"
    "      Begin VB.Menu mnuQuit\n"
    "         Caption         =   \"&Quit\"\n"
    "      End\n"
    "   End\n"
    "End\n"
    "Attribute VB_Name = \"Orders\"\n"
    "Private Sub Form_Load()\n"
    "    Caption = \"changed\"\n"
    "End Sub\n";

TEST_F(FrmLoaderTest, BuildsTheFormFromEveryKindOfBlock) {
  // The same text has to give the same form with either kind of line end; a CR left on a value
  // would spoil names and numbers.
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CRLF" : "LF");
    auto loaded = Load(crlf ? Crlf(kOrders) : std::string(kOrders));
    ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
    const LoadedForm& f = *loaded;
    // The message is built only when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(f.warnings.empty()) << f.warnings.front().Describe();

    // The form: caption with doubled quotes, client size plus the frame,
    // its scale mode, its font.
    EXPECT_EQ(f.form->name(), u"Orders");
    EXPECT_EQ(f.form->caption(), u"Orders \"2024\"");
    // ClientWidth and ClientHeight are the inner size, in twips although the form's scale mode is
    // pixels. The bounds are the outer size, hence the added frame, while ClientLeft and ClientTop
    // are taken as they are.
    EXPECT_EQ(f.form->bounds(),
              (Rect{60, 345, 4000 + Form::kFrameWidthTwips, 3000 + Form::kFrameHeightTwips}));
    EXPECT_EQ(f.form->scale_mode(), kScalePixels);
    EXPECT_EQ(f.form->font()->font_spec().name, u"Arial");
    EXPECT_FLOAT_EQ(f.form->font()->font_spec().size, 9.75f);
    EXPECT_TRUE(f.form->font()->font_spec().bold);
    EXPECT_TRUE(f.form->font()->font_spec().italic);

    // Nested frames: positions are twips whatever the scale mode.
    auto frame2 = Find(f, u"Frame2");
    auto label = Find(f, u"Label1");
    ASSERT_TRUE(frame2 && label);
    // The container is the inner frame, and the bounds stay relative to it: the left is 120, not
    // 120 + 50 + 100.
    EXPECT_EQ(label->container().get(), frame2.get());
    EXPECT_EQ(label->bounds(), (Rect{120, 240, 1200, 255}));
    EXPECT_EQ(label->back_color(), 0xFF0000);
    // The top bit marks a system colour, and the low part is its number: &H80000008& is system
    // colour 8.
    EXPECT_EQ(label->fore_color(), SystemColor(8));
    EXPECT_EQ(Get<int16_t>(label, u"Alignment"), 2);
    // Left out of the file: an empty caption and the form's font.
    EXPECT_EQ(Get<std::u16string>(label, u"Caption"), u"");
    EXPECT_EQ(Get<std::u16string>(frame2, u"Caption"), u"");
    EXPECT_EQ(label->font()->font_spec().name, u"Arial");
    // The label starts with the values of the form's font but in an object of its own; with a
    // shared one, changing the label's font would change the form's too.
    EXPECT_NE(label->font().get(), f.form->font().get());

    // A control array, listed in file order, each with its own font.
    std::vector<std::shared_ptr<Control>> choices;
    // Both elements carry the same name, so they are collected by walking the form's controls
    // rather than by a lookup.
    for (const auto& ref : f.form->controls()) {
      auto c = std::dynamic_pointer_cast<Control>(ref);
      if (c && c->name() == u"Choice") choices.push_back(c);
    }
    ASSERT_EQ(choices.size(), 2u);
    // File order, not index order: the element with index 1 is written first and therefore comes
    // first.
    EXPECT_EQ(choices[0]->index(), std::optional<int16_t>(1));
    EXPECT_EQ(Get<std::u16string>(choices[1], u"Caption"), u"Mail");
    EXPECT_EQ(choices[1]->font()->font_spec().name, u"Courier New");
    EXPECT_EQ(choices[0]->font()->font_spec().name, u"Arial");

    // The text box: no text in the file is an empty text, window colours;
    // a property the host does not have is kept aside.
    auto text = Find(f, u"Text1");
    EXPECT_EQ(Get<std::u16string>(text, u"Text"), u"");
    EXPECT_EQ(text->back_color(), kColorWindowBackground);
    bool kept = false;
    // The property is dropped without a warning but recorded under its control and name, so it is
    // not lost silently.
    for (const auto& i : f.ignored) kept |= i.control == u"Text1" && i.property == u"LinkTimeout";
    EXPECT_TRUE(kept);

    auto line = std::dynamic_pointer_cast<Line>(Find(f, u"Line1"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->x1(), 10);
    EXPECT_EQ(line->x2(), 400);

    // The outside control keeps its class name and every property.
    auto grid = Find(f, u"Grid1");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TypeName(), u"Gauge");
    EXPECT_EQ(grid->bounds(), (Rect{3200, 200, 700, 1000}));
    // -2147483643 is &H80000005& written as a signed decimal, and it must compare equal to the
    // window background.
    EXPECT_EQ(grid->back_color(), kColorWindowBackground);
    // 40000 does not fit a signed 16-bit number, so the value has to be kept as a 32-bit one.
    EXPECT_EQ(Get<int32_t>(grid, u"Rows"), 40000);
    EXPECT_EQ(Get<int32_t>(grid, u"_Version"), 393216);
    EXPECT_EQ(Get<int32_t>(grid, u"Object.Width"), 700);
    // A plain indexed key is read as a member with an argument. Where more follows the index, as
    // in Tab(0).ControlEnabled, the whole text is the member's name, and a nested property block
    // joins its keys with a dot, as in Panels.Count.
    EXPECT_EQ(Get<int32_t>(grid, u"ColWidth", Index(2)), 900);
    EXPECT_EQ(Get<bool>(grid, u"Tab(0).ControlEnabled"), false);
    EXPECT_EQ(Get<int32_t>(grid, u"Panels.Count"), 2);
    auto fixed_font = Get<ObjectRef>(grid, u"FontFixed");
    EXPECT_EQ(ReadFontSpec(fixed_font).name, u"Tahoma");

    // Menus are not loaded.
    EXPECT_EQ(f.form->Find(u"mnuFile"), nullptr);
    EXPECT_EQ(f.form->Find(u"mnuQuit"), nullptr);

    // The print control's block: a bag with typed values, not a control.
    EXPECT_EQ(f.form->Find(u"Pagora1"), nullptr);
    ASSERT_EQ(f.components.size(), 1u);
    const LoadedComponent& p = f.components[0];
    EXPECT_EQ(p.type_name, u"Pagora");
    EXPECT_EQ(p.name, u"Pagora1");
    // The extent wins the size, since the block has no Width or Height: 1270 / 2540 inch * 1440 =
    // 720 twips, and 635 gives 360.
    EXPECT_EQ(p.rect, (Rect{3200, 2400, 720, 360}));  // the extent in 0.01 mm as twips
    auto read = [&](std::u16string_view key) { return p.bag->ReadProperty(key, Variant()); };
    // The type of a bag value follows from how it is written: 80 fits 16 bits and is an Integer,
    // while &H00FFFFFF& and 70000 need a Long. A decimal point makes a Double, and 0 followed by
    // 'False a Boolean. Code that reads the bag sees these types, so they matter as much as the
    // values.
    EXPECT_EQ(read(u"Zoom").type(), VarType::Integer);
    EXPECT_EQ(read(u"PrevBkColor").type(), VarType::Long);
    EXPECT_EQ(read(u"PrevBkColor"), Variant(int32_t{0xFFFFFF}));
    EXPECT_EQ(read(u"LeftMargin").type(), VarType::Double);
    EXPECT_EQ(read(u"RepeatHeader").type(), VarType::Boolean);
    EXPECT_EQ(read(u"RepeatHeader"), Variant(false));
    EXPECT_EQ(read(u"Copies").type(), VarType::Long);
    EXPECT_EQ(read(u"FootTitle"), Variant(u"Seite :"));
    EXPECT_EQ(ReadFontSpec(*read(u"TitlesFont").ToObject()).name, u"Times New Roman");
    EXPECT_TRUE(ReadFontSpec(*read(u"TitlesFont").ToObject()).bold);
    // Position and extent are the container's business: they are left out of the component's own
    // bag, and the extent can still be found in the extender.
    EXPECT_FALSE(p.bag->Contains(u"Left"));
    EXPECT_FALSE(p.bag->Contains(u"_ExtentX"));
    EXPECT_TRUE(p.extender->Contains(u"_ExtentX"));
  }
}

TEST_F(FrmLoaderTest, VersionFourFormsUseTheirOuterSize) {
  // Here Width and Height are already the outer size, so the bounds are exactly 5000 by 3000 with
  // no frame added.
  auto loaded = Load(
      "VERSION 4.00\nBegin VB.Form Old\n   Height = 3000\n   Left = 10\n   Top = 20\n"
      "   Width = 5000\n   Begin VB.CommandButton Go\n      Caption = \"Go\"\n   End\nEnd\n");
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  EXPECT_EQ(loaded->form->bounds(), (Rect{10, 20, 5000, 3000}));
  EXPECT_EQ(Get<std::u16string>(Find(*loaded, u"Go"), u"Caption"), u"Go");
}

TEST_F(FrmLoaderTest, ReadsPropertiesKeptInTheFrx) {
  std::string frx;
  // Offsets are taken from the size before a record is appended, so a record can change its length
  // without the references having to be renumbered.
  const uint32_t text_at = frx.size();
  // A four-byte length, then the text: ten characters for the two lines with their CR LF and two
  // Cyrillic bytes make 12.
  frx += U32(12) + "one\r\ntwo\r\n\xCF\xF0";  // cp1251 for "Пр"
  const uint32_t list_at = frx.size();
  // A two-byte count comes first, then another two-byte number, then the entries with two bytes of
  // length each. The item data below uses the same layout and holds its numbers as text, "10" and
  // "-20".
  frx += U16(2) + U16(5) + U16(3) + "Red" + U16(5) + "Green";
  const uint32_t data_at = frx.size();
  frx += U16(2) + U16(3) + U16(2) + "10" + U16(3) + "-20";
  const uint32_t picture_at = frx.size();
  const std::string bmp = TinyBitmap();
  // The outer size counts the four bytes of the mark, the four of the inner length and the bitmap,
  // hence the 8.
  frx += U32(static_cast<uint32_t>(bmp.size()) + 8) + std::string("lt\0\0", 4) +
         U32(static_cast<uint32_t>(bmp.size())) + bmp;
  const uint32_t caption_at = frx.size();
  // A short text with a single length byte, where the text box above has four; the loader has to
  // cope with both forms.
  frx += "\x04Long";
  Write("Form1.frx", frx);
  const auto hex = [](uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", v);
    return std::string(buf);
  };
  // The text box has no font of its own, so the code page for its bytes comes from the form's
  // font, whose Charset 204 is Cyrillic. The list is referenced as FORM1.FRX while the file is
  // Form1.frx, so the name has to be matched in any case.
  auto loaded = Load(
      "VERSION 5.00\nBegin VB.Form Form1\n"
      "   BeginProperty Font\n      Name = \"Arial\"\n      Size = 8.25\n      Charset = 204\n"
      "   EndProperty\n"
      "   Begin VB.TextBox Text1\n      MultiLine = -1  'True\n      Text = \"Form1.frx\":" +
      hex(text_at) +
      "\n   End\n"
      "   Begin VB.ListBox List1\n      ItemData = \"Form1.frx\":" +
      hex(data_at) + "\n      List = \"FORM1.FRX\":" + hex(list_at) +
      "\n   End\n"
      "   Begin VB.Image Image1\n      Picture = \"Form1.frx\":" +
      hex(picture_at) +
      "\n   End\n"
      "   Begin VB.Label Label1\n      Caption = $\"Form1.frx\":" +
      hex(caption_at) + "\n   End\nEnd\n");
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  EXPECT_TRUE(loaded->warnings.empty()) << loaded->warnings.front().Describe();
  EXPECT_EQ(Get<std::u16string>(Find(*loaded, u"Text1"), u"Text"), u"one\r\ntwo\r\nПр");
  // The item data is written before the list; each value goes to its item.
  auto list = Find(*loaded, u"List1");
  ASSERT_TRUE(list);
  EXPECT_EQ(Get<int32_t>(list, u"ListCount"), 2);
  EXPECT_EQ(Get<std::u16string>(list, u"List", Index(0)), u"Red");
  EXPECT_EQ(Get<std::u16string>(list, u"List", Index(1)), u"Green");
  EXPECT_EQ(Get<int32_t>(list, u"ItemData", Index(0)), 10);
  EXPECT_EQ(Get<int32_t>(list, u"ItemData", Index(1)), -20);
  auto image = std::dynamic_pointer_cast<Image>(Find(*loaded, u"Image1"));
  ASSERT_TRUE(image && image->picture());
  EXPECT_EQ(image->picture()->width(), 2);
  // The mask drops the top byte and leaves red, green and blue from high to low, the reverse of
  // the order in the file.
  EXPECT_EQ(image->picture()->pixel(0, 0) & 0xFFFFFF, 0xFF0000u);  // red
  EXPECT_EQ(Get<std::u16string>(Find(*loaded, u"Label1"), u"Caption"), u"Long");
}

// References write the offset in hexadecimal with at least four digits. A larger offset takes
// more, at most eight, so the buffer has room to spare.
std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", v);
  return buf;
}

TEST_F(FrmLoaderTest, RecordsOfOutsideControlsAreKeptAsBytesAndPicturesWithAClassIdLoad) {
  const std::string bmp = TinyBitmap();
  // The length is used three times per picture record: once plain before the bitmap and once
  // within n + 24, which adds 16 bytes of class id, 4 of mark and 4 of length.
  const uint32_t n = static_cast<uint32_t>(bmp.size());
  std::string frx;
  // A data binding record: binary, and read as a string its first bytes
  // announce far more than the file holds.
  const uint32_t bindings_at = frx.size();
  // Nine bytes without a length of their own, so the end of this record can be found only from the
  // offset where the next one starts.
  const std::string bindings = U32(0x7FFF0001) + std::string("\x01\xFE\x80\x00\xC3", 5);
  frx += bindings;
  // An OLE object's state, whose bytes are no valid text in any code page.
  const uint32_t ole_at = frx.size();
  // The four length bytes are part of what is kept, so the value has 4 + 6 = 10 bytes.
  const std::string ole = U32(6) + std::string("\x98\x81\x00\xFF\x90\x8D", 6);
  frx += ole;
  // A tab picture and an image list's image: a class id before the picture.
  const uint32_t tab_picture_at = frx.size();
  // The id is sixteen arbitrary characters; the loader has to step over it to reach the mark and
  // the bitmap.
  frx += U32(n + 24) + "0123456789ABCDEF" + std::string("lt\0\0", 4) + U32(n) + bmp;
  const uint32_t image_at = frx.size();
  frx += U32(n + 24) + "FEDCBA9876543210" + std::string("lt\0\0", 4) + U32(n) + bmp;
  const uint32_t caption_at = frx.size();
  // A real text in the same file shows that the code page is still applied to captions while
  // binary records are left alone.
  frx += U32(2) + "\xCF\xF0";  // cp1251 for "Пр"
  Write("Form1.frx", frx);
  auto loaded = Load(
      "VERSION 5.00\nBegin VB.Form Form1\n"
      "   BeginProperty Font\n      Name = \"Arial\"\n      Size = 8.25\n      Charset = 204\n"
      "   EndProperty\n"
      "   Begin MSDataListLib.DataList Grid1\n      Bindings = \"Form1.frx\":" +
      Hex(bindings_at) +
      "\n      BeginProperty DataFormat {6D835690-900B-11D0-9484-00A0C91110ED}\n"
      "         Type = 0\n      EndProperty\n   End\n"
      "   Begin VB.OLE OLE1\n      OleObjectBlob = \"Form1.frx\":" +
      Hex(ole_at) +
      "\n   End\n"
      "   Begin TabDlg.SSTab SSTab1\n      TabPicture(0) = \"Form1.frx\":" +
      Hex(tab_picture_at) +
      "\n   End\n"
      "   Begin MSComctlLib.ImageCombo Combo1\n      BeginProperty Images\n"
      "         BeginProperty ListImage1\n            Picture = \"Form1.frx\":" +
      Hex(image_at) +
      "\n         EndProperty\n      EndProperty\n   End\n"
      "   Begin VB.Label Label1\n      Caption = $\"Form1.frx\":" +
      Hex(caption_at) + "\n   End\nEnd\n");
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  // No code-page warning for bytes that are no text; only the OLE class the
  // host lacks is named.
  ASSERT_EQ(loaded->warnings.size(), 1u) << loaded->warnings.back().Describe();
  EXPECT_NE(loaded->warnings[0].message.find(u"VB.OLE"), std::u16string::npos);
  // Each record is kept byte for byte, up to where the next one starts.
  const auto bytes_of = [&](std::u16string_view control, std::u16string_view member) {
    auto v = Get<ObjectRef>(Find(*loaded, control), member);
    // The cast tells a value kept as bytes from one decoded as something else. The returned
    // sentence equals none of the records, so a failed comparison says what went wrong.
    auto* b = dynamic_cast<BinaryValue*>(v.get());
    return b ? b->bytes() : std::string("(not kept as bytes)");
  };
  EXPECT_EQ(bytes_of(u"Grid1", u"Bindings"), bindings);
  EXPECT_EQ(bytes_of(u"OLE1", u"OleObjectBlob"), ole);
  const ObjectRef blob = Get<ObjectRef>(Find(*loaded, u"OLE1"), u"OleObjectBlob");
  ASSERT_TRUE(blob);
  EXPECT_EQ(blob->TypeName(), u"Byte()");
  EXPECT_EQ(*platform::Read<int32_t>(blob, MemberKey(u"Length")), 10);
  // Indexes count from 0, so 4 is the first byte after the length. 0x98 must read as 152; a signed
  // byte would give -104.
  EXPECT_EQ(*platform::Read<int16_t>(blob, DefaultMember(), Index(4)), 0x98);
  // With ten bytes, index 9 is the last.
  EXPECT_EQ(blob->Get(DefaultMember(), Index(10)).number(), kErrSubscript);
  // The picture lies two property blocks deep, and its key is the block names joined with dots.
  auto image = Get<ObjectRef>(Find(*loaded, u"Combo1"), u"Images.ListImage1.Picture");
  auto* picture = dynamic_cast<PictureObject*>(image.get());
  ASSERT_TRUE(picture && picture->picture());
  EXPECT_EQ(picture->picture()->width(), 2);
  EXPECT_EQ(Get<std::u16string>(Find(*loaded, u"Label1"), u"Caption"), u"Пр");
}

TEST_F(FrmLoaderTest, TabControlKeepsTheListsOfItsTabsAndShowsTheSavedTab) {
  // The label is on the first tab while the second is the saved one, so its Left is stored moved
  // out of sight: -74760 is 240 - 75000. The option button and the line belong to the shown tab
  // and have their true places.
  auto loaded = Load(
      "VERSION 5.00\nBegin VB.Form Form1\n"
      "   Begin TabDlg.SSTab SSTab1\n      Left = 120\n      Top = 120\n      Width = 5000\n"
      "      Height = 3000\n      Tabs = 3\n      Tab = 1\n"
      "      TabCaption(0) = \"First\"\n"
      "      Tab(0).Control(0)= \"Label1\"\n      Tab(0).ControlCount= 1\n"
      "      TabCaption(1) = \"Second\"\n"
      "      Tab(1).Control(0)= \"Option1(0)\"\n      Tab(1).Control(1)= \"Line1\"\n"
      "      Tab(1).Control(1).Enabled= 0   'False\n      Tab(1).ControlCount= 2\n"
      "      TabCaption(2) = \"Third\"\n      Tab(2).ControlCount= 0\n"
      "      Begin VB.Label Label1\n         Left = -74760\n         Top = 600\n      End\n"
      "      Begin VB.OptionButton Option1\n         Index = 0\n         Left = 240\n"
      "         Top = 600\n      End\n"
      "      Begin VB.Line Line1\n         X1 = 240\n         X2 = 3000\n         Y1 = 1200\n"
      "         Y2 = 1200\n      End\n"
      "   End\nEnd\n");
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  EXPECT_TRUE(loaded->warnings.empty()) << loaded->warnings.front().Describe();
  auto tabs = std::dynamic_pointer_cast<SSTab>(Find(*loaded, u"SSTab1"));
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->tab(), 1);
  EXPECT_EQ(tabs->tab_controls(0), (std::vector<std::u16string>{u"Label1"}));
  // The key Tab(1).Control(1).Enabled describes a control already listed and must not count as a
  // third one. An array element is listed with its index.
  EXPECT_EQ(tabs->tab_controls(1), (std::vector<std::u16string>{u"Option1(0)", u"Line1"}));
  EXPECT_TRUE(tabs->tab_controls(2).empty());
  EXPECT_EQ(Get<int32_t>(tabs, u"TabControlCount", Index(1)), 2);
  // Showing the first tab brings its label to its place and moves the
  // second tab's controls out, as the tab control does on screen.
  ASSERT_TRUE(tabs->Let(u"Tab", Variant(int16_t{0})).ok());
  EXPECT_EQ(Get<int32_t>(Find(*loaded, u"Label1"), u"Left"), 240);
  auto line = std::dynamic_pointer_cast<Line>(Find(*loaded, u"Line1"));
  ASSERT_TRUE(line);
  // Both ends move by the same shift, so the line keeps its length of 2760 twips while it is
  // hidden.
  EXPECT_EQ(line->x1(), 240 - SSTab::kHiddenTabShift);
  EXPECT_EQ(line->x2(), 3000 - SSTab::kHiddenTabShift);
}

TEST_F(FrmLoaderTest, FileListBoxListsTheFolderTheFormNames) {
  // Two files lie beside the form and one in a subfolder, so the list shows which folder was read.
  // Subfolders are not listed.
  Write("b.txt", "b");
  Write("a.txt", "a");
  Write("Data/c.txt", "c");
  struct Case {
    std::string path_line;  // empty: no Path
    std::vector<std::u16string> files;
    bool warned;
  };
  // Load writes Form1.frm into the same folder, so it is part of the expected list. A path that
  // leaves the form's folder or does not exist falls back to that folder, with one warning; a path
  // below it is followed without one.
  const Case cases[] = {
      {"", {u"Form1.frm", u"a.txt", u"b.txt"}, false},
      {"Path = \"Data\"", {u"c.txt"}, false},
      {"Path = \"..\\Elsewhere\"", {u"Form1.frm", u"a.txt", u"b.txt"}, true},
      {"Path = \"Missing\"", {u"Form1.frm", u"a.txt", u"b.txt"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path_line);
    // The form's folder is not the working folder of the test.
    ASSERT_NE(fs::current_path(), dir_);
    auto loaded = Load("VERSION 5.00\nBegin VB.Form Form1\n   Begin VB.FileListBox File1\n      " +
                       c.path_line + "\n   End\nEnd\n");
    ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
    auto list = std::dynamic_pointer_cast<FileListBox>(Find(*loaded, u"File1"));
    ASSERT_TRUE(list);
    std::vector<std::u16string> files = list->files();
    // The order of the folder's entries depends on the file system, so both lists are compared
    // sorted, with the upper-case name first.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files);
    EXPECT_EQ(loaded->warnings.size(), c.warned ? 1u : 0u);
  }
}

TEST_F(FrmLoaderTest, AMissingFrxLeavesEmptyValuesWithAWarning) {
  auto loaded = Load(
      "VERSION 5.00\nBegin VB.Form Form1\n   Begin VB.Label Label1\n"
      "      Caption = \"Form1.frx\":0000\n   End\n   Begin VB.TextBox Text1\n"
      "      Text = \"Form1.frx\":0010\n   End\nEnd\n");
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  ASSERT_EQ(loaded->warnings.size(), 1u);
  EXPECT_EQ(loaded->warnings[0].line, 4);
  EXPECT_NE(loaded->warnings[0].message.find(u"missing"), std::u16string::npos);
  EXPECT_EQ(Get<std::u16string>(Find(*loaded, u"Label1"), u"Caption"), u"");
  EXPECT_EQ(Get<std::u16string>(Find(*loaded, u"Text1"), u"Text"), u"");
}

TEST_F(FrmLoaderTest, BadReferencesAndValuesFailAtTheirLine) {
  // The literal is split because the letters a, b and c are hexadecimal digits and would otherwise
  // become part of the escape. The file is four bytes: the length 3 and the text. Offset 0x100
  // lies past them, and offset 2 reads "b", that is 98, as a length with one byte left.
  Write("Form1.frx",
        "\x03"
        "abc");
  fs::create_directories(dir_ / "folder.frx");
  // This folder is beside the test's folder, not in it, so TearDown does not remove it; the end of
  // the test does.
  fs::create_directories(dir_.parent_path() / (dir_.filename().string() + "_outside"));
  Write("../" + dir_.filename().string() + "_outside/x.frx",
        "\x01"
        "a");
  // The link's own name is inside the form's folder and its target is outside, so a check of the
  // name alone would let it through.
  fs::create_symlink(dir_.parent_path() / (dir_.filename().string() + "_outside/x.frx"),
                     dir_ / "link.frx");
  struct Case {
    std::string name;
    std::string property;
    std::u16string message_part;
    // Most cases put the bad value in the label's first line, the fourth of the file. The font
    // case has its value one line deeper.
    int32_t line = 4;
  };
  const Case cases[] = {
      {"offset past the end", "Caption = \"Form1.frx\":0100", u"past the end"},
      {"record past the end", "Caption = \"Form1.frx\":0002", u"past the end"},
      {"parent folder", "Caption = \"..\\Other\\Form1.frx\":0000", u"leaves the form's folder"},
      {"absolute path", "Caption = \"C:\\Forms\\Form1.frx\":0000", u"leaves the form's folder"},
      {"link out of the folder", "Caption = \"link.frx\":0000", u"leaves the form's folder"},
      {"not a regular file", "Caption = \"folder.frx\":0000", u"not a regular file"},
      {"16-bit number out of range",
       "BeginProperty Font\n         Charset = 70000\n      EndProperty", u"out of range", 5},
      {"position out of range", "Left = 3000000000", u"out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto loaded = Load("VERSION 5.00\nBegin VB.Form Form1\n   Begin VB.Label Label1\n      " +
                       c.property + "\n   End\nEnd\n");
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().line, c.line);
    EXPECT_NE(loaded.error().message.find(c.message_part), std::u16string::npos)
        << loaded.error().Describe();
    // The error names the form even where the .frx is at fault, since the reference at that line
    // is what has to be corrected.
    EXPECT_NE(loaded.error().file.find(u"Form1.frm"), std::u16string::npos);
  }
  fs::remove_all(dir_.parent_path() / (dir_.filename().string() + "_outside"));
}

// Positions and sizes beyond what a form can hold are refused at their line,
// also where only the sum with the frame or the containers' places is out
// of range; sums that stay inside load with their values.
TEST_F(FrmLoaderTest, PositionsOutsideTheDesignersRangeFail) {
  // The cases enclose the limit: 491506 is refused, while 491000 + 505 = 491505 still loads.
  const std::string max = std::to_string(kMaxDesignTwips);
  const std::string head = "VERSION 5.00\nBegin VB.Form Form1\n";
  struct Case {
    std::string name;
    std::string body;
    int32_t line;
    std::u16string message_part;
  };
  // In the sum cases each number alone is in range: 400000 + 90000 + 2000 = 492000 is not, and
  // neither is 491000 + 1000 for the line's second end. The error belongs to the innermost value,
  // the one read when the sum goes over, and not to a container.
  const Case cases[] = {
      {"client width plus the frame", "   ClientWidth = " + max + "\n", 3, u"ClientWidth of Form1"},
      {"a left beyond the range", "   Begin VB.Label L\n      Left = 491506\n   End\n", 4,
       u"Left of L = 491506"},
      {"a negative top beyond the range", "   Begin VB.Label L\n      Top = -600000\n   End\n", 4,
       u"Top of L"},
      {"a child's place plus its container's",
       "   Begin VB.Frame F\n      Left = 400000\n      Begin VB.Frame G\n         Left = 90000\n"
       "         Begin VB.Label L\n            Left = 2000\n         End\n      End\n   End\n",
       7, u"Left of L with its containers' places = 492000"},
      {"line end points plus the container's",
       "   Begin VB.PictureBox P\n      Top = 491000\n      Begin VB.Line L\n         Y1 = 0\n"
       "         Y2 = 1000\n      End\n   End\n",
       5, u"Y2 of L"},
      {"a component's place plus its container's",
       "   Begin VB.Frame F\n      Left = 491000\n      Begin ENPagora5.Pagora P\n"
       "         Left = 1000\n      End\n   End\n",
       5, u"Left of P"},
      {"a component's extent", "   Begin ENPagora5.Pagora P\n      _ExtentX = 99999999\n   End\n",
       4, u"_ExtentX of P"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto loaded = Load(head + c.body + "End\n");
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().line, c.line) << loaded.error().Describe();
    EXPECT_NE(loaded.error().file.find(u"Form1.frm"), std::u16string::npos);
    EXPECT_NE(loaded.error().message.find(c.message_part), std::u16string::npos)
        << loaded.error().Describe();
    EXPECT_NE(loaded.error().message.find(u"out of range"), std::u16string::npos);
  }
  // At the edge of the range everything loads.
  auto edge = Load(head + "   ClientWidth = " + std::to_string(kMaxDesignTwips - 240) +
                   "\n   Begin VB.Frame F\n      Left = 491000\n      Begin VB.Label L\n"
                   "         Left = 505\n      End\n   End\nEnd\n");
  ASSERT_TRUE(edge.ok()) << edge.error().Describe();
  // The containers' places are added for the range check only; the label's own Left stays relative
  // to its frame.
  EXPECT_EQ(Get<int32_t>(Find(*edge, u"L"), u"Left"), 505);
}

// One value of the form's own files longer than the limit fails clearly; the
// content file holds the user's data, whose texts, cells and CSV fields are
// as long as the data is (a text box of 50 000 lines is 3.5 MB of text).
TEST_F(FrmLoaderTest, FormValuesBeyondTheLengthLimitFailContentValuesDoNot) {
  // One character over the limit, 1048577, which the message below must quote.
  const std::string huge(kMaxValueLength + 1, 'w');
  // The length field is correct and the bytes are there, so the limit is the sole reason for the
  // failure.
  Write("Form1.frx", U32(static_cast<uint32_t>(huge.size())) + huge);
  auto frx = Load(
      "VERSION 5.00\nBegin VB.Form Form1\n   Begin VB.Label L\n      Caption = \"Form1.frx\":0000\n"
      "   End\nEnd\n");
  ASSERT_FALSE(frx.ok());
  EXPECT_EQ(frx.error().line, 4);
  EXPECT_NE(frx.error().message.find(u"1048577 characters"), std::u16string::npos)
      << frx.error().Describe();

  // This form refers to no .frx, so the oversized record left in the folder plays no part in the
  // cases below.
  const std::string form =
      "VERSION 5.00\nBegin VB.Form Form1\n   Begin VB.TextBox Text1\n      MultiLine = -1\n"
      "   End\n   Begin MSFlexGridLib.MSFlexGrid Grid1\n   End\nEnd\n";
  Write("big.csv", "a," + huge + "\n");
  std::string lines;
  // Builds the inside of a JSON array of strings, with a comma before each entry but the first.
  for (int i = 0; i < 50'000; ++i) {
    lines += std::string(i == 0 ? "" : ", ") + "\"Line " + std::to_string(i) +
             " of a long text box, with words to wrap.\"";
  }
  // The case "lines" also has length 0, so the checks below must ask for its name before they look
  // at the length.
  struct Case {
    std::string name;
    std::string json;
    size_t text_length;  // of Text1's text; 0: Grid1's cell (0, 1) is checked
  };
  const Case cases[] = {
      {"text", R"({"controls": {"Text1": {"text": ")" + huge + R"("}}})", huge.size()},
      {"lines", R"({"controls": {"Text1": {"text": [)" + lines + "]}}}", 0},
      {"cell", R"({"controls": {"Grid1": {"cells": [["a", ")" + huge + R"("]]}}})", 0},
      {"csv field", R"({"controls": {"Grid1": {"csv": "big.csv"}}})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("Form1.frm.json", c.json);
    auto loaded = Load(form);
    // The description may quote a value of a million characters; the cut keeps a failure readable.
    ASSERT_TRUE(loaded.ok()) << loaded.error().Describe().substr(0, 300);
    if (c.name == "lines") {
      const std::u16string text = Get<std::u16string>(Find(*loaded, u"Text1"), u"Text");
      // Fifty thousand lines have one line break fewer, as none follows the last.
      EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 49'999);
      EXPECT_NE(text.find(u"Line 49999 of a long text box"), std::u16string::npos);
    } else if (c.text_length > 0) {
      EXPECT_EQ(Get<std::u16string>(Find(*loaded, u"Text1"), u"Text").size(), c.text_length);
    } else {
      // In the cell case and the CSV case alike the long value is the second field of the first
      // row.
      EXPECT_EQ(Get<std::u16string>(Find(*loaded, u"Grid1"), u"TextMatrix", Index(0, 1)).size(),
                huge.size());
    }
  }
}

TEST_F(FrmLoaderTest, UnknownClassesAndRefusedValuesDoNotStopTheLoad) {
  auto loaded = Load(
      "VERSION 5.00\nBegin VB.Form Form1\n"
      "   Begin VB.OLE OLE1\n      Left = 10\n      Class = \"Paint\"\n   End\n"
      "   Begin VB.Label Label1\n      Alignment = 7\n      Caption = \"x\"\n   End\nEnd\n");
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  auto ole = Find(*loaded, u"OLE1");
  ASSERT_TRUE(ole);
  // A class the host lacks still becomes a control with its own class name and its properties
  // readable, so code that refers to it keeps working.
  EXPECT_EQ(ole->TypeName(), u"OLE");
  EXPECT_FALSE(ole->Implements(ControlKind::Label));
  EXPECT_EQ(Get<std::u16string>(ole, u"Class"), u"Paint");
  // One warning for the class the host lacks, one for the refused value,
  // which keeps its default.
  ASSERT_EQ(loaded->warnings.size(), 2u);
  // The missing class is reported at its Begin line, the refused Alignment at the line of the
  // property. The caption after the refused value is still read, as the last check shows.
  EXPECT_EQ(loaded->warnings[0].line, 3);
  EXPECT_EQ(loaded->warnings[1].line, 8);
  EXPECT_EQ(Get<int16_t>(Find(*loaded, u"Label1"), u"Alignment"), 0);
  EXPECT_EQ(Get<std::u16string>(Find(*loaded, u"Label1"), u"Caption"), u"x");
}

// A user scale is a scale mode of its own, not a refused value.
TEST_F(FrmLoaderTest, SymbolSetFontsKeepTheirGlyphCodes) {
  // The standard Symbol face's codes become its characters; another face's
  // codes stay in the private use area. 0x81 is no character of cp1252 and
  // an empty code of the Symbol face: it must not become U+FFFD.
  Write("Form1.frx", "\x03\x61\xD6\xA5");
  // The same face is used with a caption in the form text and with one from the .frx, because both
  // ways have to decode by the label's font. In the first caption the doubled quote is one
  // character with the code 0x22, so it is decoded too. The last label has no symbol font, and its
  // byte 0xAE is read by the ordinary code page.
  auto loaded = Load(
      "VERSION 5.00\nBegin VB.Form Form1\n"
      "   Begin VB.Label Greek\n"
      "      BeginProperty Font\n         Name = \"Symbol\"\n         Charset = 2\n"
      "      EndProperty\n"
      "      Caption = \"a D \xAE \xA5 \xB3 \xD6 \"\"\x81\"\n   End\n"
      "   Begin VB.Label Root\n"
      "      BeginProperty Font\n         Name = \"Symbol\"\n         Charset = 2\n"
      "      EndProperty\n"
      "      Caption = $\"Form1.frx\":0000\n   End\n"
      "   Begin VB.Label Marks\n"
      "      BeginProperty Font\n         Name = \"Wingdings\"\n         Charset = 2\n"
      "      EndProperty\n"
      "      Caption = \"\x4A\xFC\x81\"\n   End\n"
      "   Begin VB.Label Plain\n      Caption = \"a\xAE\"\n   End\nEnd\n");
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  EXPECT_TRUE(loaded->warnings.empty()) << loaded->warnings.front().Describe();
  EXPECT_EQ(Get<std::u16string>(Find(*loaded, u"Greek"), u"Caption"),
            u"\u03B1 \u0394 \u2192 \u221E \u2265 \u221A \u2200\uF081");
  EXPECT_EQ(Get<std::u16string>(Find(*loaded, u"Root"), u"Caption"), u"\u03B1\u221A\u221E");
  // A face without a table maps a code to 0xF000 plus the code, so 0x4A becomes U+F04A.
  EXPECT_EQ(Get<std::u16string>(Find(*loaded, u"Marks"), u"Caption"), u"\uF04A\uF0FC\uF081");
  EXPECT_EQ(Get<std::u16string>(Find(*loaded, u"Plain"), u"Caption"), u"a\u00AE");
}

TEST(SymbolTextTest, MapsTheStandardFacesCodes) {
  // Besides codes with a character of their own the list holds codes without one, such as 0xF0,
  // 0xFF and 0x7F, which go to 0xF000 plus the code. A digit stays what it is.
  const std::pair<uint8_t, char16_t> cases[] = {
      {0x41, u'\u0391'}, {0x57, u'\u03A9'}, {0x70, u'\u03C0'}, {0x7E, u'\u223C'},
      {0xA0, u'\u20AC'}, {0xAC, u'\u2190'}, {0xC5, u'\u2295'}, {0xE5, u'\u2211'},
      {0xF2, u'\u222B'}, {0xFE, u'\u23AD'}, {0xF0, u'\uF0F0'}, {0xFF, u'\uF0FF'},
      {0x7F, u'\uF07F'}, {0x31, u'1'},
  };
  for (const auto& [code, expected] : cases) {
    // The face is given in lower case, so the comparison of its name must not depend on case.
    EXPECT_EQ(SymbolText(std::string(1, static_cast<char>(code)), u"symbol"),
              std::u16string(1, expected))
        << int(code);
  }
  // A control character such as the tab is passed through unchanged, where adding 0xF000 would
  // turn it into a glyph.
  EXPECT_EQ(SymbolText("\x61\t", u"Webdings"), u"\uF061\t");
}

TEST_F(FrmLoaderTest, AUserScaleLoadsWithoutAWarning) {
  // Mode 0 goes with a ScaleWidth of the user's own, yet the label's Left is still given in twips.
  auto loaded = Load(
      "VERSION 5.00\nBegin VB.Form Form1\n   ScaleMode = 0  'User\n   ScaleWidth = 100\n"
      "   Begin VB.Label Label1\n      Left = 120\n      Caption = \"x\"\n   End\nEnd\n");
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  EXPECT_TRUE(loaded->warnings.empty()) << loaded->warnings.front().Describe();
  EXPECT_EQ(*platform::As<int16_t>(loaded->form->Get(u"ScaleMode")), 0);
}

TEST_F(FrmLoaderTest, AppliesTheContentFileBesideTheForm) {
  // Most controls in the form below have no properties, so what the checks read can come only from
  // here. "CHOICE(0)" differs in case from the form's name, and "Ghost" has no control at all.
  // List entries, columns and items appear both in a short form and as objects.
  Write("Form1.frm.json", R"json({
    "format": 1,
    "controls": {
      "Label1": { "caption": "From the content file" },
      "Text1": { "text": ["first", "second"] },
      "Choice(1)": { "caption": "Second choice" },
      "CHOICE(0)": { "caption": "First choice" },
      "Combo1": { "list": ["a", "b", 3] },
      "Image1": { "picture": "pictures/tiny.bmp" },
      "Grid1": { "csv": "cells.csv", "fixedRows": 1, "colWidths": [1000, -1],
                 "formats": [{ "row": 1, "col": 0, "bold": true, "foreColor": "#FF0000" }] },
      "Lv1": { "columns": [{ "text": "Name", "width": 1200 }, "Qty"],
               "items": [["apple", "3"], { "text": "pear", "subItems": ["4"], "checked": true }] },
      "Ghost": { "text": "nobody" }
    }
  })json");
  Write("pictures/tiny.bmp", TinyBitmap());
  // The file starts with a byte order mark, which must not end up in the first cell. One quoted
  // field holds a comma and another holds doubled quotes, so splitting at commas alone would give
  // wrong cells.
  Write("cells.csv", "\xEF\xBB\xBFName,Qty\r\n\"Smith, J\",\"say \"\"hi\"\"\"\r\n");
  auto loaded = Load(
      "VERSION 5.00\nBegin VB.Form Form1\n"
      "   Begin VB.Label Label1\n   End\n   Begin VB.TextBox Text1\n   End\n"
      "   Begin VB.OptionButton Choice\n      Index = 0\n   End\n"
      "   Begin VB.OptionButton Choice\n      Index = 1\n   End\n"
      "   Begin VB.ComboBox Combo1\n   End\n   Begin VB.Image Image1\n   End\n"
      "   Begin GridLib.MSFlexGrid Grid1\n   End\n   Begin LvLib.ListView Lv1\n   End\nEnd\n");
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  const LoadedForm& f = *loaded;
  EXPECT_EQ(Get<std::u16string>(Find(f, u"Label1"), u"Caption"), u"From the content file");
  // An array of texts becomes one text with CR LF between the lines.
  EXPECT_EQ(Get<std::u16string>(Find(f, u"Text1"), u"Text"), u"first\r\nsecond");
  // The position counts controls in file order: the label is 0, the text box 1, and the two
  // elements of the array 2 and 3.
  auto choice1 = std::dynamic_pointer_cast<Control>(f.form->controls().at(3));
  EXPECT_EQ(choice1->index(), std::optional<int16_t>(1));
  EXPECT_EQ(Get<std::u16string>(choice1, u"Caption"), u"Second choice");
  // Names match in any case.
  auto choice0 = std::dynamic_pointer_cast<Control>(f.form->controls().at(2));
  EXPECT_EQ(choice0->index(), std::optional<int16_t>(0));
  EXPECT_EQ(Get<std::u16string>(choice0, u"Caption"), u"First choice");
  // The number 3 in the JSON list is taken as the text "3".
  EXPECT_EQ(std::dynamic_pointer_cast<ComboBox>(Find(f, u"Combo1"))->items(),
            (std::vector<std::u16string>{u"a", u"b", u"3"}));
  EXPECT_EQ(std::dynamic_pointer_cast<Image>(Find(f, u"Image1"))->picture()->width(), 2);

  auto grid = Find(f, u"Grid1");
  // The row count comes from the CSV file, a heading and one record, because the form block gives
  // none.
  EXPECT_EQ(Get<int32_t>(grid, u"Rows"), 2);
  EXPECT_EQ(Get<int32_t>(grid, u"FixedRows"), 1);
  EXPECT_EQ(Get<std::u16string>(grid, u"TextMatrix", Index(0, 0)), u"Name");
  EXPECT_EQ(Get<std::u16string>(grid, u"TextMatrix", Index(1, 0)), u"Smith, J");
  EXPECT_EQ(Get<std::u16string>(grid, u"TextMatrix", Index(1, 1)), u"say \"hi\"");
  EXPECT_EQ(Get<int32_t>(grid, u"ColWidth", Index(0)), 1000);
  EXPECT_EQ(Get<int32_t>(grid, u"ColWidth", Index(1)), FlexGrid::kDefaultColWidth);  // -1 kept
  // The cell formats reach the cells.
  ASSERT_TRUE(grid->Let(u"Row", Variant(1)).ok() && grid->Let(u"Col", Variant(0)).ok());
  EXPECT_TRUE(Get<bool>(grid, u"CellFontBold"));
  // The JSON writes red first, "#FF0000", while the host's colour has red in the low byte:
  // 0x0000FF.
  EXPECT_EQ(Get<int32_t>(grid, u"CellForeColor"), 0x0000FF);
  // The neighbouring cell shows that the format was set on one cell and not on the row.
  ASSERT_TRUE(grid->Let(u"Col", Variant(1)).ok());
  EXPECT_FALSE(Get<bool>(grid, u"CellFontBold"));

  // Kept for the renderers that will show them.
  ASSERT_TRUE(f.content.has_value());
  // These point into the loaded content, so they are good only while the loaded result exists.
  const ControlContent* grid_content = nullptr;
  const ControlContent* list_view = nullptr;
  for (const auto& c : f.content->controls) {
    if (c.name == u"Grid1") grid_content = &c;
    if (c.name == u"Lv1") list_view = &c;
  }
  ASSERT_TRUE(grid_content && list_view);
  ASSERT_EQ(grid_content->grid->formats.size(), 1u);
  EXPECT_EQ(grid_content->grid->formats[0].fore_color, std::optional<int32_t>(0x0000FF));
  ASSERT_EQ(list_view->columns.size(), 2u);
  // A bare string as a column is its caption; the object form adds a width.
  EXPECT_EQ(list_view->columns[1].caption, u"Qty");
  ASSERT_EQ(list_view->items->size(), 2u);
  // The second item was written as an object, the first as an array; both end as entries of the
  // same list.
  EXPECT_EQ((*list_view->items)[1].sub_items, (std::vector<std::u16string>{u"4"}));
  EXPECT_EQ((*list_view->items)[1].checked, std::optional<bool>(true));

  ASSERT_EQ(f.warnings.size(), 1u);
  EXPECT_NE(f.warnings[0].message.find(u"Ghost"), std::u16string::npos);
}

TEST_F(FrmLoaderTest, BadContentFilesFail) {
  // A single image is enough, because the content is checked as it is read. The keys for cells and
  // CSV are refused for their values even on a control that has no cells.
  const std::string form =
      "VERSION 5.00\nBegin VB.Form Form1\n   Begin VB.Image Image1\n   End\nEnd\n";
  struct Case {
    std::string name;
    std::string json;
    std::u16string message_part;
  };
  // The path cases expect the same message as references in the form itself. 18446744073709551615
  // is the largest unsigned 64-bit number, and 4294967296 is 2 to the 32nd, which would become 0
  // if cut to 32 bits; a range check has to come before the narrowing.
  const Case cases[] = {
      {"malformed JSON", R"({"controls": {)", u"malformed JSON"},
      {"wrong type", R"({"controls": {"Image1": {"caption": 5}}})", u"controls.Image1.caption"},
      {"picture outside", R"({"controls": {"Image1": {"picture": "../x.bmp"}}})",
       u"leaves the form's folder"},
      {"csv outside", R"({"controls": {"Image1": {"csv": "/etc/passwd"}}})",
       u"leaves the form's folder"},
      {"bad index", R"json({"controls": {"Image1(x)": {}}})json", u"Name(index)"},
      {"future format", R"({"format": 2})", u"format 1"},
      // Read as a signed number it would wrap to -1 ("keep the default").
      {"whole number beyond 64 bits signed",
       R"({"controls": {"Image1": {"colWidths": [18446744073709551615]}}})",
       u"colWidths[0]: number out of range"},
      {"whole number beyond 32 bits", R"({"controls": {"Image1": {"rows": 4294967296}}})",
       u"rows: number out of range"},
      // Found by the fuzzer: the JSON reader throws on it rather than
      // reporting a parse error.
      {"number beyond a double", R"({"controls": {"Image1": {"rows": 77E7777}}})",
       u"a number in the JSON is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("Form1.frm.json", c.json);
    auto loaded = Load(form);
    ASSERT_FALSE(loaded.ok());
    // The error must point at the content file, since the form beside it is correct.
    EXPECT_NE(loaded.error().file.find(u"Form1.frm.json"), std::u16string::npos);
    EXPECT_NE(loaded.error().message.find(c.message_part), std::u16string::npos)
        << loaded.error().Describe();
  }
}

// Reads from the test data folder and writes nothing, so it needs no fixture. The form and its
// companions there have to stay in step with the values below.
TEST(FrmLoaderDataTest, LoadsTheCheckedInSampleWithItsContent) {
  auto loaded = LoadFormFile(FromUtf8(PAGORA_TEST_DATA "/forms/invoice.frm"));
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  EXPECT_TRUE(loaded->warnings.empty()) << loaded->warnings.front().Describe();
  auto notes = std::dynamic_pointer_cast<TextBox>(loaded->form->Find(u"txtNotes"));
  ASSERT_TRUE(notes);
  EXPECT_TRUE(notes->multi_line());
  EXPECT_EQ(notes->text(), u"Delivered in two parts.\r\nPaid in full.");
  auto lines = std::dynamic_pointer_cast<Control>(loaded->form->Find(u"grdLines"));
  ASSERT_TRUE(lines);
  // The cell is read by name and compared as text, so the trailing zero of "12.50" counts.
  auto cell = lines->Get(u"TextMatrix", Index(2, 1));
  ASSERT_TRUE(cell.ok());
  EXPECT_EQ(*cell->ToString(), u"12.50");
}

}  // namespace
}  // namespace platform::forms

namespace platform::forms {
namespace {

// The grids of the other maker load into classes of their own, from their
// design-time keys and the content file, with the members their printing
// reads.
TEST_F(FrmLoaderTest, OutsideGridsLoadTheirDesignKeysAndContent) {
  // The grids get their cells here and their design from the form; the third one takes records,
  // which fill its rows in the order of its columns.
  Write("Form1.frm.json", R"json({
    "format": 1,
    "controls": {
      "fg": { "cells": [["Item", "Qty"], ["Bolts", "12"], ["Nuts", "8"]],
              "formats": [{ "row": 1, "col": 0, "strikethrough": true }] },
      "fgOld": { "cells": [["A"], ["b"]] },
      "tdb": { "records": [["Nordic Steel", "+47 22", "x"], ["Baltic", "+371", "y"]] }
    }
  })json");
  // The column layout of the last grid sits in strings of the form "Column(0).Width=2725", which
  // have to be parsed a second time. They also hold entries that set nothing checked here, such as
  // the width in pixels, and a second split with another width.
  auto loaded = Load(
      "VERSION 5.00\nBegin VB.Form Form1\n"
      "   Begin VSFlex8LCtl.VSFlexGrid fg\n      Height = 2000\n      Width = 5000\n"
      "      Rows = 3\n      Cols = 2\n      FixedRows = 1\n      FixedCols = 0\n"
      "      FormatString = \"<Item|>Qty\"\n      MergeCells = 2\n      MergeRow(0) = -1\n"
      "      MergeCol(1) = -1\n      ExplorerBar = 1\n   End\n"
      "   Begin VSFlex6.vsFlexGrid fgOld\n      Top = 2400\n   End\n"
      "   Begin TrueOleDBGrid80.TDBGrid tdb\n      Top = 4000\n      Height = 2000\n"
      "      Caption = \"Suppliers\"\n      Columns.Count = 3\n"
      "      Columns(0).Caption = \"Supplier\"\n      Columns(0)._VlistStyle = 0\n"
      "      Columns(1).Caption = \"Telephone\"\n      Columns(1).Alignment = 1\n"
      "      Columns(2).Caption = \"Hidden\"\n"
      "      Splits(0)._ColumnProps(0) = \"Columns.Count=3\"\n"
      "      Splits(0)._ColumnProps(1) = \"Column(0).Width=2725\"\n"
      "      Splits(0)._ColumnProps(2) = \"Column(0)._WidthInPix=2646\"\n"
      "      Splits(0)._ColumnProps(3) = \"Column(2).Visible=0\"\n"
      "      Splits(1)._ColumnProps(1) = \"Column(0).Width=99\"\n"
      "      _StyleDefs(0) = \"_StyleRoot:id=0\"\n   End\nEnd\n");
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  // Reports each warning as a failure of its own, where a check for an empty list would show just
  // the first.
  for (const LoadWarning& w : loaded->warnings) ADD_FAILURE() << w.Describe();

  auto fg = Find(*loaded, u"fg");
  ASSERT_TRUE(std::dynamic_pointer_cast<VSFlexGrid>(fg));
  EXPECT_EQ(fg->TypeName(), u"VSFlexGrid");
  EXPECT_EQ(Get<int32_t>(fg, u"Rows"), 3);
  EXPECT_EQ(Get<int32_t>(fg, u"FixedCols"), 0);
  EXPECT_EQ(Get<int16_t>(fg, u"ColAlignment", Index(1)), 7);  // '>' aligns right
  EXPECT_EQ(Get<std::u16string>(fg, u"TextMatrix", Index(2, 0)), u"Nuts");
  EXPECT_EQ(Get<int16_t>(fg, u"MergeCells"), 2);
  EXPECT_TRUE(Get<bool>(fg, u"MergeRow", Index(0)));
  // A row without a MergeRow key reads false; with three rows, index 3 is already a bad row and
  // not just unset.
  EXPECT_FALSE(Get<bool>(fg, u"MergeRow", Index(2)));
  EXPECT_TRUE(Get<bool>(fg, u"MergeCol", Index(1)));
  EXPECT_EQ(fg->Get(u"MergeRow", Index(3)).number(), kErrInvalidRow);
  ASSERT_TRUE(fg->Let(u"Row", Variant(1)).ok());
  ASSERT_TRUE(fg->Let(u"Col", Variant(0)).ok());
  EXPECT_TRUE(Get<bool>(fg, u"CellFontStrikethru"));
  // Written under one spelling and read under the other: both names must reach the same value of
  // the current cell.
  ASSERT_TRUE(fg->Let(u"CellFontStrikethru", Variant(false)).ok());
  EXPECT_FALSE(Get<bool>(fg, u"CellFontStrikeThrough"));

  // The older release keeps the flex grid's spelling only.
  auto old = Find(*loaded, u"fgOld");
  ASSERT_TRUE(std::dynamic_pointer_cast<VSFlexGrid>(old));
  EXPECT_EQ(old->TypeName(), u"vsFlexGrid");
  // The member is missing because of the class name in the form, although both grids are objects
  // of the same C++ class.
  EXPECT_EQ(old->Get(u"CellFontStrikethru").number(), kErrMemberNotFound);
  EXPECT_TRUE(old->Get(u"CellFontStrikeThrough").ok());

  auto tdb = std::dynamic_pointer_cast<DataGrid>(Find(*loaded, u"tdb"));
  ASSERT_TRUE(tdb);
  EXPECT_EQ(tdb->TypeName(), u"TDBGrid");
  EXPECT_EQ(Get<std::u16string>(tdb, u"Caption"), u"Suppliers");
  ASSERT_EQ(tdb->column_count(), 3);
  EXPECT_EQ(tdb->column(0).caption, u"Supplier");
  // The second split says 99; taking the last value read instead of the first split's would show
  // here.
  EXPECT_EQ(tdb->column(0).width, 2725);  // the first split's layout
  EXPECT_EQ(tdb->column(1).alignment, 1);
  EXPECT_FALSE(tdb->column(2).visible);
  EXPECT_EQ(tdb->record_count(), 2);
  // Text needs a current column; the current record is still the first one.
  ASSERT_TRUE(tdb->Let(u"Col", Variant(0)).ok());
  EXPECT_EQ(Get<std::u16string>(tdb, u"Text"), u"Nordic Steel");
}

// A chart whose design is only in its own binary record is named: it would
// print the chart's defaults. The content file's "chart" silences it.
TEST_F(FrmLoaderTest, AChartWhoseDesignIsInItsRecordIsNamed) {
  // The record starts at offset 0, with its length in the first four bytes.
  Write("Form1.frx", U32(6) + std::string("\x98\x81\x00\xFF\x90\x8D", 6));
  const std::string form =
      "VERSION 5.00\nBegin VB.Form Form1\n"
      "   Begin MSChart20Lib.MSChart Chart1\n      OleObjectBlob = \"Form1.frx\":0000\n"
      "   End\nEnd\n";
  auto loaded = Load(form);
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  ASSERT_EQ(loaded->warnings.size(), 1u);
  // The message starts with the control's name, so a form with several charts shows which one is
  // meant.
  EXPECT_NE(loaded->warnings[0].message.find(u"Chart1: the chart's design is kept in a binary"),
            std::u16string::npos);
  EXPECT_EQ(loaded->warnings[0].line, 4);  // the record's line
  // The record stays in place and the same form is loaded again, so the content file is the only
  // thing that differs between the two loads.
  Write("Form1.frm.json",
        R"json({"format": 1, "controls": {"Chart1": {"chart": {"data": [[1, 2]]}}}})json");
  auto given = Load(form);
  ASSERT_TRUE(given.ok()) << given.error().Describe();
  for (const LoadWarning& w : given->warnings) ADD_FAILURE() << w.Describe();
}

}  // namespace
}  // namespace platform::forms
