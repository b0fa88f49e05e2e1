#include "apps/pagora/cli/settings_help.h"

#include <string_view>
#include <type_traits>

#include "NewPrev/control/pagora_settings.h"
#include "platform/host/text.h"

namespace pagora_cli {

namespace {

using newprev::settings::Face;
using newprev::settings::FaceProperty;

// The unit, range or values of a setting; empty where its type says all.
std::string_view NoteOf(std::u16string_view name) {
  struct Note {
    std::u16string_view name;
    std::string_view text;
  };
  static constexpr Note kNotes[] = {
      {u"Color", "0 colour, 1 monochrome"},
      {u"Orientation", "0 portrait, 1 landscape"},
      {u"LeftMargin", "margin units (1 = 740 twips, about 1.3 cm, at Zoom 100)"},
      {u"RightMargin", "margin units"},
      {u"TopMargin", "margin units"},
      {u"FootMargin", "margin units"},
      {u"RightOffset", "margin units; shifts every control, negative to the left"},
      {u"Zoom", "percent, 26 to 249 (other values are ignored)"},
      {u"Copies", "above 0 (other values are ignored)"},
      {u"FromPage", "first page kept, 0 or more and not above ToPage"},
      {u"ToPage", "last page laid out, not below FromPage; 0 for no last page"},
      {u"TopFootAlignTxt", "0 left, 1 right, 2 centred"},
      {u"GridToFit", "0 as it stands, 1 column strips, 2 shrunk, 3 strips on new pages"},
      {u"ScalePrnGrph", "scale of printed pictures and charts, 1 as on the form"},
      {u"PrevBkColor", "colour as &H00BBGGRR"},
      {u"KeyColumns", "columns repeated left of each column strip, 0 or more"},
      {u"TopTitle", "printed at the top of every page"},
      {u"FootTitle", "printed at the foot of every page, before the page number"},
      {u"TitlesFont", "a font object: not settable with --set"},
  };
  for (const Note& n : kNotes) {
    if (n.name == name) return n.text;
  }
  return {};
}

template <class T>
std::string_view TypeName() {
  if constexpr (std::is_same_v<T, bool>) {
    return "Boolean (True or False)";
  } else if constexpr (std::is_same_v<T, int16_t>) {
    return "Integer";
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return "Long";
  } else if constexpr (std::is_same_v<T, float>) {
    return "Single";
  } else if constexpr (std::is_same_v<T, double>) {
    return "Double";
  } else if constexpr (std::is_enum_v<T>) {
    return "Long";
  } else {
    return "String";
  }
}

void AddLine(std::string& out, std::u16string_view name, std::string_view type) {
  std::string line = "  " + platform::ToUtf8(std::u16string(name));
  line.resize(std::max<size_t>(line.size() + 1, 24), ' ');
  line += type;
  const std::string_view note = NoteOf(name);
  if (!note.empty()) {
    line += ": ";
    line += note;
  }
  out += line + "\n";
}

}  // namespace

std::string SettingsHelpText() {
  std::string out = "settings for --set PROPERTY=VALUE (the print control's properties):\n";
  newprev::settings::ForEach([&out](const auto& row) {
    using Row = std::decay_t<decltype(row)>;
    if constexpr (std::is_same_v<Row, Face>) {
      AddLine(out, row.name,
              row.which == FaceProperty::TitlesFont ? "Font" : "Boolean (True or False)");
    } else {
      AddLine(out, row.name, TypeName<typename Row::Type>());
    }
  });
  return out;
}

}  // namespace pagora_cli
