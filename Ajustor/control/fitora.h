#pragma once
// Fitora: the resize component. Placed once on a form, it adapts the form
// and its controls to the screen the form runs on (once, at its first
// run-time paint) and lays every control out again at Zoom percent of the
// captured layout whenever Zoom is assigned. A host drives it typed from C++
// or late-bound by member name; a print job finds it by its type name.
//
// This file holds the settings with their assignment rules, persistence in
// the container's property bag and the container's events; the layout
// capture lives in Ajustor/capture/, the two passes and the cover window in
// Ajustor/engine/, font and column scaling in Ajustor/scaling/.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Ajustor/capture/layout.h"
#include "Ajustor/engine/design_layout.h"
#include "platform/host/control_site.h"
#include "platform/host/host_object.h"
#include "platform/host/member_table.h"
#include "platform/host/property_bag.h"

namespace ajustor {

// Error 394: a property that cannot be set at design time.
inline constexpr int32_t kErrSetNotAtDesignTime = 394;

// The message of a second resize control on one form.
inline constexpr std::u16string_view kAlreadyExistsMessage = u"Ajustor Already Exist in The Form";

// Dispatch ids of the control's members.
inline constexpr int32_t kDispIdEnabled = 0x68030005;
inline constexpr int32_t kDispIdModal = -520;
inline constexpr int32_t kDispIdFactor = 0x68030004;
inline constexpr int32_t kDispIdAbout = -552;
inline constexpr int32_t kDispIdSetScale = 0x68030003;
inline constexpr int32_t kDispIdHScale = 0x68030002;
inline constexpr int32_t kDispIdFactorH = 0x68030001;
inline constexpr int32_t kDispIdZoom = 0x68030000;
inline constexpr int32_t kDispIdFill_List = 0x60030013;
inline constexpr int32_t kDispIdDesignLayout = 0x68030006;
// The dispatch id of a member by name (any case); 0 for a name the control
// does not have.
int32_t DispatchId(std::u16string_view member);

// The control's settings. A new instance has these until InitProperties and
// ReadProperties give it its own (Zoom stays 0 in a new instance until its
// properties are read again).
struct FitoraSettings {
  bool Enabled = true;
  bool Modal = false;
  double Factor = 1;
  int16_t Zoom = 0;
  int32_t SetScale = 12000;
  int32_t HScale = 1;
  double FactorH = 1;
};

// The values the passes work with.
struct PassState {
  // Factor at the end of the first run-time paint. Before that paint it is
  // 1 (the form shows its designed layout), so a zoom pass run earlier sets
  // Factor to Zoom / 100 and never to 0.
  double BaseFactor = 1;
  double HorizontalFactor = 0;
  double VerticalFactor = 0;
  // The host control a pass is handling.
  platform::ObjectRef CurrentControl;
};

class Fitora : public platform::HostObject, public platform::ComponentEvents {
 public:
  // `site` may be null; the container hands it over with OnSite later.
  explicit Fitora(platform::ControlSite* site = nullptr);
  static std::shared_ptr<Fitora> Make(platform::ControlSite* site = nullptr) {
    return std::make_shared<Fitora>(site);
  }
  Fitora(const Fitora&) = delete;
  Fitora& operator=(const Fitora&) = delete;

  std::u16string TypeName() const override { return u"Fitora"; }

  // --- Settings. Every let ends with the container's property-changed mark
  // under the property's name.
  bool Enabled() const { return s_.Enabled; }
  void SetEnabled(bool value);
  bool Modal() const { return s_.Modal; }
  void SetModal(bool value);
  double Factor() const { return s_.Factor; }
  // Refused with 394 at design time. A factor of 0 or less (or not a
  // number) is refused with 380: the print component divides by it.
  platform::Status SetFactor(double value);
  int32_t SetScale() const { return s_.SetScale; }
  void SetSetScale(int32_t value);
  int32_t HScale() const { return s_.HScale; }
  void SetHScale(int32_t value);
  double FactorH() const { return s_.FactorH; }
  void SetFactorH(double value);
  int16_t Zoom() const { return s_.Zoom; }
  // Stores, marks "Zoom" changed and runs the zoom pass, at design time as
  // at run time, also for the value already held. A zoom of 0 or less is
  // ignored (it would size every control to nothing and make Factor 0 or
  // negative): nothing is stored and nothing moves, and a host that computes
  // a zoom in a resize handler is not failed for it.
  platform::Status SetZoom(int16_t value);
  // The method DesignLayout(on), for a print job: True lays every control
  // out at the layout it had before the form was adapted to the screen
  // (Factor reads 1 meanwhile); False puts the adapted layout back exactly
  // as it was, and Factor with it.
  bool DesignLayout() const { return design_.shown; }
  void SetDesignLayout(bool on);

  // Runs after each pass that laid the form out anew (the resolution pass
  // of the first paint, every zoom pass), for a host whose forms hold what
  // the passes do not reach (a window's size, its layouts' spacing).
  std::function<void()> AfterLayout;

  // --- Methods.
  // The about box, modal; returns False.
  bool About();
  // Captures the layout of the host form (appends to the layout table).
  void Fill_List();

  // --- The container's events and persistence.
  void OnSite(platform::ControlSite* site) override;
  // A new instance: the one-per-form rule, the initial values, the screen
  // size of the designer. Fails with 5 after its message when the form
  // already holds a Fitora.
  platform::Status OnInitProperties() override;
  void OnReadProperties(platform::PropertyBag& bag) override { ReadProperties(bag); }
  void OnWriteProperties(platform::PropertyBag& bag) override { WriteProperties(bag); }
  platform::Status InitProperties() { return OnInitProperties(); }
  void ReadProperties(platform::PropertyBag& bag);
  void WriteProperties(platform::PropertyBag& bag);
  // Keeps the control at 465 x 405.
  void OnResize() override;
  // The start-up work at run time: hides the control, adapts the form to the
  // screen when it differs from the designer's, fixes the base factor.
  void OnPaint() override;

  // --- For the passes, the capture and tests.
  platform::ControlSite* site() const { return site_; }
  // The host form (the site's parent form); null without a site.
  platform::ObjectRef HostForm() const;
  // Ambient user mode; design time without a site.
  bool UserMode() const;
  const FitoraSettings& settings() const { return s_; }
  PassState& pass() { return pass_; }
  const PassState& pass() const { return pass_; }
  double BaseFactor() const { return pass_.BaseFactor; }
  DesignState& design() { return design_; }
  Layout& layout() { return layout_; }
  const Layout& layout() const { return layout_; }
  // Whether this object is the component behind `control` (its extender).
  bool IsSelf(const platform::ObjectRef& control) const;

 protected:
  platform::Result<platform::Variant> GetMember(platform::MemberKey member,
                                                platform::Args args) override;
  platform::Status LetMember(platform::MemberKey member, platform::Args args,
                             const platform::Variant& value) override;
  platform::Result<platform::Variant> CallMember(platform::MemberKey member,
                                                 platform::Args args) override;

 private:
  static const platform::MemberTable<Fitora>& Table();
  void Changed(std::u16string_view property);

  platform::ControlSite* site_ = nullptr;
  FitoraSettings s_;
  PassState pass_;
  Layout layout_;
  DesignState design_;
};

}  // namespace ajustor
