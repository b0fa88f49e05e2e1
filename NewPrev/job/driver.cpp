// The job driver: Preview, LVPrint and the printer check.

#include "NewPrev/job/driver.h"

#include <optional>

#include "NewPrev/control/pagora.h"
#include "NewPrev/control/print_bas.h"
#include "NewPrev/job/interin.h"
#include "NewPrev/job/print_job.h"
#include "NewPrev/job/walker.h"
#include "NewPrev/preview/prview.h"
#include "NewPrev/state.h"
#include "NewPrev/store/print_errors.h"
#include "NewPrev/store/replay.h"
#include "platform/device/printer.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/ui/ui.h"

namespace newprev {

namespace {

const platform::MemberKey kCaption(u"Caption");

// One margin unit is this many layout pixels at zoom 100 %.
constexpr double kMarginUnit = 50.33;

// The plain font the printer gets before a direct job.
platform::FontSpec PlainPrinterFont() {
  platform::FontSpec f;
  f.name = u"Arial";
  f.size = 10.0f;
  return f;
}

// margin x 50.33 x zoom, rounded; a value beyond 32 bits is an overflow that
// no page can hold, kept at the limit so that the page check refuses it.
void SetMarginPx(int32_t& target, double margin, double zoom_factor) {
  const double px = margin * kMarginUnit * zoom_factor;
  if (!platform::TryAssign(target, platform::ToInt32(px))) {
    target = px < 0 ? INT32_MIN : INT32_MAX;  // NaN too: refused like a huge margin
  }
}

// The printer's orientation for the stored setting: 1 portrait, 2 landscape;
// none when the setting's successor does not fit 16 bits (an overflow, which
// leaves the printer as it is).
std::optional<int16_t> PrinterOrientationOf(const Pagora& control) {
  const int32_t value = static_cast<int32_t>(control.Orientation()) + 1;
  if (value > INT16_MAX || value < INT16_MIN) return std::nullopt;
  return static_cast<int16_t>(value);
}

// Whether the job's margins leave room on the printer's page: the left and
// right ones across it, the top and foot ones down it, and none reaching a
// page's size beyond its edge. Margins are stored as given; these would lay
// everything out off the page, or past what the page arithmetic can hold.
bool MarginsFitPage(const PrintJob& job) {
  platform::PrinterDevice* printer = platform::CurrentPrinters().Current();
  if (printer == nullptr) return true;
  const auto width = printer->Width();
  const auto height = printer->Height();
  if (!width.ok() || !height.ok()) return true;  // the walk reports the printer
  constexpr double kLayoutTwipsPerPixel = 14.7;
  const double across = *width / kLayoutTwipsPerPixel;
  const double down = *height / kLayoutTwipsPerPixel;
  const auto within = [](double margin, double page) { return margin > -page && margin < page; };
  const double left = job.LeftMarginPx, right = job.RightMarginPx;
  const double top = job.TopMarginPx, foot = job.FootMarginPx;
  return within(left, across) && within(right, across) && left + right < across &&
         within(top, down) && within(foot, down) && top + foot < down;
}

platform::Status DirectJob(Pagora& control, PrintModule& module) {
  platform::PrinterDevice* printer = platform::CurrentPrinters().Current();
  if (printer == nullptr) return platform::HostError::Of(platform::kErrPrinter);
  HOST_TRY(printer->SetFont(PlainPrinterFont()));
  HOST_TRY(printer->SetOrientation(module.Job.PrinterOrientation));
  SetPrinterColorMode(control.Color() == Chromos::v_Monochrome ? 0 : 2);
  ApplyCopies(control);
  if (control.ShowPrinterAlways()) ShowPrinter(control);
  if (!module.Job.JobAborted) {
    module.Job.DirectPrint = 1;
    RunPreview(control);
  }
  return platform::Status::Ok();
}

}  // namespace

bool SetUpJobValues(Pagora& control, PrintJob& job) {
  job.ZoomFactor = control.Zoom() / 100.0;
  SetMarginPx(job.LeftMarginPx, control.LeftMargin(), job.ZoomFactor);
  SetMarginPx(job.RightMarginPx, control.RightMargin(), job.ZoomFactor);
  SetMarginPx(job.TopMarginPx, control.TopMargin(), job.ZoomFactor);
  SetMarginPx(job.FootMarginPx, control.FootMargin(), job.ZoomFactor);
  SetMarginPx(job.RightOffsetTw, control.RightOffset(), job.ZoomFactor);
  return MarginsFitPage(job);
}

void ApplyPrinterOrientation(Pagora& control) {
  platform::PrinterDevice* printer = platform::CurrentPrinters().Current();
  if (const auto orientation = PrinterOrientationOf(control); printer && orientation) {
    platform::IgnoreError(printer->SetOrientation(*orientation));
  }
}

void PrinterEin(Pagora& control) {
  PrintModule& module = Module();
  platform::PrinterDevice* printer = platform::CurrentPrinters().Current();
  if (printer == nullptr || !printer->Height().ok()) {
    module.Job.JobAborted = true;
    platform::CurrentUi().MessageBox(u"No printer has been installed on this system",
                                     platform::MessageIcon::Critical);
    platform::CurrentUi().Yield();
  }
}

void ApplyCopies(Pagora& control) {
  platform::PrinterDevice* printer = platform::CurrentPrinters().Current();
  if (printer == nullptr) return;
  if (auto copies = platform::ToInt16(control.Copies()); copies.ok()) {
    platform::IgnoreError(printer->SetCopies(*copies));
  }
}

void SetPrinterColorMode(int16_t mode) {
  if (platform::PrinterDevice* printer = platform::CurrentPrinters().Current()) {
    platform::IgnoreError(printer->SetColorMode(mode));
  }
}

bool RunPreview(Pagora& control) {
  PrintModule& module = Module();
  // What stopped an earlier job (a cancel, no printer) does not stop this
  // one before its own event and printer check have run.
  module.Job.JobAborted = false;
  bool cancel = false;
  int16_t mode = 0;
  control.RaiseBeforePrint(cancel, mode);
  PrinterEin(control);
  if (cancel || module.Job.JobAborted) {
    module.Job.JobAborted = true;
    return false;
  }
  module.Job.JobAborted = false;
  module.Job.EndedAtToPage = false;

  PrintJob job(control, module);
  job.StopRequested = false;
  platform::PrinterDevice* printer = platform::CurrentPrinters().Current();
  if (printer) {
    platform::IgnoreError(
        printer->SetColorMode(control.Color() == Chromos::v_Color ? platform::kColorModeColor : 0));
  }

  if (!SetUpJobValues(control, job)) {
    platform::CurrentUi().MessageBox(u"The margins do not fit on the page",
                                     platform::MessageIcon::Critical);
    return false;
  }

  const bool direct = module.Job.DirectPrint == 1;
  module.Job.DirectPrint = 0;

  Prview::Instance().Finir();
  ApplyPrinterOrientation(control);
  module.Job.PreviewActive = true;

  PrintFormControls(job);

  if (module.Job.JobAborted) {
    Interin::Instance().Finito();
    module.Job.JobAborted = false;
    return false;
  }

  // A page range that starts past the form's last page leaves nothing to
  // show or print: the page in progress lies before FromPage and is dropped
  // like the pages before it, instead of being shown with FromPage's number.
  if (module.Job.LastPageIndex + 1 < job.JobFromPage) {
    module.Store.TruncateItems(module.Store.PageCount() > 0 ? module.Store.Pages().back().EndItem
                                                            : 0);
    Interin::Instance().Finito();
    module.Job.DecoratedPages = 0;
    platform::CurrentUi().MessageBox(u"No page to print: the form has fewer pages than FromPage",
                                     platform::MessageIcon::Exclamation);
    return false;
  }

  job.CloseLastPage();

  if (!direct) {
    std::u16string form_caption;
    if (control.site()) platform::TryGet(form_caption, control.site()->ParentForm(), kCaption);
    Prview::Instance().PrepareForJob(control.BtnsView_Captions(), control.BtnsView_ToolTipText(),
                                     form_caption, job.JobFromPage, module.Store.PageCount());
  }

  Interin::Instance().Finito();
  module.Job.DecoratedPages = 0;

  if (direct) {
    PrintStoredPages();
    return false;
  }
  // The preview's print button asks with the print dialog as this control does.
  module.Mirror.ShowPrinterAlways = control.ShowPrinterAlways();
  Prview::Instance().ShowModeless();
  control.RaiseAfterPrint();
  return true;
}

bool RunLVPrint(Pagora& control) {
  PrintModule& module = Module();
  if (const auto orientation = PrinterOrientationOf(control)) {
    module.Job.PrinterOrientation = *orientation;
  }
  module.Job.JobAborted = false;
  PrinterEin(control);
  bool cancel = false;
  int16_t mode = 1;
  control.RaiseBeforePrint(cancel, mode);
  if (cancel || module.Job.JobAborted) {
    module.Job.JobAborted = true;
    return false;
  }
  if (platform::Status s = DirectJob(control, module); !s.ok()) {
    // A printer that refuses its set-up is a printer error like any other:
    // the user is told once, and nothing is printed.
    ReportPrintError(module, s.number(), s.error().message);
    Interin::Instance().Finito();
    module.Job.JobAborted = false;
    CancelPrintJob();
  }
  return false;
}

}  // namespace newprev
