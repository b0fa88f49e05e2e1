// The widget classes that stand for the host's built-in controls: labels,
// images, text boxes, combo boxes, check boxes, option buttons, frames, list
// boxes and lines.

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include "hosts/qwidget/widget_host.h"
#include "platform/device/std_picture.h"
#include "platform/forms/text_layout.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/qt/qt_picture.h"

namespace hosts::qwidget {

namespace {

using platform::ControlKind;
using platform::HostError;

// The member names the classes below answer to, built once and compared with the key passed to
// GetOwn, LetOwn and CallOwn.
const MemberKey kAlignment(u"Alignment");
const MemberKey kAutoSize(u"AutoSize");
const MemberKey kBackStyle(u"BackStyle");
const MemberKey kBorderColor(u"BorderColor");
const MemberKey kBorderStyle(u"BorderStyle");
const MemberKey kBorderWidth(u"BorderWidth");
const MemberKey kCaption(u"Caption");
const MemberKey kColumns(u"Columns");
const MemberKey kList(u"List");
const MemberKey kListCount(u"ListCount");
const MemberKey kListIndex(u"ListIndex");
const MemberKey kLocked(u"Locked");
const MemberKey kMultiLine(u"MultiLine");
const MemberKey kMultiSelect(u"MultiSelect");
const MemberKey kPicture(u"Picture");
const MemberKey kScrollBars(u"ScrollBars");
const MemberKey kSelected(u"Selected");
const MemberKey kSendMessage(u"SendMessage");
const MemberKey kStretch(u"Stretch");
const MemberKey kStyle(u"Style");
const MemberKey kText(u"Text");
const MemberKey kTopIndex(u"TopIndex");
const MemberKey kValue(u"Value");
const MemberKey kWordWrap(u"WordWrap");
const MemberKey kX1(u"X1");
const MemberKey kX2(u"X2");
const MemberKey kY1(u"Y1");
const MemberKey kY2(u"Y2");

// Message numbers that TextBoxControl::CallOwn compares with the first argument of SendMessage.
constexpr int32_t kEmGetLineCount = 186;
constexpr int32_t kEmLineIndex = 187;

// The host's alignment numbers: 0 left, 1 right, 2 centre.
int16_t HostAlignment(Qt::Alignment a) {
  // Justified text and an alignment without a horizontal flag both fall through to 0, like left.
  if (a & Qt::AlignRight) return 1;
  if (a & Qt::AlignHCenter) return 2;
  return 0;
}

// The text itself is examined only under AutoText. A label fixed to plain text keeps its tags as
// literal characters, however much they look like HTML.
bool IsRich(const QString& text, Qt::TextFormat format) {
  return format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
}

// Returns the text as the user reads it, without tags. Plain text skips the HTML conversion, which
// would collapse its line breaks and runs of spaces.
std::u16string Plain(const QString& text, Qt::TextFormat format) {
  if (!IsRich(text, format)) return text.toStdU16String();
  return QTextDocumentFragment::fromHtml(text).toPlainText().toStdU16String();
}

// Whether every visible character of a rich text is bold, italic,
// underlined: a label prints in one font, and "<b>Total</b>" is a bold one.
struct WholeTextStyle {
  bool bold = true;
  bool italic = true;
  bool underline = true;
  // Set once visible text was found. The other flags start as true and are only ever cleared, so
  // without this one an empty text would count as bold, italic and underlined.
  bool any = false;
};
// Walks every fragment of every block and clears a flag at the first fragment that lacks the
// style. With a normal base font, a bold "Total" followed by a plain "net" ends with bold false
// and any true. The base font is the document's default, so fragments without formatting of their
// own are judged by it.
WholeTextStyle StyleOfRichText(const QString& html, const QFont& base) {
  QTextDocument doc;
  doc.setDefaultFont(base);
  doc.setHtml(html);
  WholeTextStyle style;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // Blank fragments do not count, so an unformatted space between two bold words leaves the
      // text wholly bold.
      if (!fragment.isValid() || fragment.text().trimmed().isEmpty()) continue;
      const QTextCharFormat f = fragment.charFormat();
      style.any = true;
      style.bold = style.bold && f.font().bold();
      style.italic = style.italic && f.font().italic();
      style.underline = style.underline && f.font().underline();
    }
  }
  return style;
}

// Checks the single index of a List(i) or Selected(i) read. With a count of 3 the indexes 0, 1 and
// 2 pass; an empty list rejects every index. A wrong number of arguments and an index out of range
// give different errors.
Result<int32_t> ListIndexArgument(Args args, int32_t count) {
  if (args.size() != 1) return HostError::Of(platform::kErrInvalidCall);
  HOST_ASSIGN_OR_RETURN(int32_t i, args[0].ToLong());
  if (i < 0 || i >= count) return HostError::Of(platform::kErrSubscript);
  return i;
}

// A control whose widget is of class W.
template <class W>
class Typed : public WidgetControl {
 public:
  using WidgetControl::WidgetControl;

 protected:
  // The cast is unchecked. MakeControl tests the widget's class before it creates the control, so
  // W must match that test. The result is null when widget_ is null.
  W* w() const { return static_cast<W*>(widget_.data()); }
};

class LabelControl : public Typed<QLabel> {
 public:
  using Typed::Typed;
  std::u16string TypeName() const override { return u"Label"; }
  bool Implements(ControlKind k) const override { return k == ControlKind::Label; }

  // Merges the widget's font with the style of the markup. Markup can only add bold, italic or
  // underline: a label with a bold font stays bold even when its text is only partly bold.
  platform::FontSpec FontOf() const override {
    platform::FontSpec font_spec = WidgetControl::FontOf();
    // The widget may be gone by now, so it is tested before the text is read.
    if (!widget_ || !IsRich(w()->text(), w()->textFormat())) return font_spec;
    const WholeTextStyle style = StyleOfRichText(w()->text(), w()->font());
    if (!style.any) return font_spec;
    font_spec.bold = font_spec.bold || style.bold;
    font_spec.italic = font_spec.italic || style.italic;
    font_spec.underline = font_spec.underline || style.underline;
    // Keeps the weight in step with the bold flag, which the markup may have switched on just
    // above.
    if (font_spec.bold) font_spec.weight = 700;
    return font_spec;
  }

 protected:
  // Member lookup in these classes works by refusal: a key that matches nothing clears handled and
  // returns an empty value. No override here sets handled to true, so the caller must do that
  // before the call.
  Result<Variant> GetOwn(MemberKey m, Args, bool& handled) override {
    if (m == kCaption || m == platform::DefaultMember()) {
      return Variant(Plain(w()->text(), w()->textFormat()));
    }
    if (m == kAlignment) return Variant(HostAlignment(w()->alignment()));
    // A fixed answer; the label's size policy is not consulted.
    if (m == kAutoSize) return Variant(false);
    if (m == kWordWrap) return Variant(w()->wordWrap());
    // 1 stands for a label that fills its own background, 0 for one that lets its parent show
    // through.
    if (m == kBackStyle) return Variant(static_cast<int16_t>(w()->autoFillBackground() ? 1 : 0));
    if (m == kBorderStyle) return Variant(static_cast<int16_t>(w()->frameShape() == QFrame::NoFrame ? 0 : 1));
    handled = false;
    return Variant();
  }
  Status LetOwn(MemberKey m, Args, const Variant& v, bool& handled) override {
    if (m == kCaption || m == platform::DefaultMember()) {
      HOST_ASSIGN_OR_RETURN(std::u16string s, v.ToString());
      // The text format is left alone, so under AutoText a new caption with tags is shown as rich
      // text, and reading it back through Plain drops the tags.
      w()->setText(QString::fromStdU16String(s));
      return Status::Ok();
    }
    handled = false;
    return Status::Ok();
  }
};

// Stands for a QLabel that already showed a pixmap when MakeControl examined it.
class ImageControl : public Typed<QLabel> {
 public:
  using Typed::Typed;
  std::u16string TypeName() const override { return u"Image"; }
  bool Implements(ControlKind k) const override { return k == ControlKind::Image; }

 protected:
  Result<Variant> GetOwn(MemberKey m, Args, bool& handled) override {
    if (m == kPicture || m == platform::DefaultMember()) {
      const QPixmap pixmap = w()->pixmap();
      // The pixmap may have been cleared since the control was made; the answer is then an empty
      // object reference.
      if (pixmap.isNull()) return Variant(ObjectRef());
      // Converts the pixmap only when its cache key has changed, so repeated reads hand out the
      // same picture object until the label shows another image.
      if (!picture_ || cache_key_ != pixmap.cacheKey()) {
        picture_ = platform::StdPicture::Make(platform::qt::FromQImage(pixmap.toImage()));
        cache_key_ = pixmap.cacheKey();
      }
      return Variant(ObjectRef(picture_));
    }
    if (m == kStretch) return Variant(w()->hasScaledContents());
    if (m == kBorderStyle) return Variant(static_cast<int16_t>(w()->frameShape() == QFrame::NoFrame ? 0 : 1));
    handled = false;
    return Variant();
  }

 private:
  // Holds the conversion of the pixmap whose key is in cache_key_; the two must be updated
  // together.
  std::shared_ptr<platform::StdPicture> picture_;
  qint64 cache_key_ = 0;
};

// Line edits, plain text edits and text edits. A multi-line box answers its
// line count and line starts from the same word wrapping the host's own text
// boxes use, at the width of the widget's text area.
class TextBoxControl : public WidgetControl {
 public:
  using WidgetControl::WidgetControl;
  std::u16string TypeName() const override { return u"TextBox"; }
  bool Implements(ControlKind k) const override { return k == ControlKind::TextBox; }

 protected:
  // The three edit classes do not derive from one another, so at most one of these casts succeeds
  // and callers can try them in turn.
  QLineEdit* line() const { return qobject_cast<QLineEdit*>(widget_); }
  QPlainTextEdit* plain() const { return qobject_cast<QPlainTextEdit*>(widget_); }
  QTextEdit* rich() const { return qobject_cast<QTextEdit*>(widget_); }

  std::u16string Text() const {
    if (auto* l = line()) return l->text().toStdU16String();
    if (auto* p = plain()) return p->toPlainText().toStdU16String();
    if (auto* r = rich()) return r->toPlainText().toStdU16String();
    return {};
  }
  // Treats whatever is not a line edit as multi-line, which relies on MakeControl passing only the
  // three edit classes.
  bool MultiLine() const { return line() == nullptr; }
  bool Wraps() const {
    if (auto* p = plain()) return p->lineWrapMode() != QPlainTextEdit::NoWrap;
    if (auto* r = rich()) return r->lineWrapMode() != QTextEdit::NoWrap;
    return false;
  }
  int32_t TextWidthPx() const {
    if (auto* p = plain()) {
      // The document margin lies on both sides of the text: a 200 pixel viewport with a margin of
      // 4 leaves 192. The lower bound keeps a very narrow box from giving a negative width.
      return std::max(0, p->viewport()->width() - 2 * static_cast<int>(p->document()->documentMargin()));
    }
    if (auto* r = rich()) {
      return std::max(0, r->viewport()->width() - 2 * static_cast<int>(r->document()->documentMargin()));
    }
    return widget_->width();
  }
  // Gives the start of each displayed line, so the size of the result is the line count. A line
  // edit has one line, starting at 0. Nothing is stored: the wrapping is worked out anew on each
  // call and follows changes of text, font and width.
  std::vector<int32_t> Lines() const {
    if (!MultiLine()) return {0};
    return platform::forms::EditLineStarts(Text(), FontOf(), TextWidthPx(), Wraps());
  }

  Result<Variant> GetOwn(MemberKey m, Args, bool& handled) override {
    if (m == kText || m == platform::DefaultMember()) return Variant(Text());
    if (m == kMultiLine) return Variant(MultiLine());
    if (m == kAlignment) {
      if (auto* l = line()) return Variant(HostAlignment(l->alignment()));
      if (auto* r = rich()) return Variant(HostAlignment(r->alignment()));
      // QPlainTextEdit has no alignment setting, so it reads as left.
      return Variant(int16_t{0});
    }
    if (m == kBorderStyle) {
      if (auto* l = line()) return Variant(static_cast<int16_t>(l->hasFrame() ? 1 : 0));
      // Both multi-line edits derive from QFrame, so the frame shape tells whether there is a
      // border.
      auto* f = qobject_cast<QFrame*>(widget_);
      return Variant(static_cast<int16_t>(f && f->frameShape() != QFrame::NoFrame ? 1 : 0));
    }
    // Derived from wrapping, not from the scroll bar policies: 1 for a multi-line box whose lines
    // do not wrap and may run past its width, otherwise 0.
    if (m == kScrollBars) return Variant(static_cast<int16_t>(Wraps() || !MultiLine() ? 0 : 1));
    if (m == kLocked) {
      if (auto* l = line()) return Variant(l->isReadOnly());
      if (auto* p = plain()) return Variant(p->isReadOnly());
      if (auto* r = rich()) return Variant(r->isReadOnly());
    }
    handled = false;
    return Variant();
  }
  Status LetOwn(MemberKey m, Args, const Variant& v, bool& handled) override {
    if (m == kText || m == platform::DefaultMember()) {
      HOST_ASSIGN_OR_RETURN(std::u16string s, v.ToString());
      const QString text = QString::fromStdU16String(s);
      if (auto* l = line()) l->setText(text);
      if (auto* p = plain()) p->setPlainText(text);
      // Replaces the whole document: earlier formatting is lost, and tags in the string appear as
      // literal characters.
      if (auto* r = rich()) r->setPlainText(text);
      return Status::Ok();
    }
    handled = false;
    return Status::Ok();
  }
  Result<Variant> CallOwn(MemberKey m, Args a, bool& handled) override {
    if (m != kSendMessage) {
      handled = false;
      return Variant();
    }
    // Three arguments are required, though the third is never read.
    if (a.size() != 3) return HostError::Of(platform::kErrInvalidCall);
    HOST_ASSIGN_OR_RETURN(int32_t msg, a[0].ToLong());
    HOST_ASSIGN_OR_RETURN(int32_t wparam, a[1].ToLong());
    const std::vector<int32_t> starts = Lines();
    if (msg == kEmGetLineCount) return Variant(static_cast<int32_t>(starts.size()));
    if (msg == kEmLineIndex) {
      // An argument of -1 is answered as the first line, wherever the caret is.
      const int32_t line = wparam == -1 ? 0 : wparam;
      // The sign is tested before the cast to size_t, which would turn a negative line into a huge
      // one.
      if (line < 0 || static_cast<size_t>(line) >= starts.size()) return Variant(int32_t{-1});
      return Variant(starts[static_cast<size_t>(line)]);
    }
    // Other messages count as handled and return 0, so they raise no error.
    return Variant(int32_t{0});
  }
};

class ComboControl : public Typed<QComboBox> {
 public:
  using Typed::Typed;
  std::u16string TypeName() const override { return u"ComboBox"; }
  bool Implements(ControlKind k) const override { return k == ControlKind::ComboBox; }

 protected:
  Result<Variant> GetOwn(MemberKey m, Args a, bool& handled) override {
    if (m == kText || m == platform::DefaultMember()) {
      // In an editable combo box this is the text in the edit field, which need not match an item.
      return Variant(w()->currentText().toStdU16String());
    }
    if (m == kListCount) return Variant(static_cast<int32_t>(w()->count()));
    // Qt reports -1 when no item is chosen, and that value is passed on as it is.
    if (m == kListIndex) return Variant(static_cast<int32_t>(w()->currentIndex()));
    if (m == kList) {
      HOST_ASSIGN_OR_RETURN(int32_t i, ListIndexArgument(a, w()->count()));
      return Variant(w()->itemText(i).toStdU16String());
    }
    // 0 stands for an edit field with a list, 2 for a list without one.
    if (m == kStyle) return Variant(static_cast<int16_t>(w()->isEditable() ? 0 : 2));
    handled = false;
    return Variant();
  }
};

class CheckControl : public Typed<QCheckBox> {
 public:
  using Typed::Typed;
  std::u16string TypeName() const override { return u"CheckBox"; }
  bool Implements(ControlKind k) const override { return k == ControlKind::CheckBox; }

 protected:
  Result<Variant> GetOwn(MemberKey m, Args, bool& handled) override {
    // The ampersand marks the shortcut letter, so "&Save" reads as "Save". text() returns a copy,
    // so the widget keeps its shortcut.
    if (m == kCaption) return Variant(w()->text().remove(u'&').toStdU16String());
    if (m == kValue || m == platform::DefaultMember()) {
      // A partly checked box has a value of its own, 2; this is why the result is a number and not
      // a boolean as in OptionControl.
      switch (w()->checkState()) {
        case Qt::Checked:
          return Variant(int16_t{1});
        case Qt::PartiallyChecked:
          return Variant(int16_t{2});
        default:
          return Variant(int16_t{0});
      }
    }
    // In a right-to-left layout the box stands to the right of its text, which is alignment 1.
    if (m == kAlignment) return Variant(static_cast<int16_t>(w()->layoutDirection() == Qt::RightToLeft ? 1 : 0));
    if (m == kStyle) return Variant(int16_t{0});
    handled = false;
    return Variant();
  }
};

class OptionControl : public Typed<QRadioButton> {
 public:
  using Typed::Typed;
  std::u16string TypeName() const override { return u"OptionButton"; }
  bool Implements(ControlKind k) const override { return k == ControlKind::OptionButton; }

 protected:
  Result<Variant> GetOwn(MemberKey m, Args, bool& handled) override {
    if (m == kCaption) return Variant(w()->text().remove(u'&').toStdU16String());
    // The default member is the state, not the caption, as it is for CheckControl.
    if (m == kValue || m == platform::DefaultMember()) return Variant(w()->isChecked());
    if (m == kAlignment) return Variant(static_cast<int16_t>(w()->layoutDirection() == Qt::RightToLeft ? 1 : 0));
    if (m == kStyle) return Variant(int16_t{0});
    handled = false;
    return Variant();
  }
};

class FrameControl : public Typed<QGroupBox> {
 public:
  using Typed::Typed;
  std::u16string TypeName() const override { return u"Frame"; }
  bool Implements(ControlKind k) const override { return k == ControlKind::Frame; }

 protected:
  Result<Variant> GetOwn(MemberKey m, Args, bool& handled) override {
    if (m == kCaption || m == platform::DefaultMember()) {
      return Variant(w()->title().remove(u'&').toStdU16String());
    }
    // A flat group box counts as having no border.
    if (m == kBorderStyle) return Variant(static_cast<int16_t>(w()->isFlat() ? 0 : 1));
    handled = false;
    return Variant();
  }
};

// A list widget: its items' texts; a list of checkable items is a list box of
// check-box style whose Selected(i) are the items' check marks.
class ListBoxControl : public Typed<QListWidget> {
 public:
  using Typed::Typed;
  std::u16string TypeName() const override { return u"ListBox"; }
  bool Implements(ControlKind k) const override { return k == ControlKind::ListBox; }

 protected:
  // One item with a check state makes the whole list check-box style; an empty list is not. The
  // raw role is read because checkState() gives Unchecked both for an unchecked item and for one
  // without a check box.
  bool CheckStyle() const {
    // Items show a check box once they have a check state of their own.
    for (int i = 0; i < w()->count(); ++i) {
      if (w()->item(i)->data(Qt::CheckStateRole).isValid()) return true;
    }
    return false;
  }
  Result<Variant> GetOwn(MemberKey m, Args a, bool& handled) override {
    if (m == kListCount) return Variant(static_cast<int32_t>(w()->count()));
    if (m == kList) {
      HOST_ASSIGN_OR_RETURN(int32_t i, ListIndexArgument(a, w()->count()));
      return Variant(w()->item(i)->text().toStdU16String());
    }
    if (m == kSelected) {
      HOST_ASSIGN_OR_RETURN(int32_t i, ListIndexArgument(a, w()->count()));
      const QListWidgetItem* item = w()->item(i);
      // In a check-box list the check marks count and the highlighted rows are ignored; in other
      // lists the highlight decides.
      if (CheckStyle()) return Variant(item->checkState() == Qt::Checked);
      return Variant(item->isSelected());
    }
    if (m == kListIndex) return Variant(static_cast<int32_t>(w()->currentRow()));
    if (m == kText || m == platform::DefaultMember()) {
      const QListWidgetItem* item = w()->currentItem();
      // With no current item the text is empty, while ListIndex reads -1.
      return Variant(item ? item->text().toStdU16String() : std::u16string());
    }
    if (m == kStyle) return Variant(static_cast<int16_t>(CheckStyle() ? 1 : 0));
    if (m == kColumns) return Variant(int16_t{0});
    if (m == kMultiSelect) {
      const auto mode = w()->selectionMode();
      // Single, contiguous and no selection all read as 0.
      return Variant(static_cast<int16_t>(mode == QAbstractItemView::MultiSelection     ? 1
                             : mode == QAbstractItemView::ExtendedSelection ? 2
                                                                            : 0));
    }
    if (m == kTopIndex) {
      // Asks which item lies at the viewport's top left corner, so the answer follows scrolling.
      // An empty list has no item there and reads as 0.
      const QModelIndex top = w()->indexAt(QPoint(0, 0));
      return Variant(static_cast<int32_t>(top.isValid() ? top.row() : 0));
    }
    handled = false;
    return Variant();
  }
};

// A horizontal or vertical line frame: a line through the middle of the
// widget, as thick as the frame's line.
class LineControl : public Typed<QFrame> {
 public:
  using Typed::Typed;
  std::u16string TypeName() const override { return u"Line"; }
  bool Implements(ControlKind k) const override { return k == ControlKind::Line; }

 protected:
  // The end points come from the widget's rectangle. A horizontal frame at (10, 20), 100 wide and
  // 8 high, runs from (10, 24) to (110, 24); a vertical one at the same place, 8 wide and 100
  // high, runs from (14, 20) to (14, 120).
  Result<Variant> GetOwn(MemberKey m, Args, bool& handled) override {
    // Measured from the container, even when other widgets lie between it and the line. mapTo
    // requires the container to be an ancestor of the widget. Without a container the position is
    // relative to the parent.
    const QPoint at = container_widget_ ? w()->mapTo(container_widget_, QPoint(0, 0)) : w()->pos();
    const bool horizontal = w()->frameShape() == QFrame::HLine;
    const int cx = at.x() + w()->width() / 2;
    const int cy = at.y() + w()->height() / 2;
    if (m == kX1) return InUnits(horizontal ? at.x() : cx);
    if (m == kX2) return InUnits(horizontal ? at.x() + w()->width() : cx);
    if (m == kY1) return InUnits(horizontal ? cy : at.y());
    if (m == kY2) return InUnits(horizontal ? cy : at.y() + w()->height());
    // A frame with a line width of 0 still reads as 1.
    if (m == kBorderWidth) return Variant(int16_t{static_cast<int16_t>(std::max(1, w()->lineWidth()))});
    if (m == kBorderStyle) return Variant(int16_t{1});
    if (m == kBorderColor) {
      const QColor c = w()->palette().color(QPalette::WindowText);
      // Packs red into the lowest byte, then green, then blue: red 255, green 128 and blue 0 give
      // 255 + 128 * 256 = 33023. Alpha is left out and the top byte stays 0, so the result is
      // never negative.
      return Variant(static_cast<int32_t>(static_cast<uint32_t>(c.red()) |
                                          (static_cast<uint32_t>(c.green()) << 8) |
                                          (static_cast<uint32_t>(c.blue()) << 16)));
    }
    handled = false;
    return Variant();
  }
};

}  // namespace

// MakeControl calls this factory and the next one; a null result from either lets the remaining
// tests run.
std::shared_ptr<WidgetControl> MakeItemViewControl(QWidget* widget,
                                                   const std::shared_ptr<FormShared>& shared,
                                                   std::u16string name);

std::shared_ptr<WidgetControl> MakeRichTextControl(QWidget* widget,
                                                   const std::shared_ptr<FormShared>& shared,
                                                   std::u16string name);

// The first match wins, so the order of the tests matters: a widget claimed by one of the four
// factories never reaches the class tests below. These also accept subclasses, because
// qobject_cast does. Returns null for a widget that stands for no control.
std::shared_ptr<WidgetControl> MakeControl(QWidget* widget, const std::shared_ptr<FormShared>& shared,
                                           std::u16string name) {
  if (auto rich = MakeRichTextControl(widget, shared, name)) return rich;
  if (auto drawn = MakeDrawnControl(widget, shared, name)) return drawn;
  if (auto grid = MakeDataGridControl(widget, shared, name)) return grid;
  if (auto tabs = MakeTabControl(widget, shared, name)) return tabs;
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // Decided once, when the control is made: a label that gets its pixmap later remains a
    // LabelControl.
    if (!label->pixmap().isNull()) return std::make_shared<ImageControl>(widget, shared, name);
    return std::make_shared<LabelControl>(widget, shared, name);
  }
  if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
      qobject_cast<QTextEdit*>(widget)) {
    return std::make_shared<TextBoxControl>(widget, shared, name);
  }
  if (qobject_cast<QComboBox*>(widget)) return std::make_shared<ComboControl>(widget, shared, name);
  if (qobject_cast<QCheckBox*>(widget)) return std::make_shared<CheckControl>(widget, shared, name);
  if (qobject_cast<QRadioButton*>(widget)) {
    return std::make_shared<OptionControl>(widget, shared, name);
  }
  if (qobject_cast<QGroupBox*>(widget)) return std::make_shared<FrameControl>(widget, shared, name);
  // A QListWidget is itself an item view, so it is tested before the item view factory gets to see
  // it.
  if (qobject_cast<QListWidget*>(widget)) {
    return std::make_shared<ListBoxControl>(widget, shared, name);
  }
  if (auto c = MakeItemViewControl(widget, shared, name)) return c;
  // Labels, scroll areas and other classes derive from QFrame too, so the meta object must be
  // exactly QFrame's. Frames of any other shape are not lines and end up with the null result.
  if (auto* frame = qobject_cast<QFrame*>(widget);
      frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine) &&
      frame->metaObject() == &QFrame::staticMetaObject) {
    return std::make_shared<LineControl>(widget, shared, name);
  }
  return nullptr;
}

// Widgets made of inner widgets (spin boxes with their editors, sliders, item
// views with their viewports) are never searched for controls.
bool IsCompound(QWidget* widget) {
  // An editable combo box, for one, contains a QLineEdit that would otherwise be found as a text
  // box of its own.
  return qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QAbstractSlider*>(widget) ||
         qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QComboBox*>(widget);
}

}  // namespace hosts::qwidget
