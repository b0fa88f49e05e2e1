#pragma once
// The form builder's parts: the helpers its makers share and the Builder,
// whose makers are defined by control family in form_builder_*.cpp.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <map>
#include <optional>

#include "hosts/qwidget/drawn_widgets.h"
#include "hosts/qwidget/form_builder.h"
#include "hosts/qwidget/widget_host.h"
#include "platform/device/device_context.h"
#include "platform/device/text_metrics.h"
#include "platform/forms/chart.h"
#include "platform/forms/controls.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/list_boxes.h"
#include "platform/forms/list_view.h"
#include "platform/forms/rich_text_box.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/qt/qt_picture.h"

namespace hosts::qwidget::building {

namespace forms = platform::forms;
using platform::MemberKey;
using platform::ObjectRef;
using platform::Variant;

inline QString Q(std::u16string_view s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

const MemberKey kAlignment(u"Alignment");
const MemberKey kBackStyle(u"BackStyle");
const MemberKey kBorderColor(u"BorderColor");
const MemberKey kBorderStyle(u"BorderStyle");
const MemberKey kBorderWidth(u"BorderWidth");
const MemberKey kCaption(u"Caption");
const MemberKey kBackColorFixed(u"BackColorFixed");
const MemberKey kColAlignment(u"ColAlignment");
const MemberKey kForeColorFixed(u"ForeColorFixed");
const MemberKey kWrapText(u"WrapText");
const MemberKey kColumns(u"Columns");
const MemberKey kFillColor(u"FillColor");
const MemberKey kFillStyle(u"FillStyle");
const MemberKey kListCount(u"ListCount");
const MemberKey kList(u"List");
const MemberKey kListIndex(u"ListIndex");
const MemberKey kLocked(u"Locked");
const MemberKey kMaxLength(u"MaxLength");
const MemberKey kPasswordChar(u"PasswordChar");
const MemberKey kScrollBars(u"ScrollBars");
const MemberKey kSelected(u"Selected");
const MemberKey kShape(u"Shape");
const MemberKey kStretch(u"Stretch");
const MemberKey kStyle(u"Style");
const MemberKey kTabCaption(u"TabCaption");
const MemberKey kTabs(u"Tabs");
const MemberKey kText(u"Text");
const MemberKey kValue(u"Value");
const MemberKey kWidth(u"Width");
const MemberKey kCount(u"Count");
const MemberKey kGridLines(u"GridLines");
const MemberKey kWordWrap(u"WordWrap");
const MemberKey kRightToLeft(u"RightToLeft");
const MemberKey kRowHeight(u"RowHeight");
const MemberKey kHeadLines(u"HeadLines");
const MemberKey kHeadFont(u"HeadFont");
const MemberKey kRowDividerStyle(u"RowDividerStyle");
const MemberKey kColumnHeaders(u"ColumnHeaders");

// The host's colour value as a colour: system colours (negative) through
// the platform's system colour table.
inline QColor ColourOf(int32_t host) {
  platform::Color c = static_cast<platform::Color>(host);
  if (host < 0) c = platform::SysColor(host & 0xFF);
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

inline QFont FontOf(const platform::FontSpec& s) {
  // The classic face first, as the form names it, then the face the
  // printers draw it with, which the screen shows when it lacks the first.
  QFont f(Q(s.name));
  const std::u16string mapped = platform::MapFaceName(s.name);
  if (mapped != s.name) f.setFamilies({Q(s.name), Q(mapped)});
  if (s.size > 0) f.setPointSizeF(s.size);
  f.setBold(s.bold || s.weight > 550);
  f.setItalic(s.italic);
  f.setUnderline(s.underline);
  f.setStrikeOut(s.strikethrough);
  return f;
}

// A member of the control, or `fallback` when it cannot be read.
template <class T>
T Prop(forms::Control& c, const MemberKey& key, T fallback) {
  T v = fallback;
  platform::TryGet(v, c, key);
  return v;
}

// The classic alignment numbers (0 left, 1 right, 2 centre) as Qt's.
inline Qt::Alignment HorizontalAlignment(int16_t a) {
  if (a == 1) return Qt::AlignRight;
  if (a == 2) return Qt::AlignHCenter;
  return Qt::AlignLeft;
}

// A grid's cell alignment (0 to 8: left, centre, right by top, centre,
// bottom) as Qt's.
inline Qt::Alignment GridAlignment(int16_t a) {
  const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  return h[a / 3] | v[a % 3];
}

class Builder {
 public:
  Builder(const forms::LoadedForm& loaded, const BuildOptions& options)
      : loaded_(loaded), tpp_(options.twips_per_pixel > 0 ? options.twips_per_pixel : 15.0) {}

  BuiltForm Build();

 private:
  int Px(double twips) const { return platform::RoundToInt32(twips / tpp_); }
  QRect PxRect(const forms::Rect& r) const;

  static void SetRole(QWidget* w, QPalette::ColorRole role, int32_t host);

  // The widget the control's widget goes into: its frame's or picture box's
  // widget, the page of its tab, or the form.
  QWidget* ParentOf(forms::Control& c);

  // Font, colours and place every control's widget takes.
  void Common(forms::Control& c, QWidget* w, QPalette::ColorRole back_role,
              QPalette::ColorRole text_role, bool fill_back);

  QWidget* Make(forms::Control& c, QWidget* parent);

  QWidget* MakeLabel(forms::Control& c, QWidget* parent);

  QWidget* MakeTextBox(forms::Control& c, QWidget* parent);

  QWidget* MakeCombo(forms::Control& c, QWidget* parent);

  QWidget* MakeCheck(forms::Control& c, QWidget* parent);

  QWidget* MakeOption(forms::Control& c, QWidget* parent);

  QWidget* MakeButton(forms::Control& c, QWidget* parent);

  QWidget* MakeFrame(forms::Control& c, QWidget* parent);

  QWidget* MakeListBox(forms::Control& c, QWidget* parent);

  QWidget* MakeFileList(forms::Control& c, QWidget* parent);

  // A table widget from rows of texts: the first `fixed_rows` rows (at most
  // one) as its header labels, the first `fixed_cols` columns (at most one)
  // as its row labels.
  static void FillTable(QTableWidget* t, const std::vector<std::vector<std::u16string>>& cells,
                        int32_t fixed_rows, int32_t fixed_cols, int32_t cols);

  QWidget* MakeFlexGrid(forms::Control& c, QWidget* parent);

  const forms::ControlContent* ContentOf(const forms::Control& c) const;

  QWidget* MakeDataGrid(forms::Control& c, QWidget* parent);

  QWidget* MakeListView(forms::Control& c, QWidget* parent);

  QWidget* MakeRichText(forms::Control& c, QWidget* parent);

  QLabel* PictureLabel(const std::shared_ptr<platform::Picture>& picture, QWidget* parent);

  QWidget* MakeImage(forms::Control& c, QWidget* parent);

  // A picture box holds other controls: a frame of its size, its picture in
  // a label inside.
  QWidget* MakePictureBox(forms::Control& c, QWidget* parent);

  QWidget* MakeLine(forms::Control& c, QWidget* parent);

  QWidget* MakeShape(forms::Control& c, QWidget* parent);

  QWidget* MakeChart(forms::Control& c, QWidget* parent);

  // The tab control: a page per tab, each control on the page of the tab
  // that lists it.
  struct TabPages {
    QTabWidget* tabs = nullptr;
    forms::SSTab* control = nullptr;
    QPoint page_offset;  // where the pages lie in the tab widget, in pixels
    QWidget* PageOf(const forms::Control& c) const {
      const int32_t count = tabs->count();
      for (int32_t t = 0; t < count; ++t) {
        for (const std::u16string& listed : control->tab_controls(t)) {
          std::u16string name = c.name();
          if (c.index()) name += u"(" + platform::FromUtf8(std::to_string(*c.index())) + u")";
          if (platform::EqualsNoCase(listed, name)) return tabs->widget(t);
        }
      }
      return tabs->widget(std::clamp<int32_t>(control->tab(), 0, count - 1));
    }
  };

  QWidget* MakeTabs(forms::Control& c, QWidget* parent);

  // For a control on a tab page: the page's place in the tab widget, which
  // the control's place (in the tab control) is shifted by. The controls of
  // the tabs not shown lie far to the left, as the tab control keeps them.
  const QPoint* CurrentTabOffset(forms::Control& c);

  QWidget* MakePlaceholder(forms::Control& c, QWidget* parent);

  // --- Menus, from the form file's menu blocks.

  static QString MenuText(const forms::FrmBlock& b);
  static bool Flag(const forms::FrmBlock& b, std::u16string_view name, bool fallback);
  // "^S" Ctrl+S, "+{F2}" Shift+F2, "{DEL}" Delete: the designer's short cut
  // keys as a key sequence.
  static QKeySequence Shortcut(const forms::FrmBlock& b);

  void AddMenuItems(QMenu* menu, const forms::FrmBlock& parent);

  std::unique_ptr<QMenuBar> BuildMenus();

  const forms::LoadedForm& loaded_;
  double tpp_;
  std::map<const platform::HostObject*, QWidget*> parents_;
  std::map<const platform::HostObject*, TabPages> tab_pages_;
  std::vector<Placeholder> placeholders_;
  QPoint shift_;
};

}  // namespace hosts::qwidget::building
