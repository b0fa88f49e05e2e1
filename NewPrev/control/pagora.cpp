#include "NewPrev/control/pagora.h"

#include <limits>
#include <type_traits>
#include <utility>

#include "NewPrev/about.h"
#include "NewPrev/state.h"
#include "platform/device/printer.h"
#include "platform/host/steps.h"
#include "platform/ui/ui.h"

namespace newprev {

namespace {

using platform::Args;
using platform::HostError;
using platform::MemberKey;
using platform::ObjectRef;
using platform::Result;
using platform::Status;
using platform::Variant;

const MemberKey& EnabledKey() {
  static const MemberKey k(u"Enabled");
  return k;
}
const MemberKey& VisibleKey() {
  static const MemberKey k(u"Visible");
  return k;
}

platform::FontSpec OwnFontSpec() {
  platform::FontSpec font_spec;
  font_spec.name = u"Arial";
  font_spec.size = 9.75f;
  return font_spec;
}

}  // namespace

Pagora::Pagora(platform::ControlSite* site)
    : site_(nullptr),
      own_font_(platform::FontObject::Make(OwnFontSpec())),
      titles_font_(own_font_) {
  Module().Replay.BlankLine = MakeBlankLine();
  // The page store itself needs no preparation: it exists with the library
  // and is emptied by the job that fills it, so a second instance created
  // while a preview is open leaves that preview's pages alone.
  SetSite(site);
}

void Pagora::SetSite(platform::ControlSite* site) {
  if (site == nullptr || site_ != nullptr) return;
  site_ = site;
  if (auto surface = site_->Surface()) {
    platform::IgnoreError(surface->Set(u"Font", own_font_));
  }
  prev_btn_ = site_->AddConstituent(u"CommandButton", u"PrevBtn");
  printbt_ = site_->AddConstituent(u"CommandButton", u"Printbt");
  baki_ = site_->AddConstituent(u"PictureBox", u"baki");
  optyes_ = site_->AddConstituent(u"Image", u"Optyes");
  optino_ = site_->AddConstituent(u"Image", u"Optino");
  check_ = site_->AddConstituent(u"Image", u"Check");
  unchek_ = site_->AddConstituent(u"Image", u"Unchek");
  // The buttons start enabled and visible, as the face is designed.
  platform::IgnoreError(SetButton(prev_btn_, true, true));
  platform::IgnoreError(SetButton(printbt_, true, true));
  DecorateFace();
  OnResize();
}

// The job's windows do not outlive the control.
Pagora::~Pagora() { CloseJobWindows(); }

void Pagora::Changed(std::u16string_view property) {
  if (site_ != nullptr) {
    site_->PropertyChanged(property);
  }
}

Status Pagora::SetButton(const ObjectRef& button, bool enabled, bool also_visible) {
  if (!button) {
    return HostError::Of(platform::kErrNoObject);
  }
  HOST_TRY(button->Let(EnabledKey(), Variant(enabled)));
  if (also_visible) {
    HOST_TRY(button->Let(VisibleKey(), Variant(enabled)));
  }
  return Status::Ok();
}

void Pagora::MirrorAll() {
  MirroredSettings& m = Module().Mirror;
  m.PrevBtnCloseTip = s_.PrevBtnCloseTip;
  m.PrevPrintTip = s_.PrevPrintTip;
  m.PrevPrintVisible = s_.PrevPrintVisible;
  m.PrevBkColor = s_.PrevBkColor;
  m.Err_Mess = s_.Err_Mess;
}

// --- Settings ----------------------------------------------------------------

void Pagora::SetColor(Chromos value) {
  s_.Color = value;
  Changed(u"Color");
}

void Pagora::SetOrientation(Orenti value) {
  s_.Orientation = static_cast<int16_t>(value);
  // The printer takes 1 (portrait) or 2 (landscape). A stored value whose
  // successor does not fit 16 bits is an overflow, skipped like any other
  // failing printer step.
  const int32_t printer_value = int32_t{s_.Orientation} + 1;
  if (printer_value <= std::numeric_limits<int16_t>::max()) {
    if (auto* printer = platform::CurrentPrinters().Current()) {
      platform::IgnoreError(printer->SetOrientation(static_cast<int16_t>(printer_value)));
    }
    Module().Job.PrinterOrientation = static_cast<int16_t>(printer_value);
  }
  Changed(u"Orientation");
}

void Pagora::SetRepeatHeader(bool value) {
  s_.RepeatHeader = value;
  Changed(u"RepeatHeader");
}

void Pagora::SetLeftMargin(double value) {
  s_.LeftMargin = value;
  Changed(u"LeftMargin");
}

void Pagora::SetRightMargin(double value) {
  s_.RightMargin = value;
  Changed(u"RightMargin");
}

void Pagora::SetTopMargin(double value) {
  s_.TopMargin = value;
  Changed(u"TopMargin");
}

void Pagora::SetFootMargin(double value) {
  s_.FootMargin = value;
  Changed(u"FootMargin");
}

void Pagora::SetZoom(int16_t value) {
  if (value > 25 && value < 250) {
    s_.Zoom = value;
  }
  Changed(u"Zoom");
}

void Pagora::SetToolTipText(const std::u16string& value) {
  s_.ToolTipText = value;
  Changed(u"ToolTipText");
}

void Pagora::SetBtnsView_ToolTipText(const std::u16string& value) {
  s_.BtnsView_ToolTipText = value;
  Changed(u"BtnsView_ToolTipText");
}

void Pagora::SetTopTitle(const std::u16string& value) {
  s_.TopTitle = value;
  Changed(u"TopTitle");
}

void Pagora::SetBtnsView_Captions(const std::u16string& value) {
  s_.BtnsView_Captions = value;
  Changed(u"BtnsView_Captions");
}

Result<bool> Pagora::PrintBtnEnabled() { return platform::Read<bool>(printbt_, EnabledKey()); }

Status Pagora::SetPrintBtnEnabled(bool value) {
  HOST_TRY(SetButton(printbt_, value, false));
  Changed(u"PrintBtnEnabled");
  return Status::Ok();
}

Result<bool> Pagora::PreviewBtnEnabled() { return platform::Read<bool>(prev_btn_, EnabledKey()); }

Status Pagora::SetPreviewBtnEnabled(bool value) {
  HOST_TRY(SetButton(prev_btn_, value, true));
  Changed(u"PreviewBtnEnabled");
  return Status::Ok();
}

Status Pagora::SetTitlesFont(const ObjectRef& font) {
  if (!font) {
    return HostError::Of(platform::kErrNoObject);
  }
  titles_font_ = font;
  Changed(u"TitlesFont");
  return Status::Ok();
}

void Pagora::SetPagesNumbers(bool value) {
  s_.PagesNumbers = value;
  Changed(u"PagesNumbers");
}

void Pagora::SetTopFootAlignTxt(AlignTxt value) {
  s_.TopFootAlignTxt = value;
  Changed(u"TopFootAlignTxt");
}

void Pagora::SetFootTitle(const std::u16string& value) {
  s_.FootTitle = value;
  Changed(u"FootTitle");
}

void Pagora::SetBorderText(bool value) {
  s_.BorderText = value;
  Changed(u"BorderText");
}

void Pagora::SetShowPrinterAlways(bool value) {
  s_.ShowPrinterAlways = value;
  Changed(u"ShowPrinterAlways");
}

void Pagora::SetCopies(float value) {
  if (!(value > 0)) {
    return;
  }
  s_.Copies = value;
  Changed(u"Copies");
}

void Pagora::SetFromPage(int16_t value) {
  if ((s_.ToPage != 0 && value > s_.ToPage) || value < 0) {
    platform::CurrentUi().MessageBox(u"FromPage must be smaller or equal to ToPage",
                                     platform::MessageIcon::Critical);
  } else {
    s_.FromPage = value;
  }
  Changed(u"FromPage");
}

void Pagora::SetToPage(int16_t value) {
  if ((value != 0 && value < s_.FromPage) || value < 0) {
    platform::CurrentUi().MessageBox(u"ToPage must be bigger or equal to FromPage",
                                     platform::MessageIcon::Critical);
  } else {
    s_.ToPage = value;
  }
  Changed(u"ToPage");
}

void Pagora::SetPrViewMonochrome(bool value) {
  s_.PrViewMonochrome = value;
  Changed(u"PrViewMonochrome");
}

std::u16string Pagora::PrevBtnCloseTip() {
  Module().Mirror.PrevBtnCloseTip = s_.PrevBtnCloseTip;
  return s_.PrevBtnCloseTip;
}

void Pagora::SetPrevBtnCloseTip(const std::u16string& value) {
  s_.PrevBtnCloseTip = value;
  Module().Mirror.PrevBtnCloseTip = value;
  Changed(u"PrevBtnCloseTip");
}

int32_t Pagora::PrevBkColor() {
  Module().Mirror.PrevBkColor = s_.PrevBkColor;
  return s_.PrevBkColor;
}

void Pagora::SetPrevBkColor(int32_t value) {
  s_.PrevBkColor = value;
  Module().Mirror.PrevBkColor = value;
  Changed(u"PrevBkColor");
}

bool Pagora::PrevPrintVisible() {
  Module().Mirror.PrevPrintVisible = s_.PrevPrintVisible;
  return s_.PrevPrintVisible;
}

void Pagora::SetPrevPrintVisible(bool value) {
  s_.PrevPrintVisible = value;
  Module().Mirror.PrevPrintVisible = value;
  Changed(u"PrevPrintVisible");
}

void Pagora::SetPrevPrintTip(const Variant& value) {
  s_.PrevPrintTip = value;
  Module().Mirror.PrevPrintTip = value;
  Changed(u"PrevPrintTip");
}

void Pagora::SetSideBySide(bool value) {
  s_.SideBySide = value;
  Changed(u"SideBySide");
}

void Pagora::SetPrinterMess(const std::u16string& value) {
  s_.PrinterMess = value;
  Changed(u"PrinterMess");
}

std::u16string Pagora::Err_Mess() {
  Module().Mirror.Err_Mess = s_.Err_Mess;
  return s_.Err_Mess;
}

void Pagora::SetErr_Mess(const std::u16string& value) {
  s_.Err_Mess = value;
  Module().Mirror.Err_Mess = value;
  Changed(u"Err_Mess");
}

void Pagora::SetGridLinesOK(bool value) {
  s_.GridLinesOK = value;
  Changed(u"GridLinesOK");
}

void Pagora::SetRightOffset(double value) {
  s_.RightOffset = value;
  Changed(u"RightOffset");
}

void Pagora::SetGridToFit(ToFit value) {
  s_.GridToFit = value;
  Changed(u"GridToFit");
}

void Pagora::SetScalePrnGrph(double value) {
  s_.ScalePrnGrph = value;
  Changed(u"ScalePrnGrph");
}

void Pagora::SetClickToStop(const std::u16string& value) {
  s_.ClickToStop = value;
  Changed(u"ClickToStop");
}

void Pagora::SetPagesDef(const std::u16string& value) {
  s_.PagesDef = value;
  Changed(u"PagesDef");
}

void Pagora::SetEscStr(const std::u16string& value) {
  s_.EscStr = value;
  Changed(u"EscStr");
}

// --- Methods and events --------------------------------------------------------

void Pagora::ShowAboutBox() {
  platform::CurrentUi().MessageBox(AboutText(), platform::MessageIcon::Information,
                                   u"About Pagora");
}

void Pagora::About() { ShowAboutBox(); }

void Pagora::RaiseBeforePrint(bool& cancel, int16_t& mode) {
  if (BeforePrint) {
    BeforePrint(cancel, mode);
  }
}

void Pagora::RaiseAfterPrint() {
  if (AfterPrint) {
    AfterPrint();
  }
}

// --- Persistence -----------------------------------------------------------------

void Pagora::InitProperties() {
  s_ = PrintSettings();
  titles_font_ = own_font_;
  MirrorAll();
}

namespace {

// Reads a key into `target` when the stored value converts to its type; a
// value that does not convert leaves the target as it was.
template <class T>
void Load(platform::PropertyBag& bag, std::u16string_view key, const Variant& default_value,
          T& target) {
  platform::TryAssign(target, Result<Variant>(bag.ReadProperty(key, default_value)));
}

// The same for a setting held as an enumeration of `Wire` values.
template <class Wire, class Enum>
void LoadEnum(platform::PropertyBag& bag, std::u16string_view key, const Variant& default_value,
              Enum& target) {
  Wire wire{};
  if (platform::TryAssign(wire, Result<Variant>(bag.ReadProperty(key, default_value)))) {
    target = static_cast<Enum>(wire);
  }
}

Variant Long(int32_t v) { return Variant::Long(v); }
Variant Int(int16_t v) { return Variant::Integer(v); }
template <class Enum>
Variant LongOf(Enum v) {
  return Variant::Long(static_cast<int32_t>(v));
}

}  // namespace

void Pagora::ReadProperties(platform::PropertyBag& bag) {
  const PrintSettings d;
  LoadEnum<int32_t>(bag, u"Color", Int(0), s_.Color);
  Load(bag, u"Orientation", Int(0), s_.Orientation);
  Load(bag, u"RepeatHeader", true, s_.RepeatHeader);
  Load(bag, u"LeftMargin", d.LeftMargin, s_.LeftMargin);
  Load(bag, u"RightMargin", d.RightMargin, s_.RightMargin);
  Load(bag, u"TopMargin", d.TopMargin, s_.TopMargin);
  Load(bag, u"FootMargin", d.FootMargin, s_.FootMargin);
  Load(bag, u"Zoom", Int(100), s_.Zoom);
  Load(bag, u"ToolTipText", d.ToolTipText, s_.ToolTipText);
  Load(bag, u"BtnsView_Captions", d.BtnsView_Captions, s_.BtnsView_Captions);
  Load(bag, u"BtnsView_ToolTipText", d.BtnsView_ToolTipText, s_.BtnsView_ToolTipText);
  Load(bag, u"TopTitle", d.TopTitle, s_.TopTitle);

  bool print_enabled = true;
  Load(bag, u"PrintBtnEnabled", true, print_enabled);
  platform::IgnoreError(SetButton(printbt_, print_enabled, false));
  bool preview_enabled = true;
  Load(bag, u"PreviewBtnEnabled", true, preview_enabled);
  if (prev_btn_) {
    platform::IgnoreError(prev_btn_->Let(EnabledKey(), Variant(preview_enabled)));
    // The preview button is visible exactly when it is enabled.
    platform::TryGet(preview_enabled, prev_btn_, EnabledKey());
    platform::IgnoreError(prev_btn_->Let(VisibleKey(), Variant(preview_enabled)));
  }

  {
    Variant font = bag.ReadProperty(u"TitlesFont", Variant(ObjectRef(own_font_)));
    if (font.IsObject() && font.object_ref()) {
      titles_font_ = font.object_ref();
    }
  }
  Load(bag, u"PagesNumbers", true, s_.PagesNumbers);
  LoadEnum<int32_t>(bag, u"TopFootAlignTxt", Int(0), s_.TopFootAlignTxt);
  Load(bag, u"FootTitle", d.FootTitle, s_.FootTitle);
  Load(bag, u"BorderText", false, s_.BorderText);
  Load(bag, u"ShowPrinterAlways", false, s_.ShowPrinterAlways);
  Load(bag, u"Copies", Int(1), s_.Copies);
  Load(bag, u"FromPage", Int(1), s_.FromPage);
  Load(bag, u"ToPage", Int(100), s_.ToPage);
  Load(bag, u"PrViewMonochrome", false, s_.PrViewMonochrome);
  Load(bag, u"PrevBkColor", Long(d.PrevBkColor), s_.PrevBkColor);
  Load(bag, u"PrevPrintVisible", true, s_.PrevPrintVisible);
  Load(bag, u"SideBySide", false, s_.SideBySide);
  Load(bag, u"PrinterMess", d.PrinterMess, s_.PrinterMess);
  Load(bag, u"Err_Mess", d.Err_Mess, s_.Err_Mess);
  Load(bag, u"GridLinesOK", true, s_.GridLinesOK);
  Load(bag, u"RightOffset", Int(0), s_.RightOffset);
  LoadEnum<int32_t>(bag, u"GridToFit", Int(1), s_.GridToFit);
  Load(bag, u"ScalePrnGrph", Int(1), s_.ScalePrnGrph);
  Load(bag, u"ClickToStop", d.ClickToStop, s_.ClickToStop);
  Load(bag, u"PagesDef", d.PagesDef, s_.PagesDef);
  Load(bag, u"EscStr", d.EscStr, s_.EscStr);

  // The two preview tips are not saved: a loaded control starts without them.
  s_.PrevBtnCloseTip.clear();
  s_.PrevPrintTip = Variant();
  MirrorAll();
}

void Pagora::WriteProperties(platform::PropertyBag& bag) {
  const PrintSettings d;
  bag.WriteProperty(u"Color", LongOf(s_.Color), Int(0));
  bag.WriteProperty(u"Orientation", Int(s_.Orientation), Int(0));
  bag.WriteProperty(u"RepeatHeader", s_.RepeatHeader, true);
  bag.WriteProperty(u"LeftMargin", s_.LeftMargin, d.LeftMargin);
  bag.WriteProperty(u"RightMargin", s_.RightMargin, d.RightMargin);
  bag.WriteProperty(u"TopMargin", s_.TopMargin, d.TopMargin);
  bag.WriteProperty(u"FootMargin", s_.FootMargin, d.FootMargin);
  bag.WriteProperty(u"Zoom", Int(s_.Zoom), Int(100));
  bag.WriteProperty(u"ToolTipText", s_.ToolTipText, d.ToolTipText);
  bag.WriteProperty(u"BtnsView_Captions", s_.BtnsView_Captions, d.BtnsView_Captions);
  bag.WriteProperty(u"BtnsView_ToolTipText", s_.BtnsView_ToolTipText, d.BtnsView_ToolTipText);
  bag.WriteProperty(u"TopTitle", s_.TopTitle, d.TopTitle);
  // A button whose state cannot be read is saved as the default.
  bag.WriteProperty(u"PrintBtnEnabled", PrintBtnEnabled().value_or(true), true);
  bag.WriteProperty(u"PreviewBtnEnabled", PreviewBtnEnabled().value_or(true), true);
  bag.WriteProperty(u"TitlesFont", Variant(titles_font_), Variant(ObjectRef(own_font_)));
  bag.WriteProperty(u"PagesNumbers", s_.PagesNumbers, true);
  bag.WriteProperty(u"TopFootAlignTxt", LongOf(s_.TopFootAlignTxt), Int(0));
  bag.WriteProperty(u"FootTitle", s_.FootTitle, d.FootTitle);
  bag.WriteProperty(u"BorderText", s_.BorderText, false);
  bag.WriteProperty(u"ShowPrinterAlways", s_.ShowPrinterAlways, false);
  bag.WriteProperty(u"Copies", s_.Copies, Int(1));
  bag.WriteProperty(u"FromPage", Int(s_.FromPage), Int(1));
  bag.WriteProperty(u"ToPage", Int(s_.ToPage), Int(100));
  bag.WriteProperty(u"PrViewMonochrome", s_.PrViewMonochrome, false);
  bag.WriteProperty(u"PrevBkColor", Long(s_.PrevBkColor), Long(d.PrevBkColor));
  bag.WriteProperty(u"PrevPrintVisible", s_.PrevPrintVisible, true);
  bag.WriteProperty(u"SideBySide", s_.SideBySide, false);
  bag.WriteProperty(u"PrinterMess", s_.PrinterMess, d.PrinterMess);
  bag.WriteProperty(u"Err_Mess", s_.Err_Mess, d.Err_Mess);
  bag.WriteProperty(u"GridLinesOK", s_.GridLinesOK, true);
  bag.WriteProperty(u"RightOffset", s_.RightOffset, Int(0));
  bag.WriteProperty(u"GridToFit", LongOf(s_.GridToFit), Int(1));
  bag.WriteProperty(u"ScalePrnGrph", s_.ScalePrnGrph, Int(1));
  bag.WriteProperty(u"ClickToStop", s_.ClickToStop, d.ClickToStop);
  bag.WriteProperty(u"PagesDef", s_.PagesDef, d.PagesDef);
  bag.WriteProperty(u"EscStr", s_.EscStr, d.EscStr);
}

// --- Late-bound access -------------------------------------------------------------

namespace {

using PagoraTable = platform::MemberTable<Pagora>;

template <class T>
Variant ToVariant(const T& v) {
  if constexpr (std::is_enum_v<T>) {
    return Variant(static_cast<std::underlying_type_t<T>>(v));
  } else {
    return Variant(v);
  }
}

template <class T>
struct SetterParam;
template <class R, class P>
struct SetterParam<R (Pagora::*)(P)> {
  using type = std::remove_cvref_t<P>;
};

// A property reached by name: `Wire` is the variant type an assignment is
// converted to (Integer for settings held as 16-bit, Long for colours and
// enumerations) before the typed setter runs.
template <class Wire, class Get, class Set>
void AddProperty(PagoraTable& t, std::u16string_view name, Get get, Set set) {
  using Param = typename SetterParam<Set>::type;
  t.Property(
      name,
      [get](Pagora& p, Args a) -> Result<Variant> {
        if (!a.empty()) {
          return HostError::Of(platform::kErrInvalidCall);
        }
        auto value = (p.*get)();
        if constexpr (requires { value.ok(); }) {
          if (!value) {
            return value.error();
          }
          return ToVariant(*value);
        } else {
          return ToVariant(static_cast<Wire>(value));
        }
      },
      [set](Pagora& p, Args a, const Variant& v) -> Status {
        if (!a.empty()) {
          return HostError::Of(platform::kErrInvalidCall);
        }
        auto wire = v.To<Wire>();
        if (!wire) {
          return wire.error();
        }
        if constexpr (std::is_same_v<decltype((p.*set)(std::declval<Param>())), Status>) {
          return (p.*set)(static_cast<Param>(*wire));
        } else {
          (p.*set)(static_cast<Param>(*wire));
          return Status::Ok();
        }
      });
}

}  // namespace

PagoraTable Pagora::BuildTable() {
  PagoraTable t;
  using P = Pagora;
  AddProperty<int32_t>(t, u"Color", &P::Color, &P::SetColor);
  AddProperty<int16_t>(t, u"Orientation", &P::Orientation, &P::SetOrientation);
  AddProperty<bool>(t, u"RepeatHeader", &P::RepeatHeader, &P::SetRepeatHeader);
  AddProperty<double>(t, u"LeftMargin", &P::LeftMargin, &P::SetLeftMargin);
  AddProperty<double>(t, u"RightMargin", &P::RightMargin, &P::SetRightMargin);
  AddProperty<double>(t, u"TopMargin", &P::TopMargin, &P::SetTopMargin);
  AddProperty<double>(t, u"FootMargin", &P::FootMargin, &P::SetFootMargin);
  AddProperty<int16_t>(t, u"Zoom", &P::Zoom, &P::SetZoom);
  AddProperty<std::u16string>(t, u"ToolTipText", &P::ToolTipText, &P::SetToolTipText);
  AddProperty<std::u16string>(t, u"BtnsView_ToolTipText", &P::BtnsView_ToolTipText,
                              &P::SetBtnsView_ToolTipText);
  AddProperty<std::u16string>(t, u"TopTitle", &P::TopTitle, &P::SetTopTitle);
  AddProperty<std::u16string>(t, u"BtnsView_Captions", &P::BtnsView_Captions,
                              &P::SetBtnsView_Captions);
  AddProperty<bool>(t, u"PrintBtnEnabled", &P::PrintBtnEnabled, &P::SetPrintBtnEnabled);
  AddProperty<bool>(t, u"PreviewBtnEnabled", &P::PreviewBtnEnabled, &P::SetPreviewBtnEnabled);
  // TitlesFont is assigned by reference (SetMember); a plain let is refused.
  t.Property(u"TitlesFont", [](Pagora& p, Args a) -> Result<Variant> {
    if (!a.empty()) {
      return HostError::Of(platform::kErrInvalidCall);
    }
    return Variant(p.TitlesFont());
  });
  AddProperty<bool>(t, u"PagesNumbers", &P::PagesNumbers, &P::SetPagesNumbers);
  AddProperty<int32_t>(t, u"TopFootAlignTxt", &P::TopFootAlignTxt, &P::SetTopFootAlignTxt);
  AddProperty<std::u16string>(t, u"FootTitle", &P::FootTitle, &P::SetFootTitle);
  AddProperty<bool>(t, u"BorderText", &P::BorderText, &P::SetBorderText);
  AddProperty<bool>(t, u"ShowPrinterAlways", &P::ShowPrinterAlways, &P::SetShowPrinterAlways);
  AddProperty<float>(t, u"Copies", &P::Copies, &P::SetCopies);
  AddProperty<int16_t>(t, u"FromPage", &P::FromPage, &P::SetFromPage);
  AddProperty<int16_t>(t, u"ToPage", &P::ToPage, &P::SetToPage);
  AddProperty<bool>(t, u"PrViewMonochrome", &P::PrViewMonochrome, &P::SetPrViewMonochrome);
  AddProperty<std::u16string>(t, u"PrevBtnCloseTip", &P::PrevBtnCloseTip, &P::SetPrevBtnCloseTip);
  AddProperty<int32_t>(t, u"PrevBkColor", &P::PrevBkColor, &P::SetPrevBkColor);
  AddProperty<bool>(t, u"PrevPrintVisible", &P::PrevPrintVisible, &P::SetPrevPrintVisible);
  AddProperty<Variant>(t, u"PrevPrintTip", &P::PrevPrintTip, &P::SetPrevPrintTip);
  AddProperty<bool>(t, u"SideBySide", &P::SideBySide, &P::SetSideBySide);
  AddProperty<std::u16string>(t, u"PrinterMess", &P::PrinterMess, &P::SetPrinterMess);
  AddProperty<std::u16string>(t, u"Err_Mess", &P::Err_Mess, &P::SetErr_Mess);
  AddProperty<bool>(t, u"GridLinesOK", &P::GridLinesOK, &P::SetGridLinesOK);
  AddProperty<double>(t, u"RightOffset", &P::RightOffset, &P::SetRightOffset);
  AddProperty<int32_t>(t, u"GridToFit", &P::GridToFit, &P::SetGridToFit);
  AddProperty<double>(t, u"ScalePrnGrph", &P::ScalePrnGrph, &P::SetScalePrnGrph);
  AddProperty<std::u16string>(t, u"ClickToStop", &P::ClickToStop, &P::SetClickToStop);
  AddProperty<std::u16string>(t, u"PagesDef", &P::PagesDef, &P::SetPagesDef);
  AddProperty<std::u16string>(t, u"EscStr", &P::EscStr, &P::SetEscStr);

  t.Method(u"ShowAboutBox", [](Pagora& p, Args) -> Result<Variant> {
    p.ShowAboutBox();
    return Variant();
  });
  t.Method(u"About", [](Pagora& p, Args) -> Result<Variant> {
    p.About();
    return Variant();
  });
  t.Method(u"Preview", [](Pagora& p, Args) -> Result<Variant> { return Variant(p.Preview()); });
  t.Method(u"LVPrint", [](Pagora& p, Args) -> Result<Variant> { return Variant(p.LVPrint()); });
  t.Method(u"ShowPrinter",
           [](Pagora& p, Args) -> Result<Variant> { return Variant(p.ShowPrinter()); });
  t.Method(u"PrinterEin", [](Pagora& p, Args) -> Result<Variant> {
    p.PrinterEin();
    return Variant();
  });
  return t;
}

const PagoraTable& Pagora::Table() {
  static const platform::MemberTable<Pagora> table = BuildTable();
  return table;
}

namespace {

// An assignment to the control itself, or a read of it, goes to Color.
MemberKey Resolve(MemberKey member) {
  static const MemberKey kColor(u"Color");
  return member == platform::DefaultMember() ? kColor : member;
}

}  // namespace

Result<Variant> Pagora::GetMember(MemberKey member, Args args) {
  return Table().Get(*this, Resolve(member), args);
}

Status Pagora::LetMember(MemberKey member, Args args, const Variant& value) {
  return Table().Let(*this, Resolve(member), args, value);
}

Status Pagora::SetMember(MemberKey member, Args args, const ObjectRef& value) {
  static const MemberKey kTitlesFont(u"TitlesFont");
  if (member == kTitlesFont) {
    if (!args.empty()) {
      return HostError::Of(platform::kErrInvalidCall);
    }
    return SetTitlesFont(value);
  }
  return LetMember(member, args, Variant(value));
}

Result<Variant> Pagora::CallMember(MemberKey member, Args args) {
  return Table().Call(*this, Resolve(member), args);
}

}  // namespace newprev
