/*
 * Turns a loaded form into a tree of live Qt widgets in one pass over its controls. For each
 * control the loop finds the Qt parent, picks a Make method by type name, then sets the name,
 * visibility, enabled state and tag, which are handled alike for all kinds. parents_ links the
 * steps: a container enters its widget there when it is made and its contents look it up later, so
 * a container must come before its contents in the form's control list. tab_pages_ adds the page
 * and offset needed inside a tab control.
 */
#include "hosts/qwidget/form_builder.h"

#include "hosts/qwidget/form_builder_parts.h"

namespace hosts::qwidget::building {

BuiltForm Builder::Build() {
  BuiltForm out;
  const forms::Form& form = *loaded_.form;
  out.form = std::make_unique<QWidget>();
  QWidget* f = out.form.get();
  f->setObjectName(Q(form.name()));
  f->setWindowTitle(Q(form.caption()));
  f->resize(Px(form.client_width()), Px(form.client_height()));
  f->setFont(FontOf(form.font()->font_spec()));
  SetRole(f, QPalette::Window, form.back_color());
  if (form.right_to_left()) f->setLayoutDirection(Qt::RightToLeft);
  parents_[&form] = f;

  for (const ObjectRef& ref : form.controls()) {
    auto* control = dynamic_cast<forms::Control*>(ref.get());
    if (!control) continue;  // a component's extender
    QWidget* parent = ParentOf(*control);
    // Controls whose container entered no widget in parents_, for example one shown as a
    // placeholder, are left out.
    if (!parent) continue;
    QWidget* w = Make(*control, parent);
    if (!w) continue;
    w->setObjectName(WidgetNameOf(control->name(), control->index()));
    // Only the hidden case is set: an explicit hide survives the later show of the form, while the
    // other children appear together with it.
    if (!control->visible()) w->setVisible(false);
    if (!control->enabled()) w->setEnabled(false);
    if (!control->tag().empty()) w->setProperty("tag", Q(control->tag()));
  }
  out.menu_bar = BuildMenus();
  out.placeholders = std::move(placeholders_);
  return out;
}

// At 15 twips per pixel, left 100 and width 100 give edges at 7 and 13, so the width is 6;
// rounding the width by itself would give 7 and overlap a neighbour that starts at 200.
QRect Builder::PxRect(const forms::Rect& r) const {
  // Both edges are rounded, so that neighbouring controls keep sharing an
  // edge.
  const int left = Px(r.left), top = Px(r.top);
  return QRect(left, top, Px(r.left + r.width) - left, Px(r.top + r.height) - top);
}

// Changes one role in a copy of the current palette, so roles set by an earlier call stay.
void Builder::SetRole(QWidget* w, QPalette::ColorRole role, int32_t host) {
  QPalette p = w->palette();
  p.setColor(role, ColourOf(host));
  w->setPalette(p);
}

QWidget* Builder::ParentOf(forms::Control& c) {
  ObjectRef container = c.container();
  auto it = parents_.find(container.get());
  if (it == parents_.end()) return nullptr;
  if (auto tab = tab_pages_.find(container.get()); tab != tab_pages_.end()) {
    return tab->second.PageOf(c);
  }
  return it->second;
}

void Builder::Common(forms::Control& c, QWidget* w, QPalette::ColorRole back_role,
                     QPalette::ColorRole text_role, bool fill_back) {
  if (c.font()) w->setFont(FontOf(c.font()->font_spec()));
  // Colours as the form has them, system colours through the platform's
  // table, so that the window shows the colours the paper prints.
  if (text_role != QPalette::NoRole) SetRole(w, text_role, c.fore_color());
  if (fill_back && back_role != QPalette::NoRole) SetRole(w, back_role, c.back_color());
  if (Prop<bool>(c, kRightToLeft, false)) w->setLayoutDirection(Qt::RightToLeft);
  QRect r = PxRect(c.bounds());
  if (auto* tab = CurrentTabOffset(c)) r.translate(-*tab);
  w->setGeometry(r);
}

QWidget* Builder::Make(forms::Control& c, QWidget* parent) {
  const std::u16string type = c.TypeName();
  if (type == u"Label") return MakeLabel(c, parent);
  if (type == u"TextBox" || type == u"MaskEdBox") return MakeTextBox(c, parent);
  if (type == u"ComboBox") return MakeCombo(c, parent);
  if (type == u"CheckBox") return MakeCheck(c, parent);
  if (type == u"OptionButton") return MakeOption(c, parent);
  if (type == u"CommandButton") return MakeButton(c, parent);
  if (type == u"Frame") return MakeFrame(c, parent);
  if (type == u"ListBox") return MakeListBox(c, parent);
  if (type == u"FileListBox") return MakeFileList(c, parent);
  if (type == u"MSFlexGrid" || type == u"MSHFlexGrid" || type == u"VSFlexGrid" ||
      type == u"vsFlexGrid") {
    return MakeFlexGrid(c, parent);
  }
  if (type == u"DataGrid" || type == u"DBGrid" || type == u"TDBGrid") {
    return MakeDataGrid(c, parent);
  }
  if (type == u"ListView") return MakeListView(c, parent);
  if (type == u"RichTextBox") return MakeRichText(c, parent);
  if (type == u"Image") return MakeImage(c, parent);
  if (type == u"PictureBox") return MakePictureBox(c, parent);
  if (type == u"Line") return MakeLine(c, parent);
  if (type == u"Shape") return MakeShape(c, parent);
  if (type == u"SSTab") return MakeTabs(c, parent);
  if (type == u"MSChart") return MakeChart(c, parent);
  // No face at run time.
  if (type == u"Timer" || type == u"CommonDialog" || type == u"ImageList") return nullptr;
  return MakePlaceholder(c, parent);
}

// Gives the pixels to subtract from a position in the tab control to get one in its page; null
// outside a tab control. A control on a hidden tab is stored kHiddenTabShift to the left, which is
// recognised at half that distance and taken out again. At 15 twips per pixel and a page offset of
// (2, 24), a control stored at 120 twips minus the shift ends at 8 - 2 = 6 pixels. The result
// points to shift_, which the next call overwrites.
const QPoint* Builder::CurrentTabOffset(forms::Control& c) {
  auto it = tab_pages_.find(c.container().get());
  if (it == tab_pages_.end()) return nullptr;
  shift_ = it->second.page_offset;
  if (c.bounds().left < -forms::SSTab::kHiddenTabShift / 2 ||
      (c.TypeName() == u"Line" && dynamic_cast<forms::Line*>(&c) &&
       static_cast<forms::Line&>(c).x1() < -forms::SSTab::kHiddenTabShift / 2)) {
    shift_.rx() -= Px(forms::SSTab::kHiddenTabShift);
  }
  return &shift_;
}

QWidget* Builder::MakePlaceholder(forms::Control& c, QWidget* parent) {
  auto* w = new FormPlaceholder(parent);
  std::u16string name = c.name();
  if (c.index()) name += u"(" + platform::FromUtf8(std::to_string(*c.index())) + u")";
  w->setProperty("controlName", Q(name));
  w->setProperty("controlType", Q(c.TypeName()));
  Common(c, w, QPalette::NoRole, QPalette::NoRole, false);
  placeholders_.push_back({name, c.TypeName()});
  return w;
}

}  // namespace hosts::qwidget::building

namespace hosts::qwidget {

using building::Builder;
using building::Q;

// The index is tested for presence, not value, so element 0 of an array still gets its suffix:
// "Option1_0".
QString WidgetNameOf(const std::u16string& name, std::optional<int16_t> index) {
  QString n = Q(name);
  if (index) n += QStringLiteral("_%1").arg(*index);
  return n;
}

BuiltForm BuildWidgetForm(const platform::forms::LoadedForm& loaded, const BuildOptions& options) {
  if (!loaded.form) return {};
  return Builder(loaded, options).Build();
}

}  // namespace hosts::qwidget
