#include "apps/pagora/cli/layout_command.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>

#include "Ajustor/control/host_form.h"
#include "Ajustor/engine/cover.h"
#include "apps/pagora/cli/cli.h"
#include "apps/pagora/cli/resize_component.h"
#include "platform/forms/form.h"
#include "platform/forms/frm_loader.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/ui/ui.h"

namespace pagora_cli {

namespace {

using nlohmann::ordered_json;
using platform::MemberKey;
using platform::ObjectRef;
using platform::Variant;
using platform::VarType;

const MemberKey kColumnHeaders(u"ColumnHeaders");
const MemberKey kColumns(u"Columns");
const MemberKey kCols(u"Cols");
const MemberKey kColWidth(u"ColWidth");
const MemberKey kCount(u"Count");
const MemberKey kIndex(u"Index");
const MemberKey kName(u"Name");
const MemberKey kScaleMode(u"ScaleMode");
const MemberKey kWidth(u"Width");

// A number as JSON: whole values as integers, Singles in their shortest
// single-precision form (9.7, not 9.6999998).
ordered_json Number(double value, bool single) {
  if (!std::isfinite(value)) return nullptr;
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    return static_cast<int64_t>(value);
  }
  if (!single) return value;
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
  if (ec != std::errc()) return value;
  return std::stod(std::string(buf, end));
}

ordered_json ToJson(const platform::Result<Variant>& r) {
  if (!r.ok()) return nullptr;
  const Variant& v = *r;
  switch (v.type()) {
    case VarType::Boolean:
      return *v.ToBoolean();
    case VarType::Integer:
    case VarType::Long:
      return *v.ToLong();
    case VarType::Single:
      return Number(*v.ToDouble(), true);
    case VarType::Double:
      return Number(*v.ToDouble(), false);
    case VarType::String:
      return platform::ToUtf8(v.string_ref());
    default:
      return nullptr;
  }
}

ordered_json Member(const ObjectRef& c, std::u16string_view name) {
  return ToJson(c->Get(MemberKey(name)));
}

// The column widths of a grid or list view as it reads them back.
ordered_json ColumnWidths(const ObjectRef& c, const std::u16string& type) {
  ordered_json widths = ordered_json::array();
  auto width_of = [&](MemberKey collection, int32_t i) -> ordered_json {
    const ObjectRef item = ajustor::CollectionItem(c, collection, i).value_or(nullptr);
    if (!item) return nullptr;
    return ToJson(item->Get(kWidth));
  };
  auto count_of = [&](MemberKey collection) {
    int32_t n = 0;
    ObjectRef items;
    if (platform::TryGet(items, c, collection)) platform::TryGet(n, items, kCount);
    return n;
  };
  if (ajustor::IsFlexGridType(type)) {
    int32_t cols = 0;
    platform::TryGet(cols, c, kCols);
    for (int32_t j = 0; j < cols; ++j)
      widths.push_back(ToJson(c->Get(kColWidth, platform::Index(j))));
  } else if (ajustor::IsDataGridType(type)) {
    const int32_t n = count_of(kColumns);
    for (int32_t j = 0; j < n; ++j) widths.push_back(width_of(kColumns, j));
  } else {
    const int32_t n = count_of(kColumnHeaders);
    for (int32_t k = 1; k <= n; ++k) widths.push_back(width_of(kColumnHeaders, k));
  }
  return widths;
}

}  // namespace

ordered_json LayoutToJson(const ObjectRef& form, int32_t screen_width, int32_t screen_height,
                          const Variant& factor) {
  ordered_json j;
  j["screen"] = {screen_width, screen_height};
  j["Factor"] = factor.IsEmpty() ? ordered_json(nullptr) : ToJson(factor);

  // Read in twips whatever unit the form uses, and put its unit back.
  int16_t scale_mode = 1;
  const bool has_scale = platform::TryGet(scale_mode, form, kScaleMode);
  if (has_scale) platform::IgnoreError(form->Let(kScaleMode, Variant(int16_t{1})));

  j["form"] = {{"Width", Member(form, u"Width")}, {"Height", Member(form, u"Height")}};
  ordered_json controls = ordered_json::array();
  if (auto list = ajustor::FormControls(form); list.ok()) {
    for (const ObjectRef& c : *list) {
      if (!c) continue;
      ordered_json e;
      e["Name"] = Member(c, u"Name");
      e["Index"] = ToJson(c->Get(kIndex));
      for (std::u16string_view m : {u"Left", u"Top", u"Width", u"Height", u"FontSize"}) {
        e[platform::ToUtf8(m)] = Member(c, m);
      }
      const std::u16string type = c->TypeName();
      if (type == u"Line") {
        for (std::u16string_view m : {u"X1", u"Y1", u"X2", u"Y2", u"BorderWidth"}) {
          e[platform::ToUtf8(m)] = Member(c, m);
        }
      } else if (type == u"Shape") {
        e["BorderWidth"] = Member(c, u"BorderWidth");
      } else if (ajustor::IsFlexGridType(type) || ajustor::IsDataGridType(type) ||
                 ajustor::IsListViewType(type)) {
        e["ColWidth"] = ColumnWidths(c, type);
      }
      controls.push_back(std::move(e));
    }
  }
  j["controls"] = std::move(controls);

  if (has_scale) platform::IgnoreError(form->Let(kScaleMode, Variant(scale_mode)));
  return j;
}

int RunLayout(const Options& o, std::ostream& out, std::ostream& err) {
  std::string ext = std::filesystem::path(o.form).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".ui") {
    err << "pagora: layout reads form files (.frm); " << o.form
        << " is a Designer form, which holds no Fitora component\n";
    return kExitUsage;
  }
  platform::forms::FormLoadOptions load;
  load.component_classes = {u"Pagora", u"Fitora"};
  load.code_page = o.code_page;
  const std::filesystem::path form_path(o.form);
  auto loaded = platform::forms::LoadFormFile(form_path.u16string(), load);
  if (!loaded) {
    err << "pagora: " << loaded.error().Describe() << '\n';
    return kExitUsage;
  }
  for (const auto& w : loaded->warnings) err << "pagora: warning: " << w.Describe() << '\n';

  const platform::ScreenMetrics real = platform::CurrentUi().Screen();
  const ScreenSize screen = o.screen.value_or(ScreenSize{real.width_px, real.height_px});

  std::shared_ptr<platform::forms::Form> form = loaded->form;
  ResizeAtWork resize = PlaceResizeComponent(*form, *loaded, err);
  Variant factor;
  if (resize.fitora) {
    StartResizeComponent(resize, screen);
    for (int16_t zoom : o.layout_zooms) {
      if (platform::Status s = resize.fitora->SetZoom(zoom); !s.ok()) {
        err << "pagora: --zoom " << zoom << ": " << platform::ToUtf8(s.error().message) << '\n';
        return kExitUsage;
      }
    }
    factor = Variant(resize.fitora->Factor());
  } else {
    err << "pagora: warning: " << o.form
        << " has no Fitora resize component; its layout is written as designed\n";
  }
  ajustor::Interin::Instance().Unload();
  out << LayoutToJson(form, screen.width, screen.height, factor)
             .dump(2, ' ', false, ordered_json::error_handler_t::replace)
      << '\n';
  resize = {};
  return kExitOk;
}

}  // namespace pagora_cli
