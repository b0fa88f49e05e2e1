#include "hosts/qwidget/form_builder.h"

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

namespace hosts::qwidget {

namespace {

namespace forms = platform::forms;
using platform::MemberKey;
using platform::ObjectRef;
using platform::Variant;

QString Q(std::u16string_view s) {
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
QColor ColourOf(int32_t host) {
  platform::Color c = static_cast<platform::Color>(host);
  if (host < 0) c = platform::SysColor(host & 0xFF);
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

QFont FontOf(const platform::FontSpec& s) {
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
Qt::Alignment HorizontalAlignment(int16_t a) {
  if (a == 1) return Qt::AlignRight;
  if (a == 2) return Qt::AlignHCenter;
  return Qt::AlignLeft;
}

// A grid's cell alignment (0 to 8: left, centre, right by top, centre,
// bottom) as Qt's.
Qt::Alignment GridAlignment(int16_t a) {
  const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  return h[a / 3] | v[a % 3];
}

class Builder {
 public:
  Builder(const forms::LoadedForm& loaded, const BuildOptions& options)
      : loaded_(loaded), tpp_(options.twips_per_pixel > 0 ? options.twips_per_pixel : 15.0) {}

  BuiltForm Build() {
    BuiltForm out;
    const forms::Form& form = *loaded_.form;
    out.form = std::make_unique<QWidget>();
    QWidget* f = out.form.get();
    f->setObjectName(Q(form.name()));
    f->setWindowTitle(Q(form.caption()));
    f->resize(Px(form.client_width()), Px(form.client_height()));
    f->setFont(FontOf(form.font()->font_spec()));
    SetRole(f, QPalette::Window, form.back_color());
    if (form.right_to_left()) f->setLayoutDirection(Qt::RightToLeft);
    parents_[&form] = f;

    for (const ObjectRef& ref : form.controls()) {
      auto* control = dynamic_cast<forms::Control*>(ref.get());
      if (!control) continue;  // a component's extender
      QWidget* parent = ParentOf(*control);
      if (!parent) continue;
      QWidget* w = Make(*control, parent);
      if (!w) continue;
      w->setObjectName(WidgetNameOf(control->name(), control->index()));
      if (!control->visible()) w->setVisible(false);
      if (!control->enabled()) w->setEnabled(false);
      if (!control->tag().empty()) w->setProperty("tag", Q(control->tag()));
    }
    out.menu_bar = BuildMenus();
    out.placeholders = std::move(placeholders_);
    return out;
  }

 private:
  int Px(double twips) const { return platform::RoundToInt32(twips / tpp_); }
  QRect PxRect(const forms::Rect& r) const {
    // Both edges are rounded, so that neighbouring controls keep sharing an
    // edge.
    const int left = Px(r.left), top = Px(r.top);
    return QRect(left, top, Px(r.left + r.width) - left, Px(r.top + r.height) - top);
  }

  static void SetRole(QWidget* w, QPalette::ColorRole role, int32_t host) {
    QPalette p = w->palette();
    p.setColor(role, ColourOf(host));
    w->setPalette(p);
  }

  // The widget the control's widget goes into: its frame's or picture box's
  // widget, the page of its tab, or the form.
  QWidget* ParentOf(forms::Control& c) {
    ObjectRef container = c.container();
    auto it = parents_.find(container.get());
    if (it == parents_.end()) return nullptr;
    if (auto tab = tab_pages_.find(container.get()); tab != tab_pages_.end()) {
      return tab->second.PageOf(c);
    }
    return it->second;
  }

  // Font, colours and place every control's widget takes.
  void Common(forms::Control& c, QWidget* w, QPalette::ColorRole back_role,
              QPalette::ColorRole text_role, bool fill_back) {
    if (c.font()) w->setFont(FontOf(c.font()->font_spec()));
    // Colours as the form has them, system colours through the platform's
    // table, so that the window shows the colours the paper prints.
    if (text_role != QPalette::NoRole) SetRole(w, text_role, c.fore_color());
    if (fill_back && back_role != QPalette::NoRole) SetRole(w, back_role, c.back_color());
    if (Prop<bool>(c, kRightToLeft, false)) w->setLayoutDirection(Qt::RightToLeft);
    QRect r = PxRect(c.bounds());
    if (auto* tab = CurrentTabOffset(c)) r.translate(-*tab);
    w->setGeometry(r);
  }

  QWidget* Make(forms::Control& c, QWidget* parent) {
    const std::u16string type = c.TypeName();
    if (type == u"Label") return MakeLabel(c, parent);
    if (type == u"TextBox" || type == u"MaskEdBox") return MakeTextBox(c, parent);
    if (type == u"ComboBox") return MakeCombo(c, parent);
    if (type == u"CheckBox") return MakeCheck(c, parent);
    if (type == u"OptionButton") return MakeOption(c, parent);
    if (type == u"CommandButton") return MakeButton(c, parent);
    if (type == u"Frame") return MakeFrame(c, parent);
    if (type == u"ListBox") return MakeListBox(c, parent);
    if (type == u"FileListBox") return MakeFileList(c, parent);
    if (type == u"MSFlexGrid" || type == u"MSHFlexGrid" || type == u"VSFlexGrid" ||
        type == u"vsFlexGrid") {
      return MakeFlexGrid(c, parent);
    }
    if (type == u"DataGrid" || type == u"DBGrid" || type == u"TDBGrid") {
      return MakeDataGrid(c, parent);
    }
    if (type == u"ListView") return MakeListView(c, parent);
    if (type == u"RichTextBox") return MakeRichText(c, parent);
    if (type == u"Image") return MakeImage(c, parent);
    if (type == u"PictureBox") return MakePictureBox(c, parent);
    if (type == u"Line") return MakeLine(c, parent);
    if (type == u"Shape") return MakeShape(c, parent);
    if (type == u"SSTab") return MakeTabs(c, parent);
    if (type == u"MSChart") return MakeChart(c, parent);
    // No face at run time.
    if (type == u"Timer" || type == u"CommonDialog" || type == u"ImageList") return nullptr;
    return MakePlaceholder(c, parent);
  }

  QWidget* MakeLabel(forms::Control& c, QWidget* parent) {
    auto* w = new QLabel(parent);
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

  QWidget* MakeTextBox(forms::Control& c, QWidget* parent) {
    const std::u16string text = Prop<std::u16string>(c, kText, u"");
    const bool multi = dynamic_cast<forms::TextBox*>(&c) && static_cast<forms::TextBox&>(c).multi_line();
    const int16_t border = Prop<int16_t>(c, kBorderStyle, 1);
    const bool locked = Prop<bool>(c, kLocked, false);
    if (!multi) {
      auto* w = new QLineEdit(parent);
      w->setText(Q(text));
      w->setAlignment(HorizontalAlignment(Prop<int16_t>(c, kAlignment, 0)) | Qt::AlignVCenter);
      w->setFrame(border != 0);
      w->setReadOnly(locked);
      if (const int32_t max = Prop<int32_t>(c, kMaxLength, 0); max > 0) w->setMaxLength(max);
      if (!Prop<std::u16string>(c, kPasswordChar, u"").empty()) {
        w->setEchoMode(QLineEdit::Password);
      }
      Common(c, w, QPalette::Base, QPalette::Text, true);
      return w;
    }
    auto* w = new QPlainTextEdit(parent);
    w->setPlainText(Q(text));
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

  QWidget* MakeCombo(forms::Control& c, QWidget* parent) {
    auto* w = new QComboBox(parent);
    const int16_t style = Prop<int16_t>(c, kStyle, 0);
    w->setEditable(style != 2);
    const int32_t count = Prop<int32_t>(c, kListCount, 0);
    for (int32_t i = 0; i < count; ++i) {
      std::u16string item;
      platform::TryGet(item, c, kList, platform::Index(i));
      w->addItem(Q(item));
    }
    const int32_t index = Prop<int32_t>(c, kListIndex, -1);
    w->setCurrentIndex(index >= 0 && index < count ? index : -1);
    if (style != 2) w->setEditText(Q(Prop<std::u16string>(c, kText, u"")));
    Common(c, w, QPalette::Base, QPalette::Text, true);
    return w;
  }

  QWidget* MakeCheck(forms::Control& c, QWidget* parent) {
    auto* w = new QCheckBox(parent);
    w->setText(Q(Prop<std::u16string>(c, kCaption, u"")));
    const int16_t value = Prop<int16_t>(c, kValue, 0);
    if (value == 2) w->setTristate(true);
    w->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    // Alignment 1 puts the box right of the caption.
    Common(c, w, QPalette::Window, QPalette::WindowText, false);
    // Alignment 1 puts the box right of the caption, whatever the form's
    // direction.
    w->setLayoutDirection(Prop<int16_t>(c, kAlignment, 0) == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    return w;
  }

  QWidget* MakeOption(forms::Control& c, QWidget* parent) {
    auto* w = new QRadioButton(parent);
    w->setText(Q(Prop<std::u16string>(c, kCaption, u"")));
    w->setChecked(Prop<bool>(c, kValue, false));
    Common(c, w, QPalette::Window, QPalette::WindowText, false);
    w->setLayoutDirection(Prop<int16_t>(c, kAlignment, 0) == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    return w;
  }

  QWidget* MakeButton(forms::Control& c, QWidget* parent) {
    auto* w = new QPushButton(parent);
    w->setText(Q(Prop<std::u16string>(c, kCaption, u"")));
    Common(c, w, QPalette::Button, QPalette::ButtonText, false);
    return w;
  }

  QWidget* MakeFrame(forms::Control& c, QWidget* parent) {
    auto* w = new QGroupBox(parent);
    w->setTitle(Q(Prop<std::u16string>(c, kCaption, u"")));
    if (Prop<int16_t>(c, kBorderStyle, 1) == 0) w->setFlat(true);
    Common(c, w, QPalette::Window, QPalette::WindowText, false);
    parents_[&c] = w;
    return w;
  }

  QWidget* MakeListBox(forms::Control& c, QWidget* parent) {
    auto* w = new QListWidget(parent);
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
    if (index >= 0 && index < count) w->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    Common(c, w, QPalette::Base, QPalette::Text, true);
    return w;
  }

  QWidget* MakeFileList(forms::Control& c, QWidget* parent) {
    auto* w = new QListWidget(parent);
    if (auto* files = dynamic_cast<forms::FileListBox*>(&c)) {
      for (const std::u16string& name : files->files()) w->addItem(Q(name));
    }
    Common(c, w, QPalette::Base, QPalette::Text, true);
    return w;
  }

  // A table widget from rows of texts: the first `fixed_rows` rows (at most
  // one) as its header labels, the first `fixed_cols` columns (at most one)
  // as its row labels.
  static void FillTable(QTableWidget* t, const std::vector<std::vector<std::u16string>>& cells,
                        int32_t fixed_rows, int32_t fixed_cols, int32_t cols) {
    const int32_t rows = static_cast<int32_t>(cells.size());
    t->setColumnCount(std::max(cols - fixed_cols, 0));
    t->setRowCount(std::max(rows - fixed_rows, 0));
    auto cell = [&](int32_t r, int32_t col) -> QString {
      const auto& row = cells[static_cast<size_t>(r)];
      return static_cast<size_t>(col) < row.size() ? Q(row[static_cast<size_t>(col)]) : QString();
    };
    if (fixed_rows > 0 && rows > 0) {
      QStringList header;
      for (int32_t col = fixed_cols; col < cols; ++col) header << cell(0, col);
      t->setHorizontalHeaderLabels(header);
    } else {
      t->horizontalHeader()->hide();
    }
    if (fixed_cols > 0) {
      QStringList header;
      for (int32_t r = fixed_rows; r < rows; ++r) header << cell(r, 0);
      t->setVerticalHeaderLabels(header);
    } else {
      t->verticalHeader()->hide();
    }
    for (int32_t r = fixed_rows; r < rows; ++r) {
      for (int32_t col = fixed_cols; col < cols; ++col) {
        const QString text = cell(r, col);
        if (!text.isEmpty()) t->setItem(r - fixed_rows, col - fixed_cols, new QTableWidgetItem(text));
      }
    }
  }

  QWidget* MakeFlexGrid(forms::Control& c, QWidget* parent) {
    auto* grid = dynamic_cast<forms::FlexGrid*>(&c);
    if (!grid) return MakePlaceholder(c, parent);
    auto* t = new QTableWidget(parent);
    // The table shows one header row and one header column at most: further
    // fixed rows and columns show as rows and columns of the body.
    const int32_t fixed_rows = std::min(grid->fixed_rows(), 1);
    const int32_t fixed_cols = std::min(grid->fixed_cols(), 1);
    std::vector<std::vector<std::u16string>> cells(static_cast<size_t>(grid->rows()));
    for (int32_t r = 0; r < grid->rows(); ++r) {
      auto& row = cells[static_cast<size_t>(r)];
      row.reserve(static_cast<size_t>(grid->cols()));
      for (int32_t col = 0; col < grid->cols(); ++col) row.push_back(grid->text_matrix(r, col));
    }
    FillTable(t, cells, fixed_rows, fixed_cols, grid->cols());
    // A column of general alignment shows numbers right-aligned, as the grid
    // does; a column of its own alignment shows every cell so.
    for (int32_t col = fixed_cols; col < grid->cols(); ++col) {
      int16_t alignment = 9;
      platform::TryGet(alignment, c, kColAlignment, platform::Index(col));
      if (alignment >= 0 && alignment <= 8 && fixed_rows > 0) {
        if (QTableWidgetItem* h = t->horizontalHeaderItem(col - fixed_cols)) {
          h->setTextAlignment(GridAlignment(alignment));
        }
      }
      for (int32_t r = fixed_rows; r < grid->rows(); ++r) {
        QTableWidgetItem* item = t->item(r - fixed_rows, col - fixed_cols);
        if (!item) continue;
        if (alignment >= 0 && alignment <= 8) {
          item->setTextAlignment(GridAlignment(alignment));
        } else {
          bool number = false;
          item->text().toDouble(&number);
          if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
      }
    }
    t->setShowGrid(Prop<int16_t>(c, kGridLines, 1) != 0);
    // The fixed cells show in the grid's fixed colours (the headers' button
    // colours).
    int32_t fixed_back = 0, fixed_fore = 0;
    if (platform::TryGet(fixed_back, c, kBackColorFixed)) SetRole(t, QPalette::Button, fixed_back);
    if (platform::TryGet(fixed_fore, c, kForeColorFixed)) {
      SetRole(t, QPalette::ButtonText, fixed_fore);
    }
    t->setWordWrap(Prop<bool>(c, kWordWrap, false));
    Common(c, t, QPalette::Base, QPalette::Text, true);
    // Column widths and row heights as the grid has them; the twips are kept
    // too, for the sizes a whole number of pixels cannot hold.
    QVariantList widths, heights;
    for (int32_t col = 0; col < grid->cols(); ++col) widths << grid->col_width(col);
    for (int32_t r = 0; r < grid->rows(); ++r) heights << grid->row_height(r);
    t->setProperty(kDesignColWidths, widths);
    t->setProperty(kDesignRowHeights, heights);
    for (int32_t col = 0; col < grid->cols(); ++col) {
      const int px = Px(grid->col_width(col));
      if (col < fixed_cols) {
        t->verticalHeader()->setFixedWidth(px);
      } else if (px == 0) {
        t->setColumnHidden(col - fixed_cols, true);
      } else {
        t->setColumnWidth(col - fixed_cols, px);
      }
    }
    t->verticalHeader()->setMinimumSectionSize(1);
    t->horizontalHeader()->setMinimumSectionSize(1);
    for (int32_t r = 0; r < grid->rows(); ++r) {
      const int px = Px(grid->row_height(r));
      if (r < fixed_rows) {
        t->horizontalHeader()->setFixedHeight(px);
      } else if (px == 0) {
        t->setRowHidden(r - fixed_rows, true);
      } else {
        t->setRowHeight(r - fixed_rows, px);
      }
    }
    return t;
  }

  const forms::ControlContent* ContentOf(const forms::Control& c) const {
    if (!loaded_.content) return nullptr;
    for (const auto& cc : loaded_.content->controls) {
      if (platform::EqualsNoCase(cc.name, c.name()) && cc.index == c.index()) return &cc;
    }
    return nullptr;
  }

  QWidget* MakeDataGrid(forms::Control& c, QWidget* parent) {
    auto* t = new QTableWidget(parent);
    std::vector<std::vector<std::u16string>> cells;
    std::vector<std::u16string> header;
    std::vector<int32_t> widths;
    std::vector<int16_t> alignments;
    ObjectRef columns;
    platform::TryGet(columns, c, kColumns);
    int32_t count = 0;
    if (columns) platform::TryGet(count, columns, kCount);
    for (int32_t i = 0; i < count; ++i) {
      ObjectRef column;
      if (!platform::TryGet(column, columns, platform::DefaultMember(), platform::Index(i))) {
        continue;
      }
      std::u16string caption;
      platform::TryGet(caption, column, kCaption);
      float width = -1;
      platform::TryGet(width, column, kWidth);
      int16_t alignment = 3;
      platform::TryGet(alignment, column, kAlignment);
      header.push_back(caption);
      widths.push_back(platform::RoundToInt32(width));
      alignments.push_back(alignment);
    }
    cells.push_back(header);
    if (const auto* content = ContentOf(c); content && content->records) {
      for (const auto& record : *content->records) cells.push_back(record);
    }
    FillTable(t, cells, 1, 0, static_cast<int32_t>(header.size()));
    Common(c, t, QPalette::Base, QPalette::Text, true);
    QVariantList design;
    for (size_t i = 0; i < widths.size(); ++i) {
      design << widths[i];
      if (widths[i] >= 0) t->setColumnWidth(static_cast<int>(i), Px(widths[i]));
      if (alignments[i] >= 0 && alignments[i] <= 2) {
        const Qt::Alignment a = HorizontalAlignment(alignments[i]) | Qt::AlignVCenter;
        if (QTableWidgetItem* h = t->horizontalHeaderItem(static_cast<int>(i))) {
          h->setTextAlignment(a);
        }
        for (int r = 0; r < t->rowCount(); ++r) {
          if (QTableWidgetItem* item = t->item(r, static_cast<int>(i))) item->setTextAlignment(a);
        }
      }
    }
    t->setProperty(kDesignColWidths, design);
    // What the grid keeps beside its cells: the record row's height, the
    // heading lines and font, the dividers and the caption bar.
    t->setProperty("gridClass", Q(c.TypeName()));
    // The table wraps its cells when a column wraps its text.
    bool wraps = false;
    for (int32_t i = 0; i < count; ++i) {
      ObjectRef column;
      bool wrap = false;
      if (platform::TryGet(column, columns, platform::DefaultMember(), platform::Index(i)) &&
          platform::TryGet(wrap, column, kWrapText)) {
        wraps = wraps || wrap;
      }
    }
    t->setWordWrap(wraps);
    const int32_t row_height = Prop<int32_t>(c, kRowHeight, 0);
    if (row_height > 0) {
      t->setProperty("gridRowHeight", row_height);
      t->verticalHeader()->setMinimumSectionSize(1);
      t->verticalHeader()->setDefaultSectionSize(Px(row_height));
    }
    t->setProperty("gridHeadLines", static_cast<double>(Prop<float>(c, kHeadLines, 1)));
    t->setProperty("gridDividers", static_cast<int>(Prop<int16_t>(c, kRowDividerStyle, 2)));
    t->setProperty("gridCaption", Q(Prop<std::u16string>(c, kCaption, u"")));
    t->horizontalHeader()->setVisible(Prop<bool>(c, kColumnHeaders, true));
    ObjectRef head_font;
    if (platform::TryGet(head_font, c, kHeadFont) && head_font) {
      const QFont font = FontOf(platform::ReadFontSpec(head_font));
      t->horizontalHeader()->setFont(font);
      t->setProperty(kHeadingFont, font.toString());
    }
    return t;
  }

  QWidget* MakeListView(forms::Control& c, QWidget* parent) {
    auto* view = dynamic_cast<forms::ListView*>(&c);
    if (!view) return MakePlaceholder(c, parent);
    auto* t = new QTreeWidget(parent);
    t->setRootIsDecorated(false);
    t->setColumnCount(std::max<int>(1, static_cast<int>(view->columns().size())));
    QStringList header;
    for (const auto& col : view->columns()) header << Q(col->text);
    if (!header.isEmpty()) t->setHeaderLabels(header);
    for (const auto& item : view->items()) {
      QStringList texts{Q(item->text)};
      for (const auto& s : item->sub_items) texts << Q(s);
      auto* row = new QTreeWidgetItem(texts);
      if (item->bold) {
        QFont f = row->font(0);
        f.setBold(true);
        for (int i = 0; i < texts.size(); ++i) row->setFont(i, f);
      }
      t->addTopLevelItem(row);
    }
    Common(c, t, QPalette::Base, QPalette::Text, true);
    for (size_t i = 0; i < view->columns().size(); ++i) {
      const auto& column = *view->columns()[i];
      t->setColumnWidth(static_cast<int>(i), Px(column.width));
      if (column.alignment == 1 || column.alignment == 2) {
        const Qt::Alignment a = HorizontalAlignment(column.alignment) | Qt::AlignVCenter;
        t->headerItem()->setTextAlignment(static_cast<int>(i), a);
        for (int r = 0; r < t->topLevelItemCount(); ++r) {
          t->topLevelItem(r)->setTextAlignment(static_cast<int>(i), a);
        }
      }
    }
    return t;
  }

  QWidget* MakeRichText(forms::Control& c, QWidget* parent) {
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
      block.setLeftMargin(para.left_indent / tpp_);
      block.setRightMargin(para.right_indent / tpp_);
      block.setTextIndent(para.first_indent / tpp_);
      block.setTopMargin(para.space_before / tpp_);
      block.setBottomMargin(para.space_after / tpp_);
      QList<QTextOption::Tab> tabs;
      for (int32_t tab : para.tabs) tabs << QTextOption::Tab(tab / tpp_, QTextOption::LeftTab);
      if (!tabs.isEmpty()) block.setTabPositions(tabs);
      if (first) {
        cursor.setBlockFormat(block);
      } else {
        cursor.insertBlock(block);
      }
      first = false;
      for (const platform::RichTextRun& run : para.runs) {
        QTextCharFormat format;
        platform::FontSpec spec;
        spec.name = run.face;
        spec.size = run.size;
        spec.bold = run.bold;
        spec.italic = run.italic;
        spec.underline = run.underline;
        spec.strikethrough = run.strikethrough;
        format.setFont(FontOf(spec));
        format.setForeground(ColourOf(static_cast<int32_t>(run.color & 0xFFFFFF)));
        QString text = Q(run.text);
        text.replace(QChar(0x0B), QChar(QChar::LineSeparator));
        cursor.insertText(text, format);
      }
    }
    w->setReadOnly(Prop<bool>(c, kLocked, false));
    Common(c, w, QPalette::Base, QPalette::Text, true);
    return w;
  }

  QLabel* PictureLabel(const std::shared_ptr<platform::Picture>& picture, QWidget* parent) {
    auto* w = new QLabel(parent);
    if (picture && picture->width() > 0) {
      w->setPixmap(QPixmap::fromImage(platform::qt::ToQImage(*picture)));
    }
    w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return w;
  }

  QWidget* MakeImage(forms::Control& c, QWidget* parent) {
    auto* image = dynamic_cast<forms::Image*>(&c);
    QLabel* w = PictureLabel(image ? image->picture() : nullptr, parent);
    w->setScaledContents(Prop<bool>(c, kStretch, false));
    if (Prop<int16_t>(c, kBorderStyle, 0) == 1) w->setFrameShape(QFrame::Box);
    Common(c, w, QPalette::Window, QPalette::WindowText, false);
    return w;
  }

  // A picture box holds other controls: a frame of its size, its picture in
  // a label inside.
  QWidget* MakePictureBox(forms::Control& c, QWidget* parent) {
    auto* box = dynamic_cast<forms::PictureBox*>(&c);
    auto* w = new QFrame(parent);
    if (Prop<int16_t>(c, kBorderStyle, 1) == 1) {
      w->setFrameShape(QFrame::Box);
      w->setLineWidth(1);
    }
    w->setAutoFillBackground(true);
    Common(c, w, QPalette::Window, QPalette::WindowText, true);
    if (box && box->picture() && box->picture()->width() > 0) {
      QLabel* picture = PictureLabel(box->picture(), w);
      picture->setObjectName(WidgetNameOf(c.name(), c.index()) + QStringLiteral("Picture"));
      picture->setGeometry(w->contentsRect());
    }
    parents_[&c] = w;
    return w;
  }

  QWidget* MakeLine(forms::Control& c, QWidget* parent) {
    auto* line = dynamic_cast<forms::Line*>(&c);
    if (!line) return MakePlaceholder(c, parent);
    auto* w = new FormLine(parent);
    w->setProperty("borderWidth", Prop<int16_t>(c, kBorderWidth, 1));
    w->setProperty("borderStyle", Prop<int16_t>(c, kBorderStyle, 1));
    w->setProperty("borderColor", ColourOf(Prop<int32_t>(c, kBorderColor, 0)));
    QPoint a(Px(line->x1()), Px(line->y1()));
    QPoint b(Px(line->x2()), Px(line->y2()));
    if (const QPoint* shift = CurrentTabOffset(c)) {
      a -= *shift;
      b -= *shift;
    }
    PlaceLineWidget(w, a, b);
    return w;
  }

  QWidget* MakeShape(forms::Control& c, QWidget* parent) {
    auto* w = new FormShape(parent);
    w->setProperty("shape", Prop<int16_t>(c, kShape, 0));
    w->setProperty("borderWidth", Prop<int16_t>(c, kBorderWidth, 1));
    w->setProperty("borderStyle", Prop<int16_t>(c, kBorderStyle, 1));
    w->setProperty("borderColor", ColourOf(Prop<int32_t>(c, kBorderColor, 0)));
    w->setProperty("fillStyle", Prop<int16_t>(c, kFillStyle, 1));
    w->setProperty("fillColor", ColourOf(Prop<int32_t>(c, kFillColor, 0)));
    w->setProperty("backStyle", Prop<int16_t>(c, kBackStyle, 0));
    w->setProperty("backColor", ColourOf(c.back_color()));
    Common(c, w, QPalette::NoRole, QPalette::NoRole, false);
    return w;
  }

  QWidget* MakeChart(forms::Control& c, QWidget* parent) {
    auto* chart = dynamic_cast<forms::MSChart*>(&c);
    if (!chart) return MakePlaceholder(c, parent);
    auto* w = new FormChart(parent);
    w->setProperty("chart", ChartToJson(chart->Data()));
    Common(c, w, QPalette::NoRole, QPalette::NoRole, false);
    return w;
  }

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

  QWidget* MakeTabs(forms::Control& c, QWidget* parent) {
    auto* tab_control = dynamic_cast<forms::SSTab*>(&c);
    if (!tab_control) return MakePlaceholder(c, parent);
    auto* w = new QTabWidget(parent);
    const int16_t count = std::max<int16_t>(1, Prop<int16_t>(c, kTabs, 1));
    for (int16_t t = 0; t < count; ++t) {
      std::u16string caption;
      platform::TryGet(caption, c, kTabCaption, platform::Index(t));
      auto* page = new QWidget();
      page->setObjectName(WidgetNameOf(c.name(), c.index()) + QStringLiteral("Tab%1").arg(t));
      w->addTab(page, Q(caption));
    }
    Common(c, w, QPalette::Window, QPalette::WindowText, false);
    w->setCurrentIndex(std::clamp<int>(tab_control->tab(), 0, count - 1));
    // The pages get their place once the tab widget, polished with the
    // style and font it shows with, lays itself out.
    w->ensurePolished();
    for (QWidget* part : w->findChildren<QWidget*>()) part->ensurePolished();
    QResizeEvent resized(w->size(), QSize());
    QCoreApplication::sendEvent(w, &resized);
    TabPages pages{w, tab_control, w->currentWidget()->mapTo(w, QPoint(0, 0))};
    parents_[&c] = w;
    tab_pages_[&c] = pages;
    return w;
  }

  // For a control on a tab page: the page's place in the tab widget, which
  // the control's place (in the tab control) is shifted by. The controls of
  // the tabs not shown lie far to the left, as the tab control keeps them.
  const QPoint* CurrentTabOffset(forms::Control& c) {
    auto it = tab_pages_.find(c.container().get());
    if (it == tab_pages_.end()) return nullptr;
    shift_ = it->second.page_offset;
    if (c.bounds().left < -forms::SSTab::kHiddenTabShift / 2 ||
        (c.TypeName() == u"Line" && dynamic_cast<forms::Line*>(&c) &&
         static_cast<forms::Line&>(c).x1() < -forms::SSTab::kHiddenTabShift / 2)) {
      shift_.rx() -= Px(forms::SSTab::kHiddenTabShift);
    }
    return &shift_;
  }

  QWidget* MakePlaceholder(forms::Control& c, QWidget* parent) {
    auto* w = new FormPlaceholder(parent);
    std::u16string name = c.name();
    if (c.index()) name += u"(" + platform::FromUtf8(std::to_string(*c.index())) + u")";
    w->setProperty("controlName", Q(name));
    w->setProperty("controlType", Q(c.TypeName()));
    Common(c, w, QPalette::NoRole, QPalette::NoRole, false);
    placeholders_.push_back({name, c.TypeName()});
    return w;
  }

  // --- Menus, from the form file's menu blocks.

  static QString MenuText(const forms::FrmBlock& b) {
    const forms::FrmProperty* p = b.Find(u"Caption");
    return p ? Q(p->value.text) : Q(b.name);
  }
  static bool Flag(const forms::FrmBlock& b, std::u16string_view name, bool fallback) {
    const forms::FrmProperty* p = b.Find(name);
    if (!p || !p->value.IsNumber()) return fallback;
    return p->value.integer != 0;
  }
  // "^S" Ctrl+S, "+{F2}" Shift+F2, "{DEL}" Delete: the designer's short cut
  // keys as a key sequence.
  static QKeySequence Shortcut(const forms::FrmBlock& b) {
    const forms::FrmProperty* p = b.Find(u"Shortcut");
    if (!p) return {};
    QString s = Q(p->value.text).trimmed();
    QString seq;
    while (!s.isEmpty() && (s[0] == u'^' || s[0] == u'+' || s[0] == u'%')) {
      seq += s[0] == u'^' ? QStringLiteral("Ctrl+") : s[0] == u'+' ? QStringLiteral("Shift+")
                                                                     : QStringLiteral("Alt+");
      s.remove(0, 1);
    }
    if (s.startsWith(u'{') && s.endsWith(u'}')) s = s.mid(1, s.size() - 2);
    if (s.compare(QStringLiteral("DEL"), Qt::CaseInsensitive) == 0) s = QStringLiteral("Del");
    if (s.compare(QStringLiteral("INSERT"), Qt::CaseInsensitive) == 0) s = QStringLiteral("Ins");
    if (s.compare(QStringLiteral("BKSP"), Qt::CaseInsensitive) == 0) s = QStringLiteral("Backspace");
    return QKeySequence(seq + s);
  }

  void AddMenuItems(QMenu* menu, const forms::FrmBlock& parent) {
    for (const forms::FrmBlock& b : parent.children) {
      if (b.class_name != u"Menu" || !Flag(b, u"Visible", true)) continue;
      const QString text = MenuText(b);
      if (text == QStringLiteral("-")) {
        menu->addSeparator();
        continue;
      }
      if (!b.children.empty()) {
        QMenu* sub = menu->addMenu(text);
        sub->setObjectName(Q(b.name));
        sub->setEnabled(Flag(b, u"Enabled", true));
        AddMenuItems(sub, b);
        continue;
      }
      QAction* a = menu->addAction(text);
      a->setObjectName(Q(b.name));
      a->setEnabled(Flag(b, u"Enabled", true));
      if (Flag(b, u"Checked", false)) {
        a->setCheckable(true);
        a->setChecked(true);
      }
      a->setShortcut(Shortcut(b));
    }
  }

  std::unique_ptr<QMenuBar> BuildMenus() {
    std::unique_ptr<QMenuBar> bar;
    for (const forms::FrmBlock& b : loaded_.document.form.children) {
      if (b.class_name != u"Menu" || !Flag(b, u"Visible", true)) continue;
      if (!bar) {
        bar = std::make_unique<QMenuBar>();
        bar->setObjectName(QStringLiteral("menuBar"));
      }
      if (b.children.empty()) {
        QAction* a = bar->addAction(MenuText(b));
        a->setObjectName(Q(b.name));
        a->setEnabled(Flag(b, u"Enabled", true));
        continue;
      }
      QMenu* menu = bar->addMenu(MenuText(b));
      menu->setObjectName(Q(b.name));
      menu->setEnabled(Flag(b, u"Enabled", true));
      AddMenuItems(menu, b);
    }
    return bar;
  }

  const forms::LoadedForm& loaded_;
  double tpp_;
  std::map<const platform::HostObject*, QWidget*> parents_;
  std::map<const platform::HostObject*, TabPages> tab_pages_;
  std::vector<Placeholder> placeholders_;
  QPoint shift_;
};

}  // namespace

QString WidgetNameOf(const std::u16string& name, std::optional<int16_t> index) {
  QString n = Q(name);
  if (index) n += QStringLiteral("_%1").arg(*index);
  return n;
}

BuiltForm BuildWidgetForm(const platform::forms::LoadedForm& loaded, const BuildOptions& options) {
  if (!loaded.form) return {};
  return Builder(loaded, options).Build();
}

}  // namespace hosts::qwidget
