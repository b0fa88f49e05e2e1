#pragma once
// The table workload W(N) the grid and PDF benchmarks share: one flex grid of
// N rows x 8 columns filled from a CSV (a fixed header row; each cell 5 to 25
// letters, digits and spaces from a fixed linear congruential sequence;
// columns that fit A4 portrait), RepeatHeader on; the walk of a direct job
// into the page store; and the plain loop that draws the same table straight
// onto a QPdfWriter with no layout, the floor that writer sets.

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/print_job.h"
#include "NewPrev/job/walker.h"
#include "NewPrev/state.h"
#include "platform/forms/component_site.h"
#include "platform/forms/content_file.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/form.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/qt/application.h"

namespace table_workload {

inline constexpr int kCols = 8;
// 8 columns of 1150 twips leave the margins of A4 portrait free.
inline constexpr int32_t kColWidthTwips = 1150;

// The CSV text of W(N): a header row and N rows of 8 cells.
inline std::string MakeCsv(int rows) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string csv;
  for (int c = 0; c < kCols; ++c) csv += (c ? ",Column " : "Column ") + std::to_string(c + 1);
  csv += "\r\n";
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      if (c) csv += ',';
      const uint32_t len = 5 + next() % 21;
      for (uint32_t i = 0; i < len; ++i) csv += kAlphabet[next() % (sizeof kAlphabet - 1)];
    }
    csv += "\r\n";
  }
  return csv;
}

// A form holding the grid of W(N) and a print component.
struct TableForm {
  explicit TableForm(int rows) {
    using platform::IgnoreError;
    platform::qt::EnsureApplication();
    form = platform::forms::Form::Make(u"Table");
    const auto cells = platform::forms::ParseCsv(MakeCsv(rows));
    grid = form->Add<platform::forms::FlexGrid>(u"Grid1", {0, 300, kCols * kColWidthTwips, 4000});
    IgnoreError(grid->SetCols(kCols));
    IgnoreError(grid->SetRows(static_cast<int32_t>(cells.size())));
    IgnoreError(grid->SetFixedCols(0));
    IgnoreError(grid->SetFixedRows(1));
    for (size_t r = 0; r < cells.size(); ++r) {
      for (size_t c = 0; c < cells[r].size(); ++c) {
        IgnoreError(
            grid->SetTextMatrix(static_cast<int32_t>(r), static_cast<int32_t>(c), cells[r][c]));
      }
    }
    for (int c = 0; c < kCols; ++c) IgnoreError(grid->SetColWidth(c, kColWidthTwips));
    pagora = newprev::Pagora::Make(nullptr);
    site = form->AddComponent(pagora, u"Pagora1", {-2000, -2000, 721, 375});
    pagora->SetSite(site.get());
    pagora->SetRepeatHeader(true);
    pagora->SetToPage(32767);  // every page of the table
    cell_count = static_cast<double>(cells.size()) * kCols;
  }

  // The walk and the closing of the last page, with the job values the
  // driver gives a job.
  void WalkIntoStore() {
    newprev::Module().Reset();
    newprev::PrintJob job(*pagora, newprev::Module());
    job.ZoomFactor = pagora->Zoom() / 100.0;
    const auto px = [&](double margin) {
      return platform::RoundToInt32(margin * 50.33 * job.ZoomFactor);
    };
    job.LeftMarginPx = px(pagora->LeftMargin());
    job.RightMarginPx = px(pagora->RightMargin());
    job.TopMarginPx = px(pagora->TopMargin());
    job.FootMarginPx = px(pagora->FootMargin());
    newprev::PrintFormControls(job);
    job.CloseLastPage();
  }

  std::shared_ptr<platform::forms::Form> form;
  std::shared_ptr<platform::forms::FlexGrid> grid;
  std::shared_ptr<newprev::Pagora> pagora;
  std::shared_ptr<platform::forms::ComponentSite> site;
  double cell_count = 0;
};

// The plain loops' writer: A4 portrait at `dpi` with no margins.
inline void SetUpPlainWriter(QPdfWriter& writer, int dpi) {
  writer.setResolution(dpi);
  writer.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

// The plain loops' font, the grid's default one.
inline QFont PlainFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(8.25);
  return font;
}

// Draws `grid` straight onto a QPdfWriter writing `file`: one framed text per
// cell, the header row repeated on every page, no layout. Returns the pages.
inline int PrintPlainTable(const platform::forms::FlexGrid& grid, const std::string& file) {
  const int dpi = 600;
  const int col_w = kColWidthTwips * dpi / 1440;
  const int row_h = grid.row_height(1) * dpi / 1440;
  const int top = 1000;
  const int bottom = 7016 - 1000;  // A4 at 600 dpi, margins about 4 cm together
  QPdfWriter writer(QString::fromStdString(file));
  SetUpPlainWriter(writer, dpi);
  QPainter painter(&writer);
  painter.setFont(PlainFont());
  int pages = 1;
  int y = top;
  auto draw_row = [&](int r) {
    for (int c = 0; c < kCols; ++c) {
      const QRect box(100 + c * col_w, y, col_w, row_h);
      painter.drawRect(box);
      const std::u16string& text = grid.text_matrix(r, c);
      painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    }
    y += row_h;
  };
  draw_row(0);
  for (int r = 1; r < grid.rows(); ++r) {
    if (y + row_h > bottom) {
      writer.newPage();
      ++pages;
      y = top;
      draw_row(0);
    }
    draw_row(r);
  }
  painter.end();
  return pages;
}

}  // namespace table_workload
