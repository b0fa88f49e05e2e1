#include "platform/pdf/pdf_file.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace platform::pdf {

char* PutInt(char* at, int64_t value) {
  uint64_t v = static_cast<uint64_t>(value);
  if (value < 0) {
    *at++ = '-';
    v = ~v + 1;
  }
  // Digits from the right into a scratch of the longest number, then moved.
  char digits[20];
  char* d = digits + sizeof digits;
  do {
    *--d = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  const size_t n = static_cast<size_t>(digits + sizeof digits - d);
  std::memcpy(at, d, n);
  return at + n;
}

char* PutReal(char* at, double value) {
  const int64_t thousandths = std::llround(value * 1000.0);
  if (thousandths % 1000 == 0) return PutInt(at, thousandths / 1000);
  if (thousandths < 0) *at++ = '-';
  const uint64_t a = static_cast<uint64_t>(thousandths < 0 ? -thousandths : thousandths);
  at = PutInt(at, static_cast<int64_t>(a / 1000));
  *at++ = '.';
  // Three decimals without their trailing zeros (the last one is not zero).
  const char frac[3] = {static_cast<char>('0' + a / 100 % 10), static_cast<char>('0' + a / 10 % 10),
                        static_cast<char>('0' + a % 10)};
  int n = 3;
  while (frac[n - 1] == '0') --n;
  std::memcpy(at, frac, static_cast<size_t>(n));
  return at + n;
}

void AppendInt(std::string& out, int64_t value) {
  char buf[kMaxNumberChars];
  out.append(buf, PutInt(buf, value));
}

void AppendReal(std::string& out, double value) {
  char buf[kMaxNumberChars];
  out.append(buf, PutReal(buf, value));
}

void AppendTextString(std::string& out, std::u16string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "<FEFF";
  for (char16_t c : text) {
    out.push_back(kHex[(c >> 12) & 15]);
    out.push_back(kHex[(c >> 8) & 15]);
    out.push_back(kHex[(c >> 4) & 15]);
    out.push_back(kHex[c & 15]);
  }
  out.push_back('>');
}

std::string Deflate(std::string_view data, int level) {
  // A compressor per thread and level: pages are compressed on several
  // threads at once, and making one costs more than a small stream.
  struct Compressor {
    libdeflate_compressor* c = nullptr;
    int level = -1;
    ~Compressor() {
      if (c != nullptr) libdeflate_free_compressor(c);
    }
  };
  static thread_local Compressor compressor;
  if (compressor.c == nullptr || compressor.level != level) {
    if (compressor.c != nullptr) libdeflate_free_compressor(compressor.c);
    compressor.c = libdeflate_alloc_compressor(level);
    compressor.level = level;
  }
  if (compressor.c == nullptr) return {};
  std::string out(libdeflate_zlib_compress_bound(compressor.c, data.size()), '\0');
  const size_t size =
      libdeflate_zlib_compress(compressor.c, data.data(), data.size(), out.data(), out.size());
  out.resize(size);
  return out;
}

PdfFile::~PdfFile() { Abandon(); }

bool PdfFile::Open(const std::string& target, std::string& error) {
  Abandon();
  namespace fs = std::filesystem;
  target_ = target;
  const fs::path path(target);
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    // A device or a pipe (/dev/stdout, a FIFO) is written in place: there is
    // nothing to rename over it, and nothing stored there to protect.
    file_ = std::fopen(target.c_str(), "wb");
    if (file_ == nullptr) {
      error = "cannot write " + target + ": " + std::strerror(errno);
      return false;
    }
    temp_.clear();
    direct_ = true;
    offsets_.assign(1, 0);
    position_ = 0;
    failed_ = false;
    write_errno_ = 0;
    Write("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    return true;
  }
  direct_ = false;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    error = "cannot create a file in " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  // A new file gets the permissions a plain create would give it, a
  // replaced one keeps its own.
  const mode_t mask = umask(0);
  umask(mask);
  mode_t mode = 0666 & ~mask;
  if (fs::is_regular_file(status)) mode = static_cast<mode_t>(status.permissions()) & 07777;
  fchmod(fd, mode);
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    error = std::string("cannot write the file: ") + std::strerror(errno);
    close(fd);
    unlink(pattern.c_str());
    return false;
  }
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  temp_ = pattern;
  offsets_.assign(1, 0);
  position_ = 0;
  failed_ = false;
  write_errno_ = 0;
  // The header's second line marks the file as binary.
  Write("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
  return true;
}

void PdfFile::Write(std::string_view bytes) {
  if (file_ == nullptr || failed_) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    failed_ = true;
    write_errno_ = errno;
  }
  position_ += static_cast<int64_t>(bytes.size());
}

int32_t PdfFile::Reserve() {
  offsets_.push_back(0);
  return static_cast<int32_t>(offsets_.size() - 1);
}

int32_t PdfFile::BeginObject(int32_t number) {
  if (number == 0) number = Reserve();
  offsets_[static_cast<size_t>(number)] = position_;
  std::string head;
  AppendInt(head, number);
  head += " 0 obj\n";
  Write(head);
  return number;
}

void PdfFile::EndObject() { Write("\nendobj\n"); }

int32_t PdfFile::WriteObject(std::string_view body, int32_t number) {
  number = BeginObject(number);
  Write(body);
  EndObject();
  return number;
}

int32_t PdfFile::WriteStream(std::string_view dict, std::string_view data, int32_t number) {
  number = BeginObject(number);
  std::string head = "<<";
  head += dict;
  head += " /Length ";
  AppendInt(head, static_cast<int64_t>(data.size()));
  head += ">>\nstream\n";
  Write(head);
  Write(data);
  Write("\nendstream");
  EndObject();
  return number;
}

bool PdfFile::Finish(int32_t root, int32_t info, std::string& error) {
  if (file_ == nullptr) {
    error = "no document is open";
    return false;
  }
  for (size_t i = 1; i < offsets_.size(); ++i) {
    if (offsets_[i] == 0) {
      // An object number handed out and never written: the file would be
      // broken, so an unused one becomes an empty object.
      WriteObject("null", static_cast<int32_t>(i));
    }
  }
  const int64_t xref = position_;
  std::string table = "xref\n0 ";
  AppendInt(table, static_cast<int64_t>(offsets_.size()));
  table += "\n0000000000 65535 f \n";
  char entry[24];
  for (size_t i = 1; i < offsets_.size(); ++i) {
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offsets_[i]));
    table += entry;
  }
  table += "trailer\n<</Size ";
  AppendInt(table, static_cast<int64_t>(offsets_.size()));
  table += " /Root ";
  AppendInt(table, root);
  table += " 0 R /Info ";
  AppendInt(table, info);
  table += " 0 R>>\nstartxref\n";
  AppendInt(table, xref);
  table += "\n%%EOF\n";
  Write(table);
  if (!failed_ && std::fflush(file_) != 0) {
    failed_ = true;
    write_errno_ = errno;
  }
  if (!failed_ && !direct_ && fsync(fileno(file_)) != 0 && errno != EINVAL && errno != EROFS) {
    failed_ = true;
    write_errno_ = errno;
  }
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (!failed_ && closed != 0) {
    failed_ = true;
    write_errno_ = errno;
  }
  if (failed_) {
    error = "cannot write " + target_ + ": " + std::strerror(write_errno_ ? write_errno_ : EIO);
    unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  if (direct_) return true;
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    error = "cannot write " + target_ + ": " + std::strerror(errno);
    unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  return true;
}

void PdfFile::Abandon() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
}

}  // namespace platform::pdf
