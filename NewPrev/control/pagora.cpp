#include "NewPrev/control/pagora.h"

#include <limits>
#include <type_traits>
#include <utility>

#include "NewPrev/about.h"
#include "NewPrev/control/pagora_settings.h"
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
  settings::ForEach([this](const auto& row) {
    if constexpr (requires { row.mirror; }) {
      if (row.mirror) {
        Module().Mirror.*row.mirror = s_.*row.field;
      }
    }
  });
}

// --- Settings ----------------------------------------------------------------

template <class Row>
void Pagora::Assign(const Row& row, const typename Row::Type& value) {
  const settings::Verdict verdict = row.check ? row.check(s_, value) : settings::Verdict::Store;
  if (verdict == settings::Verdict::Drop) {
    return;
  }
  if (verdict == settings::Verdict::Store) {
    s_.*row.field = value;
    if (row.mirror) {
      Module().Mirror.*row.mirror = value;
    }
    if (row.stored) {
      row.stored(s_);
    }
  }
  Changed(row.name);
}

template <class Row>
const typename Row::Type& Pagora::Read(const Row& row) {
  if (row.mirror && row.mirror_on_read) {
    Module().Mirror.*row.mirror = s_.*row.field;
  }
  return s_.*row.field;
}

namespace settings {

Verdict ZoomInRange(const PrintSettings&, const int16_t& value) {
  return value > 25 && value < 250 ? Verdict::Store : Verdict::Ignore;
}

Verdict KeyColumnsNotNegative(const PrintSettings&, const int16_t& value) {
  return value >= 0 ? Verdict::Store : Verdict::Ignore;
}

// Not above 0 (NaN included): ignored silently.
Verdict CopiesAboveZero(const PrintSettings&, const float& value) {
  return value > 0 ? Verdict::Store : Verdict::Drop;
}

Verdict FromPageInOrder(const PrintSettings& current, const int16_t& value) {
  if ((current.ToPage != 0 && value > current.ToPage) || value < 0) {
    platform::CurrentUi().MessageBox(u"FromPage must be smaller or equal to ToPage",
                                     platform::MessageIcon::Critical);
    return Verdict::Ignore;
  }
  return Verdict::Store;
}

// 0 means no last page.
Verdict ToPageInOrder(const PrintSettings& current, const int16_t& value) {
  if ((value != 0 && value < current.FromPage) || value < 0) {
    platform::CurrentUi().MessageBox(u"ToPage must be bigger or equal to FromPage",
                                     platform::MessageIcon::Critical);
    return Verdict::Ignore;
  }
  return Verdict::Store;
}

void OrientationToPrinter(const PrintSettings& now) {
  // The printer takes 1 (portrait) or 2 (landscape). A stored value whose
  // successor does not fit 16 bits is an overflow, skipped like any other
  // failing printer step.
  const int32_t printer_value = int32_t{now.Orientation} + 1;
  if (printer_value <= std::numeric_limits<int16_t>::max()) {
    if (auto* printer = platform::CurrentPrinters().Current()) {
      platform::IgnoreError(printer->SetOrientation(static_cast<int16_t>(printer_value)));
    }
    Module().Job.PrinterOrientation = static_cast<int16_t>(printer_value);
  }
}

}  // namespace settings

void Pagora::SetColor(Chromos value) { Assign(settings::Color, value); }
void Pagora::SetOrientation(Orenti value) {
  Assign(settings::Orientation, static_cast<int16_t>(value));
}
void Pagora::SetRepeatHeader(bool value) { Assign(settings::RepeatHeader, value); }
void Pagora::SetLeftMargin(double value) { Assign(settings::LeftMargin, value); }
void Pagora::SetRightMargin(double value) { Assign(settings::RightMargin, value); }
void Pagora::SetTopMargin(double value) { Assign(settings::TopMargin, value); }
void Pagora::SetFootMargin(double value) { Assign(settings::FootMargin, value); }
void Pagora::SetZoom(int16_t value) { Assign(settings::Zoom, value); }
void Pagora::SetToolTipText(const std::u16string& value) { Assign(settings::ToolTipText, value); }
void Pagora::SetBtnsView_ToolTipText(const std::u16string& value) {
  Assign(settings::BtnsView_ToolTipText, value);
}
void Pagora::SetTopTitle(const std::u16string& value) { Assign(settings::TopTitle, value); }
void Pagora::SetBtnsView_Captions(const std::u16string& value) {
  Assign(settings::BtnsView_Captions, value);
}
void Pagora::SetPagesNumbers(bool value) { Assign(settings::PagesNumbers, value); }
void Pagora::SetTopFootAlignTxt(AlignTxt value) { Assign(settings::TopFootAlignTxt, value); }
void Pagora::SetFootTitle(const std::u16string& value) { Assign(settings::FootTitle, value); }
void Pagora::SetBorderText(bool value) { Assign(settings::BorderText, value); }
void Pagora::SetShowPrinterAlways(bool value) { Assign(settings::ShowPrinterAlways, value); }
void Pagora::SetCopies(float value) { Assign(settings::Copies, value); }
void Pagora::SetFromPage(int16_t value) { Assign(settings::FromPage, value); }
void Pagora::SetToPage(int16_t value) { Assign(settings::ToPage, value); }
void Pagora::SetPrViewMonochrome(bool value) { Assign(settings::PrViewMonochrome, value); }
std::u16string Pagora::PrevBtnCloseTip() { return Read(settings::PrevBtnCloseTip); }
void Pagora::SetPrevBtnCloseTip(const std::u16string& value) {
  Assign(settings::PrevBtnCloseTip, value);
}
int32_t Pagora::PrevBkColor() { return Read(settings::PrevBkColor); }
void Pagora::SetPrevBkColor(int32_t value) { Assign(settings::PrevBkColor, value); }
bool Pagora::PrevPrintVisible() { return Read(settings::PrevPrintVisible); }
void Pagora::SetPrevPrintVisible(bool value) { Assign(settings::PrevPrintVisible, value); }
void Pagora::SetPrevPrintTip(const Variant& value) { Assign(settings::PrevPrintTip, value); }
void Pagora::SetSideBySide(bool value) { Assign(settings::SideBySide, value); }
void Pagora::SetPrinterMess(const std::u16string& value) { Assign(settings::PrinterMess, value); }
std::u16string Pagora::Err_Mess() { return Read(settings::Err_Mess); }
void Pagora::SetErr_Mess(const std::u16string& value) { Assign(settings::Err_Mess, value); }
void Pagora::SetGridLinesOK(bool value) { Assign(settings::GridLinesOK, value); }
void Pagora::SetRightOffset(double value) { Assign(settings::RightOffset, value); }
void Pagora::SetGridToFit(ToFit value) { Assign(settings::GridToFit, value); }
void Pagora::SetKeyColumns(int16_t value) { Assign(settings::KeyColumns, value); }
void Pagora::SetScalePrnGrph(double value) { Assign(settings::ScalePrnGrph, value); }
void Pagora::SetClickToStop(const std::u16string& value) { Assign(settings::ClickToStop, value); }
void Pagora::SetPagesDef(const std::u16string& value) { Assign(settings::PagesDef, value); }
void Pagora::SetEscStr(const std::u16string& value) { Assign(settings::EscStr, value); }

// --- The face's properties ------------------------------------------------------

Result<bool> Pagora::PrintBtnEnabled() { return platform::Read<bool>(printbt_, EnabledKey()); }

Status Pagora::SetPrintBtnEnabled(bool value) {
  HOST_TRY(SetButton(printbt_, value, false));
  Changed(settings::PrintBtnEnabled.name);
  return Status::Ok();
}

Result<bool> Pagora::PreviewBtnEnabled() { return platform::Read<bool>(prev_btn_, EnabledKey()); }

Status Pagora::SetPreviewBtnEnabled(bool value) {
  HOST_TRY(SetButton(prev_btn_, value, true));
  Changed(settings::PreviewBtnEnabled.name);
  return Status::Ok();
}

Status Pagora::SetTitlesFont(const ObjectRef& font) {
  if (!font) {
    return HostError::Of(platform::kErrNoObject);
  }
  titles_font_ = font;
  Changed(settings::TitlesFont.name);
  return Status::Ok();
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

// A setting's value as it is saved and read late-bound.
template <class Row>
Variant WireValue(const Row& row, const typename Row::Type& value) {
  if constexpr (std::is_same_v<typename Row::WireType, Variant>) {
    return value;
  } else {
    return Variant(static_cast<typename Row::WireType>(value));
  }
}

}  // namespace

void Pagora::ReadProperties(platform::PropertyBag& bag) {
  const PrintSettings d;
  settings::ForEach([&](const auto& row) {
    using Row = std::remove_cvref_t<decltype(row)>;
    if constexpr (std::is_same_v<Row, settings::Face>) {
      ReadFace(bag, row);
    } else if (!row.saved) {
      // Not saved: a loaded control starts without it.
      s_.*row.field = d.*row.field;
    } else {
      // A stored value that does not convert leaves the setting as it was.
      typename Row::WireType wire{};
      if (platform::TryAssign(
              wire, Result<Variant>(bag.ReadProperty(row.name, WireValue(row, d.*row.field))))) {
        s_.*row.field = static_cast<typename Row::Type>(wire);
      }
    }
  });
  MirrorAll();
}

void Pagora::ReadFace(platform::PropertyBag& bag, const settings::Face& row) {
  switch (row.which) {
    case settings::FaceProperty::PrintButtonEnabled: {
      bool enabled = true;
      platform::TryAssign(enabled, Result<Variant>(bag.ReadProperty(row.name, true)));
      platform::IgnoreError(SetButton(printbt_, enabled, false));
      return;
    }
    case settings::FaceProperty::PreviewButtonEnabled: {
      bool enabled = true;
      platform::TryAssign(enabled, Result<Variant>(bag.ReadProperty(row.name, true)));
      if (prev_btn_) {
        platform::IgnoreError(prev_btn_->Let(EnabledKey(), Variant(enabled)));
        // The preview button is visible exactly when it is enabled.
        platform::TryGet(enabled, prev_btn_, EnabledKey());
        platform::IgnoreError(prev_btn_->Let(VisibleKey(), Variant(enabled)));
      }
      return;
    }
    case settings::FaceProperty::TitlesFont: {
      Variant font = bag.ReadProperty(row.name, Variant(ObjectRef(own_font_)));
      if (font.IsObject() && font.object_ref()) {
        titles_font_ = font.object_ref();
      }
      return;
    }
  }
}

void Pagora::WriteProperties(platform::PropertyBag& bag) {
  const PrintSettings d;
  settings::ForEach([&](const auto& row) {
    using Row = std::remove_cvref_t<decltype(row)>;
    if constexpr (std::is_same_v<Row, settings::Face>) {
      switch (row.which) {
        // A button whose state cannot be read is saved as the default.
        case settings::FaceProperty::PrintButtonEnabled:
          bag.WriteProperty(row.name, PrintBtnEnabled().value_or(true), true);
          return;
        case settings::FaceProperty::PreviewButtonEnabled:
          bag.WriteProperty(row.name, PreviewBtnEnabled().value_or(true), true);
          return;
        case settings::FaceProperty::TitlesFont:
          bag.WriteProperty(row.name, Variant(titles_font_), Variant(ObjectRef(own_font_)));
          return;
      }
    } else if (row.saved) {
      bag.WriteProperty(row.name, WireValue(row, s_.*row.field), WireValue(row, d.*row.field));
    }
  });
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
  settings::ForEach([&t](const auto& row) {
    using Row = std::remove_cvref_t<decltype(row)>;
    if constexpr (std::is_same_v<Row, settings::Face>) {
      switch (row.which) {
        case settings::FaceProperty::PrintButtonEnabled:
          AddProperty<bool>(t, row.name, &P::PrintBtnEnabled, &P::SetPrintBtnEnabled);
          return;
        case settings::FaceProperty::PreviewButtonEnabled:
          AddProperty<bool>(t, row.name, &P::PreviewBtnEnabled, &P::SetPreviewBtnEnabled);
          return;
        case settings::FaceProperty::TitlesFont:
          // Assigned by reference (SetMember); a plain let is refused.
          t.Property(row.name, [](Pagora& p, Args a) -> Result<Variant> {
            if (!a.empty()) {
              return HostError::Of(platform::kErrInvalidCall);
            }
            return Variant(p.TitlesFont());
          });
          return;
      }
    } else {
      t.Property(
          row.name,
          [row](Pagora& p, Args a) -> Result<Variant> {
            if (!a.empty()) {
              return HostError::Of(platform::kErrInvalidCall);
            }
            return WireValue(row, p.Read(row));
          },
          [row](Pagora& p, Args a, const Variant& v) -> Status {
            if (!a.empty()) {
              return HostError::Of(platform::kErrInvalidCall);
            }
            auto wire = v.To<typename Row::WireType>();
            if (!wire) {
              return wire.error();
            }
            p.Assign(row, static_cast<typename Row::Type>(*wire));
            return Status::Ok();
          });
    }
  });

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
