#include "hosts/qwidget/ui_writer.h"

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
#include "hosts/qwidget/widget_host.h"
#include "platform/host/rounding.h"

namespace hosts::qwidget {

namespace {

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

  bool Write(QWidget* form, const QMenuBar* menu_bar, QString* error) {
    QByteArray bytes;
    {
      QXmlStreamWriter x(&bytes);
      x_ = &x;
      x.setAutoFormatting(true);
      x.setAutoFormattingIndent(1);
      x.writeStartDocument();
      x.writeStartElement(QStringLiteral("ui"));
      x.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
      x.writeTextElement(QStringLiteral("class"), form->objectName());
      if (menu_bar) {
        WriteMainWindow(form, menu_bar);
      } else {
        x.writeStartElement(QStringLiteral("widget"));
        x.writeAttribute(QStringLiteral("class"), QStringLiteral("QWidget"));
        x.writeAttribute(QStringLiteral("name"), form->objectName());
        WriteRect(QRect(QPoint(0, 0), form->size()));
        WriteString(QStringLiteral("windowTitle"), form->windowTitle());
        WriteCommon(form, true);
        WriteChildren(form);
        x.writeEndElement();
      }
      WriteCustomWidgets();
      x.writeEmptyElement(QStringLiteral("resources"));
      x.writeEmptyElement(QStringLiteral("connections"));
      x.writeEndElement();
      x.writeEndDocument();
      x_ = nullptr;
    }
    if (!Save(ui_path_, bytes, error)) return false;
    QJsonObject controls;
    for (const auto& [name, entry] : content_) controls[name] = entry;
    QJsonObject content;
    content[QStringLiteral("format")] = 1;
    content[QStringLiteral("controls")] = controls;
    return Save(ui_path_ + QStringLiteral(".json"),
                QJsonDocument(content).toJson(QJsonDocument::Indented), error) &&
           SavePictures(error);
  }

 private:
  // --- Elements.

  void Property(const QString& name, bool stdset = true) {
    x_->writeStartElement(QStringLiteral("property"));
    x_->writeAttribute(QStringLiteral("name"), name);
    if (!stdset) x_->writeAttribute(QStringLiteral("stdset"), QStringLiteral("0"));
  }
  void WriteString(const QString& name, const QString& value, bool stdset = true) {
    Property(name, stdset);
    x_->writeTextElement(QStringLiteral("string"), value);
    x_->writeEndElement();
  }
  void WriteBool(const QString& name, bool value) {
    Property(name);
    x_->writeTextElement(QStringLiteral("bool"), value ? QStringLiteral("true")
                                                       : QStringLiteral("false"));
    x_->writeEndElement();
  }
  void WriteNumber(const QString& name, int value, bool stdset = true) {
    Property(name, stdset);
    x_->writeTextElement(QStringLiteral("number"), QString::number(value));
    x_->writeEndElement();
  }
  void WriteEnum(const QString& name, const QString& value) {
    Property(name);
    x_->writeTextElement(QStringLiteral("enum"), value);
    x_->writeEndElement();
  }
  void WriteSet(const QString& name, const QString& value) {
    Property(name);
    x_->writeTextElement(QStringLiteral("set"), value);
    x_->writeEndElement();
  }
  void WriteColorElement(const QColor& c) {
    x_->writeStartElement(QStringLiteral("color"));
    x_->writeAttribute(QStringLiteral("alpha"), QString::number(c.alpha()));
    x_->writeTextElement(QStringLiteral("red"), QString::number(c.red()));
    x_->writeTextElement(QStringLiteral("green"), QString::number(c.green()));
    x_->writeTextElement(QStringLiteral("blue"), QString::number(c.blue()));
    x_->writeEndElement();
  }
  void WriteColor(const QString& name, const QColor& c) {
    Property(name, false);
    WriteColorElement(c);
    x_->writeEndElement();
  }
  void WriteRect(const QRect& r) {
    Property(QStringLiteral("geometry"));
    x_->writeStartElement(QStringLiteral("rect"));
    x_->writeTextElement(QStringLiteral("x"), QString::number(r.x()));
    x_->writeTextElement(QStringLiteral("y"), QString::number(r.y()));
    x_->writeTextElement(QStringLiteral("width"), QString::number(r.width()));
    x_->writeTextElement(QStringLiteral("height"), QString::number(r.height()));
    x_->writeEndElement();
    x_->writeEndElement();
  }
  void WriteFont(const QFont& f) {
    Property(QStringLiteral("font"));
    x_->writeStartElement(QStringLiteral("font"));
    x_->writeTextElement(QStringLiteral("family"), f.family());
    const qreal size = f.pointSizeF();
    if (size > 0) {
      x_->writeTextElement(QStringLiteral("pointsize"),
                           QString::number(static_cast<int>(std::lround(size))));
    }
    x_->writeTextElement(QStringLiteral("bold"), f.bold() ? QStringLiteral("true")
                                                          : QStringLiteral("false"));
    x_->writeTextElement(QStringLiteral("italic"), f.italic() ? QStringLiteral("true")
                                                              : QStringLiteral("false"));
    x_->writeTextElement(QStringLiteral("underline"), f.underline() ? QStringLiteral("true")
                                                                    : QStringLiteral("false"));
    x_->writeTextElement(QStringLiteral("strikeout"), f.strikeOut() ? QStringLiteral("true")
                                                                    : QStringLiteral("false"));
    x_->writeEndElement();
    x_->writeEndElement();
    // A Designer font holds whole points; 8.25 or 9.75 points are kept
    // beside it.
    if (size > 0 && std::abs(size - std::round(size)) > 1e-6) {
      Property(QStringLiteral("fontPointSize"), false);
      x_->writeTextElement(QStringLiteral("double"), QString::number(size));
      x_->writeEndElement();
    }
  }
  void WritePalette(const QWidget* w) {
    static const std::pair<QPalette::ColorRole, const char*> kRoles[] = {
        {QPalette::WindowText, "WindowText"}, {QPalette::Button, "Button"},
        {QPalette::Text, "Text"},             {QPalette::ButtonText, "ButtonText"},
        {QPalette::Base, "Base"},             {QPalette::Window, "Window"}};
    const QPalette p = w->palette();
    bool any = false;
    for (const auto& [role, name] : kRoles) any = any || p.isBrushSet(QPalette::Active, role);
    if (!any) return;
    Property(QStringLiteral("palette"));
    x_->writeStartElement(QStringLiteral("palette"));
    for (const char* group : {"active", "inactive", "disabled"}) {
      x_->writeStartElement(QLatin1String(group));
      const QPalette::ColorGroup g = QLatin1String(group) == QLatin1String("active")
                                         ? QPalette::Active
                                     : QLatin1String(group) == QLatin1String("inactive")
                                         ? QPalette::Inactive
                                         : QPalette::Disabled;
      for (const auto& [role, name] : kRoles) {
        if (!p.isBrushSet(QPalette::Active, role)) continue;
        x_->writeStartElement(QStringLiteral("colorrole"));
        x_->writeAttribute(QStringLiteral("role"), QLatin1String(name));
        x_->writeStartElement(QStringLiteral("brush"));
        x_->writeAttribute(QStringLiteral("brushstyle"), QStringLiteral("SolidPattern"));
        WriteColorElement(p.color(g, role));
        x_->writeEndElement();
        x_->writeEndElement();
      }
      x_->writeEndElement();
    }
    x_->writeEndElement();
    x_->writeEndElement();
  }

  // What every widget may have set: font, palette, direction, state.
  void WriteCommon(const QWidget* w, bool is_form) {
    if (w->testAttribute(Qt::WA_SetFont) || is_form) WriteFont(w->font());
    WritePalette(w);
    if (w->autoFillBackground() && !is_form) WriteBool(QStringLiteral("autoFillBackground"), true);
    // A direction of its own, where it differs from what the widget would
    // take from its parent.
    const Qt::LayoutDirection inherited =
        w->parentWidget() && !is_form ? w->parentWidget()->layoutDirection() : Qt::LeftToRight;
    if (w->testAttribute(Qt::WA_SetLayoutDirection) && w->layoutDirection() != inherited) {
      WriteEnum(QStringLiteral("layoutDirection"), w->layoutDirection() == Qt::RightToLeft
                                                       ? QStringLiteral("Qt::RightToLeft")
                                                       : QStringLiteral("Qt::LeftToRight"));
    }
    if (!w->isEnabled() && !is_form) WriteBool(QStringLiteral("enabled"), false);
    if (w->isHidden() && !is_form) WriteBool(QStringLiteral("visible"), false);
    // Settings kept as dynamic properties (a control's tag, a grid's class
    // and sizes, a drawn widget's ends and colours, a placeholder's control,
    // the form's components) go along as they are.
    for (const QByteArray& name : w->dynamicPropertyNames()) {
      if (name.startsWith("_q_")) continue;
      const QString key = QString::fromLatin1(name);
      const QVariant v = w->property(name.constData());
      switch (v.typeId()) {
        case QMetaType::QString:
          WriteString(key, v.toString(), false);
          break;
        case QMetaType::Int:
        case QMetaType::Short:
          WriteNumber(key, v.toInt(), false);
          break;
        case QMetaType::Double:
          Property(key, false);
          x_->writeTextElement(QStringLiteral("double"), QString::number(v.toDouble()));
          x_->writeEndElement();
          break;
        case QMetaType::Bool:
          Property(key, false);
          x_->writeTextElement(QStringLiteral("bool"), v.toBool() ? QStringLiteral("true")
                                                                  : QStringLiteral("false"));
          x_->writeEndElement();
          break;
        case QMetaType::QColor:
          WriteColor(key, v.value<QColor>());
          break;
        default:
          break;  // lists of sizes go to the content file
      }
    }
  }

  static QString AlignmentText(Qt::Alignment a) {
    QStringList parts;
    if (a & Qt::AlignRight) {
      parts << QStringLiteral("Qt::AlignRight");
    } else if (a & Qt::AlignHCenter) {
      parts << QStringLiteral("Qt::AlignHCenter");
    } else if (a & Qt::AlignJustify) {
      parts << QStringLiteral("Qt::AlignJustify");
    } else {
      parts << QStringLiteral("Qt::AlignLeading");
    }
    if (a & Qt::AlignTop) {
      parts << QStringLiteral("Qt::AlignTop");
    } else if (a & Qt::AlignBottom) {
      parts << QStringLiteral("Qt::AlignBottom");
    } else {
      parts << QStringLiteral("Qt::AlignVCenter");
    }
    return parts.join(u'|');
  }

  static QString FrameShapeText(QFrame::Shape s) {
    switch (s) {
      case QFrame::Box:
        return QStringLiteral("QFrame::Box");
      case QFrame::Panel:
        return QStringLiteral("QFrame::Panel");
      case QFrame::StyledPanel:
        return QStringLiteral("QFrame::StyledPanel");
      case QFrame::HLine:
        return QStringLiteral("QFrame::HLine");
      case QFrame::VLine:
        return QStringLiteral("QFrame::VLine");
      default:
        return QStringLiteral("QFrame::NoFrame");
    }
  }

  static QString ScrollPolicyText(Qt::ScrollBarPolicy p) {
    if (p == Qt::ScrollBarAlwaysOn) return QStringLiteral("Qt::ScrollBarAlwaysOn");
    if (p == Qt::ScrollBarAlwaysOff) return QStringLiteral("Qt::ScrollBarAlwaysOff");
    return QStringLiteral("Qt::ScrollBarAsNeeded");
  }

  // --- The widget tree.

  static QString ClassOf(const QWidget* w) {
    const QString drawn = DrawnWidgetClass(w);
    if (!drawn.isEmpty()) return drawn;
    static const std::set<QString> kKnown = {
        QStringLiteral("QLabel"),       QStringLiteral("QLineEdit"),
        QStringLiteral("QPlainTextEdit"), QStringLiteral("QTextEdit"),
        QStringLiteral("QComboBox"),    QStringLiteral("QCheckBox"),
        QStringLiteral("QRadioButton"), QStringLiteral("QPushButton"),
        QStringLiteral("QGroupBox"),    QStringLiteral("QListWidget"),
        QStringLiteral("QTableWidget"), QStringLiteral("QTreeWidget"),
        QStringLiteral("QTabWidget"),   QStringLiteral("QFrame"),
        QStringLiteral("QWidget")};
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return kKnown.count(cls) ? cls : QString();
  }

  void WriteChildren(QWidget* parent) {
    for (QObject* o : parent->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || w->isWindow()) continue;
      const QString cls = ClassOf(w);
      if (cls.isEmpty()) continue;  // an inner part of another widget
      WriteWidget(w, cls);
    }
  }

  void WriteWidget(QWidget* w, const QString& cls) {
    x_->writeStartElement(QStringLiteral("widget"));
    x_->writeAttribute(QStringLiteral("class"), cls);
    x_->writeAttribute(QStringLiteral("name"), w->objectName());
    WriteRect(w->geometry());
    WriteCommon(w, false);
    const QString name = w->objectName();
    if (auto* l = qobject_cast<QLabel*>(w)) {
      WriteLabel(l);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      WriteString(QStringLiteral("text"), e->text());
      WriteSet(QStringLiteral("alignment"), AlignmentText(e->alignment()));
      if (!e->hasFrame()) WriteBool(QStringLiteral("frame"), false);
      if (e->isReadOnly()) WriteBool(QStringLiteral("readOnly"), true);
      if (e->maxLength() != 32767) WriteNumber(QStringLiteral("maxLength"), e->maxLength());
      if (e->echoMode() == QLineEdit::Password) {
        WriteEnum(QStringLiteral("echoMode"), QStringLiteral("QLineEdit::Password"));
      }
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
      WriteString(QStringLiteral("plainText"), p->toPlainText());
      if (p->frameShape() == QFrame::NoFrame) {
        WriteEnum(QStringLiteral("frameShape"), QStringLiteral("QFrame::NoFrame"));
      }
      WriteEnum(QStringLiteral("verticalScrollBarPolicy"),
                ScrollPolicyText(p->verticalScrollBarPolicy()));
      WriteEnum(QStringLiteral("horizontalScrollBarPolicy"),
                ScrollPolicyText(p->horizontalScrollBarPolicy()));
      if (p->lineWrapMode() == QPlainTextEdit::NoWrap) {
        WriteEnum(QStringLiteral("lineWrapMode"), QStringLiteral("QPlainTextEdit::NoWrap"));
      }
      if (p->isReadOnly()) WriteBool(QStringLiteral("readOnly"), true);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
      WriteString(QStringLiteral("html"), t->toHtml());
      // HTML keeps no tab stops: they go beside it, "block=pixels,pixels;...".
      QStringList stops;
      int index = 0;
      for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next(), ++index) {
        QStringList at;
        for (const QTextOption::Tab& tab : b.blockFormat().tabPositions()) {
          at << QString::number(tab.position);
        }
        if (!at.isEmpty()) stops << QString::number(index) + u'=' + at.join(u',');
      }
      if (!stops.isEmpty()) WriteString(QLatin1String(kTabStops), stops.join(u';'), false);
      if (t->isReadOnly()) WriteBool(QStringLiteral("readOnly"), true);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      WriteBool(QStringLiteral("editable"), c->isEditable());
      WriteNumber(QStringLiteral("currentIndex"), c->currentIndex());
      for (int i = 0; i < c->count(); ++i) {
        x_->writeStartElement(QStringLiteral("item"));
        WriteString(QStringLiteral("text"), c->itemText(i));
        x_->writeEndElement();
      }
      if (c->isEditable()) Content(name)[QStringLiteral("text")] = c->currentText();
    } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
      WriteString(QStringLiteral("text"), b->text());
      if (b->isTristate()) WriteBool(QStringLiteral("tristate"), true);
      WriteBool(QStringLiteral("checked"), b->checkState() == Qt::Checked);
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
      WriteString(QStringLiteral("text"), r->text());
      WriteBool(QStringLiteral("checked"), r->isChecked());
    } else if (auto* pb = qobject_cast<QPushButton*>(w)) {
      WriteString(QStringLiteral("text"), pb->text());
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      WriteString(QStringLiteral("title"), g->title());
      if (g->isFlat()) WriteBool(QStringLiteral("flat"), true);
      WriteChildren(g);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
      WriteList(list);
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
      WriteTable(table);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      WriteTree(tree);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      WriteNumber(QStringLiteral("currentIndex"), tabs->currentIndex());
      for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->widget(i);
        x_->writeStartElement(QStringLiteral("widget"));
        x_->writeAttribute(QStringLiteral("class"), QStringLiteral("QWidget"));
        x_->writeAttribute(QStringLiteral("name"), page->objectName());
        x_->writeStartElement(QStringLiteral("attribute"));
        x_->writeAttribute(QStringLiteral("name"), QStringLiteral("title"));
        x_->writeTextElement(QStringLiteral("string"), tabs->tabText(i));
        x_->writeEndElement();
        WriteChildren(page);
        x_->writeEndElement();
      }
    } else if (!DrawnWidgetClass(w).isEmpty()) {
      custom_.insert(cls);  // its settings are its dynamic properties
    } else if (auto* f = qobject_cast<QFrame*>(w)) {
      if (f->frameShape() != QFrame::NoFrame) {
        WriteEnum(QStringLiteral("frameShape"), FrameShapeText(f->frameShape()));
      }
      WriteChildren(f);
    } else {
      WriteChildren(w);
    }
    x_->writeEndElement();
  }

  void WriteLabel(QLabel* l) {
    if (l->frameShape() != QFrame::NoFrame) {
      WriteEnum(QStringLiteral("frameShape"), FrameShapeText(l->frameShape()));
    }
    if (!l->pixmap().isNull()) {
      const QString file = pictures_dir_ + u'/' + l->objectName() + QStringLiteral(".png");
      pictures_.push_back({file, l->pixmap().toImage()});
      Property(QStringLiteral("pixmap"));
      x_->writeTextElement(QStringLiteral("pixmap"), file);
      x_->writeEndElement();
      if (l->hasScaledContents()) WriteBool(QStringLiteral("scaledContents"), true);
    } else {
      WriteString(QStringLiteral("text"), l->text());
      WriteEnum(QStringLiteral("textFormat"), l->textFormat() == Qt::PlainText
                                                  ? QStringLiteral("Qt::PlainText")
                                                  : QStringLiteral("Qt::AutoText"));
      if (l->wordWrap()) WriteBool(QStringLiteral("wordWrap"), true);
    }
    WriteSet(QStringLiteral("alignment"), AlignmentText(l->alignment()));
  }

  void WriteList(QListWidget* list) {
    for (int i = 0; i < list->count(); ++i) {
      const QListWidgetItem* item = list->item(i);
      x_->writeStartElement(QStringLiteral("item"));
      WriteString(QStringLiteral("text"), item->text());
      if (item->data(Qt::CheckStateRole).isValid()) {
        WriteEnum(QStringLiteral("checkState"), item->checkState() == Qt::Checked
                                                    ? QStringLiteral("Checked")
                                                    : QStringLiteral("Unchecked"));
        WriteSet(QStringLiteral("flags"),
                 QStringLiteral("ItemIsSelectable|ItemIsUserCheckable|ItemIsEnabled"));
      }
      x_->writeEndElement();
    }
    if (list->currentRow() >= 0) WriteNumber(QStringLiteral("currentRow"), list->currentRow());
  }

  void WriteHeaderAttribute(const QString& name, bool value) {
    x_->writeStartElement(QStringLiteral("attribute"));
    x_->writeAttribute(QStringLiteral("name"), name);
    x_->writeTextElement(QStringLiteral("bool"), value ? QStringLiteral("true")
                                                       : QStringLiteral("false"));
    x_->writeEndElement();
  }

  // A size of `px` pixels in twips: the designed twips while the table still
  // shows them (see kDesignRowHeights), else the pixels'.
  static int Twips(const QWidget* w, const char* property, int i, int px) {
    const QVariantList design = w->property(property).toList();
    if (i >= 0 && i < design.size()) {
      const int twips = design[i].toInt();
      if (twips >= 0 && platform::RoundToInt32(twips / double(kTwipsPerPixel)) == px) return twips;
    }
    return px * kTwipsPerPixel;
  }

  // The table's layout goes into the Designer file; its cells, column
  // widths and row heights into the content file, as a grid whose first
  // row and column are the headers.
  void WriteTable(QTableWidget* t) {
    const bool top = !t->horizontalHeader()->isHidden();
    const bool side = !t->verticalHeader()->isHidden();
    WriteHeaderAttribute(QStringLiteral("horizontalHeaderVisible"), top);
    WriteHeaderAttribute(QStringLiteral("verticalHeaderVisible"), side);
    WriteNumber(QStringLiteral("rowCount"), t->rowCount());
    WriteNumber(QStringLiteral("columnCount"), t->columnCount());
    if (!t->showGrid()) WriteBool(QStringLiteral("showGrid"), false);
    if (!t->wordWrap()) WriteBool(QStringLiteral("wordWrap"), false);
    for (int c = 0; c < t->columnCount(); ++c) {
      x_->writeStartElement(QStringLiteral("column"));
      const QTableWidgetItem* h = t->horizontalHeaderItem(c);
      WriteString(QStringLiteral("text"), h ? h->text() : QString::number(c + 1));
      if (h && h->data(Qt::TextAlignmentRole).isValid()) {
        WriteSet(QStringLiteral("textAlignment"),
                 AlignmentText(static_cast<Qt::Alignment>(h->textAlignment())));
      }
      x_->writeEndElement();
    }
    QJsonArray cells, widths, heights;
    auto text = [](const QTableWidgetItem* item) { return item ? item->text() : QString(); };
    if (top) {
      QJsonArray row;
      if (side) row.append(QString());
      for (int c = 0; c < t->columnCount(); ++c) row.append(text(t->horizontalHeaderItem(c)));
      cells.append(row);
      heights.append(Twips(t, kDesignRowHeights, 0, t->horizontalHeader()->height()));
    }
    for (int r = 0; r < t->rowCount(); ++r) {
      QJsonArray row;
      if (side) row.append(text(t->verticalHeaderItem(r)));
      for (int c = 0; c < t->columnCount(); ++c) row.append(text(t->item(r, c)));
      cells.append(row);
      heights.append(t->isRowHidden(r) ? 0 : Twips(t, kDesignRowHeights, r + (top ? 1 : 0), t->rowHeight(r)));
    }
    if (side) widths.append(Twips(t, kDesignColWidths, 0, t->verticalHeader()->width()));
    for (int c = 0; c < t->columnCount(); ++c) {
      widths.append(t->isColumnHidden(c) ? 0
                                         : Twips(t, kDesignColWidths, c + (side ? 1 : 0), t->columnWidth(c)));
    }
    QJsonObject& grid = Content(t->objectName());
    grid[QStringLiteral("cells")] = cells;
    grid[QStringLiteral("fixedRows")] = top ? 1 : 0;
    grid[QStringLiteral("fixedCols")] = side ? 1 : 0;
    grid[QStringLiteral("colWidths")] = widths;
    grid[QStringLiteral("rowHeights")] = heights;
  }

  void WriteTree(QTreeWidget* t) {
    if (!t->rootIsDecorated()) WriteBool(QStringLiteral("rootIsDecorated"), false);
    QJsonArray columns, items;
    for (int c = 0; c < t->columnCount(); ++c) {
      x_->writeStartElement(QStringLiteral("column"));
      WriteString(QStringLiteral("text"), t->headerItem()->text(c));
      x_->writeEndElement();
      QJsonObject col;
      col[QStringLiteral("text")] = t->headerItem()->text(c);
      col[QStringLiteral("width")] = t->columnWidth(c) * kTwipsPerPixel;
      const QVariant align = t->headerItem()->data(c, Qt::TextAlignmentRole);
      if (align.isValid()) {
        const auto a = static_cast<Qt::Alignment>(align.toInt());
        col[QStringLiteral("alignment")] = a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0;
      }
      columns.append(col);
    }
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = t->topLevelItem(i);
      QJsonArray texts;
      for (int c = 0; c < t->columnCount(); ++c) texts.append(item->text(c));
      items.append(texts);
    }
    QJsonObject& content = Content(t->objectName());
    content[QStringLiteral("columns")] = columns;
    content[QStringLiteral("items")] = items;
  }

  void WriteMainWindow(QWidget* form, const QMenuBar* menu_bar) {
    x_->writeStartElement(QStringLiteral("widget"));
    x_->writeAttribute(QStringLiteral("class"), QStringLiteral("QMainWindow"));
    x_->writeAttribute(QStringLiteral("name"), form->objectName());
    const int bar_height = menu_bar->sizeHint().height();
    WriteRect(QRect(0, 0, form->width(), form->height() + bar_height));
    WriteString(QStringLiteral("windowTitle"), form->windowTitle());
    // The form is the central widget: it keeps the form's own title, font
    // and palette, and the controls' places are relative to it.
    x_->writeStartElement(QStringLiteral("widget"));
    x_->writeAttribute(QStringLiteral("class"), QStringLiteral("QWidget"));
    x_->writeAttribute(QStringLiteral("name"), form->objectName() + QStringLiteral("Client"));
    WriteString(QStringLiteral("windowTitle"), form->windowTitle());
    WriteCommon(form, true);
    WriteChildren(form);
    x_->writeEndElement();

    x_->writeStartElement(QStringLiteral("widget"));
    x_->writeAttribute(QStringLiteral("class"), QStringLiteral("QMenuBar"));
    x_->writeAttribute(QStringLiteral("name"), menu_bar->objectName().isEmpty()
                                                   ? QStringLiteral("menuBar")
                                                   : menu_bar->objectName());
    WriteRect(QRect(0, 0, form->width(), bar_height));
    std::vector<QAction*> actions;
    WriteMenuActions(menu_bar->actions(), actions);
    x_->writeEndElement();
    for (QAction* a : actions) WriteAction(a);
    x_->writeEndElement();
  }

  // The menus of `actions` as QMenu elements, then their add-action list;
  // the plain actions are collected for the window's action elements.
  void WriteMenuActions(const QList<QAction*>& list, std::vector<QAction*>& actions) {
    for (QAction* a : list) {
      QMenu* menu = a->menu();
      if (!menu) continue;
      x_->writeStartElement(QStringLiteral("widget"));
      x_->writeAttribute(QStringLiteral("class"), QStringLiteral("QMenu"));
      x_->writeAttribute(QStringLiteral("name"), menu->objectName());
      WriteString(QStringLiteral("title"), menu->title());
      if (!menu->isEnabled()) WriteBool(QStringLiteral("enabled"), false);
      WriteMenuActions(menu->actions(), actions);
      x_->writeEndElement();
    }
    for (QAction* a : list) {
      x_->writeEmptyElement(QStringLiteral("addaction"));
      if (a->isSeparator()) {
        x_->writeAttribute(QStringLiteral("name"), QStringLiteral("separator"));
      } else if (a->menu()) {
        x_->writeAttribute(QStringLiteral("name"), a->menu()->objectName());
      } else {
        x_->writeAttribute(QStringLiteral("name"), a->objectName());
        actions.push_back(a);
      }
    }
  }

  void WriteAction(QAction* a) {
    x_->writeStartElement(QStringLiteral("action"));
    x_->writeAttribute(QStringLiteral("name"), a->objectName());
    WriteString(QStringLiteral("text"), a->text());
    if (a->isCheckable()) {
      WriteBool(QStringLiteral("checkable"), true);
      WriteBool(QStringLiteral("checked"), a->isChecked());
    }
    if (!a->isEnabled()) WriteBool(QStringLiteral("enabled"), false);
    if (!a->shortcut().isEmpty()) {
      WriteString(QStringLiteral("shortcut"), a->shortcut().toString(QKeySequence::PortableText));
    }
    x_->writeEndElement();
  }

  void WriteCustomWidgets() {
    if (custom_.empty()) return;
    x_->writeStartElement(QStringLiteral("customwidgets"));
    for (const QString& cls : custom_) {
      x_->writeStartElement(QStringLiteral("customwidget"));
      x_->writeTextElement(QStringLiteral("class"), cls);
      x_->writeTextElement(QStringLiteral("extends"), QStringLiteral("QWidget"));
      x_->writeTextElement(QStringLiteral("header"), QStringLiteral("hosts/qwidget/drawn_widgets.h"));
      x_->writeEndElement();
    }
    x_->writeEndElement();
  }

  // --- Files.

  QJsonObject& Content(const QString& name) { return content_[name]; }

  static bool Save(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
      if (error) *error = path + QStringLiteral(": ") + file.errorString();
      return false;
    }
    return true;
  }

  bool SavePictures(QString* error) {
    if (pictures_.empty()) return true;
    if (!folder_.mkpath(pictures_dir_)) {
      if (error) *error = folder_.filePath(pictures_dir_) + QStringLiteral(": cannot be made");
      return false;
    }
    for (const auto& [file, image] : pictures_) {
      const QString path = folder_.filePath(file);
      if (!image.save(path, "PNG")) {
        if (error) *error = path + QStringLiteral(": cannot be written");
        return false;
      }
    }
    return true;
  }

  QString ui_path_;
  QString pictures_dir_;
  QDir folder_;
  QXmlStreamWriter* x_ = nullptr;
  std::map<QString, QJsonObject> content_;
  std::set<QString> custom_;
  std::vector<std::pair<QString, QImage>> pictures_;
};

}  // namespace

bool WriteUiForm(QWidget* form, const QMenuBar* menu_bar, const QString& ui_path, QString* error) {
  if (!form) {
    if (error) *error = QStringLiteral("no form to write");
    return false;
  }
  UiWriter writer(ui_path);
  return writer.Write(form, menu_bar, error);
}

}  // namespace hosts::qwidget
