#include "platform/forms/buttons.h"

#include "platform/forms/control_members.h"
#include "platform/forms/form.h"
#include "platform/forms/text_layout.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {

// ---- ComboBox ----

ComboBox::ComboBox() {
  back_color_ = kColorWindowBackground;
  fore_color_ = kColorWindowText;
}

MemberKey ComboBox::DefaultProperty() const {
  static const MemberKey k = Key(u"Text");
  return k;
}

const MemberTable<ComboBox>& ComboBox::Table() {
  static const MemberTable<ComboBox> table = [] {
    // Error 381: an index outside the list for List(i).
    constexpr int32_t kErrBadListIndex = 381;
    MemberTable<ComboBox> t;
    t.Inherit(Control::Table());
    t.Property(u"Text", ReadFrom(&ComboBox::text_),
               [](ComboBox& c, Args, const Variant& v) -> Status {
                 if (c.style_ == 2) return HostError::Of(kErrReadOnly);
                 return AssignText(c.text_, v);
               });
    t.Property(u"Style", ReadFrom(&ComboBox::style_), RangeTo(&ComboBox::style_, 0, 2));
    t.Property(u"ListCount", [](ComboBox& c, Args) -> Result<Variant> {
      return Variant(static_cast<int16_t>(c.items_.size()));
    });
    t.Property(
        u"List",
        [](ComboBox& c, Args a) -> Result<Variant> {
          HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
          if (i < -1) return HostError::Of(kErrBadListIndex, u"Invalid property array index");
          // Past the end (and -1) the list answers an empty text.
          if (i < 0 || static_cast<size_t>(i) >= c.items_.size()) return Variant(u"");
          return Variant(c.items_[static_cast<size_t>(i)]);
        },
        [](ComboBox& c, Args a, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
          if (i < 0 || static_cast<size_t>(i) >= c.items_.size()) {
            return HostError::Of(kErrBadListIndex, u"Invalid property array index");
          }
          return AssignText(c.items_[static_cast<size_t>(i)], v);
        });
    t.Property(
        u"ListIndex", ReadFrom(&ComboBox::list_index_),
        [](ComboBox& c, Args, const Variant& v) -> Status {
          HOST_TRY(AssignInRange(c.list_index_, v, -1, static_cast<int32_t>(c.items_.size()) - 1));
          c.text_ = c.list_index_ < 0 ? u"" : c.items_[static_cast<size_t>(c.list_index_)];
          return Status::Ok();
        });
    t.Method(u"AddItem", [](ComboBox& c, Args a) -> Result<Variant> {
      if (a.empty() || a.size() > 2) return HostError::Of(kErrInvalidCall);
      HOST_ASSIGN_OR_RETURN(std::u16string item, a[0].ToString());
      size_t at = c.items_.size();
      if (a.size() == 2 && !a[1].IsEmpty()) {
        HOST_ASSIGN_OR_RETURN(int32_t i, a[1].ToLong());
        if (i < 0 || static_cast<size_t>(i) > c.items_.size()) {
          return HostError::Of(kErrInvalidCall);
        }
        at = static_cast<size_t>(i);
      }
      c.items_.insert(c.items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
      if (c.list_index_ >= static_cast<int32_t>(at)) ++c.list_index_;
      return Variant();
    });
    t.Method(u"RemoveItem", [](ComboBox& c, Args a) -> Result<Variant> {
      HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
      if (i < 0 || static_cast<size_t>(i) >= c.items_.size()) {
        return HostError::Of(kErrInvalidCall);
      }
      c.items_.erase(c.items_.begin() + i);
      if (c.list_index_ == i) {
        c.list_index_ = -1;
      } else if (c.list_index_ > i) {
        --c.list_index_;
      }
      return Variant();
    });
    t.Method(u"Clear", [](ComboBox& c, Args a) -> Result<Variant> {
      if (!a.empty()) return HostError::Of(kErrInvalidCall);
      c.items_.clear();
      c.list_index_ = -1;
      c.text_.clear();
      return Variant();
    });
    return t;
  }();
  return table;
}

// ---- CheckBox, OptionButton ----

MemberKey CheckBox::DefaultProperty() const {
  static const MemberKey k = Key(u"Value");
  return k;
}

const MemberTable<CheckBox>& CheckBox::Table() {
  static const MemberTable<CheckBox> table = [] {
    MemberTable<CheckBox> t;
    t.Inherit(Control::Table());
    t.Property(u"Caption", ReadFrom(&CheckBox::caption_), TextTo(&CheckBox::caption_));
    t.Property(u"Value", ReadFrom(&CheckBox::value_), RangeTo(&CheckBox::value_, 0, 2));
    t.Property(u"Alignment", ReadFrom(&CheckBox::alignment_), RangeTo(&CheckBox::alignment_, 0, 1));
    t.Property(u"Style", ReadFrom(&CheckBox::style_), RangeTo(&CheckBox::style_, 0, 1));
    return t;
  }();
  return table;
}

MemberKey OptionButton::DefaultProperty() const {
  static const MemberKey k = Key(u"Value");
  return k;
}

void OptionButton::set_value(bool v) {
  value_ = v;
  if (!v) return;
  auto form = form_.lock();
  if (!form) return;
  ObjectRef mine = container();
  for (const ObjectRef& c : form->controls()) {
    auto* other = dynamic_cast<OptionButton*>(c.get());
    if (other && other != this && other->container() == mine) other->value_ = false;
  }
}

const MemberTable<OptionButton>& OptionButton::Table() {
  static const MemberTable<OptionButton> table = [] {
    MemberTable<OptionButton> t;
    t.Inherit(Control::Table());
    t.Property(u"Caption", ReadFrom(&OptionButton::caption_), TextTo(&OptionButton::caption_));
    t.Property(u"Value", ReadFrom(&OptionButton::value_),
               [](OptionButton& o, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(bool b, v.ToBoolean());
                 o.set_value(b);
                 return Status::Ok();
               });
    t.Property(u"Alignment", ReadFrom(&OptionButton::alignment_),
               RangeTo(&OptionButton::alignment_, 0, 1));
    t.Property(u"Style", ReadFrom(&OptionButton::style_), RangeTo(&OptionButton::style_, 0, 1));
    return t;
  }();
  return table;
}

// ---- CommandButton ----

MemberKey CommandButton::DefaultProperty() const {
  static const MemberKey k = Key(u"Value");
  return k;
}

bool CommandButton::Click() {
  if (!enabled_) return false;
  if (on_click_) on_click_();
  return true;
}

const MemberTable<CommandButton>& CommandButton::Table() {
  static const MemberTable<CommandButton> table = [] {
    MemberTable<CommandButton> t;
    t.Inherit(Control::Table());
    t.Property(u"Caption", ReadFrom(&CommandButton::caption_), TextTo(&CommandButton::caption_));
    t.Property(u"Style", ReadFrom(&CommandButton::style_), RangeTo(&CommandButton::style_, 0, 1));
    PictureMember(t, &CommandButton::picture_);
    t.Property(
        u"Value", [](CommandButton&, Args) -> Result<Variant> { return Variant(false); },
        [](CommandButton& b, Args, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(bool click, v.ToBoolean());
          if (click) b.Click();
          return Status::Ok();
        });
    return t;
  }();
  return table;
}

}  // namespace platform::forms
