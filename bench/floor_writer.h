#pragma once
// The floor of the table workload W(N): the least a PDF writer must do to
// put the same table on the same pages, with no layout engine, no page store
// and no device abstraction in between. It reads the CSV file in one pass,
// looks each character's glyph up once per code point, writes per cell one
// clip and one TJ, the grid lines of a page as one stroked path, deflates
// the pages on as many threads as the project's PDF printer uses, and embeds
// the font as a subset with its ToUnicode map. The whole job is measured as
// a ratio of this.

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/pdf/pdf_file.h"
#include "platform/pdf/pdf_fonts.h"

namespace floor_writer {

// The page the job lays W(N) out on: A4 at 600 dots per inch, eight columns
// of 472 pixels, rows of 98 pixels, the font's em 69 pixels; the places are
// those the PDF printer gives the grid's cells.
struct Geometry {
  static constexpr int kDpi = 600;
  static constexpr int kLeft = 155;
  static constexpr int kTop = 579;
  static constexpr int kBottom = 6400;
  static constexpr int kColWidth = 472;
  static constexpr int kRowHeight = 98;
  static constexpr int kEm = 69;
  static constexpr int kTextDx = 13;
  static constexpr int kBaselineDy = 67;
  static constexpr int kLine = 3;
};

struct Result {
  int pages = 0;
  size_t rows = 0;
  std::string error;
};

namespace detail {

using platform::pdf::PutInt;

template <size_t N>
char* Put(char* at, const char (&literal)[N]) {
  return std::copy_n(literal, N - 1, at);
}

// Fields of a CSV without quoting, as views into the file's text.
inline void SplitRows(const std::string& text, size_t cols, std::vector<std::string_view>& cells) {
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '\n';
    if (c == ',' || c == '\n') {
      size_t end = i;
      if (end > start && text[end - 1] == '\r') --end;
      if (c == '\n' && i == start) {  // an empty line
        start = i + 1;
        continue;
      }
      cells.emplace_back(text.data() + start, end - start);
      start = i + 1;
    }
  }
  cells.resize(cells.size() / cols * cols);
}

// Pages deflated on worker threads, handed back in page order.
class Deflater {
 public:
  explicit Deflater(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Run(); });
  }
  ~Deflater() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  // Queues a page.
  void Post(std::string page) {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(Job{std::move(page), {}, false, false});
    ready_.notify_one();
  }
  // Whether so many pages wait that the next should wait for the oldest, so
  // that memory stays flat.
  bool Full() {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size() >= kInFlight;
  }
  // The oldest page, deflated; waits for it when `wait`. False when none.
  bool Take(std::string& out, bool wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (jobs_.empty()) return false;
    if (!jobs_.front().built) {
      if (!wait) return false;
      built_.wait(lock, [this] { return jobs_.front().built; });
    }
    out = std::move(jobs_.front().out);
    jobs_.pop_front();
    return true;
  }

 private:
  static constexpr size_t kInFlight = 32;
  struct Job {
    std::string in;
    std::string out;
    bool taken;
    bool built;
  };
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] {
        return done_ ||
               std::any_of(jobs_.begin(), jobs_.end(), [](const Job& j) { return !j.taken; });
      });
      if (done_) return;
      auto it = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& j) { return !j.taken; });
      it->taken = true;
      Job* job = &*it;  // a deque keeps its elements in place at the ends
      std::string in = std::move(job->in);
      lock.unlock();
      std::string out = platform::pdf::Deflate(in, 4);
      lock.lock();
      job->out = std::move(out);
      job->built = true;
      built_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable built_;
  std::deque<Job> jobs_;
  bool done_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace detail

// Prints the CSV file `csv` (a header row and rows of `cols` fields) as the
// table of W(N), the header repeated on every page, into `pdf`.
inline Result PrintTable(const std::string& csv, const std::string& pdf, size_t cols) {
  using G = Geometry;
  using detail::Put;
  using detail::PutInt;
  Result result;
  std::ifstream in(csv, std::ios::binary);
  if (!in) {
    result.error = "cannot read " + csv;
    return result;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string_view> cells;
  cells.reserve(text.size() / 8);
  detail::SplitRows(text, cols, cells);
  const size_t rows = cells.size() / cols;
  if (rows == 0) {
    result.error = "no rows";
    return result;
  }

  platform::pdf::FontSet fonts;
  platform::Font font;
  font.height = -G::kEm;
  font.face = u"Arial";
  platform::pdf::FontFace* face = fonts.FaceFor(font);
  // Glyph numbers as four hex digits, once per code point.
  std::array<std::array<char, 4>, 128> hex{};
  std::array<bool, 128> used{};
  for (char32_t c = 0; c < 128; ++c) {
    const uint32_t g = c >= 0x20 ? face->NominalGlyph(c) : 0;
    static const char kHex[] = "0123456789ABCDEF";
    hex[c] = {kHex[(g >> 12) & 15], kHex[(g >> 8) & 15], kHex[(g >> 4) & 15], kHex[g & 15]};
  }

  platform::pdf::PdfFile file;
  if (!file.Open(pdf, result.error)) return result;
  const int32_t catalog = file.Reserve();
  const int32_t pages_object = file.Reserve();
  const int32_t font_object = file.Reserve();
  const int32_t resources =
      file.WriteObject("<< /Font << /F1 " + std::to_string(font_object) + " 0 R >> >>");
  std::vector<int32_t> page_objects;
  const size_t per_page = static_cast<size_t>((G::kBottom - G::kTop) / G::kRowHeight) - 1;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  detail::Deflater deflater(threads);
  const auto write_page = [&](const std::string& stream) {
    const int32_t contents = file.WriteStream("/Filter /FlateDecode", stream);
    std::string page = "<< /Type /Page /Parent " + std::to_string(pages_object) +
                       " 0 R /MediaBox [0 0 595.276 841.89] /Resources " +
                       std::to_string(resources) + " 0 R /Contents " + std::to_string(contents) +
                       " 0 R >>";
    page_objects.push_back(file.WriteObject(page));
  };

  std::string ops;
  char buf[256];
  const auto cell = [&](size_t r, int y) {
    for (size_t c = 0; c < cols; ++c) {
      const std::string_view t = cells[r * cols + c];
      const int x = G::kLeft + static_cast<int>(c) * G::kColWidth;
      char* p = buf;
      p = Put(p, "q ");
      p = PutInt(p, x + G::kLine);
      *p++ = ' ';
      p = PutInt(p, y + G::kLine);
      p = Put(p, " 466 95 re W n BT 1 0 0 -1 ");
      p = PutInt(p, x + G::kTextDx);
      *p++ = ' ';
      p = PutInt(p, y + G::kBaselineDy);
      p = Put(p, " Tm [<");
      ops.append(buf, p);
      for (char ch : t) {
        const auto u = static_cast<unsigned char>(ch) & 127;
        used[u] = true;
        ops.append(hex[u].data(), 4);
      }
      ops += ">]TJ ET Q\n";
    }
  };
  for (size_t row = 1; row < rows;) {
    ops.clear();
    ops.reserve(1 << 17);
    ops += "0.12 0 0 -0.12 0 842 cm\n0.753 0.753 0.753 rg ";
    char* p = PutInt(buf, G::kLeft);
    *p++ = ' ';
    p = PutInt(p, G::kTop);
    *p++ = ' ';
    p = PutInt(p, static_cast<int64_t>(cols) * G::kColWidth);
    p = Put(p, " 98 re f 0 g /F1 69 Tf\n");
    ops.append(buf, p);
    cell(0, G::kTop);
    int y = G::kTop + G::kRowHeight;
    const size_t end = std::min(rows, row + per_page);
    for (; row < end; ++row, y += G::kRowHeight) cell(row, y);
    // The grid: every line of the page in one path, stroked once.
    ops += "3 w\n";
    const int right = G::kLeft + static_cast<int>(cols) * G::kColWidth;
    for (int ly = G::kTop; ly <= y; ly += G::kRowHeight) {
      p = PutInt(buf, G::kLeft);
      *p++ = ' ';
      p = PutInt(p, ly + 1);
      p = Put(p, " m ");
      p = PutInt(p, right);
      *p++ = ' ';
      p = PutInt(p, ly + 1);
      p = Put(p, " l\n");
      ops.append(buf, p);
    }
    for (size_t c = 0; c <= cols; ++c) {
      const int lx = G::kLeft + static_cast<int>(c) * G::kColWidth + 1;
      p = PutInt(buf, lx);
      *p++ = ' ';
      p = PutInt(p, G::kTop);
      p = Put(p, " m ");
      p = PutInt(p, lx);
      *p++ = ' ';
      p = PutInt(p, y);
      p = Put(p, " l\n");
      ops.append(buf, p);
    }
    ops += "S\n";
    std::string built;
    while (deflater.Take(built, deflater.Full())) write_page(built);
    deflater.Post(std::move(ops));
    ops = std::string();
  }
  std::string built;
  while (deflater.Take(built, true)) write_page(built);

  std::map<uint32_t, std::u16string> glyphs;
  for (char32_t c = 0x20; c < 128; ++c) {
    if (used[c]) glyphs[face->NominalGlyph(c)] = std::u16string(1, static_cast<char16_t>(c));
  }
  face->NoteGlyphs(glyphs);
  if (!face->WriteTo(file, font_object, result.error)) return result;
  std::string kids = "<< /Type /Pages /Count " + std::to_string(page_objects.size()) + " /Kids [";
  for (int32_t k : page_objects) kids += std::to_string(k) + " 0 R ";
  kids += "] >>";
  file.WriteObject(kids, pages_object);
  file.WriteObject("<< /Type /Catalog /Pages " + std::to_string(pages_object) + " 0 R >>", catalog);
  const int32_t info = file.WriteObject("<< /Title (W) >>");
  if (!file.Finish(catalog, info, result.error)) return result;
  result.pages = static_cast<int>(page_objects.size());
  result.rows = rows - 1;
  return result;
}

}  // namespace floor_writer
