#pragma once
// A container for Pagora in tests: a control site that records the
// property-changed marks and hands out simple constituent controls, a scripted
// Ui and a clean module state.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "NewPrev/control/pagora.h"
#include "NewPrev/state.h"
#include "platform/device/printer.h"
#include "platform/host/control_site.h"
#include "platform/testing/scripted_ui.h"

namespace newprev::testing {

// A constituent control that holds whatever members are assigned to it.
class FaceControl : public platform::HostObject {
 public:
  explicit FaceControl(std::u16string type) : type_(std::move(type)) {}
  std::u16string TypeName() const override { return type_; }
  bool Has(std::u16string_view name) const { return values_.count(platform::MemberKey(name).id()); }
  platform::Variant Value(std::u16string_view name) const {
    auto it = values_.find(platform::MemberKey(name).id());
    return it == values_.end() ? platform::Variant() : it->second;
  }

 protected:
  platform::Result<platform::Variant> GetMember(platform::MemberKey m, platform::Args) override {
    auto it = values_.find(m.id());
    if (it == values_.end()) return platform::HostError::Of(platform::kErrMemberNotFound);
    return it->second;
  }
  platform::Status LetMember(platform::MemberKey m, platform::Args,
                             const platform::Variant& v) override {
    values_[m.id()] = v;
    return platform::Status::Ok();
  }

 private:
  std::u16string type_;
  std::map<int32_t, platform::Variant> values_;
};

class TestSite : public platform::ControlSite {
 public:
  platform::ObjectRef ParentForm() override { return nullptr; }
  platform::ObjectRef Extender() override { return nullptr; }
  bool UserMode() const override { return true; }
  void PropertyChanged(std::u16string_view property) override { changes.emplace_back(property); }
  platform::ObjectRef Surface() override { return surface; }
  platform::ObjectRef AddConstituent(std::u16string_view type_name,
                                     std::u16string_view name) override {
    auto c = std::make_shared<FaceControl>(std::u16string(type_name));
    constituents[std::u16string(name)] = c;
    return c;
  }

  FaceControl& Constituent(const std::u16string& name) { return *constituents.at(name); }

  std::vector<std::u16string> changes;
  std::map<std::u16string, std::shared_ptr<FaceControl>> constituents;
  std::shared_ptr<FaceControl> surface = std::make_shared<FaceControl>(u"UserControl");
};

// A printer that records the orientations it is given and can refuse them.
class OrientationPrinter : public platform::PrinterDevice {
 public:
  platform::Result<int32_t> Width() override { return 11900; }
  platform::Result<int32_t> Height() override { return 16840; }
  platform::Result<double> TwipsPerPixelX() override { return 2.4; }
  platform::Result<double> TwipsPerPixelY() override { return 2.4; }
  platform::Result<int16_t> Orientation() override { return orientation; }
  platform::Status SetOrientation(int16_t value) override {
    requested.push_back(value);
    if (refuse) return platform::HostError::Of(platform::kErrPrinter);
    orientation = value;
    return platform::Status::Ok();
  }
  platform::Result<int16_t> ColorMode() override { return Unused(); }
  platform::Status SetColorMode(int16_t) override { return Unused(); }
  platform::Result<int16_t> Copies() override { return Unused(); }
  platform::Status SetCopies(int16_t) override { return Unused(); }
  platform::Result<int16_t> Duplex() override { return Unused(); }
  platform::Status SetDuplex(int16_t) override { return Unused(); }
  platform::Result<int16_t> PaperSize() override { return Unused(); }
  platform::Status SetPaperSize(int16_t) override { return Unused(); }
  platform::Result<int16_t> PrintQuality() override { return Unused(); }
  platform::Status SetPrintQuality(int16_t) override { return Unused(); }
  platform::Result<platform::FontSpec> Font() override { return Unused(); }
  platform::Status SetFont(const platform::FontSpec&) override { return Unused(); }
  platform::Result<platform::DeviceContext*> Dc() override { return Unused(); }
  platform::Status NewPage() override { return Unused(); }
  platform::Status EndDoc() override { return Unused(); }
  platform::Status KillDoc() override { return Unused(); }
  bool DocumentOpen() const override { return false; }
  std::u16string DeviceName() const override { return u"Orientation Printer"; }
  std::u16string DriverName() const override { return u"TEST"; }
  std::u16string Port() const override { return u"TEST:"; }

  int16_t orientation = platform::kOrientationPortrait;
  bool refuse = false;
  std::vector<int16_t> requested;

 private:
  // The settings the control does not touch: any use is a test failure.
  platform::HostError Unused() {
    ADD_FAILURE() << "unexpected printer call";
    return platform::HostError::Of(platform::kErrPrinter);
  }
};

class TestPrinters : public platform::PrinterSystem {
 public:
  TestPrinters() : previous_(platform::SetPrinters(this)) {}
  ~TestPrinters() override { platform::SetPrinters(previous_); }
  std::vector<std::u16string> InstalledPrinters() override {
    if (!installed) return {};
    return {printer.DeviceName()};
  }
  platform::PrinterDevice* Current() override { return installed ? &printer : nullptr; }
  platform::Status Select(std::u16string_view) override {
    return platform::HostError::Of(platform::kErrPrinter);
  }

  OrientationPrinter printer;
  bool installed = true;

 private:
  platform::PrinterSystem* previous_;
};

class PagoraTest : public ::testing::Test {
 protected:
  PagoraTest() {
    Module().Reset();
    control = Pagora::Make(&site);
    control->InitProperties();
    site.changes.clear();
  }
  ~PagoraTest() override { Module().Reset(); }

  platform::testing::ScriptedUi& ui() { return scoped_ui.ui(); }
  FaceControl& PrevBtn() { return site.Constituent(u"PrevBtn"); }
  FaceControl& Printbt() { return site.Constituent(u"Printbt"); }

  platform::testing::ScopedUi scoped_ui;
  TestPrinters printers;
  TestSite site;
  std::shared_ptr<Pagora> control;
};

}  // namespace newprev::testing
