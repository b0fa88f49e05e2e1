#pragma once
// One print or preview job: its values, the walker's control table and the
// page flow. The driver creates a PrintJob for every job; the walker fills
// the control table and hands the job to one renderer per control; the
// renderers read their control through CurrentControl and its place through
// Entry(), append records to the page store and call NewPage when the next
// piece does not fit.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "NewPrev/state.h"
#include "platform/host/error.h"
#include "platform/host/host_object.h"
#include "platform/ui/ui.h"

namespace newprev {

class Pagora;

// One printable control of the host form, in the walker's top-to-bottom table.
struct ControlEntry {
  int32_t AbsTop = 0;     // top in twips relative to the form's client area
  int32_t AbsLeft = 0;    // left in twips, container lefts and RightOffsetTw included
  int32_t TopGap = 0;     // twips the page flow advances before this control
  int32_t Extent = 0;     // grids: Height; shapes: -Height; lines: -(bottom); else 0
  int32_t RightEdge = 0;  // Width (a line: the x of one end point)
  std::u16string ControlName;
  platform::ObjectRef Control;
};

class PrintJob {
 public:
  PrintJob(Pagora& control, PrintModule& module);
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  Pagora& control() { return control_; }
  PrintModule& module() { return module_; }
  PageStore& store() { return module_.Store; }

  // The entry of the control being rendered.
  const ControlEntry& Entry() const { return ControlTable[static_cast<size_t>(CurrentIndex)]; }

  // Whether the job is abandoned (the stop button, a printer error).
  bool JobAborted() const { return module_.Job.JobAborted; }

  // Notes that `control` is left out of the job because of `why`: the job
  // goes on with the other controls, and its caller learns which were left
  // out (JobValues::Skipped) instead of taking a partial printout for a
  // whole one.
  void SkipControl(const platform::ObjectRef& control, const platform::HostError& why);

  // Page flow: ends the page in progress and starts the next one, keeping to
  // FromPage and ToPage and the memory guard. The caller tests StopRequested.
  void NewPage();
  // Appends the page's top mask, top title and foot line.
  void DecoratePage();
  // Closes the page in progress into the page index (decoration first).
  void CloseLastPage();

  // Yields to pending window messages (where the stop button is delivered).
  void Yield();
  // The same from a loop over controls or items: only when some milliseconds
  // have passed since the last yield of the loop, so that the stop button and
  // the progress line stay live without a round of the event loop per item.
  void YieldIfDue();

  // Moves the pen from the previous control's top to the current one's:
  // CurrentY += TopGap / TwipsPerPixel x ZoomFactor, rounded.
  void AdvanceToControl();
  // The left edge of the control being rendered on the page, in layout
  // pixels: its form position zoomed, plus the right offset and the left
  // margin (which the job has zoomed already). Every renderer places its
  // control by this edge, so controls that line up on the form line up on
  // paper at every zoom.
  double ControlLeftPx() const;
  // The same for a left edge in twips that holds the right offset, as the
  // control table's AbsLeft does.
  double LeftPx(double left_twips) const;
  // Whether `control` reads right to left: its own RightToLeft where it has
  // one, the form's otherwise.
  bool ReadsRightToLeft(const platform::ObjectRef& control) const;
  // TextHeight("A") of the print control's own surface in pixels, the unit of
  // the pen (the surface is switched to pixels for the measure and back).
  // Measured once per job and again after FaceFontChanged.
  platform::Result<double> FaceLineHeight();
  // A renderer that gives the print control's surface another font calls this.
  void FaceFontChanged() { face_line_height_.reset(); }

  // Job values.
  platform::ObjectRef CurrentControl;
  int32_t CurrentIndex = 0;
  int32_t CurrentY = 0;
  double ZoomFactor = 1.0;
  int32_t TopMarginPx = 0;
  int32_t FootMarginPx = 0;
  int32_t LeftMarginPx = 0;
  int32_t RightMarginPx = 0;
  int32_t RightOffsetTw = 0;
  int32_t PageReserve = 0;
  int16_t ColorOutput = 2;
  int16_t JobFromPage = 1;
  bool StopRequested = false;
  double PaperWidthRatio = 1.0;
  platform::ObjectRef HostForm;
  bool ParentIsMdi = false;
  int16_t SavedScaleMode = 1;
  bool SavedVisible = true;

  std::vector<ControlEntry> ControlTable;

 private:
  platform::Result<double> MeasureFaceLineHeight();
  // Shows the job error message (Err_Mess and the number) and abandons the job.
  void FailPage(int32_t error_number, std::u16string_view cause = {});
  void SetProgress(int32_t page_number);

  Pagora& control_;
  PrintModule& module_;
  platform::PacedYield yield_;
  std::optional<platform::Result<double>> face_line_height_;
};

}  // namespace newprev
