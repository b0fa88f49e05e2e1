#include "apps/pagora/cli/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "apps/pagora/cli/settings_help.h"
#include "platform/device/printer.h"

namespace pagora_cli {

namespace {

bool EqualsNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

constexpr const char* kPapers[] = {"A4", "Letter", "Legal", "A3", "A5"};

const char* CommandName(Command c) {
  switch (c) {
    case Command::kPreview:
      return "preview";
    case Command::kPrint:
      return "print";
    case Command::kRender:
      return "render";
    case Command::kDump:
      return "dump";
    case Command::kLayout:
      return "layout";
    case Command::kShow:
      return "show";
    case Command::kConvert:
      return "convert";
    case Command::kNone:
      break;
  }
  return "";
}

// "1280x1024": two whole numbers from 1 to 32767 joined by x.
bool ParseScreen(const std::string& v, std::optional<ScreenSize>& out) {
  const size_t x = v.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const char* mid = v.data() + x;
  const auto [wend, wec] = std::from_chars(v.data(), mid, w);
  const auto [hend, hec] = std::from_chars(mid + 1, v.data() + v.size(), h);
  if (wec != std::errc() || wend != mid || hec != std::errc() || hend != v.data() + v.size()) {
    return false;
  }
  if (w < 1 || h < 1 || w > 32767 || h > 32767) return false;
  out = ScreenSize{w, h};
  return true;
}

// A whole number from `low` to 32767 that is all of `v`.
bool ParseCount(std::string_view v, int low, int& out) {
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && end == v.data() + v.size() && out >= low && out <= 32767;
}

}  // namespace

std::string UsageText() {
  return "usage: pagora preview FORM [options]\n"
         "       pagora print FORM [--printer NAME | --pdf FILE] [options]\n"
         "       pagora render FORM --png DIR [--zoom full|three-quarter|fit] [options]\n"
         "       pagora dump FORM [options]\n"
         "       pagora layout FORM [--screen WxH] [--zoom PCT]...\n"
         "       pagora show FORM [--printer NAME | --pdf FILE] [--screenshot PNG]\n"
         "       pagora convert FORM --ui OUT.ui\n"
         "       pagora --printers | --version | --help\n"
         "\n"
         "Lays out the controls of a form file (.frm, with its .frx and FORM.json content\n"
         "file) into pages with the form's Pagora component, or a default one that prints\n"
         "the whole form when the form has none. A Qt Designer form (.ui, with its\n"
         "FORM.ui.json content file) is printed as a live widget form.\n"
         "\n"
         "commands:\n"
         "  preview   show the pages in the preview window (needs a display)\n"
         "  print     print the pages without preview; with neither --printer nor --pdf\n"
         "            they go to a PDF named after FORM in the current directory\n"
         "  render    write the preview's picture of each page as a PNG file into DIR\n"
         "  dump      write the page store as JSON on standard output\n"
         "  layout    start the form's Fitora resize component as at its first paint, assign\n"
         "            each --zoom in order, and write every control's place, size and font\n"
         "            size as JSON on standard output\n"
         "  show      open a form file (.frm) as a live Qt window (needs a display): its\n"
         "            Print menu previews and prints what the window shows, View > Zoom\n"
         "            and resizing the window rescale it through its Fitora component\n"
         "  convert   write a form file (.frm) as a Qt Designer form OUT.ui, with the\n"
         "            content file OUT.ui.json for the data a .ui cannot hold\n"
         "\n"
         "options:\n"
         "  --set PROPERTY=VALUE   assign a Pagora setting (as a program would, with its\n"
         "                         checks and messages); may be repeated\n"
         "  --paper A4|Letter|Legal|A3|A5\n"
         "  --landscape            lay the pages out landscape (the Orientation setting)\n"
         "  --fit-width            lower Zoom as far as needed for the form's content to fit\n"
         "                         between the margins (Zoom 26 at the least)\n"
         "  --dpi N                printer resolution in dots per inch (72 to 2400)\n"
         "  --pages A-B            lay out pages A to B only (or --pages N: page N); the\n"
         "                         FromPage and ToPage settings\n"
         "  --copies N             print N copies (the Copies setting)\n"
         "  --codepage N           the code page the form file and its .frx were saved in\n"
         "                         (936, 1251, ...), for a form whose fonts do not say it\n"
         "  --key-columns N        repeat the first N columns of a wide grid or list at the\n"
         "                         left of each later column strip (the KeyColumns setting)\n"
         "  --printer NAME         print on (and lay out for) the named printer\n"
         "  --pdf FILE             print to this PDF file\n"
         "  --pdf-engine pagora|qt the PDF printer's writer: the project's own (default)\n"
         "                         or Qt's QPdfWriter\n"
         "  --png DIR              render: the folder for the PNG files (made if missing)\n"
         "  --ui FILE              convert: the Designer file to write\n"
         "  --screenshot PNG       show: write a picture of the window once it is drawn,\n"
         "                         then close it\n"
         "  --live                 print, preview, render or dump a form file (.frm) from\n"
         "                         the live Qt window built from it, as show prints it\n"
         "  --zoom LEVEL           render: full (default), three-quarter or fit\n"
         "  --zoom PCT             layout: assign Zoom = PCT (1 to 32767); may be repeated\n"
         "  --screen WxH           the screen, in pixels, that the form's Fitora component\n"
         "                         starts on (layout: the real screen unless given; the\n"
         "                         other commands lay the form out as designed unless\n"
         "                         given)\n"
         "  --printers             list the installed printers and exit\n"
         "  --version              print the version and exit\n"
         "  -h, --help             show this text and exit\n"
         "\n" +
         SettingsHelpText() +
         "\n"
         "exit status: 0 success; 1 the job was cancelled, stopped or failed; 2 bad usage or\n"
         "a form file that cannot be read.\n";
}

int PaperNumber(const std::string& paper) {
  if (paper == "Letter") return platform::kPaperLetter;
  if (paper == "Legal") return platform::kPaperLegal;
  if (paper == "A3") return platform::kPaperA3;
  if (paper == "A5") return platform::kPaperA5;
  return platform::kPaperA4;
}

ParsedArgs ParseArgs(const std::vector<std::string>& args) {
  ParsedArgs r;
  Options& o = r.options;
  std::vector<std::string> positional;
  // Which command-only options were given, to check them against the command.
  std::vector<std::string> given;
  std::vector<std::string> zooms;

  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "-h") arg = "--help";
    if (arg.size() < 2 || arg.rfind("--", 0) != 0) {
      if (!arg.empty() && arg[0] == '-' && arg != "-") {
        r.error = "unknown option " + arg;
        return r;
      }
      positional.push_back(arg);
      continue;
    }
    std::optional<std::string> inline_value;
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      inline_value = arg.substr(eq + 1);
      arg.resize(eq);
    }
    auto flag = [&]() {
      if (inline_value) r.error = arg + " takes no value";
      return r.ok();
    };
    auto value = [&](std::string& out) {
      if (inline_value) {
        out = *inline_value;
      } else if (i + 1 < args.size()) {
        out = args[++i];
      } else {
        r.error = arg + " needs a value";
        return false;
      }
      if (out.empty()) {
        r.error = arg + " needs a value";
        return false;
      }
      return true;
    };
    std::string v;
    if (arg == "--help") {
      if (!flag()) return r;
      o.help = true;
    } else if (arg == "--version") {
      if (!flag()) return r;
      o.version = true;
    } else if (arg == "--printers") {
      if (!flag()) return r;
      o.list_printers = true;
    } else if (arg == "--landscape") {
      if (!flag()) return r;
      o.landscape = true;
    } else if (arg == "--fit-width") {
      if (!flag()) return r;
      o.fit_width = true;
    } else if (arg == "--live") {
      if (!flag()) return r;
      o.live = true;
      given.push_back(arg);
    } else if (arg == "--screenshot") {
      if (!value(v)) return r;
      o.screenshot = v;
      given.push_back(arg);
    } else if (arg == "--ui") {
      if (!value(v)) return r;
      o.ui_file = v;
      given.push_back(arg);
    } else if (arg == "--set") {
      if (!value(v)) return r;
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        r.error = "--set needs PROPERTY=VALUE, not " + v;
        return r;
      }
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (arg == "--paper") {
      if (!value(v)) return r;
      for (const char* p : kPapers) {
        if (EqualsNoCase(v, p)) o.paper = p;
      }
      if (!o.paper) {
        r.error = "unknown paper " + v + " (A4, Letter, Legal, A3 or A5)";
        return r;
      }
    } else if (arg == "--key-columns") {
      if (!value(v)) return r;
      int n = -1;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || end != v.data() + v.size() || n < 0 || n > 32767) {
        r.error = "--key-columns needs a whole number from 0 to 32767, not " + v;
        return r;
      }
      o.settings.emplace_back("KeyColumns", v);
    } else if (arg == "--codepage") {
      if (!value(v)) return r;
      int page = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), page);
      if (ec != std::errc() || end != v.data() + v.size() || page < 1 || page > 65535) {
        r.error = "--codepage needs a code page number such as 936 or 1251, not " + v;
        return r;
      }
      o.code_page = "CP" + std::to_string(page);
    } else if (arg == "--pages") {
      if (!value(v)) return r;
      const size_t dash = v.find('-');
      int from = 0, to = 0;
      const bool parsed = dash == std::string::npos
                              ? ParseCount(v, 1, from) && ParseCount(v, 1, to)
                              : ParseCount(std::string_view(v).substr(0, dash), 1, from) &&
                                    ParseCount(std::string_view(v).substr(dash + 1), 1, to);
      if (!parsed || from > to) {
        r.error = "--pages needs A-B, two page numbers from 1 to 32767 with A not above B, or "
                  "one page number, not " + v;
        return r;
      }
      // No last page first, so that the first page is accepted whatever the
      // form's own range is.
      o.settings.emplace_back("ToPage", "0");
      o.settings.emplace_back("FromPage", std::to_string(from));
      o.settings.emplace_back("ToPage", std::to_string(to));
    } else if (arg == "--copies") {
      if (!value(v)) return r;
      int copies = 0;
      if (!ParseCount(v, 1, copies)) {
        r.error = "--copies needs a whole number from 1 to 32767, not " + v;
        return r;
      }
      o.settings.emplace_back("Copies", v);
    } else if (arg == "--dpi") {
      if (!value(v)) return r;
      int dpi = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), dpi);
      if (ec != std::errc() || end != v.data() + v.size() || dpi < 72 || dpi > 2400) {
        r.error = "--dpi needs a whole number from 72 to 2400, not " + v;
        return r;
      }
      o.dpi = dpi;
    } else if (arg == "--printer") {
      if (!value(v)) return r;
      o.printer = v;
      given.push_back(arg);
    } else if (arg == "--pdf") {
      if (!value(v)) return r;
      o.pdf = v;
      given.push_back(arg);
    } else if (arg == "--pdf-engine") {
      if (!value(v)) return r;
      if (v != "pagora" && v != "qt") {
        r.error = "unknown PDF engine " + v + " (pagora or qt)";
        return r;
      }
      o.pdf_engine = v;
    } else if (arg == "--png") {
      if (!value(v)) return r;
      o.png_dir = v;
      given.push_back(arg);
    } else if (arg == "--zoom") {
      // Read once the command is known: a level for render, a percentage
      // for layout.
      if (!value(v)) return r;
      zooms.push_back(v);
      given.push_back(arg);
    } else if (arg == "--screen") {
      if (!value(v)) return r;
      if (!ParseScreen(v, o.screen)) {
        r.error =
            "--screen needs WIDTHxHEIGHT in pixels (1 to 32767 each), such as 1280x1024, "
            "not " +
            v;
        return r;
      }
    } else {
      r.error = "unknown option " + arg;
      return r;
    }
  }

  if (o.help || o.version || o.list_printers) return r;

  if (positional.empty()) {
    r.error = "no command given";
    return r;
  }
  const std::string& command = positional[0];
  if (command == "preview") {
    o.command = Command::kPreview;
  } else if (command == "print") {
    o.command = Command::kPrint;
  } else if (command == "render") {
    o.command = Command::kRender;
  } else if (command == "dump") {
    o.command = Command::kDump;
  } else if (command == "layout") {
    o.command = Command::kLayout;
  } else if (command == "show") {
    o.command = Command::kShow;
  } else if (command == "convert") {
    o.command = Command::kConvert;
  } else {
    r.error = "unknown command " + command;
    return r;
  }
  if (positional.size() < 2) {
    r.error = command + " needs a form file";
    return r;
  }
  if (positional.size() > 2) {
    r.error = "unexpected argument " + positional[2];
    return r;
  }
  o.form = positional[1];

  // Options that belong to some commands only.
  for (const std::string& g : given) {
    bool allowed = false;
    if (g == "--printer") allowed = o.command != Command::kNone;
    if (g == "--pdf") {
      allowed = o.command == Command::kPrint || o.command == Command::kPreview ||
                o.command == Command::kShow;
    }
    if (g == "--ui") allowed = o.command == Command::kConvert;
    if (g == "--screenshot") allowed = o.command == Command::kShow;
    if (g == "--live") {
      allowed = o.command == Command::kPrint || o.command == Command::kPreview ||
                o.command == Command::kRender || o.command == Command::kDump;
    }
    if (g == "--png") allowed = o.command == Command::kRender;
    if (g == "--zoom") allowed = o.command == Command::kRender || o.command == Command::kLayout;
    if (o.command == Command::kLayout) allowed = g == "--zoom";
    if (o.command == Command::kConvert) allowed = g == "--ui";
    if (!allowed) {
      r.error = g + " does not apply to " + CommandName(o.command);
      return r;
    }
  }
  for (const std::string& z : zooms) {
    if (o.command == Command::kLayout) {
      int pct = 0;
      const auto [end, ec] = std::from_chars(z.data(), z.data() + z.size(), pct);
      if (ec != std::errc() || end != z.data() + z.size() || pct < 1 || pct > 32767) {
        r.error = "--zoom needs a percentage from 1 to 32767 for layout, not " + z;
        return r;
      }
      o.layout_zooms.push_back(static_cast<int16_t>(pct));
    } else if (z == "full") {
      o.zoom = RenderZoom::kFull;
    } else if (z == "three-quarter") {
      o.zoom = RenderZoom::kThreeQuarter;
    } else if (z == "fit") {
      o.zoom = RenderZoom::kFit;
    } else {
      r.error = "unknown zoom " + z + " (full, three-quarter or fit)";
      return r;
    }
  }
  if (o.command == Command::kLayout) {
    // The layout needs no printer and no print settings.
    const char* other = !o.settings.empty() ? "--set"
                        : o.paper           ? "--paper"
                        : o.landscape       ? "--landscape"
                        : o.dpi             ? "--dpi"
                                            : nullptr;
    if (other) {
      r.error = std::string(other) + " does not apply to layout";
      return r;
    }
  }
  if (o.live && o.screen) {
    r.error = "--screen does not apply with --live: the live window shows the form as designed";
    return r;
  }
  if (o.command == Command::kShow && (!o.settings.empty() || o.fit_width || o.screen)) {
    r.error = std::string(!o.settings.empty() ? "--set" : o.fit_width ? "--fit-width" : "--screen") +
              " does not apply to show: the window prints with the form's own settings";
    return r;
  }
  if (o.printer && o.pdf) {
    r.error = "--printer and --pdf exclude each other";
    return r;
  }
  if (o.command == Command::kConvert) {
    // A conversion needs no printer and no print settings.
    const char* other = !o.settings.empty() ? "--set"
                        : o.paper           ? "--paper"
                        : o.landscape       ? "--landscape"
                        : o.dpi             ? "--dpi"
                        : o.fit_width       ? "--fit-width"
                        : o.screen          ? "--screen"
                                            : nullptr;
    if (other) {
      r.error = std::string(other) + " does not apply to convert";
      return r;
    }
    if (!o.ui_file) {
      r.error = "convert needs --ui OUT.ui";
      return r;
    }
  }
  if (o.command == Command::kRender && !o.png_dir) {
    r.error = "render needs --png DIR";
    return r;
  }
  return r;
}

}  // namespace pagora_cli
