/*
 * Builds the member tables of the frame, the tabbed dialog and the tab strip, and keeps the tabbed
 * dialog's tabs in step with the controls placed on them. The tabbed dialog's state is two
 * parallel lists, captions_ and tab_controls_, with one slot per tab, and tab_ as the current
 * index into both. Choosing a tab moves controls sideways, so a control's position tells whether
 * its tab is shown. Tabs know their controls by name and index, not by pointer, so a list can name
 * a control before that control is adopted.
 */
#include "platform/forms/containers.h"

#include "platform/forms/control_members.h"
#include "platform/forms/form.h"
#include "platform/forms/graphic_controls.h"
#include "platform/forms/text_layout.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {

// ---- Frame, SSTab, TabStrip ----

MemberKey Frame::DefaultProperty() const {
  static const MemberKey k = Key(u"Caption");
  return k;
}

const MemberTable<Frame>& Frame::Table() {
  // The lambda runs on the first call only; later calls return the same table.
  static const MemberTable<Frame> table = [] {
    MemberTable<Frame> t;
    t.Inherit(Control::Table());
    t.Property(u"Caption", ReadFrom(&Frame::caption_), TextTo(&Frame::caption_));
    t.Property(u"BorderStyle", ReadFrom(&Frame::border_style_),
               RangeTo(&Frame::border_style_, 0, 1));
    return t;
  }();
  return table;
}

// Both lists must start with the same length, since one tab number indexes either of them. The
// captions count from 0, as SetTabs goes on doing.
SSTab::SSTab() : captions_{u"Tab 0", u"Tab 1", u"Tab 2"}, tab_controls_(3) {}

MemberKey SSTab::DefaultProperty() const {
  static const MemberKey k = Key(u"Tab");
  return k;
}

std::vector<std::u16string> SSTab::tab_controls(int32_t tab) const {
  if (tab < 0 || static_cast<size_t>(tab) >= tab_controls_.size()) return {};
  return tab_controls_[static_cast<size_t>(tab)];
}

// Resizes both lists together. New tabs are captioned by their 0-based position: going from 3 tabs
// to 5 adds "Tab 3" and "Tab 4".
Status SSTab::SetTabs(const Variant& v) {
  int32_t n = 0;
  // The count goes into a local first, so a refused value changes nothing. The lower bound keeps
  // captions_ from becoming empty, and the upper one lets the last index fit the int16_t tab_.
  HOST_TRY(AssignInRange(n, v, 1, 32767));
  while (captions_.size() < static_cast<size_t>(n)) {
    captions_.push_back(u"Tab " + FormatNumber(static_cast<double>(captions_.size())));
  }
  // For captions_ this can only cut, as the loop above has done the growing; tab_controls_ grows
  // here with empty lists.
  captions_.resize(static_cast<size_t>(n));
  tab_controls_.resize(static_cast<size_t>(n));
  // Keeps tab_ a valid index, which the Caption property relies on. With tab 4 current and n = 3,
  // tab 2 becomes current.
  if (tab_ >= n) tab_ = static_cast<int16_t>(n - 1);
  return Status::Ok();
}

Status SSTab::SetTab(const Variant& v) {
  int16_t next = tab_;
  HOST_TRY(AssignInRange(next, v, 0, static_cast<int32_t>(captions_.size()) - 1));
  if (next == tab_) return Status::Ok();
  // A control at left 120 goes to -74880 when its tab is left and returns to 120 when the tab is
  // chosen again. The two shifts must be equal and opposite, or positions would drift with each
  // switch.
  ShiftTab(tab_, -kHiddenTabShift);
  ShiftTab(next, kHiddenTabShift);
  tab_ = next;
  return Status::Ok();
}

// Scans the tabs in order, so a control listed twice belongs to the lowest tab. Option1 with index
// 2 matches an entry "Option1(2)" and also a plain "Option1".
int32_t SSTab::TabOf(const std::u16string& name, std::optional<int16_t> index) const {
  // Stays empty for a control without an index; the test on index below keeps it from being
  // compared then.
  const std::u16string indexed =
      index ? name + u"(" + FormatNumber(static_cast<double>(*index)) + u")" : std::u16string();
  for (size_t t = 0; t < tab_controls_.size(); ++t) {
    for (const std::u16string& listed : tab_controls_[t]) {
      // An element of a control array is listed with its index, or by the
      // array's name alone.
      if (EqualsNoCase(listed, name) || (index && EqualsNoCase(listed, indexed))) {
        return static_cast<int32_t>(t);
      }
    }
  }
  return -1;
}

void SSTab::ShiftTab(int32_t tab, int32_t dx) {
  auto form = form_.lock();
  if (!form) return;
  for (const ObjectRef& ref : form->controls()) {
    auto* control = dynamic_cast<Control*>(ref.get());
    // Only direct children are moved. A control inside a frame on the tab has the frame as its
    // container and is skipped.
    if (!control || control->container().get() != this) continue;
    // A control that no tab lists answers -1 here and stays where it is.
    if (TabOf(control->name(), control->index()) != tab) continue;
    // A line is placed by its two ends and not by a rectangle; adding dx to both keeps its length
    // and slope.
    if (auto* line = dynamic_cast<Line*>(control)) {
      line->SetEnds(line->x1() + dx, line->y1(), line->x2() + dx, line->y2());
    } else {
      Rect r = control->bounds();
      r.left += dx;
      control->Place(r);
    }
  }
}

void SSTab::Adopt(const std::shared_ptr<Control>& control, std::u16string name,
                  std::optional<int16_t> index, const Rect& rect) {
  // An existing listing wins: a control already named by tab 2 stays there even while tab 0 is
  // current.
  if (TabOf(name, index) < 0 && static_cast<size_t>(tab_) < tab_controls_.size()) {
    tab_controls_[static_cast<size_t>(tab_)].push_back(
        index ? name + u"(" + FormatNumber(static_cast<double>(*index)) + u")" : name);
  }
  // The name is moved away here, so the list entry has to be made before this call.
  ContainerControl::Adopt(control, std::move(name), index, rect);
}

const MemberTable<SSTab>& SSTab::Table() {
  static const MemberTable<SSTab> table = [] {
    MemberTable<SSTab> t;
    t.Inherit(Control::Table());
    t.Property(
        u"Tabs",
        [](SSTab& s, Args) -> Result<Variant> {
          return Variant(static_cast<int16_t>(s.captions_.size()));
        },
        [](SSTab& s, Args, const Variant& v) { return s.SetTabs(v); });
    t.Property(u"Tab", ReadFrom(&SSTab::tab_),
               [](SSTab& s, Args, const Variant& v) { return s.SetTab(v); });
    t.Property(
        u"Caption",
        [](SSTab& s, Args) -> Result<Variant> {
          // Indexes without a check: SetTabs and SetTab keep tab_ inside captions_.
          return Variant(s.captions_[static_cast<size_t>(s.tab_)]);
        },
        [](SSTab& s, Args, const Variant& v) {
          return AssignText(s.captions_[static_cast<size_t>(s.tab_)], v);
        });
    t.Property(
        u"TabCaption",
        [](SSTab& s, Args a) -> Result<Variant> {
          HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
          if (i < 0 || static_cast<size_t>(i) >= s.captions_.size()) {
            return HostError::Of(kErrSubscript);
          }
          return Variant(s.captions_[static_cast<size_t>(i)]);
        },
        [](SSTab& s, Args a, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
          if (i < 0 || static_cast<size_t>(i) >= s.captions_.size()) {
            return HostError::Of(kErrSubscript);
          }
          return AssignText(s.captions_[static_cast<size_t>(i)], v);
        });
    // Given a getter only; a list grows through TabControl or Adopt.
    t.Property(u"TabControlCount", [](SSTab& s, Args a) -> Result<Variant> {
      HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
      if (i < 0 || static_cast<size_t>(i) >= s.tab_controls_.size()) {
        return HostError::Of(kErrSubscript);
      }
      return Variant(static_cast<int32_t>(s.tab_controls_[static_cast<size_t>(i)].size()));
    });
    // TabControl(t, k): the k-th control of tab t. A let may go one past the
    // end of the list, which grows by that slot.
    t.Property(
        u"TabControl",
        [](SSTab& s, Args a) -> Result<Variant> {
          if (a.size() != 2) return HostError::Of(kErrInvalidCall);
          HOST_ASSIGN_OR_RETURN(int32_t i, a[0].ToLong());
          HOST_ASSIGN_OR_RETURN(int32_t k, a[1].ToLong());
          if (i < 0 || static_cast<size_t>(i) >= s.tab_controls_.size()) {
            return HostError::Of(kErrSubscript);
          }
          const auto& list = s.tab_controls_[static_cast<size_t>(i)];
          if (k < 0 || static_cast<size_t>(k) >= list.size()) return HostError::Of(kErrSubscript);
          return Variant(list[static_cast<size_t>(k)]);
        },
        [](SSTab& s, Args a, const Variant& v) -> Status {
          if (a.size() != 2) return HostError::Of(kErrInvalidCall);
          HOST_ASSIGN_OR_RETURN(int32_t i, a[0].ToLong());
          HOST_ASSIGN_OR_RETURN(int32_t k, a[1].ToLong());
          if (i < 0 || static_cast<size_t>(i) >= s.tab_controls_.size()) {
            return HostError::Of(kErrSubscript);
          }
          auto& list = s.tab_controls_[static_cast<size_t>(i)];
          // The test is > and not >=, so k may equal the size. With two entries, k = 2 appends and
          // k = 3 is refused, which means slots are filled in ascending order and no gaps arise.
          if (k < 0 || static_cast<size_t>(k) > list.size()) return HostError::Of(kErrSubscript);
          std::u16string name;
          // The value is converted before the list is touched, so a refused one leaves the list as
          // it was.
          HOST_TRY(AssignText(name, v));
          if (static_cast<size_t>(k) == list.size()) {
            list.push_back(std::move(name));
          } else {
            list[static_cast<size_t>(k)] = std::move(name);
          }
          return Status::Ok();
        });
    return t;
  }();
  return table;
}

const MemberTable<TabStrip>& TabStrip::Table() {
  static const MemberTable<TabStrip> table = [] {
    MemberTable<TabStrip> t;
    // The tab strip adds no members to those common to controls.
    t.Inherit(Control::Table());
    return t;
  }();
  return table;
}

}  // namespace platform::forms
