#pragma once
// The preview window: shows the stored pages one at a time or two side by
// side, at full size, three-quarter size, fitted to the window or to its
// width, with page navigation (buttons, a page number box, keys, the wheel
// and a strip of page thumbnails), scrolling, a status line with the page
// and the zoom, a print button and a close button.
//
// There is one preview window per process. It never draws page content
// itself: the page painter renders the current page or pages onto the
// off-screen surface, and the window copies that surface into its view.
// The window's values live in PreviewState() (preview_state.h); the job's
// in Module().
//
// Sizes of the window and its controls are screen pixels; designed places
// are twips, converted with the screen's twips per pixel.

#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/error.h"

class QImage;
class QSize;

namespace newprev {

class PrviewWidget;
class PrviewPaintAdapter;

class Prview {
 public:
  // The process's one preview window (not loaded until first touched).
  static Prview& Instance();
  ~Prview();

  // --- What the job driver does to the window --------------------------------
  // Closes the preview: exactly the Close button's action. While a preview is
  // live it unloads the window, prints the stored pages first when the print
  // button asked for it, empties the page store and ends the live preview;
  // otherwise it does nothing.
  void Finir();
  // Lays the window out right to left (loads it).
  void SetRightToLeft(bool right_to_left);
  // Sets the size of the view in pixels; loads the window without showing it.
  void SetViewSize(int32_t width_px, int32_t height_px);
  // Background colour of the page area `Back` (&H00BBGGRR).
  void SetBackColor(int32_t color);
  // Prepares the window for a job's pages: button captions and tool tips from
  // the "/"-separated texts, the window caption, the maximised state, the
  // page list from `from_page` on, and `Down` disabled for a single page.
  void PrepareForJob(const std::u16string& captions, const std::u16string& tool_tips,
                     const std::u16string& form_caption, int16_t from_page, int16_t page_count);
  // Shows the window modeless and paints the current page.
  void ShowModeless();
  bool IsVisible() const;
  bool IsLoaded() const { return widget_ != nullptr; }

  // Held while one of the window's own handlers runs (a click, a key, a
  // timer): a close from inside a handler leaves the widgets until the
  // handler has returned; any other close deletes them at once, so a program
  // that prints in a loop without an event loop keeps no old windows.
  class HandlerScope {
   public:
    explicit HandlerScope(Prview& owner) : owner_(owner) { ++owner_.handlers_running_; }
    ~HandlerScope() { --owner_.handlers_running_; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

   private:
    Prview& owner_;
  };
  // Whether the window is kept off the screen while it is "shown": a program
  // that only wants the pictures of the pages gets them without a window
  // appearing.
  void SetShownOffScreen(bool off_screen);

  // --- Public operations of the window ------------------------------------
  // Repaints at the current zoom mode: scale, page place and buttons, paint,
  // scroll bars, copy to the view. The first failure ends the repaint.
  platform::Status Zoomim();
  // Copies the surface into the view again, without repainting.
  void DrawIntoScrn();
  // Paints the current page or pages onto the surface.
  platform::Status PrintPage();
  // Print button visibility, navigation buttons, scroll bars and the corner.
  void LayoutScrollBars();

  // --- Handlers (called by the window's widgets) ----------------------------
  void Form_Resize();
  void Printbt_Click();
  void Up_Click();
  void Down_Click();
  void Zoomin_Click();
  void Zoomout_Click();
  void StepZoom(bool larger);
  void TPages_Click();
  void Comb_Click();
  void Closebtn_Click();
  void View_Click();
  void View_MouseMove(float x);
  void HScrl_Change();
  void VScrl_Change();
  void FitWidth_Click();
  void Thumbs_Click();
  // A thumbnail chosen in the strip.
  void Strip_Click(int index);
  // A page number typed into the page box and confirmed.
  void Comb_Typed();
  // A key or a turn of the wheel anywhere in the window; true when used.
  bool OnKey(int key, bool ctrl);
  bool OnWheel(int delta, bool ctrl);

  // --- State and test access ----------------------------------------------
  struct ControlState {
    bool exists = false;  // a control of that name exists (the window is loaded)
    std::u16string caption;
    std::u16string tool_tip;
    bool enabled = false;
    bool visible = false;  // its own Visible setting, whether or not the window shows
  };
  struct ScrollState {
    bool visible = false;
    int32_t value = 0;
    int32_t maximum = 0;
    int32_t large_change = 0;
    int32_t small_change = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool right_to_left = false;
  };
  struct Place {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
  };

  // Clicks a button by name (Printbt, Up, Down, Zoomin, Zoomout, TPages,
  // Closebtn) as a user would; false when there is no such button or it is
  // disabled or hidden.
  bool ClickButton(std::u16string_view name);
  // Chooses the entry `index` of the page list as a user would.
  bool ChoosePage(int index);
  // A click on the view at horizontal position `x` (view pixels).
  void ClickView(float x);
  // Moves a scroll bar as a user would.
  void ScrollHorizontal(int32_t value);
  void ScrollVertical(int32_t value);
  // Gives the window a normal (not maximised) outer size in pixels.
  void ResizeWindow(int32_t width_px, int32_t height_px);
  // Presses a key (a Qt key code) on the window, as a user would.
  void PressKey(int key, bool ctrl = false);
  // Turns the mouse wheel over the page (120 is one notch away from the
  // user, which scrolls up).
  void TurnWheel(int delta, bool ctrl = false);
  // Types `text` into the page number box and presses Enter.
  bool TypePageNumber(std::u16string_view text);
  // Clicks the thumbnail `index` of the strip; false when the strip is hidden.
  bool ClickThumbnail(int index);
  int ThumbnailCount() const;
  // Whether thumbnail `index` has its picture painted.
  bool ThumbnailPainted(int index) const;
  // The status line: "Page X of Y", and the zoom in percent ("75 %").
  std::u16string StatusText() const;
  std::u16string ZoomText() const;

  // A control by name: the buttons, Comb, Back, View, VScrl, HScrl, Corner,
  // Strip, Status, ZoomLabel.
  ControlState Control(std::u16string_view name) const;
  Place PlaceOf(std::u16string_view name) const;
  ScrollState HScroll() const;
  ScrollState VScroll() const;
  std::vector<std::u16string> PageList() const;
  std::u16string PageListText() const;
  std::u16string Caption() const;
  bool IsMaximized() const;
  bool RightToLeft() const { return right_to_left_; }
  int32_t BackColor() const;
  // The window's outer size and its client (scale) size in pixels.
  int32_t WindowWidthPx() const;
  int32_t WindowHeightPx() const;
  int32_t ScaleWidthPx() const;
  int32_t ScaleHeightPx() const;
  // Pictures of the window and of the view's persistent image.
  QImage GrabWindow() const;
  QImage GrabView() const;
  PrviewWidget* widget() const { return widget_.get(); }

 private:
  Prview();
  friend class PrviewPaintAdapter;

  void Form_Initialize();
  // Loads the window when it is not loaded (Form_Load runs while a preview
  // is live).
  void Load();
  void Form_Load();
  // Unloads the window; the next touch loads it again with its designed
  // values.
  void Unload();
  // The page number the page list shows for the current page; overflow (6)
  // beyond 16 bits.
  platform::Result<int16_t> CurrentPageNumber() const;
  bool LaterPageExists() const;
  void ShowPageNumber(int16_t number);
  // Navigation state of LayoutScrollBars: only enables the two buttons when
  // there is more than one page.
  void LayoutNavigation();
  platform::Status RepaintOnce();
  // Places the page area, the thumbnail strip and the status line in the
  // window's client area.
  void LayoutPageArea();
  // Places the view in the page area: centred where it is smaller, at the
  // scroll bars' place where it is larger.
  void PlaceView();
  // The page area's size less the scroll bars that are shown.
  QSize Viewport() const;
  // The zoom that fits one page (or two) into the page area, or the page's
  // width with room for a vertical scroll bar.
  double FitZoom(bool two_pages) const;
  double FitWidthZoom() const;
  void UpdateStatus();
  // Shows stored page `index` (0-based) as the page list would.
  void GoToPage(int index);
  void SelectThumbnail();
  void FillThumbnailStrip();
  // Paints a few more thumbnails; true while some are left.
  bool PaintSomeThumbnails();

  std::unique_ptr<PrviewWidget> widget_;
  // A window closed from inside its own handler, waiting to be deleted.
  QPointer<PrviewWidget> closing_;
  int handlers_running_ = 0;
  std::unique_ptr<PrviewPaintAdapter> paint_target_;
  bool right_to_left_ = false;
  // The page picture's size set before the window was made.
  std::optional<std::pair<int32_t, int32_t>> pending_view_size_;
  bool off_screen_ = false;
  bool in_repaint_ = false;
  bool repaint_again_ = false;
  // Wheel turns not yet used for turning a page (a page turns per notch).
  int wheel_rest_ = 0;
};

}  // namespace newprev
