#pragma once
// The command line of `pagora`: the command, the form file and the options,
// checked before anything is loaded.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pagora_cli {

enum class Command { kNone, kPreview, kPrint, kRender, kDump, kLayout, kShow, kConvert };

// How `render` sizes the pages: as the preview's three zoom levels.
enum class RenderZoom { kFull, kThreeQuarter, kFit };

// A screen size in pixels.
struct ScreenSize {
  int32_t width = 0;
  int32_t height = 0;
};

struct Options {
  Command command = Command::kNone;
  std::string form;  // the form file, as given
  std::optional<std::string> printer;
  std::optional<std::string> pdf;
  std::optional<std::string> png_dir;
  // convert: the Designer file to write (its content file beside it).
  std::optional<std::string> ui_file;
  // show: a picture of the window once drawn, after which it closes.
  std::optional<std::string> screenshot;
  // A form file printed from the live widget window built from it.
  bool live = false;
  RenderZoom zoom = RenderZoom::kFull;
  // layout: the zoom percentages to assign, in order.
  std::vector<int16_t> layout_zooms;
  // The screen the form's resize component starts on (--screen WxH).
  std::optional<ScreenSize> screen;
  // PROPERTY=VALUE pairs of --set, in the order given.
  std::vector<std::pair<std::string, std::string>> settings;
  std::optional<std::string> paper;  // canonical spelling: A4, Letter, Legal, A3, A5
  bool landscape = false;
  bool fit_width = false;  // Zoom lowered until the content fits the printable width
  std::optional<int> dpi;
  // The code page the form file and its .frx were saved in (an iconv name,
  // "CP936" for --codepage 936); empty to guess it from the fonts.
  std::string code_page;
  // The writer of the PDF printer: "pagora" (the project's own) or "qt".
  std::string pdf_engine = "pagora";
  bool list_printers = false;
  bool help = false;
  bool version = false;
};

// The result of parsing: the options, or what is wrong with the command line.
struct ParsedArgs {
  Options options;
  std::string error;  // empty when the command line is usable
  bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name. Options may come before or
// after the form and take their value as the next argument or after "=".
ParsedArgs ParseArgs(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();

// The paper number of the printer object for a canonical paper name.
int PaperNumber(const std::string& paper);

}  // namespace pagora_cli
