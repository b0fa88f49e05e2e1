// A text edit holding rich text, as the host's rich text box: its document
// (paragraphs of styled runs) is read from the edit's QTextDocument, and laid
// out for printing by the process's rich-text layout like any rich text box.

#include <QTextBlock>
#include <algorithm>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <atomic>

#include "hosts/qwidget/widget_host.h"
#include "platform/device/rich_text.h"
#include "platform/forms/rich_text_box.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/ui/ui.h"

namespace hosts::qwidget {

namespace {

using platform::HostError;
using platform::RichTextAlign;
using platform::RichTextDocument;
using platform::RichTextParagraph;
using platform::RichTextRun;

const MemberKey kSendMessage(u"SendMessage");
const MemberKey kText(u"Text");
const MemberKey kTextRtf(u"TextRTF");
const MemberKey kMultiLine(u"MultiLine");
const MemberKey kLocked(u"Locked");

// Document pixels are screen pixels.
int32_t Twips(qreal px) {
  const double t = platform::CurrentUi().Screen().twips_per_pixel_x;
  return platform::RoundToInt32(px * (t > 0 ? t : 15.0));
}

RichTextAlign AlignOf(Qt::Alignment a) {
  if (a & Qt::AlignJustify) return RichTextAlign::Justify;
  if (a & Qt::AlignHCenter) return RichTextAlign::Center;
  if (a & Qt::AlignRight) return RichTextAlign::Right;
  return RichTextAlign::Left;
}

RichTextRun Look(const QTextCharFormat& f, const QFont& base, const QColor& text) {
  RichTextRun r;
  const QFont font = f.font().resolve(base);
  r.face = font.family().toStdU16String();
  r.size = static_cast<float>(font.pointSizeF() > 0 ? font.pointSizeF() : base.pointSizeF());
  r.bold = font.bold();
  r.italic = font.italic();
  r.underline = font.underline();
  r.strikethrough = font.strikeOut();
  const QColor c = f.foreground().style() == Qt::NoBrush ? text : f.foreground().color();
  r.color = platform::Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                          static_cast<uint8_t>(c.blue()));
  return r;
}

RichTextDocument ReadDocument(const QTextEdit& edit) {
  RichTextDocument doc;
  const QTextDocument* d = edit.document();
  const QColor text = edit.palette().color(QPalette::Text);
  for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
    RichTextParagraph p;
    const QTextBlockFormat bf = b.blockFormat();
    p.align = AlignOf(bf.alignment());
    p.left_indent = Twips(bf.leftMargin() + bf.indent() * d->indentWidth());
    p.right_indent = Twips(bf.rightMargin());
    p.first_indent = Twips(bf.textIndent());
    p.space_before = Twips(bf.topMargin());
    p.space_after = Twips(bf.bottomMargin());
    for (const QTextOption::Tab& tab : bf.tabPositions()) p.tabs.push_back(Twips(tab.position));
    std::sort(p.tabs.begin(), p.tabs.end());
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.isValid()) continue;
      RichTextRun r = Look(f.charFormat(), d->defaultFont(), text);
      QString s = f.text();
      s.replace(QChar::LineSeparator, QChar(0x0B));
      s.remove(QChar::ObjectReplacementCharacter);  // images are not printed in the text
      r.text = s.toStdU16String();
      p.runs.push_back(std::move(r));
    }
    if (p.runs.empty()) p.runs.push_back(Look(b.charFormat(), d->defaultFont(), text));
    doc.paragraphs.push_back(std::move(p));
  }
  return doc;
}

uint64_t NextVersion() {
  // Apart from the versions the in-memory rich text boxes count up from 1.
  static std::atomic<uint64_t> next{uint64_t{1} << 62};
  return next++;
}

class RichEditControl : public WidgetControl, public platform::RichTextFormatter {
 public:
  using WidgetControl::WidgetControl;
  std::u16string TypeName() const override { return u"RichTextBox"; }

  platform::Result<platform::RichTextFormatted> FormatRange(platform::DeviceContext& dc,
                                                            const platform::RichTextRange& range,
                                                            bool render) override {
    if (!widget_) return HostError::Of(platform::kErrNoObject);
    return platform::CurrentRichTextLayout().Format(Document(), version_, dc, range, render);
  }
  void ReleaseFormatting() override { platform::CurrentRichTextLayout().Release(); }

 protected:
  QTextEdit* edit() const { return static_cast<QTextEdit*>(widget_.data()); }

  // The document, read again when the edit's text changed.
  const RichTextDocument& Document() {
    const int revision = edit()->document()->revision();
    if (!read_ || revision != revision_) {
      doc_ = ReadDocument(*edit());
      revision_ = revision;
      version_ = NextVersion();
      read_ = true;
    }
    return doc_;
  }

  Result<Variant> GetOwn(MemberKey m, Args, bool& handled) override {
    if (m == kText || m == platform::DefaultMember()) return Variant(Document().PlainText());
    if (m == kTextRtf) return Variant(platform::forms::WriteRtf(Document()));
    if (m == kMultiLine) return Variant(true);
    if (m == kLocked) return Variant(edit()->isReadOnly());
    handled = false;
    return Variant();
  }
  Result<Variant> CallOwn(MemberKey m, Args a, bool& handled) override {
    if (m != kSendMessage) {
      handled = false;
      return Variant();
    }
    if (a.size() != 3) return HostError::Of(platform::kErrInvalidCall);
    HOST_ASSIGN_OR_RETURN(int32_t msg, a[0].ToLong());
    HOST_ASSIGN_OR_RETURN(int32_t wparam, a[1].ToLong());
    HOST_ASSIGN_OR_RETURN(int32_t lparam, a[2].ToLong());
    if (msg == platform::forms::kEmFormatRange && wparam == 0 && lparam == 0) ReleaseFormatting();
    return Variant(int32_t{0});
  }

 private:
  RichTextDocument doc_;
  int revision_ = 0;
  uint64_t version_ = 0;
  bool read_ = false;
};

// Whether the edit's text has a look of its own beyond one plain font: more
// than one character format, or paragraphs aligned or indented.
bool HoldsRichText(const QTextEdit& edit) {
  const QTextDocument* d = edit.document();
  bool first = true;
  QTextCharFormat look;
  for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat bf = b.blockFormat();
    if ((bf.alignment() & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)) ||
        bf.leftMargin() != 0 || bf.textIndent() != 0 || bf.indent() != 0 ||
        !bf.tabPositions().isEmpty()) {
      return true;
    }
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (first) {
        look = f;
        first = false;
      } else if (f != look) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

std::shared_ptr<WidgetControl> MakeRichTextControl(QWidget* widget,
                                                   const std::shared_ptr<FormShared>& shared,
                                                   std::u16string name) {
  auto* edit = qobject_cast<QTextEdit*>(widget);
  if (!edit || !edit->acceptRichText() || !HoldsRichText(*edit)) return nullptr;
  return std::make_shared<RichEditControl>(widget, shared, std::move(name));
}

}  // namespace hosts::qwidget
