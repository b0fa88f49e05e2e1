#pragma once
// A container for Pagora in tests: a control site that records the
// property-changed marks and hands out simple constituent controls, a scripted
// Ui, a test printer and a clean module state.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "NewPrev/control/pagora.h"
#include "NewPrev/state.h"
#include "platform/host/control_site.h"
#include "platform/testing/scripted_ui.h"
#include "platform/testing/test_printer.h"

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
  platform::testing::ScopedPrinters printers;
  TestSite site;
  std::shared_ptr<Pagora> control;
};

}  // namespace newprev::testing
