// A tab widget as the host's tab control (type name "SSTab"): a container
// whose controls lie on its pages, placed relative to the tab widget. Tab is
// the page shown (assigning it shows another), Tabs the number of pages,
// TabCaption(i) and Caption the pages' titles. The controls of the pages not
// shown are hidden, so a print job leaves them out, as it leaves out the
// tabs not shown of the form's own tab control.

#include <QTabWidget>

#include "hosts/qwidget/widget_host.h"
#include "platform/host/steps.h"

namespace hosts::qwidget {

namespace {

using platform::HostError;

const MemberKey kCaption(u"Caption");
const MemberKey kTab(u"Tab");
const MemberKey kTabCaption(u"TabCaption");
const MemberKey kTabs(u"Tabs");

class TabControl : public WidgetControl {
 public:
  using WidgetControl::WidgetControl;
  std::u16string TypeName() const override { return u"SSTab"; }

 protected:
  QTabWidget* tabs() const { return static_cast<QTabWidget*>(widget_.data()); }

  Result<int32_t> Page(Args a) const {
    if (a.size() != 1) return HostError::Of(platform::kErrInvalidCall);
    HOST_ASSIGN_OR_RETURN(int32_t i, a[0].ToLong());
    if (i < 0 || i >= tabs()->count()) return HostError::Of(platform::kErrSubscript);
    return i;
  }

  Result<Variant> GetOwn(MemberKey m, Args a, bool& handled) override {
    if (m == kTab || m == platform::DefaultMember()) {
      return Variant(static_cast<int16_t>(std::max(tabs()->currentIndex(), 0)));
    }
    if (m == kTabs) return Variant(static_cast<int16_t>(tabs()->count()));
    if (m == kCaption) return Variant(tabs()->tabText(tabs()->currentIndex()).toStdU16String());
    if (m == kTabCaption) {
      HOST_ASSIGN_OR_RETURN(int32_t i, Page(a));
      return Variant(tabs()->tabText(i).toStdU16String());
    }
    handled = false;
    return Variant();
  }

  Status LetOwn(MemberKey m, Args, const Variant& v, bool& handled) override {
    if (m != kTab && m != platform::DefaultMember()) {
      handled = false;
      return Status::Ok();
    }
    HOST_ASSIGN_OR_RETURN(int32_t i, v.ToLong());
    if (i < 0 || i >= tabs()->count()) return HostError::Of(platform::kErrInvalidValue);
    tabs()->setCurrentIndex(i);
    return Status::Ok();
  }
};

}  // namespace

std::shared_ptr<WidgetControl> MakeTabControl(QWidget* widget,
                                              const std::shared_ptr<FormShared>& shared,
                                              std::u16string name) {
  if (!qobject_cast<QTabWidget*>(widget)) return nullptr;
  return std::make_shared<TabControl>(widget, shared, std::move(name));
}

}  // namespace hosts::qwidget
