#include "NewPrev/job/walker.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/content_width.h"
#include "NewPrev/job/frame_bands.h"
#include "NewPrev/job/interin.h"
#include "NewPrev/job/print_job.h"
#include "NewPrev/job/renderer_set.h"
#include "NewPrev/preview/prview.h"
#include "NewPrev/store/page_store.h"
#include "NewPrev/store/print_errors.h"
#include "platform/device/device_context.h"
#include "platform/device/printer.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/ui/ui.h"

namespace newprev {

namespace {

using platform::ControlKind;
using platform::HostError;
using platform::MemberKey;
using platform::ObjectRef;
using platform::Read;
using platform::Result;
using platform::Status;

const MemberKey kActiveForm(u"ActiveForm");
const MemberKey kAutoShowChildren(u"AutoShowChildren");
const MemberKey kBackColor(u"BackColor");
const MemberKey kContainer(u"Container");
const MemberKey kControls(u"Controls");
const MemberKey kCount(u"Count");
const MemberKey kDesignLayout(u"DesignLayout");
const MemberKey kFactor(u"Factor");
const MemberKey kHeight(u"Height");
const MemberKey kIndex(u"Index");
const MemberKey kItem(u"Item");
const MemberKey kLeft(u"Left");
const MemberKey kName(u"Name");
const MemberKey kPicture(u"Picture");
const MemberKey kRightToLeft(u"RightToLeft");
const MemberKey kScaleMode(u"ScaleMode");
const MemberKey kTab(u"Tab");
const MemberKey kTabControl(u"TabControl");
const MemberKey kTabControlCount(u"TabControlCount");
const MemberKey kTag(u"Tag");
const MemberKey kTop(u"Top");
const MemberKey kVisible(u"Visible");
const MemberKey kWidth(u"Width");
const MemberKey kX1(u"X1");
const MemberKey kX2(u"X2");
const MemberKey kY1(u"Y1");
const MemberKey kY2(u"Y2");
const MemberKey kZoom(u"Zoom");

constexpr int16_t kScaleTwips = 1;
constexpr double kLayoutTwipsPerPixel = 14.7;

// The controls of a form, in the order of its controls collection.
Result<std::vector<ObjectRef>> FormControls(const ObjectRef& form) {
  HOST_ASSIGN_OR_RETURN(ObjectRef controls, Read<ObjectRef>(form, kControls));
  HOST_ASSIGN_OR_RETURN(int32_t count, Read<int32_t>(controls, kCount));
  std::vector<ObjectRef> out;
  out.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) {
    HOST_ASSIGN_OR_RETURN(ObjectRef control, Read<ObjectRef>(controls, kItem, platform::Index(i)));
    out.push_back(std::move(control));
  }
  return out;
}

bool ControlIsVisible(const ObjectRef& control) {
  bool visible = false;
  platform::TryGet(visible, control, kVisible);
  return visible;
}

// Assigns a saved value back, once more when the first assignment fails;
// when both fail, `failed` gets a line that names it and the error.
void PutBack(const ObjectRef& target, const MemberKey& member, const platform::Variant& value,
             std::u16string_view what, std::u16string& failed) {
  if (target->Let(member, value).ok()) return;
  const Status again = target->Let(member, value);
  if (again.ok()) return;
  if (!failed.empty()) failed += u"; ";
  failed += std::u16string(what) + u" stays changed (error " +
            platform::FormatNumber(again.number()) + u")";
}

// Tells the host that its form is not as it was.
void ReportNotPutBack(const std::u16string& failed) {
  if (failed.empty()) return;
  platform::CurrentUi().MessageBox(u"The form could not be put back as it was: " + failed,
                                   platform::MessageIcon::Exclamation);
}

// What the walk changed on the host, put back by the destructor on every way
// out of the walk: a stop, an abort, an error.
class HostRestorer {
 public:
  explicit HostRestorer(PrintJob& job) : job_(job) {}
  ~HostRestorer() {
    std::u16string failed;
    if (design_layout_) {
      platform::Variant adapted(false);
      const Status back =
          design_layout_->Call(kDesignLayout, platform::Args(&adapted, 1)).status();
      if (!back.ok()) {
        if (!failed.empty()) failed += u"; ";
        failed += u"the layout of the resize control stays as designed (error " +
                  platform::FormatNumber(back.number()) + u")";
      }
    }
    if (resize_control_ && saved_zoom_) {
      PutBack(resize_control_, kZoom, *saved_zoom_, u"the Zoom of the resize control", failed);
    }
    Prview::Instance().SetBackColor(0x808080);
    if (extender_ && saved_visible_) {
      PutBack(extender_, kVisible, platform::Variant(*saved_visible_),
              u"the Visible of the print control", failed);
    }
    if (job_.HostForm && saved_scale_mode_) {
      PutBack(job_.HostForm, kScaleMode, platform::Variant(*saved_scale_mode_),
              u"the ScaleMode of the form", failed);
    }
    job_.ControlTable.clear();
    job_.CurrentControl.reset();
    Interin::Instance().Finito();
    ReportNotPutBack(failed);
  }

  void SaveVisible(ObjectRef extender, bool visible) {
    extender_ = std::move(extender);
    saved_visible_ = visible;
  }
  void SaveScaleMode(int16_t mode) { saved_scale_mode_ = mode; }
  // The resize control shows the form as designed until the walk ends.
  void SaveDesignLayout(ObjectRef resize_control) { design_layout_ = std::move(resize_control); }
  void SaveZoom(ObjectRef resize_control, platform::Variant zoom) {
    resize_control_ = std::move(resize_control);
    saved_zoom_ = std::move(zoom);
  }

 private:
  PrintJob& job_;
  ObjectRef extender_;
  std::optional<bool> saved_visible_;
  std::optional<int16_t> saved_scale_mode_;
  ObjectRef resize_control_;
  std::optional<platform::Variant> saved_zoom_;
  ObjectRef design_layout_;
};

// Steps 1 to 17: the job's geometry, the host form in twips, the progress
// window. The first error ends the walk (the restorer puts the form back).
Status Prepare(PrintJob& job, HostRestorer& restorer) {
  Pagora& control = job.control();
  PrintModule& module = job.module();
  platform::ControlSite* site = control.site();
  if (site == nullptr) return HostError::Of(platform::kErrNoObject);

  ObjectRef extender = site->Extender();
  HOST_ASSIGN_OR_RETURN(bool visible, Read<bool>(extender, kVisible));
  restorer.SaveVisible(extender, visible);
  job.SavedVisible = visible;
  job.CurrentIndex = 0;

  job.JobFromPage = control.FromPage();
  module.Job.FirstPageNumber = control.FromPage();

  platform::PrinterDevice* printer = platform::CurrentPrinters().Current();
  if (printer == nullptr) return HostError::Of(platform::kErrPrinter);
  module.Geometry.TwipsPerPixelY = kLayoutTwipsPerPixel;
  HOST_ASSIGN_OR_RETURN(double twips_per_pixel_x, printer->TwipsPerPixelX());
  module.Geometry.PrnScale = kLayoutTwipsPerPixel / twips_per_pixel_x;
  module.Geometry.SheetMargins = printer->Margins();

  job.ColorOutput = control.Color() == Chromos::v_Color ? 2 : 0;
  if (control.PrViewMonochrome()) job.ColorOutput = 0;
  // A printer set to monochrome reads back 0 (as the control writes it) or the
  // printer's own monochrome value.
  if (auto mode = printer->ColorMode();
      mode.ok() && (*mode == 0 || *mode == platform::kColorModeMonochrome)) {
    job.ColorOutput = 0;
  }

  module.Geometry.PenScale = 7.4 / twips_per_pixel_x;
  HOST_ASSIGN_OR_RETURN(int32_t paper_width, printer->Width());
  HOST_ASSIGN_OR_RETURN(int32_t paper_height, printer->Height());
  job.PaperWidthRatio = paper_width / 11908.0;

  module.Job.DecoratedPages = 0;
  module.Job.LastPageIndex = 0;
  job.ParentIsMdi = false;
  ObjectRef parent = site->ParentForm();
  if (!parent) return HostError::Of(platform::kErrNoObject);
  // Only a multiple-document parent form answers AutoShowChildren.
  job.ParentIsMdi = parent->Get(kAutoShowChildren).ok();

  // A multiple-document parent prints its active child form; without one it
  // prints itself (its own bars and the controls on them).
  job.HostForm = parent;
  if (job.ParentIsMdi) {
    HOST_ASSIGN_OR_RETURN(ObjectRef active, Read<ObjectRef>(parent, kActiveForm));
    if (active) job.HostForm = std::move(active);
  }

  HOST_ASSIGN_OR_RETURN(int16_t scale_mode, Read<int16_t>(job.HostForm, kScaleMode));
  job.SavedScaleMode = scale_mode;
  // Saved for the way out once it has changed: a form that refused twips is
  // as it was.
  HOST_TRY(job.HostForm->Let(kScaleMode, platform::Variant(kScaleTwips)));
  restorer.SaveScaleMode(scale_mode);

  job.ControlTable.clear();

  ShowProgressWindow(job);

  job.CurrentY = job.TopMarginPx;

  bool right_to_left = false;
  if (platform::TryGet(right_to_left, job.HostForm, kRightToLeft)) {
    Prview::Instance().SetRightToLeft(right_to_left);
  }

  module.Geometry.TwipsPerPixel = kLayoutTwipsPerPixel;
  HOST_ASSIGN_OR_RETURN(module.Geometry.PagePixelHeight,
                        platform::ToInt32(paper_height / kLayoutTwipsPerPixel));
  HOST_ASSIGN_OR_RETURN(module.Geometry.PagePixelWidth,
                        platform::ToInt32(paper_width / kLayoutTwipsPerPixel));

  HOST_ASSIGN_OR_RETURN(job.RightOffsetTw,
                        platform::ToInt32(job.RightOffsetTw * module.Geometry.TwipsPerPixel));

  Interin& progress = Interin::Instance();
  progress.SetStoperForeColor(job.JobFromPage >= 2 ? 0xFFFFFF : 0);
  progress.SetStoperCaption(control.ClickToStop() + u"\n\n" + control.PagesDef() + u" .... 1\n");
  job.Yield();

  // The preview's page picture: the paper's width at screen resolution,
  // enlarged by 1.35, and the page's height in layout pixels.
  const double screen_twips_per_pixel = platform::CurrentUi().Screen().twips_per_pixel_x;
  Prview::Instance().SetViewSize(
      platform::RoundToInt32(paper_width / screen_twips_per_pixel * 1.35),
      module.Geometry.PagePixelHeight);

  job.PageReserve =
      control.Orientation() == Orenti::Landscape
          ? 0
          : platform::RoundToInt32(static_cast<double>(module.Geometry.PagePixelHeight) / 63);
  return Status::Ok();
}

// Step 18: a resize control shows the form as designed for the job. One that
// can lays the form out at its design screen (every control at the place,
// size and font it was designed with, whatever the screen it was adapted to)
// and answers Factor 1 meanwhile; otherwise its zoom is set to 100 and the
// print scale divided by its factor, which undoes a zoom but not an adaption
// whose heights grew by another factor than its widths. A zoom of 0 or less
// is no zoom: it is neither changed nor put back. A "Fitora" without these
// members is the saved block of a resize control whose library is not loaded:
// nothing on the form is enlarged, so it prints at zoom 100 and factor 1.
Status NeutraliseResizeControl(PrintJob& job, const std::vector<ObjectRef>& controls,
                               HostRestorer& restorer) {
  for (const ObjectRef& c : controls) {
    job.YieldIfDue();
    if (!c || c->TypeName() != u"Fitora") continue;
    platform::Variant designed(true);
    const Status design = c->Call(kDesignLayout, platform::Args(&designed, 1)).status();
    if (design.ok()) {
      restorer.SaveDesignLayout(c);
    } else if (design.number() != platform::kErrMemberNotFound) {
      return design.error();
    } else {
      Result<platform::Variant> zoom = c->Get(kZoom);
      if (!zoom.ok() && zoom.number() != platform::kErrMemberNotFound) return zoom.error();
      if (zoom.ok()) {
        HOST_ASSIGN_OR_RETURN(double zoom_value, zoom->ToDouble());
        if (zoom_value != 100 && zoom_value > 0) {
          HOST_TRY(c->Let(kZoom, platform::Variant(int16_t{100})));
          restorer.SaveZoom(c, *zoom);
        }
      }
    }
    Result<double> factor = Read<double>(c, kFactor);
    if (!factor.ok() && factor.number() != platform::kErrMemberNotFound) return factor.error();
    if (factor.ok()) {
      if (*factor == 0) return HostError::Of(11);  // division by zero
      job.ZoomFactor = job.ZoomFactor / *factor;
    }
    break;
  }
  return Status::Ok();
}

// Whether `child`, directly inside the tab control `tab`, is on the tab shown.
// A tab control that keeps no lists of its tabs' controls shows them all (the
// position test decides, as the hidden tabs' controls sit far off the left).
Result<bool> OnShownTab(const ObjectRef& tab, const ObjectRef& child) {
  int16_t shown = 0;
  if (!platform::TryGet(shown, tab, kTab)) return true;
  Result<int32_t> count = Read<int32_t>(tab, kTabControlCount, platform::Index(shown));
  if (!count.ok()) {
    if (count.number() == platform::kErrMemberNotFound) return true;
    return count.error();
  }
  HOST_ASSIGN_OR_RETURN(std::u16string name, Read<std::u16string>(child, kName));
  int16_t index = 0;
  const bool indexed = platform::TryGet(index, child, kIndex);
  const std::u16string element =
      indexed ? name + u"(" + platform::FormatNumber(index) + u")" : std::u16string();
  for (int32_t k = 0; k < *count; ++k) {
    HOST_ASSIGN_OR_RETURN(std::u16string listed,
                          Read<std::u16string>(tab, kTabControl, platform::Index(shown, k)));
    // An element of a control array is listed with its index, or by the
    // array's name alone.
    if (platform::EqualsNoCase(listed, name) ||
        (indexed && platform::EqualsNoCase(listed, element))) {
      return true;
    }
  }
  return false;
}

bool IsGridKind(PrintKind k) { return k == PrintKind::FlexGrid || k == PrintKind::DataGrid; }

// Whether a control that no renderer prints shows something on the form's
// face that the printout lacks. The host's own controls that print nothing
// by design (buttons, frames, timers, scroll bars, menus), the tab controls
// that only hold others, the components and the outside controls without a
// face at run time do not.
bool ShowsContent(platform::HostObject& c) {
  for (ControlKind k : {ControlKind::CommandButton, ControlKind::Frame, ControlKind::Timer,
                        ControlKind::ScrollBar, ControlKind::Menu, ControlKind::Form}) {
    if (c.Implements(k)) return false;
  }
  static const std::u16string_view kNoFace[] = {
      u"SSTab",   u"TabStrip", u"Fitora",  u"Pagora",      u"Timer",        u"Winsock",
      u"MSComm",  u"Inet",     u"SysInfo", u"MAPISession", u"MAPIMessages", u"CommandButton",
      u"HScrollBar", u"VScrollBar", u"Menu"};
  const std::u16string type = c.TypeName();
  for (std::u16string_view n : kNoFace) {
    if (type == n) return false;
  }
  return true;
}

// Keeps a control the walk leaves out, once per control of the form.
void NoteUnprinted(PrintJob& job, const ObjectRef& c, std::u16string reason) {
  std::u16string name;
  platform::TryGet(name, c, kName);
  int16_t index = 0;
  if (platform::TryGet(index, c, kIndex)) name += u"(" + platform::FormatNumber(index) + u")";
  job.module().Job.Unprinted.push_back({std::move(name), c->TypeName(), std::move(reason)});
}

// Steps 19 to 26 for one control: whether it prints, and its entry. An error
// while examining it skips the control.
Result<std::optional<ControlEntry>> ExamineControl(PrintJob& job, const ObjectRef& c,
                                                   const std::u16string& form_name,
                                                   ObjectRef& frame) {
  frame.reset();
  std::optional<ControlEntry> none;
  HOST_ASSIGN_OR_RETURN(std::u16string tag, Read<std::u16string>(c, kTag));
  if (tag == u"noprint") return none;
  job.CurrentControl = c;
  if (!ControlIsVisible(c)) return none;

  const PrintKind kind = ClassifyControl(*c);
  if (kind == PrintKind::Image || kind == PrintKind::PictureBox) {
    HOST_ASSIGN_OR_RETURN(ObjectRef picture, Read<ObjectRef>(c, kPicture));
    int32_t handle = 0;
    if (picture) {
      HOST_ASSIGN_OR_RETURN(handle, Read<int32_t>(picture, platform::DefaultMember()));
    }
    if (handle == 0) return none;
  }
  const std::u16string type = c->TypeName();
  if (type == u"CommonDialog" || type == u"ImageList") return none;
  // A control of a class no renderer prints is examined on, so that the
  // job can say which of those on the form's face it left out.
  const bool unprintable = kind == PrintKind::None;
  if (unprintable && !ShowsContent(*c)) return none;

  const bool is_line = kind == PrintKind::Line;
  if (!is_line) {
    HOST_ASSIGN_OR_RETURN(int32_t left, Read<int32_t>(c, kLeft));
    if (left < -555) return none;
  }

  // Offsets of the containers between the control and the form, summed
  // wide: a place beyond 32 bits is an overflow that skips the control.
  int64_t container_left = 0;
  int64_t container_top = 0;
  HOST_ASSIGN_OR_RETURN(ObjectRef container, Read<ObjectRef>(c, kContainer));
  bool first = true;
  ObjectRef inner = c;  // what sits directly in `container`
  while (container) {
    HOST_ASSIGN_OR_RETURN(std::u16string name, Read<std::u16string>(container, kName));
    if (name == form_name) break;
    if (first) {
      HOST_ASSIGN_OR_RETURN(bool container_visible, Read<bool>(container, kVisible));
      if (!container_visible) return none;
      first = false;
    }
    HOST_ASSIGN_OR_RETURN(std::u16string container_tag, Read<std::u16string>(container, kTag));
    if (container_tag == u"noprint") return none;
    // The controls of the tabs not shown are not on the form's face.
    if (container->TypeName() == u"SSTab") {
      HOST_ASSIGN_OR_RETURN(bool shown, OnShownTab(container, inner));
      if (!shown) return none;
    }
    if (!frame && container->Implements(ControlKind::Frame)) frame = container;
    inner = container;
    HOST_ASSIGN_OR_RETURN(int32_t l, Read<int32_t>(container, kLeft));
    HOST_ASSIGN_OR_RETURN(int32_t t, Read<int32_t>(container, kTop));
    container_left += l;
    container_top += t;
    HOST_ASSIGN_OR_RETURN(container, Read<ObjectRef>(container, kContainer));
  }

  // Left out but collected all the same: the pen moves over its place, so
  // that the controls below keep their distance.
  if (unprintable) NoteUnprinted(job, c, u"Pagora has no renderer for its class");
  if (kind == PrintKind::FlexGrid && !IsPrintedFlexGridType(type)) {
    NoteUnprinted(job, c,
                  u"its grid class is none of those Pagora prints (MSFlexGrid, MSHFlexGrid, "
                  u"VSFlexGrid, vsFlexGrid)");
  }

  ControlEntry e;
  e.Control = c;
  HOST_ASSIGN_OR_RETURN(e.ControlName, Read<std::u16string>(c, kName));
  double left_base = 0;
  if (is_line) {
    HOST_ASSIGN_OR_RETURN(int32_t y1, Read<int32_t>(c, kY1));
    HOST_ASSIGN_OR_RETURN(int32_t y2, Read<int32_t>(c, kY2));
    HOST_ASSIGN_OR_RETURN(int32_t x2, Read<int32_t>(c, kX2));
    HOST_ASSIGN_OR_RETURN(e.AbsTop, platform::ToInt32(static_cast<double>(std::min(y1, y2)) +
                                                      static_cast<double>(container_top)));
    HOST_ASSIGN_OR_RETURN(e.Extent, platform::ToInt32(-(static_cast<double>(std::max(y1, y2)) +
                                                        static_cast<double>(container_top))));
    e.RightEdge = x2;
    left_base = static_cast<double>(container_left);
  } else {
    HOST_ASSIGN_OR_RETURN(int32_t top, Read<int32_t>(c, kTop));
    HOST_ASSIGN_OR_RETURN(int32_t left, Read<int32_t>(c, kLeft));
    HOST_ASSIGN_OR_RETURN(int32_t width, Read<int32_t>(c, kWidth));
    HOST_ASSIGN_OR_RETURN(
        e.AbsTop, platform::ToInt32(static_cast<double>(top) + static_cast<double>(container_top)));
    left_base = static_cast<double>(left) + static_cast<double>(container_left);
    e.RightEdge = width;
    const bool list_view_extent = kind == PrintKind::ListView && !job.control().SideBySide();
    if (IsGridKind(kind) || list_view_extent) {
      HOST_ASSIGN_OR_RETURN(e.Extent, Read<int32_t>(c, kHeight));
    } else if (kind == PrintKind::Shape) {
      HOST_ASSIGN_OR_RETURN(int32_t height, Read<int32_t>(c, kHeight));
      HOST_ASSIGN_OR_RETURN(e.Extent, platform::ToInt32(-static_cast<double>(height)));
    }
  }
  HOST_ASSIGN_OR_RETURN(e.AbsLeft, platform::ToInt32(left_base + job.RightOffsetTw));
  return std::optional<ControlEntry>(std::move(e));
}

// The renderer slot for a control, in the order the dispatch rows are tested.
struct Dispatch {
  Renderer renderer = nullptr;
  bool abort_check_after = false;
  bool rich_text = false;
};

Dispatch DispatchFor(PrintKind kind, const std::u16string& type, const RendererSet& set) {
  switch (kind) {
    case PrintKind::TextBox:
    case PrintKind::Label:
    case PrintKind::ComboBox:
    case PrintKind::MaskedEdit:
      return {set.PrintTextControl, true, false};
    case PrintKind::FileListBox:
      return {set.PrintFileList, true, false};
    case PrintKind::Line:
      return {set.PrintLine, true, false};
    case PrintKind::CheckBox:
    case PrintKind::OptionButton:
      return {set.PrintCheckOption, true, false};
    case PrintKind::ListView:
      return {set.PrintListView, false, false};
    case PrintKind::PictureBox:
    case PrintKind::Image:
    case PrintKind::Chart:
      return {set.PrintPicture, false, false};
    case PrintKind::Shape:
      return {set.PrintShape, false, false};
    case PrintKind::Frame:
      return {set.PrintFrame, false, false};
    case PrintKind::ListBox:
      return {set.PrintListBox, false, false};
    case PrintKind::FlexGrid:
      if (IsPrintedFlexGridType(type)) return {set.PrintFlexGrid, false, false};
      return {};
    case PrintKind::DataGrid:
      return {set.PrintDataGrid, false, false};
    case PrintKind::RichText:
      return {set.PrintRichText, false, true};
    case PrintKind::None:
      return {};
  }
  return {};
}

// A rich text box whose background is a system colour is printed with the
// colour it stands for, and gets its own value back afterwards.
void RenderRichText(PrintJob& job, Renderer renderer) {
  const ObjectRef& box = job.CurrentControl;
  platform::Variant back;
  bool swapped = false;
  if (auto r = box->Get(kBackColor); r.ok()) {
    back = *r;
    auto value = back.ToLong();
    if (value.ok() && *value < 0) {
      swapped = box->Let(kBackColor, platform::Variant(ResolveSysColor(*value))).ok();
    }
  }
  renderer(job);
  if (swapped) {
    std::u16string failed;
    std::u16string name;
    platform::TryGet(name, box, kName);
    PutBack(box, kBackColor, back, u"the BackColor of " + name, failed);
    ReportNotPutBack(failed);
  }
}

}  // namespace

PrintKind ClassifyControl(platform::HostObject& c) {
  if (c.Implements(ControlKind::TextBox)) return PrintKind::TextBox;
  if (c.Implements(ControlKind::Label)) return PrintKind::Label;
  if (c.Implements(ControlKind::ComboBox)) return PrintKind::ComboBox;
  if (c.Implements(ControlKind::CheckBox)) return PrintKind::CheckBox;
  if (c.Implements(ControlKind::OptionButton)) return PrintKind::OptionButton;
  if (c.Implements(ControlKind::ListBox)) return PrintKind::ListBox;
  if (c.Implements(ControlKind::FileListBox)) return PrintKind::FileListBox;
  if (c.Implements(ControlKind::Line)) return PrintKind::Line;
  if (c.Implements(ControlKind::Shape)) return PrintKind::Shape;
  if (c.Implements(ControlKind::Image)) return PrintKind::Image;
  if (c.Implements(ControlKind::PictureBox)) return PrintKind::PictureBox;
  if (c.Implements(ControlKind::Frame)) return PrintKind::Frame;
  const std::u16string type = c.TypeName();
  if (type == u"MaskEdBox") return PrintKind::MaskedEdit;
  if (type == u"MSChart") return PrintKind::Chart;
  if (type == u"RichTextBox") return PrintKind::RichText;
  if (type == u"ListView") return PrintKind::ListView;
  if (type == u"DBGrid" || type == u"DataGrid" || type == u"TDBGrid") return PrintKind::DataGrid;
  if (platform::MatchesPattern(type, u"*FlexGrid") || type == u"VSFlex") return PrintKind::FlexGrid;
  return PrintKind::None;
}

bool IsPrintedFlexGridType(const std::u16string& type) {
  return type == u"VSFlex" || type == u"MSFlexGrid" || type == u"MSHFlexGrid" ||
         type == u"vsFlexGrid" || type == u"VSFlexGrid";
}

bool IsLeftOut(platform::HostObject& c) {
  const PrintKind kind = ClassifyControl(c);
  return kind == PrintKind::None ||
         (kind == PrintKind::FlexGrid && !IsPrintedFlexGridType(c.TypeName()));
}

bool IsFlowingGridType(const std::u16string& type) {
  return type == u"DataGrid" || type == u"ListView" || type == u"DBGrid" || type == u"TDBGrid" ||
         type == u"VSFlex" || platform::MatchesPattern(type, u"*FlexGrid");
}

void PrintFormControls(PrintJob& job) {
  HostRestorer restorer(job);
  // Before the controls are collected a failure leaves nothing to print: the
  // job reports it once and is abandoned, instead of printing bare pages.
  const auto abandon = [&](const Status& s) {
    ReportPrintError(job.module(), s.number(), s.error().message);
  };
  if (Status s = Prepare(job, restorer); !s.ok()) return abandon(s);

  auto controls = FormControls(job.HostForm);
  if (!controls.ok()) return abandon(controls.status());
  if (Status s = NeutraliseResizeControl(job, *controls, restorer); !s.ok()) return abandon(s);

  auto form_name = Read<std::u16string>(job.HostForm, kName);
  if (!form_name.ok()) return abandon(form_name.status());
  job.module().Job.Unprinted.clear();
  job.module().Job.Skipped.clear();
  job.module().Job.CutCaptions.clear();
  job.ControlTable.reserve(controls->size() + 1);
  Status first_failure = Status::Ok();
  // The innermost frame of each collected control.
  std::unordered_map<const platform::HostObject*, ObjectRef> frame_of;
  for (const ObjectRef& c : *controls) {
    job.YieldIfDue();
    if (!c) continue;
    ObjectRef frame;
    auto entry = ExamineControl(job, c, *form_name, frame);
    if (!entry.ok()) {
      if (first_failure.ok()) first_failure = entry.status();
      job.SkipControl(c, entry.error());
    }
    if (entry.ok() && entry->has_value()) {
      if (frame) frame_of[c.get()] = std::move(frame);
      job.ControlTable.push_back(std::move(**entry));
    }
  }
  job.CurrentControl.reset();
  // A broken control is skipped; when every control that would print is
  // broken, nothing of the form is left to print, which is no printout.
  if (job.ControlTable.empty() && !first_failure.ok()) return abandon(first_failure);
  OrderByTop(job.ControlTable);
  std::vector<ObjectRef> frames;
  frames.reserve(job.ControlTable.size());
  for (const ControlEntry& e : job.ControlTable) {
    auto it = frame_of.find(e.Control.get());
    frames.push_back(it == frame_of.end() ? nullptr : it->second);
  }
  const FrameGroups groups = GroupFrames(job.ControlTable, frames);

  ComputeGaps(job, groups);
  job.module().Job.Width = CheckContentWidth(job);

  const RendererSet& set = ActiveRenderers();
  std::vector<OpenFrame> open_frames;
  for (size_t i = 0; i < job.ControlTable.size(); ++i) {
    // The stop button stays live however many controls share a page.
    job.YieldIfDue();
    // An abandoned or stopped job leaves the dispatch; the restorer puts the
    // host form back either way.
    if (job.JobAborted() || job.StopRequested) return;
    const ControlEntry& e = job.ControlTable[i];
    const Dispatch d = DispatchFor(ClassifyControl(*e.Control), e.Control->TypeName(), set);
    job.CurrentControl = e.Control;
    job.CurrentIndex = static_cast<int32_t>(i);
    const bool is_frame = groups.group_end[i] >= 0;
    OpenFrame opened;
    if (is_frame) opened = OpenFrame::Before(job, static_cast<int32_t>(i), groups.group_end[i]);
    if (d.renderer == nullptr) {
      // Left out, in its place: the pen still moves down to its top, so
      // the controls below keep their distance from those above.
      job.AdvanceToControl();
    } else if (d.rich_text) {
      RenderRichText(job, d.renderer);
    } else {
      d.renderer(job);
    }
    if (d.abort_check_after && job.JobAborted()) return;
    if (is_frame) {
      opened.After(job);
      open_frames.push_back(opened);
    }
    while (!open_frames.empty() && open_frames.back().group_end == static_cast<int32_t>(i)) {
      open_frames.back().Close(job);
      open_frames.pop_back();
    }
  }
}

}  // namespace newprev
