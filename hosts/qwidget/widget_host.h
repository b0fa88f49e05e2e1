#pragma once
// A host for live Qt widget forms. A top-level QWidget becomes a form and
// its child widgets become the controls the print component knows:
//
//   QLabel (text)                  Label         QLabel (pixmap)      Image
//   QLineEdit                      TextBox       QPlainTextEdit       TextBox (multi-line)
//   QTextEdit                      TextBox (multi-line, plain text)
//   QComboBox                      ComboBox      QCheckBox            CheckBox
//   QRadioButton                   OptionButton  QGroupBox            Frame (a container)
//   QListWidget                    ListBox       QFrame (HLine/VLine) Line
//   QTableWidget, QTableView       MSFlexGrid (header row and column from the header views)
//   QTreeWidget, QTreeView         ListView (columns from the header)
//
// Positions and sizes are answered in the form's scale mode from the widget
// geometry, at the screen's twips per pixel; fonts and colours come from the
// widget's font and palette. Widgets of other classes (layouts' containers,
// buttons, scroll areas) are not controls; the controls inside them keep
// their places relative to the nearest frame or to the form. A widget's
// dynamic property "tag" is its Tag ("noprint" leaves it off the paper).
//
// The host objects refer to their widgets weakly: a widget that is gone
// answers "no object" (error 91) to every access.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/font.h"
#include "platform/host/host_object.h"

namespace hosts::qwidget {

using platform::Args;
using platform::MemberKey;
using platform::ObjectRef;
using platform::Result;
using platform::Status;
using platform::Variant;

class WidgetForm;

// Everything the host objects of one form share.
struct FormShared {
  QPointer<QWidget> form;
  int16_t scale_mode = 1;  // twips
  std::weak_ptr<WidgetForm> form_object;
};

// A control made from a widget: the members every control answers.
class WidgetControl : public platform::HostObject {
 public:
  WidgetControl(QWidget* widget, std::shared_ptr<FormShared> shared, std::u16string name);

  QWidget* widget() const { return widget_; }
  const std::u16string& name() const { return name_; }
  // The control holding this one: a frame, or the form (null when gone).
  void set_container(ObjectRef container, QWidget* container_widget) {
    container_ = std::move(container);
    container_widget_ = container_widget;
  }

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override;
  Status LetMember(MemberKey member, Args args, const Variant& value) override;
  Result<Variant> CallMember(MemberKey member, Args args) override;

  // Members of the derived class, asked first; `handled` stays false for a
  // member the class does not have, and the common members answer it.
  virtual Result<Variant> GetOwn(MemberKey member, Args args, bool& handled);
  virtual Status LetOwn(MemberKey member, Args args, const Variant& value, bool& handled);
  virtual Result<Variant> CallOwn(MemberKey member, Args args, bool& handled);

  // Twips per screen pixel, and a pixel measure in the form's unit.
  static double TwipsPerPixel();
  Variant InUnits(int32_t pixels) const;
  Result<int32_t> ToPixels(const Variant& value) const;
  // The widget's font as the host describes it (a control whose text
  // carries its own formatting may answer that).
  virtual platform::FontSpec FontOf() const;

  QPointer<QWidget> widget_;
  std::shared_ptr<FormShared> shared_;
  std::u16string name_;
  ObjectRef container_;
  QPointer<QWidget> container_widget_;
  int32_t hwnd_;
};

// The form: Caption, Name, ScaleMode, RightToLeft, sizes, Controls, ActiveForm.
class WidgetForm : public platform::HostObject {
 public:
  explicit WidgetForm(QWidget* form);
  // Wraps `form` and every control widget inside it, in the order the
  // widgets were created.
  static std::shared_ptr<WidgetForm> Wrap(QWidget* form);
  // The form object of `form` that components placed on it share (so that a
  // print component finds a resize component on the same form); made by
  // Wrap when there is none yet, refreshed when there is.
  static std::shared_ptr<WidgetForm> For(QWidget* form);

  std::u16string TypeName() const override;
  bool Implements(platform::ControlKind kind) const override {
    return kind == platform::ControlKind::Form;
  }

  QWidget* widget() const { return shared_->form; }
  int16_t scale_mode() const { return shared_->scale_mode; }
  const std::vector<ObjectRef>& controls() const { return controls_; }
  // Collects the form's control widgets again, for a form whose widgets
  // changed; listed components stay.
  void Refresh();
  // Lists a further object (a component's extender) in the controls collection.
  void List(ObjectRef control) { controls_.push_back(std::move(control)); }
  // The control of this name (any case); null when none.
  ObjectRef Find(std::u16string_view name) const;

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override;
  Status LetMember(MemberKey member, Args args, const Variant& value) override;
  Result<Variant> CallMember(MemberKey member, Args args) override;

 private:
  void Collect(QWidget* parent, const ObjectRef& container, QWidget* container_widget);

  std::shared_ptr<FormShared> shared_;
  std::u16string name_;
  std::vector<ObjectRef> controls_;
  std::shared_ptr<platform::HostObject> collection_;
  int32_t hwnd_;
};

// The control a widget stands for, or null for a widget that is not one.
std::shared_ptr<WidgetControl> MakeControl(QWidget* widget, const std::shared_ptr<FormShared>& shared,
                                           std::u16string name);

// The name a widget is known by: its object name, else its class and a number.
std::u16string WidgetName(QWidget* widget, int serial);

// A table view's column widths and row heights in twips, as the form it was
// built from gives them (dynamic properties holding a list of whole numbers,
// one per grid column or row, header column and row first): a size that
// still shows at that many twips rounded to pixels answers the twips, so
// that sizes between two pixel counts print as designed.
inline constexpr const char* kDesignColWidths = "designColWidths";
inline constexpr const char* kDesignRowHeights = "designRowHeights";

// A table's heading font as QFont::toString() gives it (a dynamic property),
// for a Designer file, which keeps no font for a table's header.
inline constexpr const char* kHeadingFont = "headingFont";

// A text edit's tab stops, which its HTML does not keep, for a Designer file:
// "block=pixels,pixels;block=..." (a dynamic property).
inline constexpr const char* kTabStops = "tabStops";

// Widgets made of inner widgets (spin boxes with their editors, sliders, item
// views with their viewports): never searched for controls.
bool IsCompound(QWidget* widget);

}  // namespace hosts::qwidget
