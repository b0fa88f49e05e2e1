/*
 * Turns page content into a finished PDF: AddPage queues a job on a process-wide worker pool, the
 * job shapes the page's texts into its operators and compresses the result, and WriteReadyPages
 * writes finished streams in the order the pages were added. Workers touch the shared font set but
 * not the output file, which is written on the caller's thread. Pictures and hatch tiles go to the
 * file when first asked for, and their numbers become resource names. Open must come first, since
 * it reserves the object numbers that pages refer to, and Finish writes those objects last.
 */
#include "platform/pdf/pdf_document.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <unordered_map>

#include "platform/device/picture.h"

namespace platform::pdf {

namespace {

// The workers that build page streams, shared by every document of the
// process.
class Workers {
 public:
  Workers() {
    // hardware_concurrency may answer 0 when the count is unknown, and the clamp then still gives
    // one worker.
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Run(); });
  }
  void Post(std::function<void()> task) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      tasks_.push(std::move(task));
    }
    ready_.notify_one();
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return !tasks_.empty(); });
        task = std::move(tasks_.front());
        tasks_.pop();
      }
      // Runs after the lock is released, so other workers can take tasks and Post does not wait
      // for a page to be built.
      task();
    }
  }
  std::mutex mutex_;
  std::condition_variable ready_;
  std::queue<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
};

Workers& TheWorkers() {
  // Never destroyed: the workers wait for tasks until the process ends.
  static Workers* workers = new Workers();
  return *workers;
}

// Page streams are compressed at a middle level: a few per cent larger than
// the default level, in half the time.
constexpr int kContentLevel = 4;

// Writes the low 16 bits as four digits, so 0x1A2 becomes 01A2. The fixed width lets glyph codes
// follow one another without separators.
void AppendHex4(std::string& out, uint32_t v) {
  static const char kHex[] = "0123456789ABCDEF";
  out.push_back(kHex[(v >> 12) & 15]);
  out.push_back(kHex[(v >> 8) & 15]);
  out.push_back(kHex[(v >> 4) & 15]);
  out.push_back(kHex[v & 15]);
}

// Shapes the page's texts into its operators.
std::string BuildStream(FontSet& fonts, const PageContent& page) {
  std::string out;
  out.reserve(page.ops.size() + page.texts.size() * 64 + 64);
  size_t copied = 0;
  // Glyphs used on this page, by face, gathered here and handed to each face in one call at the
  // end.
  std::unordered_map<FontFace*, std::map<uint32_t, std::u16string>> glyphs;
  for (const TextPiece& t : page.texts) {
    // Copies the operators up to the text's position, which keeps the painting order. The texts
    // must be sorted by `at`: with texts at 40 and 70 the pieces are 0-40, 40-70 and the rest,
    // while a smaller `at` after a larger one would wrap the unsigned length.
    out.append(page.ops, copied, t.at - copied);
    copied = t.at;
    const std::vector<GlyphRun> runs = fonts.Shape(t.face, t.text, t.bold, t.italic, t.direction);
    out += "BT\n";
    const FontFace* current = nullptr;
    bool open = false;
    bool stroked = false;  // the text render mode strokes (a synthetic bold)
    int32_t rise = 0;      // the text rise set, font units
    for (const GlyphRun& run : runs) {
      if (run.glyphs.empty()) continue;
      FontFace* f = run.face;
      if (f != current) {
        // The open array has to be closed before Ts or Tf, because operators cannot stand inside
        // it.
        if (open) out += "]TJ\n";
        // The rise is kept in the old face's font units and means another height in the next face:
        // at size 20, 100 units are 2 pixels with 1000 units per em but 0.98 with 2048.
        if (rise != 0) {
          out += "0 Ts\n";
          rise = 0;
        }
        out += "/F";
        AppendInt(out, f->id());
        out.push_back(' ');
        AppendReal(out, t.size);
        out += " Tf\n";
        // A style is imitated when it was asked for and the face chosen by shaping lacks it. Bold
        // is filled and also stroked, with a line of 1/24 em: 1 pixel at size 24.
        const bool fake_bold = t.bold && !f->bold();
        const bool fake_italic = t.italic && !f->italic();
        if (fake_bold != stroked) {
          out += fake_bold ? "2 Tr " : "0 Tr ";
          stroked = fake_bold;
        }
        if (fake_bold) {
          AppendReal(out, t.size / 24.0);
          out += " w ";
        }
        // The text matrix is set once per piece; later runs continue where the pen stands. Its -1
        // turns glyphs upright on a page whose y runs down, and 0.2126 slants them by about 12
        // degrees: a point 10 above the baseline moves 2.126 to the right.
        if (current == nullptr) {
          out += fake_italic ? "1 0 0.2126 -1 " : "1 0 0 -1 ";
          AppendReal(out, t.x);
          out.push_back(' ');
          AppendReal(out, t.y);
          out += " Tm\n";
        }
        current = f;
        out.push_back('[');
        open = true;
      }
      auto& used = glyphs[f];
      const double per_unit = 1000.0 / f->upem();
      // Numbers in a TJ array move the pen back. With 1000 units per em, a font width of 600, a
      // shaped advance of 550 and an x offset of 20, the glyph is preceded by -20 and leaves a
      // carry of 70, so the pen ends at 20 + 600 - 70 = 550.
      double carry = 0;  // adjustment still to apply, thousandths of the em
      out.push_back('<');
      for (size_t k = 0; k < run.glyphs.size(); ++k) {
        const GlyphRun::Glyph& g = run.glyphs[k];
        if (g.y_offset != rise) {
          // A mark raised or lowered by the shaping: the text rise moves it.
          out.push_back('>');
          // The pending adjustment belongs to the glyphs already written, so it goes into the old
          // array before that is closed.
          if (std::abs(carry) >= 0.05) AppendReal(out, carry);
          carry = 0;
          out += "]TJ\n";
          AppendReal(out, g.y_offset * t.size / f->upem());
          out += " Ts\n[<";
          rise = g.y_offset;
        }
        const double shift = carry - g.x_offset * per_unit;
        // Smaller shifts are dropped to keep the stream short; 0.05 thousandths of a 20 pixel em
        // is 0.001 pixel.
        if (std::abs(shift) >= 0.05) {
          out += ">";
          AppendReal(out, shift);
          out += "<";
        }
        AppendHex4(out, g.id);
        // The first occurrence of a glyph on the page decides the text recorded for it.
        if (used.find(g.id) == used.end()) used.emplace(g.id, run.TextOf(k, t.text));
        // The font's width moves the pen; the shaped advance says where the
        // next glyph goes.
        carry = (f->Advance(g.id) - g.advance + g.x_offset) * per_unit;
      }
      out.push_back('>');
      // Without this last adjustment the next run would start at the font's own width instead of
      // the shaped advance.
      if (std::abs(carry) >= 0.05) AppendReal(out, carry);
    }
    if (open) out += "]TJ\n";
    // Render mode and rise outlive ET, so both are put back here for the next text, which assumes
    // mode 0 and rise 0.
    out += stroked ? "ET 0 Tr\n" : "ET\n";
    if (rise != 0) out += "0 Ts\n";
  }
  out.append(page.ops, copied, std::string::npos);
  for (auto& [face, map] : glyphs) face->NoteGlyphs(map);
  return out;
}

std::string PdfDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[40];
  std::strftime(buf, sizeof buf, "D:%Y%m%d%H%M%S", &local);
  char zone[8];
  std::strftime(zone, sizeof zone, "%z", &local);  // +hhmm
  std::string s = buf;
  // A zone such as +0530 becomes +05'30'; if strftime gives anything but five characters, the date
  // goes without a zone.
  if (std::strlen(zone) == 5) {
    s += zone[0];
    s += std::string(zone + 1, 2) + "'" + std::string(zone + 3, 2) + "'";
  }
  return s;
}

}  // namespace

PdfDocument::~PdfDocument() { Cancel(); }

bool PdfDocument::Open(const std::string& path, std::string& error) {
  if (!file_.Open(path, error)) return false;
  // Pages name the page tree and the resources by number long before those objects are written, so
  // the numbers are reserved now.
  catalog_ = file_.Reserve();
  pages_ = file_.Reserve();
  resources_ = file_.Reserve();
  info_ = file_.Reserve();
  return true;
}

void PdfDocument::AddPage(PageContent page) {
  // std::function needs a copyable callable and a packaged_task can only be moved, hence the
  // shared pointer. An exception thrown while building ends up in the future, not in the worker
  // thread.
  auto task =
      std::make_shared<std::packaged_task<BuiltPage()>>([this, page = std::move(page)]() mutable {
        BuiltPage built;
        built.stream = Deflate(BuildStream(fonts_, page), kContentLevel);
        built.width_pt = page.width_pt;
        built.height_pt = page.height_pt;
        return built;
      });
  pending_.push_back(task->get_future());
  TheWorkers().Post([task] { (*task)(); });
  // Writes what is finished without waiting, so built streams need not pile up in memory until the
  // end.
  WriteReadyPages(false);
}

// Looks at the front of the queue alone: if page 2 is ready before page 1, it waits its turn. With
// `wait` set, get() blocks until each page is built; it also rethrows an exception from the build.
void PdfDocument::WriteReadyPages(bool wait) {
  while (!pending_.empty()) {
    if (!wait && pending_.front().wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      return;
    }
    BuiltPage page = pending_.front().get();
    pending_.pop_front();
    const int32_t content = file_.WriteStream("/Filter /FlateDecode", page.stream);
    std::string d = "<</Type /Page /Parent ";
    AppendInt(d, pages_);
    d += " 0 R /MediaBox [0 0 ";
    AppendReal(d, page.width_pt);
    d.push_back(' ');
    AppendReal(d, page.height_pt);
    d += "] /Resources ";
    AppendInt(d, resources_);
    d += " 0 R /Contents ";
    AppendInt(d, content);
    d += " 0 R>>";
    page_objects_.push_back(file_.WriteObject(d));
  }
}

int32_t PdfDocument::ImageFor(const Picture& picture, bool gray) {
  const std::vector<uint32_t>& px = picture.pixels();
  uint64_t h = 1469598103934665603ull;
  for (uint32_t p : px) h = (h ^ p) * 1099511628211ull;
  // The size is part of the key because a 2 x 8 and a 4 x 4 picture can hold the same pixel
  // sequence, and `gray` because the two forms are stored as different images.
  const auto key = std::make_tuple(h, picture.width(), picture.height(), gray);
  auto it = image_index_.find(key);
  if (it != image_index_.end()) return it->second;

  const size_t n = px.size();
  bool alpha = false;
  for (uint32_t p : px) alpha = alpha || (p >> 24) != 0xFF;
  std::string color;
  color.reserve(n * (gray ? 1 : 3));
  std::string mask;
  if (alpha) mask.reserve(n);
  for (uint32_t p : px) {
    const uint8_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (gray) {
      // The weights add up to 32, so white stays 255; pure red gives 255 * 11 / 32 = 87.
      color.push_back(static_cast<char>((r * 11 + g * 16 + b * 5) / 32));
    } else {
      color.push_back(static_cast<char>(r));
      color.push_back(static_cast<char>(g));
      color.push_back(static_cast<char>(b));
    }
    if (alpha) mask.push_back(static_cast<char>(p >> 24));
  }
  auto dims = [&picture](std::string& d) {
    d += " /Width ";
    AppendInt(d, picture.width());
    d += " /Height ";
    AppendInt(d, picture.height());
    d += " /BitsPerComponent 8";
  };
  // 0 means no mask, as object numbers start at 1. The mask is written first because the image's
  // dictionary names its number.
  int32_t smask = 0;
  if (alpha) {
    std::string d = "/Type /XObject /Subtype /Image /ColorSpace /DeviceGray /Filter /FlateDecode";
    dims(d);
    smask = file_.WriteStream(d, Deflate(mask));
  }
  std::string d = "/Type /XObject /Subtype /Image /ColorSpace ";
  d += gray ? "/DeviceGray" : "/DeviceRGB";
  d += " /Filter /FlateDecode";
  dims(d);
  if (smask != 0) {
    d += " /SMask ";
    AppendInt(d, smask);
    d += " 0 R";
  }
  images_.push_back(file_.WriteStream(d, Deflate(color)));
  // Taken after the push, so numbers start at 1 and match the /Im names that Finish writes.
  const int32_t index = static_cast<int32_t>(images_.size());
  image_index_.emplace(key, index);
  return index;
}

int32_t PdfDocument::PatternFor(HatchStyle hatch, Color line, std::optional<Color> gap,
                                double origin_x_pt, double origin_y_pt, double scale) {
  // -1 stands for no gap colour and keeps the stencil tile apart from the filled ones. Origin and
  // scale are in the key because they are written into the pattern's matrix.
  const auto key = std::make_tuple(static_cast<int>(hatch), line,
                                   gap ? static_cast<int64_t>(*gap) : -1, origin_x_pt,
                                   origin_y_pt, scale);
  auto it = pattern_index_.find(key);
  if (it != pattern_index_.end()) return it->second;
  // The tile is an 8 x 8 picture, as the raster devices draw it: a viewer
  // scaling the page down averages its pixels instead of losing lines
  // thinner than its own pixels. Without a gap colour the tile is a stencil
  // in the line colour, so the gaps stay unpainted.
  std::string ops = "q 8 0 0 -8 0 8 cm\n";
  // An image's top row lies at y = 1 of its unit square, and 8 - 8 * 1 = 0 puts it at the tile's y
  // = 0.
  if (gap) {
    ops += "BI /W 8 /H 8 /CS /RGB /BPC 8 ID\n";
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const Color c = HatchCovers(hatch, x, y) ? line : *gap;
        ops.push_back(static_cast<char>(RedOf(c)));
        ops.push_back(static_cast<char>(GreenOf(c)));
        ops.push_back(static_cast<char>(BlueOf(c)));
      }
    }
  } else {
    AppendReal(ops, RedOf(line) / 255.0);
    ops.push_back(' ');
    AppendReal(ops, GreenOf(line) / 255.0);
    ops.push_back(' ');
    AppendReal(ops, BlueOf(line) / 255.0);
    // /D [1 0] makes the 1 bits paint; by default a stencil paints its 0 bits.
    ops += " rg\nBI /W 8 /H 8 /IM true /BPC 1 /D [1 0] ID\n";
    for (int y = 0; y < 8; ++y) {
      uint8_t row = 0;
      for (int x = 0; x < 8; ++x) {
        // The leftmost pixel is the highest bit: a row covered at x = 0 and x = 7 is 0x81.
        if (HatchCovers(hatch, x, y)) row |= static_cast<uint8_t>(0x80 >> x);
      }
      ops.push_back(static_cast<char>(row));
    }
  }
  ops += "\nEI Q\n";
  std::string d =
      "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 8 8] /XStep 8 "
      "/YStep 8 /Resources <<>> /Matrix [";
  // A pattern's matrix leads to the page's default space, not through the page's own
  // transformation, so it repeats the scale and the y flip. At 0.75 points per pixel and origin
  // (0, 842), pixel (8, 8) lands on (6, 836).
  AppendReal(d, scale);
  d += " 0 0 ";
  AppendReal(d, -scale);
  d += " ";
  AppendReal(d, origin_x_pt);
  d += " ";
  AppendReal(d, origin_y_pt);
  d += "]";
  patterns_.push_back(file_.WriteStream(d, ops));
  const int32_t index = static_cast<int32_t>(patterns_.size());
  pattern_index_.emplace(key, index);
  return index;
}

bool PdfDocument::Finish(std::u16string_view title, std::string& error) {
  // All pages must be built before the fonts are written, because building them is what reports
  // the glyphs used.
  WriteReadyPages(true);
  if (page_objects_.empty()) {
    // A document always has a page; an empty one is a blank A4 page.
    PageContent blank;
    blank.width_pt = 595;
    blank.height_pt = 842;
    AddPage(std::move(blank));
    WriteReadyPages(true);
  }
  std::string res = "<</ProcSet [/PDF /Text /ImageB /ImageC]";
  std::string fonts;
  for (FontFace* f : fonts_.Faces()) {
    if (!f->used()) continue;
    const int32_t number = file_.Reserve();
    if (!f->WriteTo(file_, number, error)) {
      file_.Abandon();
      return false;
    }
    fonts += " /F";
    AppendInt(fonts, f->id());
    fonts.push_back(' ');
    AppendInt(fonts, number);
    fonts += " 0 R";
  }
  if (!fonts.empty()) res += " /Font <<" + fonts + ">>";
  // Names run from 1 in vector order: image objects 12 and 15 give /Im1 12 0 R /Im2 15 0 R.
  auto list = [&res](const char* kind, const char* prefix, const std::vector<int32_t>& objects) {
    if (objects.empty()) return;
    res += " /";
    res += kind;
    res += " <<";
    for (size_t i = 0; i < objects.size(); ++i) {
      res += " /";
      res += prefix;
      AppendInt(res, static_cast<int64_t>(i + 1));
      res.push_back(' ');
      AppendInt(res, objects[i]);
      res += " 0 R";
    }
    res += ">>";
  };
  list("XObject", "Im", images_);
  list("Pattern", "P", patterns_);
  res += ">>";
  file_.WriteObject(res, resources_);

  std::string kids = "<</Type /Pages /Count ";
  AppendInt(kids, static_cast<int64_t>(page_objects_.size()));
  kids += " /Kids [";
  for (int32_t p : page_objects_) {
    AppendInt(kids, p);
    kids += " 0 R ";
  }
  kids += "]>>";
  file_.WriteObject(kids, pages_);
  std::string catalog = "<</Type /Catalog /Pages ";
  AppendInt(catalog, pages_);
  catalog += " 0 R>>";
  file_.WriteObject(catalog, catalog_);

  const std::string date = PdfDate();
  std::string info = "<</Title ";
  AppendTextString(info, title);
  info += " /Creator (Pagora) /Producer (Pagora PDF writer) /CreationDate (" + date +
          ") /ModDate (" + date + ")>>";
  file_.WriteObject(info, info_);
  // Failed writes along the way do not stop the code above; they are reported here, and the target
  // is then not replaced.
  return file_.Finish(catalog_, info_, error);
}

// Also run by the destructor. After a successful Finish it finds no pending pages and no open
// file, so it changes nothing.
void PdfDocument::Cancel() {
  // Pages still being built refer to this document: wait for them.
  for (auto& f : pending_) f.wait();
  pending_.clear();
  file_.Abandon();
}

}  // namespace platform::pdf
