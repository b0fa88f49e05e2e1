#pragma once
// What a component gets from the container that holds it on a host form.

#include <string_view>

#include "platform/host/host_object.h"

namespace platform {

class ControlSite {
 public:
  virtual ~ControlSite() = default;

  // The form the component is placed on.
  virtual ObjectRef ParentForm() = 0;
  // The extender: the component as the form sees it (Visible, ZOrder, Name,
  // Left, Top, Width, Height, Tag).
  virtual ObjectRef Extender() = 0;
  // Ambient user mode: true at run time, false in the form designer.
  virtual bool UserMode() const = 0;
  // The property-changed mark: the named property must be saved.
  virtual void PropertyChanged(std::u16string_view property) = 0;
  // The component's own drawing surface: Font, ScaleMode, ScaleWidth,
  // ScaleHeight, and the methods TextHeight(s) and TextWidth(s).
  virtual ObjectRef Surface() = 0;
  // Creates a constituent control of the component's face ("CommandButton",
  // "PictureBox", "Image") under the given name and returns it.
  virtual ObjectRef AddConstituent(std::u16string_view type_name, std::u16string_view name) = 0;
};

}  // namespace platform
