#pragma once
// A PDF document being written: pages arrive as content with text still to
// shape; each page's stream is shaped and compressed on a worker thread
// (pages are independent) and written in page order as it is ready. The
// fonts, pictures and hatch patterns the pages use are shared resources,
// written once each when the document ends.

#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/device/device_context.h"
#include "platform/pdf/pdf_file.h"
#include "platform/pdf/pdf_fonts.h"

namespace platform {
class Picture;
}

namespace platform::pdf {

// One line of text to shape, placed in a page's content at `at`.
struct TextPiece {
  size_t at = 0;
  FontFace* face = nullptr;
  double size = 0;  // the em in device pixels
  double x = 0;     // the baseline's start
  double y = 0;
  bool bold = false;  // the style asked for (a face without it gets it drawn)
  bool italic = false;
  ParagraphDirection direction = ParagraphDirection::FromText;
  std::u16string text;
};

struct PageContent {
  std::string ops;  // drawing operators in device pixels, y down
  std::vector<TextPiece> texts;
  double width_pt = 0;
  double height_pt = 0;
};

class PdfDocument {
 public:
  PdfDocument() = default;
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  bool Open(const std::string& path, std::string& error);
  FontSet& fonts() { return fonts_; }
  // Hands over a finished page; its stream is built on a worker.
  void AddPage(PageContent page);
  // The resource number of a picture (its pixels, grey in monochrome),
  // stored once however often it is drawn.
  int32_t ImageFor(const Picture& picture, bool gray);
  // The resource number of an 8 x 8 hatch tile in `line` with the gaps in
  // `gap` (or unpainted), aligned to a device origin `origin_x_pt` points
  // right of the page's left edge and `origin_y_pt` points above its bottom
  // edge, at `scale` points per pixel.
  int32_t PatternFor(HatchStyle hatch, Color line, std::optional<Color> gap, double origin_x_pt,
                     double origin_y_pt, double scale);
  // Writes the shared resources, the page tree and the metadata, and puts
  // the file in place. False with a message when anything failed.
  bool Finish(std::u16string_view title, std::string& error);
  // Throws the document away; the target file stays as it was.
  void Cancel();
  // A write to the file failed (the disk is full); the document cannot be
  // completed.
  bool write_failed() const { return file_.failed(); }
  std::string write_failure() const { return file_.failure(); }
  int32_t images_stored() const { return static_cast<int32_t>(images_.size()); }

 private:
  struct BuiltPage {
    std::string stream;
    double width_pt;
    double height_pt;
  };
  void WriteReadyPages(bool wait);

  PdfFile file_;
  FontSet fonts_;
  int32_t catalog_ = 0;
  int32_t pages_ = 0;
  int32_t resources_ = 0;
  int32_t info_ = 0;
  std::deque<std::future<BuiltPage>> pending_;
  std::vector<int32_t> page_objects_;
  struct Image {
    int32_t object;
  };
  std::map<std::tuple<uint64_t, int32_t, int32_t, bool>, int32_t> image_index_;
  std::vector<int32_t> images_;  // object numbers by resource number - 1
  std::map<std::tuple<int, Color, int64_t, double, double, double>, int32_t> pattern_index_;
  std::vector<int32_t> patterns_;
};

}  // namespace platform::pdf
