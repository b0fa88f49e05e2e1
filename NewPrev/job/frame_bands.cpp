#include "NewPrev/job/frame_bands.h"

#include <algorithm>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/interin.h"
#include "NewPrev/job/walker.h"
#include "NewPrev/store/page_store.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

using platform::ObjectRef;

const platform::MemberKey kHeight(u"Height");

// The distance from one control's top down to the next one's (saturated:
// tops a whole 32-bit range apart are as far apart as a gap can be).
int32_t Gap(const ControlEntry& below, const ControlEntry& above) {
  return platform::RoundToInt32(static_cast<double>(below.AbsTop) - above.AbsTop);
}

}  // namespace

void OrderByTop(std::vector<ControlEntry>& table) {
  std::stable_sort(table.begin(), table.end(), [](const ControlEntry& a, const ControlEntry& b) {
    return a.AbsTop < b.AbsTop;
  });
}

FrameGroups GroupFrames(std::vector<ControlEntry>& table, const std::vector<ObjectRef>& frames) {
  const size_t n = table.size();
  std::vector<int32_t> parent(n, -1);
  for (size_t i = 0; i < n; ++i) {
    if (!frames[i]) continue;
    for (size_t k = 0; k < n; ++k) {
      if (table[k].Control == frames[i]) parent[i] = static_cast<int32_t>(k);
    }
  }
  std::vector<std::vector<size_t>> members(n);
  std::vector<size_t> roots;
  for (size_t i = 0; i < n; ++i) {
    if (parent[i] >= 0) {
      members[static_cast<size_t>(parent[i])].push_back(i);
    } else {
      roots.push_back(i);
    }
  }
  std::vector<size_t> order;
  order.reserve(n);
  // Depth first, without recursion: a frame, then its members.
  std::vector<std::pair<size_t, size_t>> stack;
  for (size_t root : roots) {
    order.push_back(root);
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
      auto& [at, next] = stack.back();
      if (next == members[at].size()) {
        stack.pop_back();
        continue;
      }
      const size_t child = members[at][next++];
      order.push_back(child);
      stack.emplace_back(child, 0);
    }
  }
  std::vector<int32_t> new_index(n);
  for (size_t k = 0; k < n; ++k) new_index[order[k]] = static_cast<int32_t>(k);
  std::vector<ControlEntry> reordered;
  reordered.reserve(n);
  for (size_t k : order) reordered.push_back(std::move(table[k]));
  table = std::move(reordered);

  FrameGroups g;
  g.frame_of.assign(n, -1);
  g.group_end.assign(n, -1);
  for (size_t old = 0; old < n; ++old) {
    if (parent[old] >= 0) {
      g.frame_of[static_cast<size_t>(new_index[old])] = new_index[static_cast<size_t>(parent[old])];
    }
  }
  for (size_t i = 0; i < n; ++i) {
    if (ClassifyControl(*table[i].Control) != PrintKind::Frame) continue;
    int32_t end = static_cast<int32_t>(i);
    while (static_cast<size_t>(end + 1) < n && g.Inside(end + 1, static_cast<int32_t>(i))) ++end;
    g.group_end[i] = end;
  }
  return g;
}

OpenFrame OpenFrame::Before(PrintJob& job, int32_t index, int32_t group_end) {
  OpenFrame f;
  f.group_end = group_end;
  const PageStore& store = job.store();
  f.items = store.PageItemCount();
  f.shapes = store.ShapeItemCount();
  f.pages = store.PageCount();
  double twips = 0;
  platform::TryGet(twips, job.ControlTable[static_cast<size_t>(index)].Control, kHeight);
  f.height = twips / job.module().Geometry.TwipsPerPixel * job.ZoomFactor;
  return f;
}

void OpenFrame::After(PrintJob& job) {
  const PageStore& store = job.store();
  // A frame that moved to a new page stands at its top.
  if (store.PageCount() != pages) items = store.PageFirstItem(store.PageCount());
  pages = store.PageCount();
  if (store.ShapeItemCount() == shapes + 1) border = shapes;
  top = job.CurrentY;
}

void OpenFrame::Close(PrintJob& job) {
  PageStore& store = job.store();
  const PageGeometry& geo = job.module().Geometry;
  const double tpp = geo.TwipsPerPixel;
  const bool same_page = store.PageCount() == pages;
  const int32_t from = same_page ? items : store.PageFirstItem(store.PageCount());
  double bottom = same_page ? top : job.TopMarginPx;
  double right = 0;
  for (int32_t k = from; k < store.PageItemCount(); ++k) {
    const PageItem& item = store.PageItems()[static_cast<size_t>(k)];
    if (item.Kind == ItemText) {
      const TextItem& t = store.TextItems()[static_cast<size_t>(item.Index)];
      bottom = std::max(bottom, (t.Top + static_cast<double>(t.Height)) / tpp);
      right = std::max(right, (t.Left + static_cast<double>(t.Width)) / tpp);
    } else if (item.Kind == ItemShape && item.Index != border) {
      const ShapeItem& sh = store.ShapeItems()[static_cast<size_t>(item.Index)];
      bottom = std::max(bottom, static_cast<double>(sh.Top) + sh.Height);
      right = std::max(right, static_cast<double>(sh.Left) + sh.Width);
    }
  }
  constexpr double kPad = 4;  // layout px between the contents and the border
  if (!same_page) {
    // The contents went on over pages; the border stays on the frame's
    // first page, and the pen stands where a frame of its height ending
    // below the contents would have its top.
    job.CurrentY = std::max(job.TopMarginPx, platform::RoundToInt32(bottom + kPad - height));
    return;
  }
  // Contents that stay inside the frame change nothing.
  const double grown = bottom > top + height ? bottom + kPad - (top + height) : 0;
  if (border >= 0) {
    ShapeItem& b = store.ShapeAt(border);
    const double foot = geo.PagePixelHeight - job.FootMarginPx;
    const double page_right = geo.PagePixelWidth - job.RightMarginPx;
    if (bottom > b.Top + b.Height) {
      b.Height = static_cast<float>(std::min(bottom + kPad, foot) - b.Top);
    }
    if (right > b.Left + b.Width) {
      b.Width = static_cast<float>(std::min(right + kPad, page_right) - b.Left);
    }
  }
  job.CurrentY = platform::RoundToInt32(top + grown);
}

void ComputeGaps(PrintJob& job, const FrameGroups& groups) {
  auto& table = job.ControlTable;
  if (table.empty()) return;
  table[0].TopGap = table[0].AbsTop;
  const bool side_by_side = job.control().SideBySide();
  for (size_t i = 1; i < table.size(); ++i) {
    ControlEntry& e = table[i];
    const ControlEntry& above =
        table[static_cast<size_t>(groups.Base(static_cast<int32_t>(i)))];
    e.TopGap = 0;
    // A grid no renderer prints does not flow: the controls below it keep
    // their distance from it.
    if (!side_by_side && !IsLeftOut(*above.Control) &&
        IsFlowingGridType(above.Control->TypeName())) {
      int32_t above_height = 0;
      platform::TryGet(above_height, above.Control, kHeight);
      if (e.AbsTop < int64_t{above.AbsTop} + above_height) {
        // Beside the grid: keeps its distance from the grid's top.
        if (ClassifyControl(*e.Control) != PrintKind::Line) e.TopGap = Gap(e, above);
      }
      // Below the grid: placed straight after the grid's printout.
    } else {
      e.TopGap = Gap(e, above);
    }
  }
}

}  // namespace newprev
