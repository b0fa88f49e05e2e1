// A form file read from disk, with the content file beside it applied.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/content_file.h"
#include "platform/forms/form.h"
#include "platform/forms/frm_loader.h"
#include "platform/forms/frm_paths.h"
#include "platform/host/text.h"

namespace platform::forms {

namespace fs = std::filesystem;

namespace {

// A chart whose design is in a record of its own prints the chart's default
// values unless the content file gives them: say so, once per chart.
void WarnUnreadCharts(LoadedForm& form, const std::u16string& path) {
  // The label is compared without regard to case, and for an element of a control array it carries
  // the index, so the content file's name must be put in the same shape first.
  for (const auto& [label, line] : form.charts_in_records) {
    bool given = false;
    if (form.content) {
      for (const ControlContent& c : form.content->controls) {
        // A control named Chart1 with index 2 becomes "Chart1(2)", the form the loader uses in its
        // labels; an entry without "chart" data does not silence the warning.
        std::u16string name = c.name;
        if (c.index) name += u"(" + FromUtf8(std::to_string(*c.index)) + u")";
        if (c.chart && EqualsNoCase(name, label)) given = true;
      }
    }
    if (given) continue;
    form.warnings.push_back(LoadWarning{
        path, line,
        label + u": the chart's design is kept in a binary record of its own that the host "
                u"cannot read; it prints the chart's default values unless the content file "
                u"gives its \"chart\""});
  }
}

}  // namespace

Loaded<LoadedForm> LoadFormFile(const std::u16string& path, const FormLoadOptions& options) {
  const fs::path p = ToPath(path);
  Loaded<std::string> bytes = ReadWholeFile(p, uint64_t{64} << 20);
  if (!bytes) return LoadError{path, 0, bytes.error().message};
  // A bare file name has an empty parent path; "." stands in for it, so the lookups beside the
  // form still get a folder.
  const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  Loaded<LoadedForm> loaded = LoadForm(*bytes, FromPath(folder), path, options);
  if (!loaded || !options.apply_content_file) return loaded;

  // The suffix goes after the whole file name: "Order.frm" looks for "Order.frm.json", not
  // "Order.json".
  Loaded<FolderFile> json = ResolveInFolder(folder, FromPath(p.filename()) + u".json");
  if (!json) return LoadError{path + u".json", 0, json.error().message};
  if (!json->exists) {
    // The form has no content at this point, so each chart on the list gets its warning.
    WarnUnreadCharts(*loaded, path);
    return loaded;
  }
  const std::u16string json_name = FromPath(json->path);
  Loaded<std::string> text = ReadWholeFile(json->path, uint64_t{256} << 20);
  if (!text) return text.error();
  Loaded<ContentFile> content = ParseContentFile(*text, folder, json_name);
  if (!content) return content.error();
  Loaded<std::vector<LoadWarning>> applied =
      ApplyContent(*loaded->form, *content, folder, json_name);
  if (!applied) return applied.error();
  // Parse warnings go before those from applying, and both are copied while content still owns its
  // list: the move below empties it.
  for (auto* list : {&content->warnings, &*applied}) {
    loaded->warnings.insert(loaded->warnings.end(), list->begin(), list->end());
  }
  loaded->content = std::move(*content);
  // This has to follow the move above, because it looks for the chart entries in loaded->content.
  WarnUnreadCharts(*loaded, path);
  return loaded;
}

}  // namespace platform::forms
