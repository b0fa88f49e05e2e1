#pragma once
// Builds an in-memory form from a form file (.frm) and its binary companion
// (.frx), and applies the form's content file (NAME.frm.json) when there is
// one.
//
//   auto loaded = LoadFormFile(u"/data/Orders.frm");
//   if (!loaded) { report(loaded.error().Describe()); return; }
//   std::shared_ptr<Form> form = loaded->form;
//   for (auto& c : loaded->components)   // e.g. the print control's block
//     form->AddComponent(MakeComponent(c.type_name, c.bag), c.name, c.rect);
//
// Built-in classes (VB.Label, VB.TextBox, ...) become the host's controls;
// a property the file leaves out keeps the value the form designer gives a
// new control of that class (an empty caption, a text box's window colour,
// the form's font). Other classes become outside controls under the class
// name after the last dot ("MSFlexGrid"); the host's own class when it has
// one, otherwise a control with a free property store that keeps every
// property of the file. Positions and sizes are read as twips. Menus are not
// loaded: they print nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/content_file.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/frm_parser.h"
#include "platform/host/property_bag.h"

namespace platform::forms {

// The largest position or size, in twips, of a control or form the form
// designer saves: 32767 pixels of 15 twips, the reach of a 16-bit window
// coordinate. A form with a value beyond it, given or reached by adding the
// containers' places, is refused: nothing real is that large, and the job's
// arithmetic stays far inside 32 bits.
inline constexpr int32_t kMaxDesignTwips = 32767 * 15;

struct FormLoadOptions {
  // The iconv name of the code page the form was saved in ("CP1252",
  // "CP1251", "CP936", ...); empty to guess it from the fonts' character sets.
  std::string code_page;
  // Classes (the name after the last dot, any case) whose blocks are
  // components that persist through a property bag: they are not placed on
  // the form but handed back in LoadedForm::components.
  std::vector<std::u16string> component_classes{u"Pagora"};
  // Whether LoadFormFile applies NAME.frm.json when it exists.
  bool apply_content_file = true;
};

// A component's block: what the caller needs to create the component, place
// it on the form and hand it its saved settings.
struct LoadedComponent {
  std::u16string library;    // "ENPagora5"
  std::u16string type_name;  // "Pagora"
  std::u16string name;
  std::optional<int16_t> index;
  // The container control it sits in; empty for the form itself.
  std::u16string container;
  int32_t line = 0;
  Rect rect;  // twips, in its container
  // Its own saved settings: 16-bit whole numbers as Integer, larger as Long,
  // &H...& as Long, decimals as Double, -1 'True / 0 'False as Boolean,
  // strings (from the .frx too), fonts as font objects; a nested property
  // block's members under "Block.Member".
  std::shared_ptr<MemoryPropertyBag> bag;
  // What the container keeps for it (Left, Top, Width, Height, Visible, Tag,
  // TabIndex, _ExtentX, ...), typed the same way.
  std::shared_ptr<MemoryPropertyBag> extender;
};

// A property of a known control that the host control does not take (it has
// no such member, or it is read-only): kept here, otherwise ignored.
struct IgnoredProperty {
  std::u16string control;
  std::u16string property;
  int32_t line = 0;
  int32_t error = 0;  // the host's error number
};

struct LoadedForm {
  std::shared_ptr<Form> form;
  std::vector<LoadedComponent> components;
  std::vector<LoadWarning> warnings;
  std::vector<IgnoredProperty> ignored;
  // The parsed file, every property as written.
  FrmDocument document;
  // The content file applied, when there was one.
  std::optional<ContentFile> content;
  // Charts whose design the form file keeps only in a binary record of the
  // chart's own (the host reads none): their label and line.
  std::vector<std::pair<std::u16string, int32_t>> charts_in_records;
  // The faces other than the standard "Symbol" whose symbol-set codes texts
  // keep (U+F020..U+F0FF): they print right only in that face. Once each.
  std::vector<std::u16string> symbol_faces;
};

// Loads the form file at `path` (UTF-8 on disk as a host text). Fails for a
// file that cannot be read, is not a form file of the designer, or is
// malformed; the error names the file and the line.
Loaded<LoadedForm> LoadFormFile(const std::u16string& path, const FormLoadOptions& options = {});

// Loads a form from the bytes of a form file; `folder` is where its .frx files
// are looked up, `file` names it in messages. No content file is applied.
Loaded<LoadedForm> LoadForm(std::string_view bytes, const std::u16string& folder,
                            std::u16string_view file, const FormLoadOptions& options = {});

}  // namespace platform::forms
