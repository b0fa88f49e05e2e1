/*
 * Turns the menu blocks of a loaded form into a menu bar. BuildMenus walks the form's top-level
 * blocks and AddMenuItems recurses through their children, so nested blocks become nested menus.
 * Both skip blocks of other classes and those whose Visible is zero, along with everything below
 * them. Names, flags and keys are read straight from the blocks, with a default for a property
 * that is absent.
 */
#include "hosts/qwidget/form_builder_parts.h"

namespace hosts::qwidget::building {

QString Builder::MenuText(const forms::FrmBlock& b) {
  const forms::FrmProperty* p = b.Find(u"Caption");
  return p ? Q(p->value.text) : Q(b.name);
}

bool Builder::Flag(const forms::FrmBlock& b, std::u16string_view name, bool fallback) {
  const forms::FrmProperty* p = b.Find(name);
  // A value that is not a number counts as absent; any number but 0, -1 included, is true.
  if (!p || !p->value.IsNumber()) return fallback;
  return p->value.integer != 0;
}

QKeySequence Builder::Shortcut(const forms::FrmBlock& b) {
  const forms::FrmProperty* p = b.Find(u"Shortcut");
  if (!p) return {};
  QString s = Q(p->value.text).trimmed();
  QString seq;
  // Prefixes add up in the order written: "^+{F2}" leaves "Ctrl+Shift+" in seq and "{F2}" in s,
  // which gives "Ctrl+Shift+F2".
  while (!s.isEmpty() && (s[0] == u'^' || s[0] == u'+' || s[0] == u'%')) {
    seq += s[0] == u'^' ? QStringLiteral("Ctrl+") : s[0] == u'+' ? QStringLiteral("Shift+")
                                                                   : QStringLiteral("Alt+");
    s.remove(0, 1);
  }
  if (s.startsWith(u'{') && s.endsWith(u'}')) s = s.mid(1, s.size() - 2);
  if (s.compare(QStringLiteral("DEL"), Qt::CaseInsensitive) == 0) s = QStringLiteral("Del");
  if (s.compare(QStringLiteral("INSERT"), Qt::CaseInsensitive) == 0) s = QStringLiteral("Ins");
  if (s.compare(QStringLiteral("BKSP"), Qt::CaseInsensitive) == 0) s = QStringLiteral("Backspace");
  return QKeySequence(seq + s);
}

void Builder::AddMenuItems(QMenu* menu, const forms::FrmBlock& parent) {
  for (const forms::FrmBlock& b : parent.children) {
    if (b.class_name != u"Menu" || !Flag(b, u"Visible", true)) continue;
    const QString text = MenuText(b);
    // Tested before the children, so a "-" block is a separator even if it has some.
    if (text == QStringLiteral("-")) {
      menu->addSeparator();
      continue;
    }
    if (!b.children.empty()) {
      QMenu* sub = menu->addMenu(text);
      sub->setObjectName(Q(b.name));
      sub->setEnabled(Flag(b, u"Enabled", true));
      AddMenuItems(sub, b);
      continue;
    }
    QAction* a = menu->addAction(text);
    a->setObjectName(Q(b.name));
    a->setEnabled(Flag(b, u"Enabled", true));
    if (Flag(b, u"Checked", false)) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    a->setShortcut(Shortcut(b));
  }
}

// Returns null when no menu is visible, since the bar is made at the first one.
std::unique_ptr<QMenuBar> Builder::BuildMenus() {
  std::unique_ptr<QMenuBar> bar;
  for (const forms::FrmBlock& b : loaded_.document.form.children) {
    if (b.class_name != u"Menu" || !Flag(b, u"Visible", true)) continue;
    if (!bar) {
      bar = std::make_unique<QMenuBar>();
      bar->setObjectName(QStringLiteral("menuBar"));
    }
    if (b.children.empty()) {
      QAction* a = bar->addAction(MenuText(b));
      a->setObjectName(Q(b.name));
      a->setEnabled(Flag(b, u"Enabled", true));
      continue;
    }
    QMenu* menu = bar->addMenu(MenuText(b));
    menu->setObjectName(Q(b.name));
    menu->setEnabled(Flag(b, u"Enabled", true));
    AddMenuItems(menu, b);
  }
  return bar;
}

}  // namespace hosts::qwidget::building
