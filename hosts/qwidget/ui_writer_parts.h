#pragma once
// The Designer file writer: the UiWriter, whose parts are defined in
// ui_writer.cpp (the widget tree, menus and files), ui_writer_properties.cpp
// (property elements) and ui_writer_item_views.cpp (lists, tables, trees).

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>
#include <QXmlStreamWriter>
#include <cmath>
#include <map>
#include <set>

#include "hosts/qwidget/drawn_widgets.h"
#include "hosts/qwidget/ui_writer.h"
#include "hosts/qwidget/widget_host.h"
#include "platform/host/rounding.h"

namespace hosts::qwidget::ui_writing {

// Content file sizes are twips of a 15-twip screen pixel, as the loader
// reads them back.
constexpr int kTwipsPerPixel = 15;

class UiWriter {
 public:
  explicit UiWriter(const QString& ui_path) : ui_path_(ui_path) {
    const QFileInfo info(ui_path);
    pictures_dir_ = info.completeBaseName() + QStringLiteral("_pictures");
    folder_ = info.absoluteDir();
  }

  bool Write(QWidget* form, const QMenuBar* menu_bar, QString* error);

 private:
  // --- Elements.

  void Property(const QString& name, bool stdset = true);
  void WriteString(const QString& name, const QString& value, bool stdset = true);
  void WriteBool(const QString& name, bool value);
  void WriteNumber(const QString& name, int value, bool stdset = true);
  void WriteEnum(const QString& name, const QString& value);
  void WriteSet(const QString& name, const QString& value);
  void WriteColorElement(const QColor& c);
  void WriteColor(const QString& name, const QColor& c);
  void WriteRect(const QRect& r);
  void WriteFont(const QFont& f);
  void WritePalette(const QWidget* w);

  // What every widget may have set: font, palette, direction, state.
  void WriteCommon(const QWidget* w, bool is_form);

  static QString AlignmentText(Qt::Alignment a);

  static QString FrameShapeText(QFrame::Shape s);

  static QString ScrollPolicyText(Qt::ScrollBarPolicy p);

  // --- The widget tree.

  static QString ClassOf(const QWidget* w);

  void WriteChildren(QWidget* parent);

  void WriteWidget(QWidget* w, const QString& cls);

  void WriteLabel(QLabel* l);

  void WriteList(QListWidget* list);

  void WriteHeaderAttribute(const QString& name, bool value);

  // A size of `px` pixels in twips: the designed twips while the table still
  // shows them (see kDesignRowHeights), else the pixels'.
  static int Twips(const QWidget* w, const char* property, int i, int px);

  // The table's layout goes into the Designer file; its cells, column
  // widths and row heights into the content file, as a grid whose first
  // row and column are the headers.
  void WriteTable(QTableWidget* t);

  void WriteTree(QTreeWidget* t);

  void WriteMainWindow(QWidget* form, const QMenuBar* menu_bar);

  // The menus of `actions` as QMenu elements, then their add-action list;
  // the plain actions are collected for the window's action elements.
  void WriteMenuActions(const QList<QAction*>& list, std::vector<QAction*>& actions);

  void WriteAction(QAction* a);

  void WriteCustomWidgets();

  // --- Files.

  QJsonObject& Content(const QString& name) { return content_[name]; }

  static bool Save(const QString& path, const QByteArray& bytes, QString* error);

  bool SavePictures(QString* error);

  QString ui_path_;
  QString pictures_dir_;
  QDir folder_;
  QXmlStreamWriter* x_ = nullptr;
  std::map<QString, QJsonObject> content_;
  std::set<QString> custom_;
  std::vector<std::pair<QString, QImage>> pictures_;
};

}  // namespace hosts::qwidget::ui_writing
