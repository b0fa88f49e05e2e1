#pragma once
// The byte level of a PDF file: numbered objects written one after another,
// their offsets kept for the cross-reference table, streams compressed with
// deflate. The file is written to a temporary file beside the target (one
// without a name where the file system allows it) and renamed over it only
// when the document is complete, so a document that fails or is cancelled,
// or a program ended by a signal while it writes, never damages the file
// that was there before nor leaves a partial one beside it. A symbolic link
// is written through; a read-only target is refused.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform::pdf {

// Appends numbers and names to a byte buffer the way content streams and
// dictionaries need them: integers as they are, reals with at most three
// decimals and no trailing zeros.
void AppendInt(std::string& out, int64_t value);
void AppendReal(std::string& out, double value);
// The same written at `at`, returning the end: for operators assembled in a
// small buffer and appended at once. A number takes at most kMaxNumberChars.
inline constexpr size_t kMaxNumberChars = 26;
char* PutInt(char* at, int64_t value);
char* PutReal(char* at, double value);
// A text string in UTF-16BE with a byte-order mark, as a hex string.
void AppendTextString(std::string& out, std::u16string_view text);

// Deflate-compresses `data` (zlib format, as /FlateDecode reads it) with
// libdeflate, several times faster than zlib for the same size.
std::string Deflate(std::string_view data, int level = 6);

class PdfFile {
 public:
  PdfFile() = default;
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // Opens a temporary file in the folder of `target`; false with a message
  // in `error` when it cannot.
  bool Open(const std::string& target, std::string& error);
  // Reserves the next object number (written later with BeginObject).
  int32_t Reserve();
  // Starts object `number` (reserved before) or a new one when 0; returns
  // its number. The caller writes the object's body and calls EndObject.
  int32_t BeginObject(int32_t number = 0);
  void EndObject();
  // A whole object: a dictionary body.
  int32_t WriteObject(std::string_view body, int32_t number = 0);
  // A stream object: `dict` is the inside of the stream's dictionary without
  // its length (for example "/Filter /FlateDecode"); `data` goes as it is.
  int32_t WriteStream(std::string_view dict, std::string_view data, int32_t number = 0);
  void Write(std::string_view bytes);

  // Writes the cross-reference table and the trailer, flushes and syncs the
  // file and renames it over the target. False with a message when any write
  // failed or an object reserved was never written.
  bool Finish(int32_t root, int32_t info, std::string& error);
  // Removes the temporary file; the target stays as it was.
  void Abandon();
  bool failed() const { return failed_; }
  // Why the first failed write failed ("No space left on device").
  std::string failure() const;
  // Writes through a named temporary file even where unnamed ones exist
  // (the way of file systems without them), for tests of that way.
  void UseNamedTemporary() { unnamed_ = false; }

 private:
  std::FILE* file_ = nullptr;
  std::string target_;
  std::string temp_;
  std::vector<int64_t> offsets_{0};  // by object number; 0 unwritten
  int64_t position_ = 0;
  bool failed_ = false;
  bool direct_ = false;  // writing to a device or pipe in place
  int write_errno_ = 0;
  bool unnamed_ = true;
  int temp_slot_ = -1;  // the temporary file's slot for the signal handlers

  bool LinkUnnamed();
  void RemoveTemporary();
};

}  // namespace platform::pdf
