/*
 * Builds the widgets that show or take text and choices. Each method reads the control's
 * properties, with a default for each, fills the widget and leaves font, colours and place to
 * Common. Check boxes and option buttons set their layout direction after Common, because Common
 * may turn the widget right to left and would override the side that the alignment asks for. None
 * of these widgets enters parents_, so none can hold other controls.
 */
#include "hosts/qwidget/form_builder_parts.h"

namespace hosts::qwidget::building {

QWidget* Builder::MakeLabel(forms::Control& c, QWidget* parent) {
  auto* w = new QLabel(parent);
  // Without this QLabel guesses the format, and a caption that looks like markup, such as
  // "<b>Total</b>", would lose its tags.
  w->setTextFormat(Qt::PlainText);
  w->setText(Q(Prop<std::u16string>(c, kCaption, u"")));
  // A label's caption wraps at its width and starts at its top.
  w->setWordWrap(true);
  w->setAlignment(HorizontalAlignment(Prop<int16_t>(c, kAlignment, 0)) | Qt::AlignTop);
  const bool opaque = Prop<int16_t>(c, kBackStyle, 1) == 1;
  w->setAutoFillBackground(opaque);
  if (Prop<int16_t>(c, kBorderStyle, 0) == 1) w->setFrameShape(QFrame::Box);
  Common(c, w, QPalette::Window, QPalette::WindowText, opaque);
  return w;
}

QWidget* Builder::MakeTextBox(forms::Control& c, QWidget* parent) {
  const std::u16string text = Prop<std::u16string>(c, kText, u"");
  // A control that is not a forms::TextBox counts as single-line, whatever its properties say.
  const bool multi = dynamic_cast<forms::TextBox*>(&c) && static_cast<forms::TextBox&>(c).multi_line();
  const int16_t border = Prop<int16_t>(c, kBorderStyle, 1);
  const bool locked = Prop<bool>(c, kLocked, false);
  if (!multi) {
    auto* w = new QLineEdit(parent);
    w->setText(Q(text));
    w->setAlignment(HorizontalAlignment(Prop<int16_t>(c, kAlignment, 0)) | Qt::AlignVCenter);
    w->setFrame(border != 0);
    w->setReadOnly(locked);
    // 0 means no limit and keeps Qt's own maximum. A limit also cuts the text already set: with 5,
    // "ABCDEFG" becomes "ABCDE".
    if (const int32_t max = Prop<int32_t>(c, kMaxLength, 0); max > 0) w->setMaxLength(max);
    if (!Prop<std::u16string>(c, kPasswordChar, u"").empty()) {
      w->setEchoMode(QLineEdit::Password);
    }
    Common(c, w, QPalette::Base, QPalette::Text, true);
    return w;
  }
  auto* w = new QPlainTextEdit(parent);
  w->setPlainText(Q(text));
  // Bit 1 is the horizontal bar and bit 2 the vertical one, so 3 shows both and 0 neither.
  const int16_t bars = Prop<int16_t>(c, kScrollBars, 0);
  w->setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  w->setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // A box with a horizontal scroll bar keeps its lines whole.
  w->setLineWrapMode(bars & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  if (border == 0) w->setFrameShape(QFrame::NoFrame);
  w->setReadOnly(locked);
  Common(c, w, QPalette::Base, QPalette::Text, true);
  return w;
}

QWidget* Builder::MakeCombo(forms::Control& c, QWidget* parent) {
  auto* w = new QComboBox(parent);
  const int16_t style = Prop<int16_t>(c, kStyle, 0);
  w->setEditable(style != 2);
  const int32_t count = Prop<int32_t>(c, kListCount, 0);
  for (int32_t i = 0; i < count; ++i) {
    std::u16string item;
    // An item that cannot be read is still added, as a blank entry, so that later items keep their
    // index.
    platform::TryGet(item, c, kList, platform::Index(i));
    w->addItem(Q(item));
  }
  // QComboBox makes its first item current as soon as it is added, so "nothing chosen" has to be
  // set as -1. The edit text comes after the index, because a change of index overwrites it; this
  // order keeps typed text that matches no item.
  const int32_t index = Prop<int32_t>(c, kListIndex, -1);
  w->setCurrentIndex(index >= 0 && index < count ? index : -1);
  if (style != 2) w->setEditText(Q(Prop<std::u16string>(c, kText, u"")));
  Common(c, w, QPalette::Base, QPalette::Text, true);
  return w;
}

QWidget* Builder::MakeCheck(forms::Control& c, QWidget* parent) {
  auto* w = new QCheckBox(parent);
  w->setText(Q(Prop<std::u16string>(c, kCaption, u"")));
  const int16_t value = Prop<int16_t>(c, kValue, 0);
  // Value 2 is the partial state. Boxes that start at 0 or 1 stay two-state, so clicking them does
  // not pass through it.
  if (value == 2) w->setTristate(true);
  w->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  // Alignment 1 puts the box right of the caption.
  Common(c, w, QPalette::Window, QPalette::WindowText, false);
  // Alignment 1 puts the box right of the caption, whatever the form's
  // direction.
  w->setLayoutDirection(Prop<int16_t>(c, kAlignment, 0) == 1 ? Qt::RightToLeft : Qt::LeftToRight);
  return w;
}

QWidget* Builder::MakeOption(forms::Control& c, QWidget* parent) {
  auto* w = new QRadioButton(parent);
  w->setText(Q(Prop<std::u16string>(c, kCaption, u"")));
  // Qt makes radio buttons with the same parent widget exclusive, so the groups follow from the
  // frame, page or box that Build chose as parent. Checking one unchecks its siblings made before
  // it.
  w->setChecked(Prop<bool>(c, kValue, false));
  Common(c, w, QPalette::Window, QPalette::WindowText, false);
  w->setLayoutDirection(Prop<int16_t>(c, kAlignment, 0) == 1 ? Qt::RightToLeft : Qt::LeftToRight);
  return w;
}

QWidget* Builder::MakeButton(forms::Control& c, QWidget* parent) {
  auto* w = new QPushButton(parent);
  w->setText(Q(Prop<std::u16string>(c, kCaption, u"")));
  // The back colour is not applied, as fill_back is false; the button's face is left to the style.
  Common(c, w, QPalette::Button, QPalette::ButtonText, false);
  return w;
}

QWidget* Builder::MakeListBox(forms::Control& c, QWidget* parent) {
  auto* w = new QListWidget(parent);
  // With style 1 an item's selected flag becomes its check mark; in other styles it becomes the
  // row's selection.
  const bool checks = Prop<int16_t>(c, kStyle, 0) == 1;
  const int32_t count = Prop<int32_t>(c, kListCount, 0);
  for (int32_t i = 0; i < count; ++i) {
    std::u16string text;
    platform::TryGet(text, c, kList, platform::Index(i));
    auto* item = new QListWidgetItem(Q(text), w);
    bool selected = false;
    platform::TryGet(selected, c, kSelected, platform::Index(i));
    if (checks) {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
    } else if (selected) {
      item->setSelected(true);
    }
  }
  const int32_t index = Prop<int32_t>(c, kListIndex, -1);
  // NoUpdate moves the current row without touching the selection made in the loop, since the
  // current item need not be a selected one.
  if (index >= 0 && index < count) w->setCurrentRow(index, QItemSelectionModel::NoUpdate);
  Common(c, w, QPalette::Base, QPalette::Text, true);
  return w;
}

QWidget* Builder::MakeFileList(forms::Control& c, QWidget* parent) {
  auto* w = new QListWidget(parent);
  if (auto* files = dynamic_cast<forms::FileListBox*>(&c)) {
    for (const std::u16string& name : files->files()) w->addItem(Q(name));
  }
  Common(c, w, QPalette::Base, QPalette::Text, true);
  return w;
}

QWidget* Builder::MakeRichText(forms::Control& c, QWidget* parent) {
  auto* box = dynamic_cast<forms::RichTextBox*>(&c);
  if (!box) return MakePlaceholder(c, parent);
  auto* w = new QTextEdit(parent);
  w->setAcceptRichText(true);
  QTextCursor cursor(w->document());
  bool first = true;
  for (const platform::RichTextParagraph& para : box->document().paragraphs) {
    QTextBlockFormat block;
    block.setAlignment(para.align == platform::RichTextAlign::Center  ? Qt::AlignHCenter
                       : para.align == platform::RichTextAlign::Right ? Qt::AlignRight
                       : para.align == platform::RichTextAlign::Justify
                           ? Qt::AlignJustify
                           : Qt::AlignLeft);
    // Indents, spacing and tab stops are divided as fractions and not rounded: 720 twips at 15 per
    // pixel give 48 pixels, 100 give about 6.67.
    block.setLeftMargin(para.left_indent / tpp_);
    block.setRightMargin(para.right_indent / tpp_);
    block.setTextIndent(para.first_indent / tpp_);
    block.setTopMargin(para.space_before / tpp_);
    block.setBottomMargin(para.space_after / tpp_);
    QList<QTextOption::Tab> tabs;
    for (int32_t tab : para.tabs) tabs << QTextOption::Tab(tab / tpp_, QTextOption::LeftTab);
    if (!tabs.isEmpty()) block.setTabPositions(tabs);
    // A new document already holds one empty block. The first paragraph takes it over, as
    // inserting a block would leave a blank line at the top; each later paragraph adds its own.
    if (first) {
      cursor.setBlockFormat(block);
    } else {
      cursor.insertBlock(block);
    }
    first = false;
    for (const platform::RichTextRun& run : para.runs) {
      QTextCharFormat format;
      platform::FontSpec font_spec;
      font_spec.name = run.face;
      font_spec.size = run.size;
      font_spec.bold = run.bold;
      font_spec.italic = run.italic;
      font_spec.underline = run.underline;
      font_spec.strikethrough = run.strikethrough;
      format.setFont(FontOf(font_spec));
      // The mask keeps the three colour bytes and drops the top one, so the value passed on is
      // never negative.
      format.setForeground(ColourOf(static_cast<int32_t>(run.color & 0xFFFFFF)));
      QString text = Q(run.text);
      // A vertical tab is a line break within a paragraph. As a line separator it stays in the
      // same block and keeps its indents and spacing, where a newline would make insertText start
      // a new block.
      text.replace(QChar(0x0B), QChar(QChar::LineSeparator));
      cursor.insertText(text, format);
    }
  }
  w->setReadOnly(Prop<bool>(c, kLocked, false));
  Common(c, w, QPalette::Base, QPalette::Text, true);
  return w;
}

}  // namespace hosts::qwidget::building
