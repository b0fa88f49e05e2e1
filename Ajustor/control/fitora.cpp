#include "Ajustor/control/fitora.h"

#include <array>
#include <cmath>
#include <utility>

#include "Ajustor/about.h"
#include "Ajustor/capture/fill_list.h"
#include "Ajustor/control/host_form.h"
#include "Ajustor/engine/passes.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/ui/ui.h"

namespace ajustor {

namespace {

using platform::Args;
using platform::HostError;
using platform::MemberTable;
using platform::ObjectRef;
using platform::Result;
using platform::Status;
using platform::Variant;

// The control's size on its form, in the container's units.
constexpr int32_t kOwnWidth = 465;
constexpr int32_t kOwnHeight = 405;

struct NamedId {
  std::u16string_view name;
  int32_t id;
};
constexpr std::array<NamedId, 10> kDispatchIds{{
    {u"Enabled", kDispIdEnabled},
    {u"Modal", kDispIdModal},
    {u"Factor", kDispIdFactor},
    {u"About", kDispIdAbout},
    {u"SetScale", kDispIdSetScale},
    {u"HScale", kDispIdHScale},
    {u"FactorH", kDispIdFactorH},
    {u"Zoom", kDispIdZoom},
    {u"Fill_List", kDispIdFill_List},
    {u"DesignLayout", kDispIdDesignLayout},
}};

// Reads a saved value; a value that does not convert leaves the target.
template <class T>
void ReadSaved(platform::PropertyBag& bag, std::u16string_view key, T& target,
               const Variant& default_value) {
  platform::TryAssign(target, Result<Variant>(bag.ReadProperty(key, default_value)));
}

// A let through the control's own setter, after the value's conversion.
template <class T>
typename MemberTable<Fitora>::Letter Through(void (Fitora::*setter)(T)) {
  return [setter](Fitora& f, Args, const Variant& v) -> Status {
    HOST_ASSIGN_OR_RETURN(T value, v.template To<T>());
    (f.*setter)(value);
    return Status::Ok();
  };
}
template <class T>
typename MemberTable<Fitora>::Letter Through(Status (Fitora::*setter)(T)) {
  return [setter](Fitora& f, Args, const Variant& v) -> Status {
    HOST_ASSIGN_OR_RETURN(T value, v.template To<T>());
    return (f.*setter)(value);
  };
}

template <class T>
typename MemberTable<Fitora>::Getter From(T (Fitora::*getter)() const) {
  return [getter](Fitora& f, Args) -> Result<Variant> { return Variant((f.*getter)()); };
}

}  // namespace

int32_t DispatchId(std::u16string_view member) {
  for (const NamedId& n : kDispatchIds) {
    if (platform::EqualsNoCase(n.name, member)) return n.id;
  }
  return 0;
}

Fitora::Fitora(platform::ControlSite* site) { OnSite(site); }

void Fitora::OnSite(platform::ControlSite* site) {
  if (site == nullptr || site_ != nullptr) return;
  site_ = site;
}

void Fitora::Changed(std::u16string_view property) {
  if (site_ != nullptr) site_->PropertyChanged(property);
}

ObjectRef Fitora::HostForm() const { return site_ ? site_->ParentForm() : nullptr; }

bool Fitora::UserMode() const { return site_ != nullptr && site_->UserMode(); }

bool Fitora::IsSelf(const ObjectRef& control) const {
  if (!control) return false;
  if (control.get() == this) return true;
  static const platform::MemberKey kObject(u"Object");
  ObjectRef object;
  return control->TypeName() == u"Fitora" && platform::TryGet(object, control, kObject) &&
         object.get() == this;
}

// --- Settings ------------------------------------------------------------------

void Fitora::SetEnabled(bool value) {
  s_.Enabled = value;
  Changed(u"Enabled");
}

void Fitora::SetModal(bool value) {
  s_.Modal = value;
  Changed(u"Modal");
}

Status Fitora::SetFactor(double value) {
  if (!UserMode()) {
    return HostError::Of(kErrSetNotAtDesignTime, u"Property cannot be set at design time");
  }
  if (!(value > 0) || !std::isfinite(value)) return HostError::Of(platform::kErrInvalidValue);
  s_.Factor = value;
  Changed(u"Factor");
  return Status::Ok();
}

void Fitora::SetSetScale(int32_t value) {
  s_.SetScale = value;
  Changed(u"SetScale");
}

void Fitora::SetHScale(int32_t value) {
  s_.HScale = value;
  Changed(u"HScale");
}

void Fitora::SetFactorH(double value) {
  s_.FactorH = value;
  Changed(u"FactorH");
}

Status Fitora::SetZoom(int16_t value) {
  if (value <= 0) return Status::Ok();
  s_.Zoom = value;
  Changed(u"Zoom");
  ZoomPass(*this);
  if (AfterLayout) AfterLayout();
  return Status::Ok();
}

void Fitora::SetDesignLayout(bool on) {
  if (on) {
    ShowDesignLayout(*this);
  } else {
    ShowAdaptedLayout(*this);
  }
  if (AfterLayout) AfterLayout();
}

// --- Methods -------------------------------------------------------------------

bool Fitora::About() {
  platform::CurrentUi().MessageBox(AboutText(), platform::MessageIcon::Information,
                                   u"About Fitora");
  return false;
}

void Fitora::Fill_List() { ajustor::Fill_List(*this); }

// --- Container events and persistence -------------------------------------------

Status Fitora::OnInitProperties() {
  static const platform::MemberKey kBackColor(u"BackColor");
  const ObjectRef form = HostForm();
  // One resize control per form: the new control counts itself.
  if (auto controls = FormControls(form); controls.ok()) {
    int count = 0;
    for (const ObjectRef& c : *controls) {
      if (c && c->TypeName() == u"Fitora" && ++count > 1) {
        platform::CurrentUi().MessageBox(kAlreadyExistsMessage);
        return HostError::Of(platform::kErrInvalidCall);
      }
    }
  }
  s_.Factor = 1;
  s_.SetScale = 12000;
  // The control's own surface takes the form's colour.
  int32_t back_color = 0;
  const ObjectRef surface = site_ != nullptr ? site_->Surface() : nullptr;
  if (surface && platform::TryGet(back_color, form, kBackColor)) {
    platform::IgnoreError(surface->Let(kBackColor, Variant(back_color)));
  }
  const platform::ScreenMetrics screen = platform::CurrentUi().Screen();
  SetHScale(screen.height_px);
  SetSetScale(screen.width_px);
  s_.FactorH = 1;
  return Status::Ok();
}

void Fitora::ReadProperties(platform::PropertyBag& bag) {
  ReadSaved(bag, u"Enabled", s_.Enabled, Variant(true));
  ReadSaved(bag, u"Modal", s_.Modal, Variant(false));
  ReadSaved(bag, u"Factor", s_.Factor, Variant(1.0));
  ReadSaved(bag, u"Zoom", s_.Zoom, Variant(int16_t{100}));
  ReadSaved(bag, u"SetScale", s_.SetScale, Variant(int32_t{12000}));
  ReadSaved(bag, u"HScale", s_.HScale, Variant(int32_t{1}));
  ReadSaved(bag, u"FactorH", s_.FactorH, Variant(1.0));
  // A saved factor the print component could not divide by reads as 1.
  if (!(s_.Factor > 0) || !std::isfinite(s_.Factor)) s_.Factor = 1;
}

void Fitora::WriteProperties(platform::PropertyBag& bag) {
  bag.WriteProperty(u"Enabled", Variant(s_.Enabled), Variant(true));
  bag.WriteProperty(u"Modal", Variant(s_.Modal), Variant(false));
  bag.WriteProperty(u"SetScale", Variant(s_.SetScale), Variant(int32_t{12000}));
  bag.WriteProperty(u"HScale", Variant(s_.HScale), Variant(int32_t{1}));
  bag.WriteProperty(u"FactorH", Variant(s_.FactorH), Variant(1.0));
}

void Fitora::OnResize() {
  static const platform::MemberKey kWidth(u"Width"), kHeight(u"Height");
  if (site_ == nullptr) return;
  const ObjectRef extender = site_->Extender();
  if (!extender) return;
  platform::IgnoreError(extender->Let(kWidth, Variant(kOwnWidth)));
  platform::IgnoreError(extender->Let(kHeight, Variant(kOwnHeight)));
}

void Fitora::OnPaint() {
  static const platform::MemberKey kVisible(u"Visible");
  if (!UserMode() || !s_.Enabled) return;
  // From here every step ignores its own failure.
  if (const ObjectRef extender = site_->Extender()) {
    platform::IgnoreError(extender->Let(kVisible, Variant(false)));
  }
  const platform::ScreenMetrics screen = platform::CurrentUi().Screen();
  const int32_t w = screen.width_px;
  const int32_t h = screen.height_px;
  if (w != s_.SetScale || h != s_.HScale) {
    SetEnabled(false);
    if (s_.SetScale != 0) {
      platform::IgnoreError(SetFactor(static_cast<double>(w) / s_.SetScale));
    }
    if (s_.HScale != 0) pass_.VerticalFactor = static_cast<double>(h) / s_.HScale;
    pass_.HorizontalFactor = s_.Factor;
    // The form as designed, for the print jobs that lay it out so.
    CaptureDesignLayout(*this);
    ResolutionPass(*this);
    if (AfterLayout) AfterLayout();
  }
  pass_.BaseFactor = s_.Factor;
}

// --- Late-bound members ---------------------------------------------------------

const MemberTable<Fitora>& Fitora::Table() {
  static const MemberTable<Fitora> table = [] {
    MemberTable<Fitora> t;
    t.Property(u"Enabled", From(&Fitora::Enabled), Through(&Fitora::SetEnabled));
    t.Property(u"Modal", From(&Fitora::Modal), Through(&Fitora::SetModal));
    t.Property(u"Factor", From(&Fitora::Factor), Through(&Fitora::SetFactor));
    t.Property(u"SetScale", From(&Fitora::SetScale), Through(&Fitora::SetSetScale));
    t.Property(u"HScale", From(&Fitora::HScale), Through(&Fitora::SetHScale));
    t.Property(u"FactorH", From(&Fitora::FactorH), Through(&Fitora::SetFactorH));
    t.Property(u"Zoom", From(&Fitora::Zoom), Through(&Fitora::SetZoom));
    t.Method(u"DesignLayout", [](Fitora& f, Args a) -> Result<Variant> {
      if (a.size() != 1) return HostError::Of(platform::kErrInvalidCall);
      HOST_ASSIGN_OR_RETURN(bool on, a[0].ToBoolean());
      f.SetDesignLayout(on);
      return Variant();
    });
    t.Method(u"About", [](Fitora& f, Args) -> Result<Variant> { return Variant(f.About()); });
    t.Method(u"Fill_List", [](Fitora& f, Args a) -> Result<Variant> {
      if (!a.empty()) return HostError::Of(platform::kErrInvalidCall);
      f.Fill_List();
      return Variant();
    });
    return t;
  }();
  return table;
}

Result<Variant> Fitora::GetMember(platform::MemberKey member, Args args) {
  return Table().Get(*this, member, args);
}

Status Fitora::LetMember(platform::MemberKey member, Args args, const Variant& value) {
  return Table().Let(*this, member, args, value);
}

Result<Variant> Fitora::CallMember(platform::MemberKey member, Args args) {
  return Table().Call(*this, member, args);
}

}  // namespace ajustor
