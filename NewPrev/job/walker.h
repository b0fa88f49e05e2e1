#pragma once
// The walker of a print job: collects the host form's printable controls in
// top-to-bottom order with the gaps between them and hands each to the
// renderer for its kind. Whatever it changes on the host form (scale mode, a
// resize control's zoom, the print control's visibility) is put back on
// every way out.

#include <string>

#include "platform/host/host_object.h"
#include "platform/ui/ui.h"

namespace newprev {

class PrintJob;

// The kinds of control the walker recognises.
enum class PrintKind {
  None,
  TextBox,
  Label,
  ComboBox,
  CheckBox,
  OptionButton,
  ListBox,
  FileListBox,
  Line,
  Shape,
  Image,
  PictureBox,
  MaskedEdit,
  Chart,
  RichText,
  ListView,
  DataGrid,
  FlexGrid,  // any type name ending in "FlexGrid" (collected; printed when it is a known grid)
  Frame,
};

// The kind of a control, by its built-in interface or its type name.
PrintKind ClassifyControl(platform::HostObject& control);

// Whether a flex grid's type name is one the flex grid renderer prints.
bool IsPrintedFlexGridType(const std::u16string& type_name);

// Whether the walk collects the control for its place only: no renderer
// prints its kind (an outside control of a class Pagora does not know, a
// flex grid of an unknown maker).
bool IsLeftOut(platform::HostObject& control);

// Whether a type name is one of the grids and list views after which the
// next control flows below the printout (the gap rule).
bool IsFlowingGridType(const std::u16string& type_name);

void PrintFormControls(PrintJob& job);

// The progress window placed over the host form, with its stop button.
void ShowProgressWindow(PrintJob& job);

// Where the progress window goes for a host form at (left, top) of (width,
// height), all in twips: over the form, 18 twips taller, but never larger
// than the screen and never past its edges.
struct ProgressPlace {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const ProgressPlace&, const ProgressPlace&) = default;
};
ProgressPlace ProgressWindowPlace(int32_t left, int32_t top, int32_t width, int32_t height,
                                  const platform::ScreenMetrics& screen);

}  // namespace newprev
