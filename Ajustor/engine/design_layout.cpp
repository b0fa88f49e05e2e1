#include "Ajustor/engine/design_layout.h"

#include <string>
#include <utility>

#include "Ajustor/control/fitora.h"
#include "Ajustor/control/host_form.h"
#include "Ajustor/engine/passes.h"
#include "platform/host/steps.h"

namespace ajustor {

namespace {

using platform::ObjectRef;

// Captures the form into `into` with the capture of Fill_List.
void CaptureInto(Fitora& fitora, Layout& into) {
  into = Layout{};
  std::swap(fitora.layout(), into);
  fitora.Fill_List();
  std::swap(fitora.layout(), into);
}

RowHeights CaptureRows(const Layout& layout) {
  RowHeights rows(static_cast<size_t>(layout.LayoutCount));
  for (size_t i = 0; i < rows.size(); ++i) {
    const ObjectRef c = layout.LayoutTable[i].control();
    if (!c || !IsFlexGridType(c->TypeName())) continue;
    int16_t count = 0;
    platform::TryGet(count, c, keys::kRows);
    for (int16_t j = 0; j < count; ++j) {
      int32_t height = 0;
      if (!platform::TryGet(height, c, keys::kRowHeight, platform::Index(int32_t{j}))) break;
      rows[i].push_back(height);
    }
  }
  return rows;
}

void ApplyRows(const Layout& layout, const RowHeights& rows) {
  for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(layout.LayoutCount); ++i) {
    const ObjectRef c = layout.LayoutTable[i].control();
    if (!c) continue;
    for (size_t j = 0; j < rows[i].size(); ++j) {
      AssignMember(c, keys::kRowHeight, rows[i][j], platform::Index(static_cast<int32_t>(j)));
    }
  }
}

// Lays the form out from `layout` at factor 1.
void Apply(Fitora& fitora, Layout& layout, const RowHeights& rows) {
  std::swap(fitora.layout(), layout);
  ApplyLayoutPass(fitora, 1.0);
  std::swap(fitora.layout(), layout);
  ApplyRows(layout, rows);
}

}  // namespace

void CaptureDesignLayout(Fitora& fitora) {
  DesignState& d = fitora.design();
  CaptureInto(fitora, d.design);
  d.design_rows = CaptureRows(d.design);
}

void ShowDesignLayout(Fitora& fitora) {
  DesignState& d = fitora.design();
  if (d.shown) return;
  // Without an adaptation the design layout is the captured one at zoom 100;
  // without either the form is as designed already.
  const bool adapted = d.design.LayoutCount > 0;
  if (!adapted && fitora.layout().LayoutCount == 0) return;
  d.enabled = fitora.Enabled();
  d.factor = fitora.Factor();
  CaptureInto(fitora, d.adapted);
  d.adapted_rows = CaptureRows(d.adapted);
  d.shown = true;
  if (adapted) {
    Apply(fitora, d.design, d.design_rows);
  } else {
    ApplyLayoutPass(fitora, 1.0);
  }
  platform::IgnoreError(fitora.SetFactor(1));
}

void ShowAdaptedLayout(Fitora& fitora) {
  DesignState& d = fitora.design();
  if (!d.shown) return;
  d.shown = false;
  Apply(fitora, d.adapted, d.adapted_rows);
  d.adapted = Layout{};
  d.adapted_rows.clear();
  platform::IgnoreError(fitora.SetFactor(d.factor));
  fitora.SetEnabled(d.enabled);
}

}  // namespace ajustor
