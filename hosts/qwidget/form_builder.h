#pragma once
// Live Qt widgets from a loaded form file: the reverse of the widget host's
// mapping. Each control of the in-memory form becomes the Qt widget the
// QWidget host reads back as the same control, at its place (twips to
// pixels of the screen the form was designed for), with its font, colours,
// caption or text, items, check state, picture and cells:
//
//   Label          QLabel            TextBox       QLineEdit, QPlainTextEdit
//   ComboBox       QComboBox         CheckBox      QCheckBox
//   OptionButton   QRadioButton      CommandButton QPushButton
//   Frame          QGroupBox         SSTab         QTabWidget, a page per tab
//   ListBox        QListWidget       FileListBox   QListWidget of its files
//   MSFlexGrid     QTableWidget      DataGrid      QTableWidget of its records
//   ListView       QTreeWidget       RichTextBox   QTextEdit (rich text)
//   Image          QLabel (pixmap)   PictureBox    QFrame holding its picture
//   MSChart        FormChart
//   MaskEdBox      QLineEdit         Line, Shape   FormLine, FormShape
//
// Menus become a QMenuBar. Controls without a run-time face (timers, common
// dialogs, image lists) get no widget; controls with no Qt counterpart show
// as a FormPlaceholder and are listed. A right-to-left form is laid out
// right to left.
//
//   auto loaded = platform::forms::LoadFormFile(u"orders.frm");
//   BuiltForm built = BuildWidgetForm(*loaded);
//   built.form->show();

#include <QMenuBar>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/frm_loader.h"

namespace hosts::qwidget {

struct BuildOptions {
  // Twips per pixel of the screen the form was designed for.
  double twips_per_pixel = 15.0;
};

// A control shown as a placeholder.
struct Placeholder {
  std::u16string name;       // "Chart1", "Option1(2)"
  std::u16string type_name;  // "Gauge"
};

struct BuiltForm {
  // The form's client area at its designed size, the controls inside it.
  std::unique_ptr<QWidget> form;
  // The form's menus; null when it has none.
  std::unique_ptr<QMenuBar> menu_bar;
  std::vector<Placeholder> placeholders;
};

BuiltForm BuildWidgetForm(const platform::forms::LoadedForm& loaded,
                          const BuildOptions& options = {});

// The name a control's widget gets: its name, and for an element of a
// control array "_" and its index ("Option1_2"), the name the Designer
// file's content file uses for it.
QString WidgetNameOf(const std::u16string& name, std::optional<int16_t> index);

}  // namespace hosts::qwidget
