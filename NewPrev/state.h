#pragma once
// The print library's module-level values: one set per process, shared by
// every Pagora instance, held by one PrintModule object. Tests start from a
// clean set with Module().Reset().
//
// The groups are plain structs with their initial values written beside the
// fields, so that adding a value is adding one line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "NewPrev/job/content_width.h"
#include "NewPrev/store/page_store.h"
#include "platform/device/device_context.h"
#include "platform/device/printer.h"
#include "platform/host/variant.h"

namespace newprev {

// A control the job could not print: its name (its type when even the name
// cannot be read) and why.
struct SkippedControl {
  std::u16string Name;
  int32_t Number = 0;  // the error number
  std::u16string Message;
};

// A control of the form that shows something on the screen and that the walk
// did not print: its name (with its index), class and why.
struct UnprintedControl {
  std::u16string Name;
  std::u16string TypeName;
  std::u16string Reason;
};

// Values of the job in progress (or of the last one).
struct JobValues {
  int16_t DirectPrint = 0;         // 1: the next Preview prints instead of showing
  bool PreviewActive = false;      // a job's pages are held (preview shown or pending)
  bool JobAborted = false;         // the job is abandoned
  int16_t PrinterOrientation = 1;  // printer orientation: 1 portrait, 2 landscape
  int16_t FirstPageNumber = 1;     // number of the first stored page
  int16_t LastPageIndex = 0;       // 0-based index of the page being produced
  int16_t DecoratedPages = 0;      // pages decorated so far in this job
  ContentWidth Width;              // what of the last walk ran past the printable width
  bool EndedAtToPage = false;      // the job stopped at ToPage with more of the form to print
  std::vector<SkippedControl> Skipped;  // controls left out of the job, in form order
  std::vector<UnprintedControl> Unprinted;  // of the last walk, in the form's order
  // Wrapped captions whose lines did not all fit their box even condensed:
  // the controls' names, in the order printed.
  std::vector<std::u16string> CutCaptions;
};

// The page and the unit conversions of the job. Until a job sets them they
// hold the values of the layout unit and of a 600 dpi printer (2.4 twips per
// printer pixel).
struct PageGeometry {
  int32_t PagePixelWidth = 0;   // printer page width in layout pixels
  int32_t PagePixelHeight = 0;  // printer page height in layout pixels
  double TwipsPerPixel = 14.7;  // twips per layout pixel (printer pixel while printing)
  double TwipsPerPixelY = 14.7;
  double PrnScale = 14.7 / 2.4;  // layout pixels -> printer pixels
  double PenScale = 7.4 / 2.4;   // pen widths -> printer pixels
  // The printer's unprintable strips in twips: page positions start at their
  // corner on the sheet, on paper and in the preview alike.
  platform::PrintableMargins SheetMargins;
};

// The solid brush of the last horizontal or vertical line printed, reused as
// long as the following lines have the same colour. It lives from job to job.
struct LineBrushCache {
  std::optional<platform::Brush> LineBrush;  // empty before the first line
  int32_t LineBrushColor = 0;
  int32_t BrushesMade = 0;  // how many brushes were made (a new colour makes one)
};

// Values the replays read and write beside the page store.
struct ReplayValues {
  int32_t FrameColor = 0;              // frame colour of the text item being drawn
  platform::ObjectRef RichTextSource;  // rich text box the rich-text slices format from
  int32_t RtfNextChar = 0;             // where the last rich-text formatting pass stopped
  std::u16string BlankLine;            // spaces, drawn clipped to paint opaque rectangles
  LineBrushCache LineBrushes;          // the printer replay's line brush
};

// Settings of the last-assigned (or read, or loaded) Pagora that the preview
// window and the printer error report read without a reference to the control.
struct MirroredSettings {
  std::u16string PrevBtnCloseTip;
  platform::Variant PrevPrintTip;
  bool PrevPrintVisible = true;
  int32_t PrevBkColor = 0xC0C0C0;
  std::u16string Err_Mess = u"Printer Operation #";
  bool ShowPrinterAlways = false;  // the preview's print button asks with the print dialog
};

struct PrintModule {
  PageStore Store;
  JobValues Job;
  PageGeometry Geometry;
  ReplayValues Replay;
  MirroredSettings Mirror;

  // Back to the initial set: an empty store and initial values everywhere.
  void Reset();
};

// The library's one module object.
PrintModule& Module();

// The blank line of ReplayValues: three spaces prefixed 201 times (603).
std::u16string MakeBlankLine();

}  // namespace newprev
