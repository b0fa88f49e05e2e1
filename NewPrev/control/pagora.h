#pragma once
// Pagora: the print component. A host places it on a form and drives it by
// its settings, methods and events, typed from C++ or late-bound by member
// name. This file holds the settings (described once, with their assignment
// rules, in pagora_settings.h), the face's constituent controls, persistence
// in the container's property bag, and the events; the print job itself lives
// in NewPrev/job/.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/host/control_site.h"
#include "platform/host/font.h"
#include "platform/host/host_object.h"
#include "platform/host/member_table.h"
#include "platform/host/property_bag.h"

namespace newprev {

namespace settings {
struct Face;
}

enum class Chromos : int32_t { v_Color = 0, v_Monochrome = 1 };
enum class ToFit : int32_t { None = 0, Split = 1, Shrink = 2, SplitNewPage = 3 };
enum class AlignTxt : int32_t { LLeft = 0, RRight = 1, ccEnter = 2 };
enum class Orenti : int32_t { Portrait = 0, Landscape = 1 };

// The settings the control holds itself, with the defaults of a new instance.
// The face buttons' states (PrintBtnEnabled, PreviewBtnEnabled) live on the
// buttons and TitlesFont on the control (its default is the control's font).
struct PrintSettings {
  Chromos Color = Chromos::v_Color;
  int16_t Orientation = 0;  // an Orenti, held as 16-bit
  bool RepeatHeader = true;
  double LeftMargin = 0.5;
  double RightMargin = 0.5;
  double TopMargin = 1.5;
  double FootMargin = 1.5;
  int16_t Zoom = 100;
  std::u16string ToolTipText = u"Pagora";
  std::u16string BtnsView_ToolTipText = u"Print/Prev Page/Next Page/Zoom In/Zoom Out/Close";
  std::u16string TopTitle = u" ";
  std::u16string BtnsView_Captions = u"Print/Prev Page/Next Page/Zoom In/Zoom Out/Close";
  bool PagesNumbers = true;
  AlignTxt TopFootAlignTxt = AlignTxt::LLeft;
  std::u16string FootTitle = u"Page :";
  bool BorderText = false;
  bool ShowPrinterAlways = false;
  float Copies = 1;
  int16_t FromPage = 1;
  int16_t ToPage = 100;
  bool PrViewMonochrome = false;
  std::u16string PrevBtnCloseTip;
  int32_t PrevBkColor = 0xC0C0C0;
  bool PrevPrintVisible = true;
  platform::Variant PrevPrintTip;
  bool SideBySide = false;
  std::u16string PrinterMess = u"Printer Not Ready";
  std::u16string Err_Mess = u"Printer Operation #";
  bool GridLinesOK = true;
  double RightOffset = 0;
  ToFit GridToFit = ToFit::Split;
  double ScalePrnGrph = 1.0;
  std::u16string ClickToStop = u"Click to Stop";
  std::u16string PagesDef = u"Page";
  std::u16string EscStr = u" ";
  // Columns of a list view, flex grid or data grid repeated at the left of
  // every later column strip, so that each strip keeps the rows' key.
  int16_t KeyColumns = 0;
};

class Pagora : public platform::HostObject, public platform::ComponentEvents {
 public:
  // Creation by the container: makes the face's constituent controls through
  // the site, gives the control its own font (Arial 9.75 pt) and prepares the
  // module's blank line. `site` may be null for a control outside any
  // container (no face, no change marks).
  explicit Pagora(platform::ControlSite* site);
  static std::shared_ptr<Pagora> Make(platform::ControlSite* site) {
    return std::make_shared<Pagora>(site);
  }
  ~Pagora() override;
  Pagora(const Pagora&) = delete;
  Pagora& operator=(const Pagora&) = delete;

  // Hands the control its site when the container creates the control first
  // and places it afterwards (the site's constituent controls are made
  // then). A control keeps the first site it is given.
  void SetSite(platform::ControlSite* site);

  std::u16string TypeName() const override { return u"Pagora"; }

  // --- Settings. Each setter runs the assignment rule of its property and
  // ends with the container's property-changed mark under the property's
  // name. Getters of the mirrored settings (PrevBtnCloseTip, PrevBkColor,
  // PrevPrintVisible, Err_Mess) also refresh the module's copy.

  Chromos Color() const { return s_.Color; }
  void SetColor(Chromos value);
  // Also sets the current printer's orientation to value + 1 at once (errors
  // ignored) and the module's PrinterOrientation.
  Orenti Orientation() const { return static_cast<Orenti>(s_.Orientation); }
  void SetOrientation(Orenti value);
  bool RepeatHeader() const { return s_.RepeatHeader; }
  void SetRepeatHeader(bool value);
  double LeftMargin() const { return s_.LeftMargin; }
  void SetLeftMargin(double value);
  double RightMargin() const { return s_.RightMargin; }
  void SetRightMargin(double value);
  double TopMargin() const { return s_.TopMargin; }
  void SetTopMargin(double value);
  double FootMargin() const { return s_.FootMargin; }
  void SetFootMargin(double value);
  // Stored only for 26 to 249; other values are ignored (the mark follows).
  int16_t Zoom() const { return s_.Zoom; }
  void SetZoom(int16_t value);
  const std::u16string& ToolTipText() const { return s_.ToolTipText; }
  void SetToolTipText(const std::u16string& value);
  const std::u16string& BtnsView_ToolTipText() const { return s_.BtnsView_ToolTipText; }
  void SetBtnsView_ToolTipText(const std::u16string& value);
  const std::u16string& TopTitle() const { return s_.TopTitle; }
  void SetTopTitle(const std::u16string& value);
  const std::u16string& BtnsView_Captions() const { return s_.BtnsView_Captions; }
  void SetBtnsView_Captions(const std::u16string& value);
  // Enabled of the face's print button.
  platform::Result<bool> PrintBtnEnabled();
  platform::Status SetPrintBtnEnabled(bool value);
  // Enabled of the face's preview button; the setter sets Visible as well.
  platform::Result<bool> PreviewBtnEnabled();
  platform::Status SetPreviewBtnEnabled(bool value);
  // Assigned by reference; Nothing is refused (91).
  const platform::ObjectRef& TitlesFont() const { return titles_font_; }
  platform::Status SetTitlesFont(const platform::ObjectRef& font);
  bool PagesNumbers() const { return s_.PagesNumbers; }
  void SetPagesNumbers(bool value);
  AlignTxt TopFootAlignTxt() const { return s_.TopFootAlignTxt; }
  void SetTopFootAlignTxt(AlignTxt value);
  const std::u16string& FootTitle() const { return s_.FootTitle; }
  void SetFootTitle(const std::u16string& value);
  bool BorderText() const { return s_.BorderText; }
  void SetBorderText(bool value);
  bool ShowPrinterAlways() const { return s_.ShowPrinterAlways; }
  void SetShowPrinterAlways(bool value);
  // Stored only when above 0; otherwise ignored silently (no mark).
  float Copies() const { return s_.Copies; }
  void SetCopies(float value);
  // Refused with a message when out of order with ToPage or negative; the
  // mark is sent either way.
  int16_t FromPage() const { return s_.FromPage; }
  void SetFromPage(int16_t value);
  // 0 means no last page. Refused with a message when below FromPage (unless
  // 0) or negative; the mark is sent either way.
  int16_t ToPage() const { return s_.ToPage; }
  void SetToPage(int16_t value);
  bool PrViewMonochrome() const { return s_.PrViewMonochrome; }
  void SetPrViewMonochrome(bool value);
  std::u16string PrevBtnCloseTip();
  void SetPrevBtnCloseTip(const std::u16string& value);
  int32_t PrevBkColor();
  void SetPrevBkColor(int32_t value);
  bool PrevPrintVisible();
  void SetPrevPrintVisible(bool value);
  const platform::Variant& PrevPrintTip() const { return s_.PrevPrintTip; }
  void SetPrevPrintTip(const platform::Variant& value);
  bool SideBySide() const { return s_.SideBySide; }
  void SetSideBySide(bool value);
  const std::u16string& PrinterMess() const { return s_.PrinterMess; }
  void SetPrinterMess(const std::u16string& value);
  std::u16string Err_Mess();
  void SetErr_Mess(const std::u16string& value);
  bool GridLinesOK() const { return s_.GridLinesOK; }
  void SetGridLinesOK(bool value);
  double RightOffset() const { return s_.RightOffset; }
  void SetRightOffset(double value);
  ToFit GridToFit() const { return s_.GridToFit; }
  void SetGridToFit(ToFit value);
  int16_t KeyColumns() const { return s_.KeyColumns; }
  void SetKeyColumns(int16_t value);
  double ScalePrnGrph() const { return s_.ScalePrnGrph; }
  void SetScalePrnGrph(double value);
  const std::u16string& ClickToStop() const { return s_.ClickToStop; }
  void SetClickToStop(const std::u16string& value);
  const std::u16string& PagesDef() const { return s_.PagesDef; }
  void SetPagesDef(const std::u16string& value);
  const std::u16string& EscStr() const { return s_.EscStr; }
  void SetEscStr(const std::u16string& value);

  // --- Methods.
  // The about box, modal.
  void ShowAboutBox();
  void About();
  // A preview job: True when the preview window was shown.
  bool Preview();
  // A direct job (print without preview); always False.
  bool LVPrint();
  // The printer dialog: True when the user confirmed it.
  bool ShowPrinter();
  // Checks that a printer exists; abandons the job with a message if not.
  void PrinterEin();
  // Closes the preview and the progress window (when the control goes away).
  void CloseJobWindows();

  // --- Events. A host sets the handlers; the job raises them.
  std::function<void(bool& Cancel, int16_t& Mode)> BeforePrint;
  std::function<void()> AfterPrint;
  void RaiseBeforePrint(bool& cancel, int16_t& mode);
  void RaiseAfterPrint();

  // --- Persistence in the container's property bag. Loading stores values
  // directly: no validation, no messages, no change marks, no printer access.
  void InitProperties();
  void ReadProperties(platform::PropertyBag& bag);
  void WriteProperties(platform::PropertyBag& bag);

  // --- The face and the container's events.
  // Sizes the face: both buttons side by side, or the print button alone
  // when the preview button is disabled.
  void OnResize() override;
  // Brings the control to the front of its container.
  void OnPaint() override;
  // The face buttons' clicks.
  void OnClick(std::u16string_view constituent) override;
  void PrevBtn_Click();
  void Printbt_Click();

  platform::ControlSite* site() const { return site_; }
  // The control's own font (Arial 9.75 pt), the default of TitlesFont.
  const std::shared_ptr<platform::FontObject>& OwnFont() const { return own_font_; }
  // Constituent controls: the preview and print buttons, the scratch picture
  // box and the glyph images of option buttons and check boxes. Null when the
  // container could not create them.
  const platform::ObjectRef& PrevBtn() const { return prev_btn_; }
  const platform::ObjectRef& Printbt() const { return printbt_; }
  const platform::ObjectRef& baki() const { return baki_; }
  const platform::ObjectRef& Optyes() const { return optyes_; }
  const platform::ObjectRef& Optino() const { return optino_; }
  const platform::ObjectRef& Check() const { return check_; }
  const platform::ObjectRef& Unchek() const { return unchek_; }

 protected:
  platform::Result<platform::Variant> GetMember(platform::MemberKey member,
                                                platform::Args args) override;
  platform::Status LetMember(platform::MemberKey member, platform::Args args,
                             const platform::Variant& value) override;
  platform::Status SetMember(platform::MemberKey member, platform::Args args,
                             const platform::ObjectRef& value) override;
  platform::Result<platform::Variant> CallMember(platform::MemberKey member,
                                                 platform::Args args) override;

 private:
  static const platform::MemberTable<Pagora>& Table();
  static platform::MemberTable<Pagora> BuildTable();

  // The container's property-changed mark.
  void Changed(std::u16string_view property);
  // Assigns and reads a setting by its row of the settings table
  // (pagora_settings.h): the row's rule, its module copy and its mark.
  template <class Row>
  void Assign(const Row& row, const typename Row::Type& value);
  template <class Row>
  const typename Row::Type& Read(const Row& row);
  // Loads a property of the face from the bag.
  void ReadFace(platform::PropertyBag& bag, const settings::Face& row);
  // Sets Enabled (and Visible) of a face button; the first failure is returned.
  static platform::Status SetButton(const platform::ObjectRef& button, bool enabled,
                                    bool also_visible);
  // Gives the face buttons their pictures and places.
  void DecorateFace();
  // Copies the mirrored settings into the module.
  void MirrorAll();

  platform::ControlSite* site_;
  PrintSettings s_;
  std::shared_ptr<platform::FontObject> own_font_;
  platform::ObjectRef titles_font_;
  platform::ObjectRef prev_btn_;
  platform::ObjectRef printbt_;
  platform::ObjectRef baki_;
  platform::ObjectRef optyes_;
  platform::ObjectRef optino_;
  platform::ObjectRef check_;
  platform::ObjectRef unchek_;
};

}  // namespace newprev
