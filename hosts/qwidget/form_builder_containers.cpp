/*
 * Builds frames and tab controls, and enters each in parents_ so that controls handled later can
 * be placed inside it; a tab control also records where its pages begin.
 */
#include "hosts/qwidget/form_builder_parts.h"

namespace hosts::qwidget::building {

QWidget* Builder::MakeFrame(forms::Control& c, QWidget* parent) {
  auto* w = new QGroupBox(parent);
  w->setTitle(Q(Prop<std::u16string>(c, kCaption, u"")));
  if (Prop<int16_t>(c, kBorderStyle, 1) == 0) w->setFlat(true);
  Common(c, w, QPalette::Window, QPalette::WindowText, false);
  parents_[&c] = w;
  return w;
}

QWidget* Builder::MakeTabs(forms::Control& c, QWidget* parent) {
  auto* tab_control = dynamic_cast<forms::SSTab*>(&c);
  if (!tab_control) return MakePlaceholder(c, parent);
  auto* w = new QTabWidget(parent);
  // At least one page is made, so the clamp below has a valid range and currentWidget() is not
  // null.
  const int16_t count = std::max<int16_t>(1, Prop<int16_t>(c, kTabs, 1));
  for (int16_t t = 0; t < count; ++t) {
    std::u16string caption;
    platform::TryGet(caption, c, kTabCaption, platform::Index(t));
    auto* page = new QWidget();
    page->setObjectName(WidgetNameOf(c.name(), c.index()) + QStringLiteral("Tab%1").arg(t));
    w->addTab(page, Q(caption));
  }
  Common(c, w, QPalette::Window, QPalette::WindowText, false);
  w->setCurrentIndex(std::clamp<int>(tab_control->tab(), 0, count - 1));
  // The pages get their place once the tab widget, polished with the
  // style and font it shows with, lays itself out.
  w->ensurePolished();
  for (QWidget* part : w->findChildren<QWidget*>()) part->ensurePolished();
  // Qt holds back the resize event of a widget that is not shown yet, so one is sent here to lay
  // out the pages. Size, font and current page must be set before, since the offset measured next
  // depends on them.
  QResizeEvent resized(w->size(), QSize());
  QCoreApplication::sendEvent(w, &resized);
  TabPages pages{w, tab_control, w->currentWidget()->mapTo(w, QPoint(0, 0))};
  parents_[&c] = w;
  tab_pages_[&c] = pages;
  return w;
}

}  // namespace hosts::qwidget::building
