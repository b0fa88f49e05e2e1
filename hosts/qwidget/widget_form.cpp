// The form and the members every widget control shares.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QLayout>
#include <QPalette>
#include <QTabWidget>
#include <algorithm>
#include <map>

#include "hosts/qwidget/widget_host.h"
#include "platform/device/std_picture.h"
#include "platform/forms/units.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/qt/qt_picture.h"
#include "platform/ui/ui.h"

namespace hosts::qwidget {

namespace {

using platform::HostError;

const MemberKey kActiveForm(u"ActiveForm");
const MemberKey kBackColor(u"BackColor");
const MemberKey kCaption(u"Caption");
const MemberKey kContainer(u"Container");
const MemberKey kControls(u"Controls");
const MemberKey kCount(u"Count");
const MemberKey kEnabled(u"Enabled");
const MemberKey kFont(u"Font");
const MemberKey kFontSize(u"FontSize");
const MemberKey kForeColor(u"ForeColor");
const MemberKey kHdc(u"hDC");
const MemberKey kHeight(u"Height");
const MemberKey kHwnd(u"hWnd");
const MemberKey kImage(u"Image");
const MemberKey kIndex(u"Index");
const MemberKey kItem(u"Item");
const MemberKey kLeft(u"Left");
const MemberKey kMdiChild(u"MDIChild");
const MemberKey kName(u"Name");
const MemberKey kParent(u"Parent");
const MemberKey kRightToLeft(u"RightToLeft");
const MemberKey kScaleHeight(u"ScaleHeight");
const MemberKey kScaleMode(u"ScaleMode");
const MemberKey kScaleWidth(u"ScaleWidth");
const MemberKey kTabIndex(u"TabIndex");
const MemberKey kTag(u"Tag");
const MemberKey kTop(u"Top");
const MemberKey kVisible(u"Visible");
const MemberKey kWidth(u"Width");
const MemberKey kWindowState(u"WindowState");

constexpr int32_t kErrNotAnArray = 343;

Result<Variant> Gone() { return HostError::Of(platform::kErrNoObject); }

// A colour of the palette as the host stores colours: 0x00BBGGRR.
int32_t HostColor(const QColor& c) {
  return static_cast<int32_t>(static_cast<uint32_t>(c.red()) |
                              (static_cast<uint32_t>(c.green()) << 8) |
                              (static_cast<uint32_t>(c.blue()) << 16));
}

QColor FromHostColor(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                static_cast<int>((u >> 16) & 0xFF));
}

// Editors and lists show their text on the palette's base colour; other
// widgets on the window colour.
bool ShowsBase(const QWidget* w) {
  return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w);
}
QPalette::ColorRole BaseRole(const QWidget* w) {
  return ShowsBase(w) ? QPalette::Base : w->backgroundRole();
}
QPalette::ColorRole TextRole(const QWidget* w) {
  return ShowsBase(w) ? QPalette::Text : w->foregroundRole();
}

// The font of a widget, as a font object whose changes reach the widget.
// Gives the widgets inside `parent` the font they show now as their own,
// down to the widgets made of inner widgets (a table's headers still follow
// the table's font).
void PinFonts(QWidget* parent) {
  for (QObject* o : parent->children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (!child || child->isWindow()) continue;
    const QFont shown = child->font();
    QFont pinned = shown;
    if (shown.pointSizeF() > 0) {
      pinned.setPointSizeF(shown.pointSizeF());
    } else {
      pinned.setPixelSize(shown.pixelSize());
    }
    pinned.setFamily(shown.family());
    pinned.setWeight(shown.weight());
    pinned.setItalic(shown.italic());
    child->setFont(pinned);
    if (!IsCompound(child)) PinFonts(child);
  }
}

// Sets `w`'s own font. The controls inside it that take their font from it
// keep the font they show now, as a control of a form keeps its own: a
// resize component that scales each control's font from its captured size
// must not find it already scaled through the container.
void SetOwnFont(QWidget* w, const QFont& font) {
  if (!IsCompound(w)) PinFonts(w);
  w->setFont(font);
}

// Whether `layout` or a layout inside it places `w`.
bool LayoutHolds(QLayout* layout, const QWidget* w) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == w) return true;
    if (item->layout() && LayoutHolds(item->layout(), w)) return true;
  }
  return false;
}

class WidgetFont : public platform::FontObject {
 public:
  WidgetFont(QWidget* widget, platform::FontSpec font_spec)
      : platform::FontObject(std::move(font_spec)), widget_(widget) {}

 protected:
  Status LetMember(MemberKey member, Args args, const Variant& value) override {
    HOST_TRY(platform::FontObject::LetMember(member, args, value));
    if (!widget_) return Status::Ok();
    const platform::FontSpec& s = font_spec();
    QFont f = widget_->font();
    f.setFamily(QString::fromStdU16String(s.name));
    if (s.size > 0) f.setPointSizeF(s.size);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    f.setUnderline(s.underline);
    f.setStrikeOut(s.strikethrough);
    SetOwnFont(widget_, f);
    return Status::Ok();
  }

 private:
  QPointer<QWidget> widget_;
};

// The form's controls collection: Count and Item(i), 0-based.
class WidgetCollection : public platform::HostObject {
 public:
  explicit WidgetCollection(const WidgetForm& form) : form_(form) {}
  std::u16string TypeName() const override { return u"Object"; }

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override {
    if (member == kCount) return Variant(static_cast<int32_t>(form_.controls().size()));
    if (member == kItem || member == platform::DefaultMember()) {
      if (args.size() != 1) return HostError::Of(platform::kErrInvalidCall);
      if (args[0].IsString()) {
        HOST_ASSIGN_OR_RETURN(std::u16string name, args[0].ToString());
        ObjectRef c = form_.Find(name);
        if (!c) return HostError::Of(platform::kErrSubscript);
        return Variant(c);
      }
      HOST_ASSIGN_OR_RETURN(int32_t i, args[0].ToLong());
      if (i < 0 || static_cast<size_t>(i) >= form_.controls().size()) {
        return HostError::Of(platform::kErrSubscript);
      }
      return Variant(form_.controls()[static_cast<size_t>(i)]);
    }
    return HostError::Of(platform::kErrMemberNotFound);
  }
  Status LetMember(MemberKey, Args, const Variant&) override {
    return HostError::Of(platform::kErrReadOnly);
  }

 private:
  const WidgetForm& form_;
};

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           auto low = [](char16_t c) {
             return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
           };
           return low(x) == low(y);
         });
}

}  // namespace

std::u16string WidgetName(QWidget* widget, int serial) {
  const QString name = widget->objectName();
  if (!name.isEmpty()) return name.toStdU16String();
  QString cls = QString::fromLatin1(widget->metaObject()->className());
  if (cls.startsWith(u'Q')) cls.remove(0, 1);
  return (cls + QString::number(serial)).toStdU16String();
}

// --- WidgetControl.

WidgetControl::WidgetControl(QWidget* widget, std::shared_ptr<FormShared> shared,
                             std::u16string name)
    : widget_(widget),
      shared_(std::move(shared)),
      name_(std::move(name)),
      hwnd_(platform::forms::NewHandle()) {}

double WidgetControl::TwipsPerPixel() {
  const double t = platform::CurrentUi().Screen().twips_per_pixel_x;
  return t > 0 ? t : platform::forms::kScreenTwipsPerPixel;
}

Variant WidgetControl::InUnits(int32_t pixels) const {
  const double twips = pixels * TwipsPerPixel();
  const int16_t mode = shared_->scale_mode;
  if (mode == platform::forms::kScaleTwips) return Variant(static_cast<float>(twips));
  return Variant(static_cast<float>(
      platform::forms::TwipsToUnits(twips, mode, platform::forms::Axis::X)));
}

Result<int32_t> WidgetControl::ToPixels(const Variant& value) const {
  HOST_ASSIGN_OR_RETURN(int32_t twips, platform::forms::UnitsToTwips(value, shared_->scale_mode,
                                                                     platform::forms::Axis::X));
  return platform::RoundToInt32(twips / TwipsPerPixel());
}

platform::FontSpec WidgetControl::FontOf() const {
  platform::FontSpec s;
  if (!widget_) return s;
  const QFont f = widget_->font();
  s.name = f.family().toStdU16String();
  s.size = static_cast<float>(f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75);
  s.bold = f.bold();
  s.italic = f.italic();
  s.underline = f.underline();
  s.strikethrough = f.strikeOut();
  s.weight = static_cast<int16_t>(f.bold() ? 700 : 400);
  return s;
}

Result<Variant> WidgetControl::GetOwn(MemberKey, Args, bool& handled) {
  handled = false;
  return Variant();
}
Status WidgetControl::LetOwn(MemberKey, Args, const Variant&, bool& handled) {
  handled = false;
  return Status::Ok();
}
Result<Variant> WidgetControl::CallOwn(MemberKey, Args, bool& handled) {
  handled = false;
  return Variant();
}

Result<Variant> WidgetControl::GetMember(MemberKey m, Args args) {
  if (!widget_) return Gone();
  bool handled = true;
  Result<Variant> own = GetOwn(m, args, handled);
  if (handled) return own;
  QWidget* w = widget_;
  // The place relative to the container's client area.
  const QPoint at = container_widget_ ? w->mapTo(container_widget_, QPoint(0, 0)) : w->pos();
  if (m == kLeft) return InUnits(at.x());
  if (m == kTop) return InUnits(at.y());
  if (m == kWidth) return InUnits(w->width());
  if (m == kHeight) return InUnits(w->height());
  if (m == kName) return Variant(name_);
  if (m == kIndex) return HostError::Of(kErrNotAnArray);
  if (m == kVisible) return Variant(shared_->form ? w->isVisibleTo(shared_->form) : !w->isHidden());
  if (m == kEnabled) return Variant(w->isEnabled());
  if (m == kTag) return Variant(w->property("tag").toString().toStdU16String());
  if (m == kContainer || m == kParent) {
    if (m == kContainer && container_) return Variant(container_);
    auto form = shared_->form_object.lock();
    if (!form) return Gone();
    return Variant(ObjectRef(form));
  }
  if (m == kFont) return Variant(ObjectRef(std::make_shared<WidgetFont>(w, FontOf())));
  if (m == kFontSize) return Variant(FontOf().size);
  if (m == kForeColor) return Variant(HostColor(w->palette().color(TextRole(w))));
  if (m == kBackColor) return Variant(HostColor(w->palette().color(BaseRole(w))));
  if (m == kHwnd || m == kHdc) return Variant(hwnd_);
  if (m == kTabIndex) return Variant(int16_t{0});
  if (m == kRightToLeft) return Variant(w->layoutDirection() == Qt::RightToLeft);
  return HostError::Of(platform::kErrMemberNotFound);
}

Status WidgetControl::LetMember(MemberKey m, Args args, const Variant& value) {
  if (!widget_) return HostError::Of(platform::kErrNoObject);
  bool handled = true;
  Status own = LetOwn(m, args, value, handled);
  if (handled) return own;
  QWidget* w = widget_;
  if (m == kLeft || m == kTop || m == kWidth || m == kHeight) {
    HOST_ASSIGN_OR_RETURN(int32_t px, ToPixels(value));
    // A widget a layout places takes its geometry from the layout (which
    // follows the window's size, the fonts and the layout's spacing); a
    // geometry set here would be undone at the layout's next pass.
    if (w->parentWidget() && w->parentWidget()->layout() &&
        LayoutHolds(w->parentWidget()->layout(), w)) {
      return Status::Ok();
    }
    // Places are relative to the container; the widget's own parent may lie
    // between (a layout's holder), so the move goes through the offset.
    const QPoint at = container_widget_ ? w->mapTo(container_widget_, QPoint(0, 0)) : w->pos();
    const QPoint offset = at - w->pos();
    if (m == kLeft) w->move(px - offset.x(), w->y());
    if (m == kTop) w->move(w->x(), px - offset.y());
    if (m == kWidth) w->resize(std::max(px, 0), w->height());
    if (m == kHeight) w->resize(w->width(), std::max(px, 0));
    return Status::Ok();
  }
  if (m == kVisible) {
    HOST_ASSIGN_OR_RETURN(bool v, value.ToBoolean());
    w->setVisible(v);
    return Status::Ok();
  }
  if (m == kEnabled) {
    HOST_ASSIGN_OR_RETURN(bool v, value.ToBoolean());
    w->setEnabled(v);
    return Status::Ok();
  }
  if (m == kTag) {
    HOST_ASSIGN_OR_RETURN(std::u16string v, value.ToString());
    w->setProperty("tag", QString::fromStdU16String(v));
    return Status::Ok();
  }
  if (m == kFontSize) {
    HOST_ASSIGN_OR_RETURN(double size, value.ToDouble());
    if (size <= 0 || size > 2048) return HostError::Of(platform::kErrInvalidValue);
    QFont f = w->font();
    f.setPointSizeF(size);
    SetOwnFont(w, f);
    return Status::Ok();
  }
  if (m == kForeColor || m == kBackColor) {
    HOST_ASSIGN_OR_RETURN(int32_t v, value.ToLong());
    if (v < 0) return Status::Ok();  // system colours stay the palette's own
    QPalette p = w->palette();
    p.setColor(m == kForeColor ? TextRole(w) : BaseRole(w), FromHostColor(v));
    w->setPalette(p);
    return Status::Ok();
  }
  if (m == kFont) return HostError::Of(platform::kErrTypeMismatch);
  return HostError::Of(platform::kErrMemberNotFound);
}

Result<Variant> WidgetControl::CallMember(MemberKey m, Args args) {
  if (!widget_) return Gone();
  bool handled = true;
  Result<Variant> own = CallOwn(m, args, handled);
  if (handled) return own;
  return GetMember(m, args);
}

// --- WidgetForm.

WidgetForm::WidgetForm(QWidget* form)
    : shared_(std::make_shared<FormShared>()), hwnd_(platform::forms::NewHandle()) {
  shared_->form = form;
  name_ = WidgetName(form, 1);
}

namespace {

// A form that was never shown has not laid its widgets out yet: its layouts
// give them their places now, each layout after the one that sized its
// widget.
void LayOut(QWidget* form) {
  if (form->isVisible()) return;  // a shown form is laid out already
  std::vector<QWidget*> pending{form};
  for (size_t i = 0; i < pending.size(); ++i) {
    QWidget* w = pending[i];
    w->ensurePolished();
    if (QLayout* l = w->layout()) l->activate();
    for (QObject* o : w->children()) {
      if (auto* child = qobject_cast<QWidget*>(o); child && !child->isWindow()) {
        pending.push_back(child);
      }
    }
  }
}

}  // namespace

std::shared_ptr<WidgetForm> WidgetForm::Wrap(QWidget* form) {
  auto f = std::make_shared<WidgetForm>(form);
  f->shared_->form_object = f;
  f->collection_ = std::make_shared<WidgetCollection>(*f);
  if (form) {
    LayOut(form);
    f->Collect(form, f, form);
  }
  return f;
}

std::shared_ptr<WidgetForm> WidgetForm::For(QWidget* form) {
  static std::map<QWidget*, std::weak_ptr<WidgetForm>> shared;
  for (auto it = shared.begin(); it != shared.end();) {
    it = it->second.expired() ? shared.erase(it) : std::next(it);
  }
  if (auto it = shared.find(form); it != shared.end()) {
    auto f = it->second.lock();
    // A widget freed and another made at the same address is a new form.
    if (f && f->widget() == form) {
      f->Refresh();
      return f;
    }
  }
  auto f = Wrap(form);
  shared[form] = f;
  return f;
}

std::u16string WidgetForm::TypeName() const {
  if (!shared_->form) return u"Form";
  QString cls = QString::fromLatin1(shared_->form->metaObject()->className());
  return cls.toStdU16String();
}

void WidgetForm::Collect(QWidget* parent, const ObjectRef& container, QWidget* container_widget) {
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w == nullptr || w->isWindow()) continue;
    std::u16string name = WidgetName(w, static_cast<int>(controls_.size()) + 1);
    if (Find(name)) name += u"_" + platform::FromUtf8(std::to_string(controls_.size() + 1));
    std::shared_ptr<WidgetControl> c = MakeControl(w, shared_, std::move(name));
    if (c) {
      c->set_container(container.get() == this ? nullptr : container, container_widget);
      controls_.push_back(c);
      // Controls inside a frame are placed relative to the frame, those on
      // a tab widget's pages relative to the tab widget.
      if (qobject_cast<QGroupBox*>(w)) {
        Collect(w, c, w);
        continue;
      }
      if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) Collect(tabs->widget(i), c, w);
        continue;
      }
      // Other controls' inner widgets (a spin box's editor, a table's
      // viewport) are parts of the control, not controls of the form.
      continue;
    }
    // Widgets the host has no control for are looked through: the controls
    // inside them keep their places relative to the frame or the form.
    if (!IsCompound(w)) Collect(w, container, container_widget);
  }
}

void WidgetForm::Refresh() {
  std::vector<ObjectRef> listed;
  for (const ObjectRef& c : controls_) {
    if (!dynamic_cast<WidgetControl*>(c.get())) listed.push_back(c);
  }
  controls_.clear();
  if (shared_->form) {
    LayOut(shared_->form);
    Collect(shared_->form, shared_from_this(), shared_->form);
  }
  for (ObjectRef& c : listed) controls_.push_back(std::move(c));
}

ObjectRef WidgetForm::Find(std::u16string_view name) const {
  for (const ObjectRef& c : controls_) {
    auto* w = dynamic_cast<WidgetControl*>(c.get());
    if (w && EqualsNoCase(w->name(), name)) return c;
  }
  return nullptr;
}

Result<Variant> WidgetForm::GetMember(MemberKey m, Args args) {
  QWidget* f = shared_->form;
  if (!f) return Gone();
  const double tpp = platform::CurrentUi().Screen().twips_per_pixel_x > 0
                         ? platform::CurrentUi().Screen().twips_per_pixel_x
                         : platform::forms::kScreenTwipsPerPixel;
  auto units = [&](int32_t px) -> Variant {
    const double twips = px * tpp;
    if (shared_->scale_mode == platform::forms::kScaleTwips) {
      return Variant(static_cast<float>(twips));
    }
    return Variant(static_cast<float>(
        platform::forms::TwipsToUnits(twips, shared_->scale_mode, platform::forms::Axis::X)));
  };
  // Outer sizes are always twips; the client area in the scale mode.
  const QRect frame = f->frameGeometry();
  if (m == kCaption) return Variant(f->windowTitle().toStdU16String());
  if (m == kName) return Variant(name_);
  if (m == kScaleMode) return Variant(shared_->scale_mode);
  if (m == kRightToLeft) return Variant(f->layoutDirection() == Qt::RightToLeft);
  if (m == kControls) return Variant(collection_);
  if (m == kActiveForm) return Variant(shared_from_this());
  if (m == kLeft) return Variant(static_cast<float>(frame.x() * tpp));
  if (m == kTop) return Variant(static_cast<float>(frame.y() * tpp));
  if (m == kWidth) return Variant(static_cast<float>(frame.width() * tpp));
  if (m == kHeight) return Variant(static_cast<float>(frame.height() * tpp));
  if (m == kScaleWidth) return units(f->width());
  if (m == kScaleHeight) return units(f->height());
  if (m == kVisible) return Variant(f->isVisible());
  if (m == kMdiChild) return Variant(false);
  // A picture of the form as it looks now, for the windows that cover it
  // during a job (the progress window, the resize cover). A form larger
  // than any screen gives its top left part.
  if (m == kImage) {
    constexpr int kMaxSide = 4096;
    const QRect part(0, 0, std::min(f->width(), kMaxSide), std::min(f->height(), kMaxSide));
    return Variant(ObjectRef(
        platform::StdPicture::Make(platform::qt::FromQImage(f->grab(part).toImage()))));
  }
  if (m == kWindowState) {
    if (f->isMinimized()) return Variant(int16_t{1});
    if (f->isMaximized()) return Variant(int16_t{2});
    return Variant(int16_t{0});
  }
  if (m == kHwnd || m == kHdc) return Variant(hwnd_);
  if (m == kBackColor) return Variant(HostColor(f->palette().color(f->backgroundRole())));
  if (m == kForeColor) return Variant(HostColor(f->palette().color(f->foregroundRole())));
  if (m == kTag) return Variant(f->property("tag").toString().toStdU16String());
  if (m == kFont) {
    platform::FontSpec s;
    const QFont qf = f->font();
    s.name = qf.family().toStdU16String();
    s.size = static_cast<float>(qf.pointSizeF() > 0 ? qf.pointSizeF() : 8.25);
    s.bold = qf.bold();
    s.italic = qf.italic();
    return Variant(ObjectRef(std::make_shared<WidgetFont>(f, s)));
  }
  if (m == kItem && args.size() == 1) return collection_->Get(kItem, args);
  return HostError::Of(platform::kErrMemberNotFound);
}

Status WidgetForm::LetMember(MemberKey m, Args, const Variant& value) {
  QWidget* f = shared_->form;
  if (!f) return HostError::Of(platform::kErrNoObject);
  if (m == kScaleMode) {
    HOST_ASSIGN_OR_RETURN(int32_t mode, value.ToLong());
    if (!platform::forms::IsSupportedScaleMode(mode)) {
      return HostError::Of(platform::kErrInvalidValue);
    }
    shared_->scale_mode = static_cast<int16_t>(mode);
    return Status::Ok();
  }
  if (m == kCaption) {
    HOST_ASSIGN_OR_RETURN(std::u16string v, value.ToString());
    f->setWindowTitle(QString::fromStdU16String(v));
    return Status::Ok();
  }
  if (m == kWidth || m == kHeight || m == kLeft || m == kTop) {
    HOST_ASSIGN_OR_RETURN(double twips, value.ToDouble());
    const double tpp = platform::CurrentUi().Screen().twips_per_pixel_x > 0
                           ? platform::CurrentUi().Screen().twips_per_pixel_x
                           : platform::forms::kScreenTwipsPerPixel;
    const int px = platform::RoundToInt32(twips / tpp);
    const QRect frame = f->frameGeometry();
    const QSize extra = frame.size() - f->size();
    if (m == kLeft) f->move(px, frame.y());
    if (m == kTop) f->move(frame.x(), px);
    if (m == kWidth) f->resize(std::max(px - extra.width(), 0), f->height());
    if (m == kHeight) f->resize(f->width(), std::max(px - extra.height(), 0));
    return Status::Ok();
  }
  return HostError::Of(platform::kErrMemberNotFound);
}

Result<Variant> WidgetForm::CallMember(MemberKey m, Args args) { return GetMember(m, args); }

}  // namespace hosts::qwidget
