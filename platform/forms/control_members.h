#pragma once
// Small helpers the member tables of the built-in controls share.

#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/device/picture.h"
#include "platform/forms/control.h"
#include "platform/forms/picture_object.h"
#include "platform/host/steps.h"

namespace platform::forms {

// Members a class without a window, font or colours does not have.
inline void RemoveMembers(auto& table, std::initializer_list<std::u16string_view> names) {
  for (auto n : names) table.Remove(n);
}

template <class Self>
void PictureMember(MemberTable<Self>& t, std::shared_ptr<Picture> Self::*field,
                   void (Self::*setter)(std::shared_ptr<Picture>) = nullptr) {
  t.Property(
      u"Picture", [field](Self& s, Args) -> Result<Variant> { return PictureValue(s.*field); },
      [field, setter](Self& s, Args, const Variant& v) -> Status {
        std::shared_ptr<Picture> p = s.*field;
        HOST_TRY(AssignPicture(p, v));
        if (setter) {
          (s.*setter)(std::move(p));
        } else {
          s.*field = std::move(p);
        }
        return Status::Ok();
      });
}

inline MemberKey Key(const char16_t* name) { return MemberKey(name); }

}  // namespace platform::forms
