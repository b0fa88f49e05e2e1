#pragma once
// Writes a widget window as a Qt Designer form: OUT.ui with the widget tree
// at absolute geometry (object names, fonts, palettes, texts, check states,
// list and combo items, tab pages, table and tree headers, pictures as files
// beside it), and the content file OUT.ui.json with what a Designer file
// does not hold well: table cells, column widths and row heights, tree
// items. LoadUiForm (ui_form.h) reads both back into the same window.
//
// The drawn widgets (drawn_widgets.h) are written as custom widgets with
// their settings as properties; a font size that is not a whole number of
// points is kept beside the font as the property "fontPointSize". A window
// with a menu bar is written as a main window whose central widget is the
// form.

#include <QMenuBar>
#include <QString>
#include <QWidget>

namespace hosts::qwidget {

// Writes `form` (and `menu_bar` when not null) to `ui_path` and its content
// file to `ui_path` + ".json"; pictures go to a folder named after the file
// ("OUT_pictures"). False, with `error` set, when a file cannot be written.
bool WriteUiForm(QWidget* form, const QMenuBar* menu_bar, const QString& ui_path, QString* error);

}  // namespace hosts::qwidget
