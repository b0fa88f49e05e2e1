/*
 * Turns a live widget window into a Designer form, a JSON content file and PNG pictures.
 * WriteUiForm makes a UiWriter for the call, and Write walks the widget tree depth first through
 * WriteChildren and WriteWidget, sending XML to the stream behind x_. Content entries, pictures
 * and the classes of drawn widgets gather in members during that walk. So the walk comes first,
 * then the custom widget section, then the saving of the files. Object names tie these parts
 * together and need to be unique within a form.
 */
#include "hosts/qwidget/ui_writer.h"

#include "hosts/qwidget/ui_writer_parts.h"

namespace hosts::qwidget::ui_writing {

// Builds the whole XML in memory before anything is saved. The first save that fails ends the work
// with false: files saved before it stay on disk and later ones are not attempted.
bool UiWriter::Write(QWidget* form, const QMenuBar* menu_bar, QString* error) {
  QByteArray bytes;
  {
    // The stream writer lives in this block and x_ borrows it for the helpers, which must not run
    // outside it. x_ is cleared before the writer goes out of scope, so no dangling pointer is
    // left.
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
      // The form's place on the screen is dropped: a 400 by 300 window at (250, 90) is written as
      // 0, 0, 400, 300.
      WriteRect(QRect(QPoint(0, 0), form->size()));
      WriteString(QStringLiteral("windowTitle"), form->windowTitle());
      WriteCommon(form, true);
      WriteChildren(form);
      x.writeEndElement();
    }
    // Has to follow the walk, which fills custom_ as it meets drawn widgets.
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

// Gives the class name to write, or an empty string for a widget to leave out. The lookup of drawn
// widgets goes first, so its answer wins over the set. The rest are matched by exact class name: a
// QLabel subclass with its own meta-object is left out together with its children, not written as
// a QLabel.
QString UiWriter::ClassOf(const QWidget* w) {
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

// Visits direct children; WriteWidget calls back here for containers. Qt keeps child widgets in
// stacking order, so writing them in list order preserves which of two overlapping widgets lies on
// top.
void UiWriter::WriteChildren(QWidget* parent) {
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // Dialogs and menus can be children of the form and still be windows of their own, with no
    // place inside it.
    if (!w || w->isWindow()) continue;
    const QString cls = ClassOf(w);
    if (cls.isEmpty()) continue;  // an inner part of another widget
    WriteWidget(w, cls);
  }
}

// Writes one widget element and, for containers, what is nested in it. The casts also match base
// classes, so their order matters: QLabel, the text edits and the list, table and tree widgets
// derive from QFrame and must be tested before it, or they would come out as bare frames.
void UiWriter::WriteWidget(QWidget* w, const QString& cls) {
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
    // 32767 is Qt's default length, so it needs no property.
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
    // The index also counts blocks without tab stops, so it gives the block's position in the
    // document. Stops at 40 and 80 in the third block alone give "2=40,80".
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
    // Typed text may match no item, which an index cannot express, so it goes to the content file.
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
    // The pages are children of a stacked widget inside the tab widget, so they are reached by
    // index, not by WriteChildren on the tab widget. The caption belongs to the tab and not to the
    // page, hence the attribute. The page gets no geometry, because the tab widget sizes it.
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
    // Tested before QFrame and the plain fallback, so the children of a drawn widget are not
    // visited. Inserting a class again changes nothing, so it is declared once however many
    // widgets use it.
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

// A QLabel shows either a picture or a text, so one of the two is written. Frame and alignment
// apply to both.
void UiWriter::WriteLabel(QLabel* l) {
  if (l->frameShape() != QFrame::NoFrame) {
    WriteEnum(QStringLiteral("frameShape"), FrameShapeText(l->frameShape()));
  }
  if (!l->pixmap().isNull()) {
    // The path is relative to folder_ and ends in the object name: a label named logo gives
    // logo.png in pictures_dir_. The image is queued here and reaches the disk in SavePictures,
    // after the XML that refers to it.
    const QString file = pictures_dir_ + u'/' + l->objectName() + QStringLiteral(".png");
    pictures_.push_back({file, l->pixmap().toImage()});
    Property(QStringLiteral("pixmap"));
    x_->writeTextElement(QStringLiteral("pixmap"), file);
    x_->writeEndElement();
    if (l->hasScaledContents()) WriteBool(QStringLiteral("scaledContents"), true);
  } else {
    WriteString(QStringLiteral("text"), l->text());
    // Plain text has to be marked, or a text that looks like HTML would be rendered as HTML after
    // loading. Other formats become AutoText, which lets Qt decide from the text.
    WriteEnum(QStringLiteral("textFormat"), l->textFormat() == Qt::PlainText
                                                ? QStringLiteral("Qt::PlainText")
                                                : QStringLiteral("Qt::AutoText"));
    if (l->wordWrap()) WriteBool(QStringLiteral("wordWrap"), true);
  }
  WriteSet(QStringLiteral("alignment"), AlignmentText(l->alignment()));
}

void UiWriter::WriteMainWindow(QWidget* form, const QMenuBar* menu_bar) {
  x_->writeStartElement(QStringLiteral("widget"));
  x_->writeAttribute(QStringLiteral("class"), QStringLiteral("QMainWindow"));
  x_->writeAttribute(QStringLiteral("name"), form->objectName());
  // The size hint is usable even before the bar has been laid out. A 400 by 300 form with a hint
  // of 22 gives a main window of 400 by 322, so the form keeps its full height below the bar.
  const int bar_height = menu_bar->sizeHint().height();
  WriteRect(QRect(0, 0, form->width(), form->height() + bar_height));
  WriteString(QStringLiteral("windowTitle"), form->windowTitle());
  // The form is the central widget: it keeps the form's own title, font
  // and palette, and the controls' places are relative to it.
  x_->writeStartElement(QStringLiteral("widget"));
  x_->writeAttribute(QStringLiteral("class"), QStringLiteral("QWidget"));
  // The suffix keeps this name apart from that of the outer window, which takes the form's own.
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
  // Menus refer to actions by name, so the actions are gathered here and written afterwards as
  // elements of the main window.
  WriteMenuActions(menu_bar->actions(), actions);
  x_->writeEndElement();
  for (QAction* a : actions) WriteAction(a);
  x_->writeEndElement();
}

// Goes over the list twice: first to nest an element for each submenu, then to write the
// references that set the order of entries. A menu with Open, a separator and a submenu Recent
// gives the Recent element first, then references to Open, separator and Recent. Plain actions are
// appended to `actions` for the caller, those of submenus first.
void UiWriter::WriteMenuActions(const QList<QAction*>& list, std::vector<QAction*>& actions) {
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
    // The stream accepts attributes for an empty element until the next write and closes it by
    // itself.
    x_->writeEmptyElement(QStringLiteral("addaction"));
    if (a->isSeparator()) {
      x_->writeAttribute(QStringLiteral("name"), QStringLiteral("separator"));
    } else if (a->menu()) {
      // A submenu is referred to by the menu's name, not its action's. It is not collected, since
      // the menu element already describes it.
      x_->writeAttribute(QStringLiteral("name"), a->menu()->objectName());
    } else {
      x_->writeAttribute(QStringLiteral("name"), a->objectName());
      actions.push_back(a);
    }
  }
}

void UiWriter::WriteAction(QAction* a) {
  x_->writeStartElement(QStringLiteral("action"));
  x_->writeAttribute(QStringLiteral("name"), a->objectName());
  WriteString(QStringLiteral("text"), a->text());
  if (a->isCheckable()) {
    WriteBool(QStringLiteral("checkable"), true);
    WriteBool(QStringLiteral("checked"), a->isChecked());
  }
  if (!a->isEnabled()) WriteBool(QStringLiteral("enabled"), false);
  if (!a->shortcut().isEmpty()) {
    // The portable form does not depend on platform or language, unlike the native text shown in
    // menus.
    WriteString(QStringLiteral("shortcut"), a->shortcut().toString(QKeySequence::PortableText));
  }
  x_->writeEndElement();
}

// Tells a reader of the form which base class and header belong to each drawn class. The section
// is left out when the walk met none.
void UiWriter::WriteCustomWidgets() {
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

// QSaveFile writes to a temporary file and replaces the target in commit(), so a failed or short
// write leaves an earlier file at this path as it was.
bool UiWriter::Save(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = path + QStringLiteral(": ") + file.errorString();
    return false;
  }
  return true;
}

// Without pictures no folder is made; a folder that exists already is fine for mkpath. Images are
// saved straight to their final place, so those written before a failure remain.
bool UiWriter::SavePictures(QString* error) {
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

}  // namespace hosts::qwidget::ui_writing

namespace hosts::qwidget {

using ui_writing::UiWriter;

// A new writer for each call keeps the content, pictures and classes of one form out of the next.
// `error` may be null.
bool WriteUiForm(QWidget* form, const QMenuBar* menu_bar, const QString& ui_path, QString* error) {
  if (!form) {
    if (error) *error = QStringLiteral("no form to write");
    return false;
  }
  UiWriter writer(ui_path);
  return writer.Write(form, menu_bar, error);
}

}  // namespace hosts::qwidget
