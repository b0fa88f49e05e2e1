#include "platform/pdf/pdf_file.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <mutex>

namespace platform::pdf {

namespace {

// "00" to "99": two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* PutPair(char* at, uint32_t two_digits) {
  std::memcpy(at, kDigitPairs + 2 * two_digits, 2);
  return at + 2;
}

}  // namespace

char* PutInt(char* at, int64_t value) {
  uint64_t v = static_cast<uint64_t>(value);
  if (value < 0) {
    *at++ = '-';
    v = ~v + 1;
  }
  // The numbers of a page's operators have one to four digits: those are
  // written straight, a pair of digits at a time.
  if (v < 10) {
    *at = static_cast<char>('0' + v);
    return at + 1;
  }
  if (v < 100) return PutPair(at, static_cast<uint32_t>(v));
  if (v < 10000) {
    const auto high = static_cast<uint32_t>(v / 100);
    const auto low = static_cast<uint32_t>(v % 100);
    if (high < 10) {
      *at++ = static_cast<char>('0' + high);
    } else {
      at = PutPair(at, high);
    }
    return PutPair(at, low);
  }
  int n = 1;
  for (uint64_t rest = v; rest >= 10; rest /= 10) ++n;
  char* end = at + n;
  do {
    *--end = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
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

namespace {

namespace fs = std::filesystem;

// Temporary files that carry a name while they are written (where the file
// system has no unnamed ones) or for the moment between linking a finished
// document and renaming it over its target. A signal that ends the program
// (SIGINT, SIGTERM, SIGHUP) removes them before the program goes, so that no
// hidden partial document is left beside the target.
class NamedTemporaries {
 public:
  static NamedTemporaries& Get() {
    static NamedTemporaries* temporaries = new NamedTemporaries();
    return *temporaries;
  }

  // A slot for `path`, or -1 when every slot is taken (the file is then
  // still removed on every ordinary way out, only not on a signal).
  int Add(const std::string& path) {
    if (path.size() >= kPathSize) return -1;
    InstallHandlers();
    for (int i = 0; i < kSlots; ++i) {
      int expected = kFree;
      if (!slots_[i].state.compare_exchange_strong(expected, kFilling)) continue;
      std::memcpy(slots_[i].path, path.c_str(), path.size() + 1);
      slots_[i].state.store(kLive);
      return i;
    }
    return -1;
  }
  void Remove(int slot) {
    if (slot >= 0) slots_[slot].state.store(kFree);
  }

 private:
  static constexpr int kSlots = 32;
  static constexpr size_t kPathSize = 4096;
  static constexpr int kFree = 0, kFilling = 1, kLive = 2;
  struct Slot {
    std::atomic<int> state{kFree};
    char path[kPathSize];
  };
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

  void InstallHandlers() {
    std::call_once(installed_, [this] {
      for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction ours {};
        ours.sa_handler = &NamedTemporaries::OnSignal;
        sigemptyset(&ours.sa_mask);
        if (sigaction(kSignals[i], nullptr, &previous_[i]) != 0) continue;
        // A signal the program ignores stays ignored.
        if (previous_[i].sa_handler == SIG_IGN) continue;
        sigaction(kSignals[i], &ours, nullptr);
      }
    });
  }

  // Only async-signal-safe calls: unlink, sigaction, raise.
  static void OnSignal(int signal) {
    NamedTemporaries& self = Get();
    for (Slot& slot : self.slots_) {
      if (slot.state.load() == kLive) unlink(slot.path);
    }
    for (size_t i = 0; i < std::size(kSignals); ++i) {
      if (kSignals[i] != signal) continue;
      const struct sigaction& previous = self.previous_[i];
      if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL &&
          previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);  // the program's own handler decides
        return;
      }
      if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(signal, nullptr, nullptr);
        return;
      }
      // The default action ends the program: take it, as it would have been.
      sigaction(signal, &previous, nullptr);
      raise(signal);
      return;
    }
  }

  Slot slots_[kSlots];
  struct sigaction previous_[std::size(kSignals)]{};
  std::once_flag installed_;
};

// The file a path names once its symbolic links are followed, as an open()
// would follow them; the path itself when it names no link. A link that
// names a file not yet there gives that file's path.
fs::path FollowLinks(const fs::path& path, std::string& error) {
  fs::path p = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
    const fs::path to = fs::read_symlink(p, ec);
    if (ec) {
      error = ec.message();
      return {};
    }
    p = to.is_absolute() ? to : (p.has_parent_path() ? p.parent_path() : fs::path(".")) / to;
  }
  error = std::strerror(ELOOP);
  return {};
}

// "folder/.NAME.XXXXXX" with the X replaced, a name not taken yet.
std::string TemporaryPattern(const fs::path& path) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  return (folder / ("." + path.filename().string() + ".XXXXXX")).string();
}

std::string FillPattern(std::string pattern) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::atomic<uint64_t> counter{0};
  uint64_t seed =
      (static_cast<uint64_t>(getpid()) << 32) ^
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  for (size_t i = pattern.size() - 6; i < pattern.size(); ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    pattern[i] = kChars[(seed >> 33) % (sizeof kChars - 1)];
  }
  return pattern;
}

}  // namespace

bool PdfFile::Open(const std::string& target, std::string& error) {
  Abandon();
  // A symbolic link is written through: the document replaces the file it
  // names, and the link stays a link.
  std::string why;
  const fs::path path = FollowLinks(fs::path(target), why);
  if (path.empty()) {
    error = "cannot write " + target + ": " + why;
    return false;
  }
  target_ = path.string();
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    // A device or a pipe (/dev/stdout, a FIFO) is written in place: there is
    // nothing to rename over it, and nothing stored there to protect.
    file_ = std::fopen(target_.c_str(), "wb");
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
  // A file its owner made read-only is not replaced, even by a user whom the
  // system would let write it.
  if (fs::is_regular_file(status) && (access(target_.c_str(), W_OK) != 0 ||
                                      (static_cast<unsigned>(status.permissions()) & 0222) == 0)) {
    error = "cannot write " + target + ": the file is read-only";
    return false;
  }
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // A new file gets the permissions a plain create would give it, a
  // replaced one keeps its own.
  const mode_t mask = umask(0);
  umask(mask);
  mode_t mode = 0666 & ~mask;
  if (fs::is_regular_file(status)) mode = static_cast<mode_t>(status.permissions()) & 07777;
  // Written through a file without a name where the file system has them:
  // a program that ends in the middle leaves nothing behind. Elsewhere the
  // temporary file's name is known to the signal handlers, which remove it.
  int fd = unnamed_ ? open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
  std::string pattern;
  if (fd < 0) {
    pattern = TemporaryPattern(path);
    fd = mkstemp(pattern.data());
    if (fd < 0) {
      error = "cannot create a file in " + folder.string() + ": " + std::strerror(errno);
      return false;
    }
    temp_slot_ = NamedTemporaries::Get().Add(pattern);
  }
  fchmod(fd, mode);
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    error = std::string("cannot write the file: ") + std::strerror(errno);
    close(fd);
    if (!pattern.empty()) unlink(pattern.c_str());
    NamedTemporaries::Get().Remove(temp_slot_);
    temp_slot_ = -1;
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

bool PdfFile::LinkUnnamed() {
  // The finished file gets a temporary name in the target's folder, to be
  // renamed over the target in one step.
  const std::string fd_path = "/proc/self/fd/" + std::to_string(fileno(file_));
  const std::string pattern = TemporaryPattern(fs::path(target_));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = FillPattern(pattern);
    temp_slot_ = NamedTemporaries::Get().Add(name);
    int linked = linkat(AT_FDCWD, fd_path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT) {
      // No /proc: link the descriptor itself (needs the right to do so).
      linked = linkat(fileno(file_), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    }
    if (linked == 0) {
      temp_ = name;
      return true;
    }
    const int why = errno;
    NamedTemporaries::Get().Remove(temp_slot_);
    temp_slot_ = -1;
    if (why != EEXIST) {
      write_errno_ = why;
      return false;
    }
  }
  write_errno_ = EEXIST;
  return false;
}

std::string PdfFile::failure() const { return std::strerror(write_errno_ ? write_errno_ : EIO); }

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
  if (!failed_ && !direct_ && temp_.empty() && !LinkUnnamed()) failed_ = true;
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (!failed_ && closed != 0) {
    failed_ = true;
    write_errno_ = errno;
  }
  if (failed_) {
    error = "cannot write " + target_ + ": " + std::strerror(write_errno_ ? write_errno_ : EIO);
    RemoveTemporary();
    return false;
  }
  if (direct_) return true;
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    error = "cannot write " + target_ + ": " + std::strerror(errno);
    RemoveTemporary();
    return false;
  }
  temp_.clear();
  NamedTemporaries::Get().Remove(temp_slot_);
  temp_slot_ = -1;
  return true;
}

void PdfFile::RemoveTemporary() {
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  NamedTemporaries::Get().Remove(temp_slot_);
  temp_slot_ = -1;
}

void PdfFile::Abandon() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  RemoveTemporary();
}

}  // namespace platform::pdf
