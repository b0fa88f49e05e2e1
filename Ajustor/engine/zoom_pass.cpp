#include <string>

#include "Ajustor/capture/fill_list.h"
#include "Ajustor/control/fitora.h"
#include "Ajustor/control/host_form.h"
#include "Ajustor/engine/cover.h"
#include "Ajustor/engine/passes.h"
#include "Ajustor/scaling/scaling.h"
#include "platform/host/steps.h"

namespace ajustor {

using platform::ObjectRef;

void ZoomPass(Fitora& fitora) {
  // Zoom / 100 in single precision, kept as a double (85 gives
  // 0.85000002384185791).
  const double factor = static_cast<double>(static_cast<float>(fitora.Zoom()) / 100.0f);
  ApplyLayoutPass(fitora, factor);
  platform::IgnoreError(fitora.SetFactor(fitora.BaseFactor() * fitora.pass().VerticalFactor));
}

void ApplyLayoutPass(Fitora& fitora, double factor) {
  PassState& p = fitora.pass();
  const Layout& layout = fitora.layout();
  {
    CoverGuard cover(fitora.HostForm());
    const TwipsScope twips(fitora.HostForm());
    if (layout.LayoutCount == 0) fitora.Fill_List();
    p.VerticalFactor = factor;
    fitora.SetEnabled(false);
    p.HorizontalFactor = factor;
    for (size_t i = 0; i < static_cast<size_t>(layout.LayoutCount); ++i) {
      const LayoutEntry& e = layout.LayoutTable[i];
      const ObjectRef c = e.control();
      p.CurrentControl = c;
      if (!c) continue;
      std::u16string tag;
      if (platform::TryGet(tag, c, keys::kTag) && tag == u"nosize") continue;
      const std::u16string container_type = ContainerTypeName(c);
      const std::u16string type = c->TypeName();
      if (type == u"Line") {
        AssignMember(c, keys::kY1, e.Height * p.VerticalFactor);
        AssignMember(c, keys::kY2, e.Top * p.VerticalFactor);
        AssignMember(c, keys::kX1, e.Width * p.VerticalFactor);
        AssignMember(c, keys::kX2, e.Left * p.VerticalFactor);
        AssignMember(c, keys::kBorderWidth, e.BorderWidth * p.VerticalFactor);
        continue;
      }
      ApplyFontSize(fitora, i);
      AssignMember(c, keys::kTop, e.Top * p.VerticalFactor);
      AssignMember(c, keys::kWidth, e.Width * p.HorizontalFactor);
      AssignMember(c, keys::kHeight, e.Height * p.VerticalFactor);
      if (type == u"Shape") AssignMember(c, keys::kBorderWidth, e.BorderWidth * p.HorizontalFactor);
      if (!IsTabContainerType(container_type))
        AssignMember(c, keys::kLeft, e.Left * p.HorizontalFactor);
      if (IsDataGridType(type)) ZoomDataGrid(fitora, i);
      if (IsFlexGridType(type)) ZoomFlexGrid(fitora, i);
      if (IsListViewType(type)) ZoomListView(fitora, i);
    }
    p.CurrentControl.reset();
  }
}

}  // namespace ajustor
