/*
 * Turns widget state into the property elements of a Designer form file. Each element writer opens
 * its element, fills in a typed value and closes it again, so the shared stream writer x_ returns
 * to the nesting depth it had before. Property is the exception: it leaves its element open for
 * the caller. WriteCommon drives the font, palette, state and dynamic property output for one
 * widget, and the text functions at the end only spell Qt values the way WriteEnum and WriteSet
 * need them. The stream writer x_ starts as null and must be set before anything here writes.
 */
#include "hosts/qwidget/ui_writer_parts.h"

namespace hosts::qwidget::ui_writing {

// Leaves the element open: the caller writes one value element and then ends the property, or the
// next property would nest inside this one. A stdset of 0 marks a property that has no setter of
// its own, so it is applied by name through setProperty.
void UiWriter::Property(const QString& name, bool stdset) {
  x_->writeStartElement(QStringLiteral("property"));
  x_->writeAttribute(QStringLiteral("name"), name);
  if (!stdset) x_->writeAttribute(QStringLiteral("stdset"), QStringLiteral("0"));
}

// The stream writer escapes markup characters, so a rich text is stored as character data and not
// as child elements.
void UiWriter::WriteString(const QString& name, const QString& value, bool stdset) {
  Property(name, stdset);
  x_->writeTextElement(QStringLiteral("string"), value);
  x_->writeEndElement();
}

void UiWriter::WriteBool(const QString& name, bool value) {
  Property(name);
  x_->writeTextElement(QStringLiteral("bool"), value ? QStringLiteral("true")
                                                     : QStringLiteral("false"));
  x_->writeEndElement();
}

void UiWriter::WriteNumber(const QString& name, int value, bool stdset) {
  Property(name, stdset);
  x_->writeTextElement(QStringLiteral("number"), QString::number(value));
  x_->writeEndElement();
}

// The value is written unchecked, so it must already be a qualified enumerator name such as
// Qt::RightToLeft.
void UiWriter::WriteEnum(const QString& name, const QString& value) {
  Property(name);
  x_->writeTextElement(QStringLiteral("enum"), value);
  x_->writeEndElement();
}

// Takes flag names already joined with a vertical bar, the form AlignmentText returns.
void UiWriter::WriteSet(const QString& name, const QString& value) {
  Property(name);
  x_->writeTextElement(QStringLiteral("set"), value);
  x_->writeEndElement();
}

// Has no property element around it, so that it can stand both in a colour property and inside a
// palette brush. Alpha is an attribute, while the three channels are child elements.
void UiWriter::WriteColorElement(const QColor& c) {
  x_->writeStartElement(QStringLiteral("color"));
  x_->writeAttribute(QStringLiteral("alpha"), QString::number(c.alpha()));
  x_->writeTextElement(QStringLiteral("red"), QString::number(c.red()));
  x_->writeTextElement(QStringLiteral("green"), QString::number(c.green()));
  x_->writeTextElement(QStringLiteral("blue"), QString::number(c.blue()));
  x_->writeEndElement();
}

// Writes stdset as 0 in every case, which fits the dynamic properties WriteCommon passes here.
void UiWriter::WriteColor(const QString& name, const QColor& c) {
  Property(name, false);
  WriteColorElement(c);
  x_->writeEndElement();
}

void UiWriter::WriteRect(const QRect& r) {
  Property(QStringLiteral("geometry"));
  x_->writeStartElement(QStringLiteral("rect"));
  x_->writeTextElement(QStringLiteral("x"), QString::number(r.x()));
  x_->writeTextElement(QStringLiteral("y"), QString::number(r.y()));
  x_->writeTextElement(QStringLiteral("width"), QString::number(r.width()));
  x_->writeTextElement(QStringLiteral("height"), QString::number(r.height()));
  // Two elements are open at this point: this ends the rect, the next call the property.
  x_->writeEndElement();
  x_->writeEndElement();
}

void UiWriter::WriteFont(const QFont& f) {
  Property(QStringLiteral("font"));
  x_->writeStartElement(QStringLiteral("font"));
  x_->writeTextElement(QStringLiteral("family"), f.family());
  const qreal size = f.pointSizeF();
  // A font sized in pixels reports -1 here; it then gets no point size element at all.
  if (size > 0) {
    // Rounds to the nearest whole point: 8.25 becomes 8 and 9.75 becomes 10.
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
    // Starts only after the font property is closed, since properties do not nest. For 8.25 points
    // the distance to the rounded 8 is 0.25, so the exact size is written here; for 9 points it is
    // 0 and nothing is added.
    Property(QStringLiteral("fontPointSize"), false);
    x_->writeTextElement(QStringLiteral("double"), QString::number(size));
    x_->writeEndElement();
  }
}

// Writes the roles whose brush was set explicitly, once for each of the three colour groups. A
// palette with none of these roles set produces no element, not even an empty one.
void UiWriter::WritePalette(const QWidget* w) {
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
    // A name that is neither active nor inactive falls through to Disabled, so a further group in
    // the list would need a branch of its own.
    const QPalette::ColorGroup g = QLatin1String(group) == QLatin1String("active")
                                       ? QPalette::Active
                                   : QLatin1String(group) == QLatin1String("inactive")
                                       ? QPalette::Inactive
                                       : QPalette::Disabled;
    for (const auto& [role, name] : kRoles) {
      // The Active group decides for all three groups, so each group lists the same roles; only
      // the colour read below differs from group to group.
      if (!p.isBrushSet(QPalette::Active, role)) continue;
      x_->writeStartElement(QStringLiteral("colorrole"));
      x_->writeAttribute(QStringLiteral("role"), QLatin1String(name));
      x_->writeStartElement(QStringLiteral("brush"));
      // Only the brush's colour is kept, and the pattern is written as solid whatever the brush
      // had.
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

void UiWriter::WriteCommon(const QWidget* w, bool is_form) {
  // The form writes its font even when none was set on it; any other widget does so only when it
  // has a font of its own.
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
  // A window that has not been shown yet counts as hidden, so without the form test a form written
  // before its first show would be stored as invisible.
  if (w->isHidden() && !is_form) WriteBool(QStringLiteral("visible"), false);
  // Settings kept as dynamic properties (a control's tag, a grid's class
  // and sizes, a drawn widget's ends and colours, a placeholder's control,
  // the form's components) go along as they are.
  for (const QByteArray& name : w->dynamicPropertyNames()) {
    // Qt reserves this prefix for its own dynamic properties, which must not end up in the file.
    if (name.startsWith("_q_")) continue;
    const QString key = QString::fromLatin1(name);
    const QVariant v = w->property(name.constData());
    // The stored type picks the value element. All branches write stdset as 0, because a dynamic
    // property has no setter.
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
        // WriteBool cannot be used here: it has no stdset parameter and would write the property
        // as one with a setter.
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

// Gives exactly one horizontal and one vertical flag. Right and top give
// "Qt::AlignRight|Qt::AlignTop"; no flags at all give "Qt::AlignLeading|Qt::AlignVCenter".
QString UiWriter::AlignmentText(Qt::Alignment a) {
  QStringList parts;
  if (a & Qt::AlignRight) {
    parts << QStringLiteral("Qt::AlignRight");
  } else if (a & Qt::AlignHCenter) {
    parts << QStringLiteral("Qt::AlignHCenter");
  } else if (a & Qt::AlignJustify) {
    parts << QStringLiteral("Qt::AlignJustify");
  } else {
    // AlignLeading is Qt's synonym for AlignLeft, so left-aligned text lands here too.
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

// Shapes without a case of their own are written as NoFrame.
QString UiWriter::FrameShapeText(QFrame::Shape s) {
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

// Every policy other than the two tested is written as as-needed, Qt's default.
QString UiWriter::ScrollPolicyText(Qt::ScrollBarPolicy p) {
  if (p == Qt::ScrollBarAlwaysOn) return QStringLiteral("Qt::ScrollBarAlwaysOn");
  if (p == Qt::ScrollBarAlwaysOff) return QStringLiteral("Qt::ScrollBarAlwaysOff");
  return QStringLiteral("Qt::ScrollBarAsNeeded");
}

}  // namespace hosts::qwidget::ui_writing
