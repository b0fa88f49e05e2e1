#pragma once
// Form files of the classic form designer (.frm, text) and their binary
// companions (.frx), read into a tree of blocks.
//
//   VERSION 5.00
//   Object = "{...}#1.0#0"; "GRID.OCX"
//   Begin VB.Form Form1
//      Caption         =   "Orders"
//      BeginProperty Font
//         Name            =   "Arial"
//         Size            =   9.75
//      EndProperty
//      Begin VB.Label Label1
//         Caption         =   "Name:"
//         Left            =   120
//      End
//   End
//   Attribute VB_Name = "Form1"
//   ... code ...
//
// The parser only checks the syntax and types the values; what the values mean
// for each class is the loader's business (frm_loader.h). The text is decoded
// from the code page of the machine that saved it into 16-bit text first; every
// syntax element is plain ASCII, and no lead or trail byte of the supported
// double-byte code pages can be a quote, an apostrophe or a line feed, so the
// decoded text splits into lines and tokens exactly as the bytes do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::forms {

// Limits far above any real form, so that a damaged or hostile file fails
// with its line instead of exhausting the stack or the memory:
// Begin and BeginProperty blocks nested at most this deep (the form's own
// block counts as the first level);
inline constexpr size_t kMaxBlockNesting = 200;
// and one value (a caption, a text, a list item) at most this many
// characters long in the form file and its .frx files. (A content file holds
// the user's data: its values are bounded by the size of the file alone.)
inline constexpr size_t kMaxValueLength = size_t{1} << 20;

// "a value of N characters, longer than the 1048576 a value may have".
std::u16string TooLongMessage(size_t length);

// A failure of a form file or of one of the files it refers to: the file, the
// 1-based line (0 when the fault is not on one line) and what is wrong.
struct LoadError {
  std::u16string file;
  int32_t line = 0;
  std::u16string message;

  // "Form1.frm:12: message" (the line left out when it is 0), UTF-8.
  std::string Describe() const;
};

// Something odd the loader could work around (a missing .frx, characters the
// code page cannot decode, a value a control refused); same shape as an error.
using LoadWarning = LoadError;

// A value or a load error.
template <class T>
class Loaded {
 public:
  Loaded(T value) : v_(std::move(value)) {}          // NOLINT: implicit by design
  Loaded(LoadError error) : v_(std::move(error)) {}  // NOLINT

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const LoadError& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, LoadError> v_;
};

// ---------------------------------------------------------------------------
// Code pages.

// The code page (an iconv name) the fonts of a form suggest: the most frequent
// character set among the `Charset = n` lines that is not the plain western
// one, mapped to the code page Windows uses for it (204 -> "CP1251",
// 134 -> "CP936", 238 -> "CP1250", ...); "CP1252" when there is none.
std::string GuessCodePage(std::string_view bytes);

// The code page Windows uses for a font character set; empty when the set has
// none (the symbol and OEM sets).
std::string CodePageOfCharset(int32_t charset);

// The text a font of the symbol character set (2) shows for `bytes`: the
// bytes are glyph codes, not characters. For the standard "Symbol" face they
// become the Unicode characters of its encoding (0x61 -> U+03B1, 0xAE ->
// U+2192); codes that face leaves empty, and every code of another symbol face
// (dingbats, phonetic or custom fonts), stay in the private use area such
// faces use, U+F000 + byte. Bytes below 0x20 are kept as they are.
std::u16string SymbolText(std::string_view bytes, std::u16string_view face);

struct DecodedText {
  std::u16string text;
  // Bytes that are not valid in the code page; each became U+FFFD.
  int32_t invalid_bytes = 0;
};

// Decodes `bytes` from `code_page` with iconv. Fails (line 0, no file) when
// the system does not know the code page.
Loaded<DecodedText> DecodeText(std::string_view bytes, const std::string& code_page);

// ---------------------------------------------------------------------------
// The tree.

struct FrmValue {
  enum class Kind {
    kInteger,    // 120, -1
    kDouble,     // 8.25, 1E+10
    kHex,        // &H8000000F& (the trailing & marks a 32-bit value)
    kBoolean,    // True / False, or -1 'True / 0 'False
    kString,     // "text" with doubled quotes
    kFrxRecord,  // "Form1.frx":0000: a record in the binary file
    kFrxString,  // $"Form1.frx":62B7D: a string kept in the binary file
    kRaw,        // anything else, kept as written
  };
  Kind kind = Kind::kRaw;
  int64_t integer = 0;     // kInteger, kHex (as a signed 32-bit bit pattern), kBoolean (-1 / 0)
  double number = 0;       // kDouble; also the value of kInteger and kHex
  bool long_hex = false;   // kHex with the trailing &
  std::u16string text;     // kString, kRaw; the .frx file name of kFrxRecord / kFrxString
  uint32_t offset = 0;     // kFrxRecord, kFrxString
  std::u16string comment;  // the text after the apostrophe, trimmed

  bool IsFrx() const { return kind == Kind::kFrxRecord || kind == Kind::kFrxString; }
  bool IsNumber() const {
    return kind == Kind::kInteger || kind == Kind::kDouble || kind == Kind::kHex ||
           kind == Kind::kBoolean;
  }
};

struct FrmProperty {
  std::u16string name;  // as written: "Caption", "Object.Width", "_ExtentX", "Tab(0).Caption"
  FrmValue value;
  int32_t line = 0;
};

// BeginProperty Name {guid} ... EndProperty.
struct FrmPropertyBlock {
  std::u16string name;
  std::u16string guid;  // with its braces; empty when none is written
  int32_t line = 0;
  std::vector<FrmProperty> properties;
  std::vector<FrmPropertyBlock> blocks;

  const FrmProperty* Find(std::u16string_view name) const;  // any case
};

// Begin Library.Class Name ... End.
struct FrmBlock {
  std::u16string library;     // "VB", "MSFlexGridLib"; empty when the class has no dot
  std::u16string class_name;  // "Form", "MSFlexGrid"
  std::u16string name;
  std::optional<int16_t> index;  // the Index property of a control array element
  int32_t line = 0;
  int32_t end_line = 0;
  std::vector<FrmProperty> properties;
  std::vector<FrmPropertyBlock> blocks;
  std::vector<FrmBlock> children;

  const FrmProperty* Find(std::u16string_view name) const;  // any case
  const FrmPropertyBlock* FindBlock(std::u16string_view name) const;
};

struct FrmDocument {
  int32_t version_major = 0;  // 4, 5 or 6
  int32_t version_minor = 0;
  // The Object = lines, as written after the equals sign.
  std::vector<std::u16string> objects;
  FrmBlock form;
  // The code page the text was decoded from.
  std::string code_page;
  int32_t invalid_bytes = 0;
};

struct FrmParseOptions {
  // The iconv name of the code page of the saving machine; empty to guess it
  // from the fonts' character sets (GuessCodePage).
  std::string code_page;
};

// Parses the bytes of a form file. `file` names it in errors.
Loaded<FrmDocument> ParseFrm(std::string_view bytes, const FrmParseOptions& options,
                             std::u16string_view file);

// ---------------------------------------------------------------------------
// The binary companion file.
//
// It has no header of its own: a property written as "Form1.frx":00A4 names
// the record that starts at byte 0xA4. A record is one of
//   - a short string: a 1-byte length (0..254), or 0xFF and a 16-bit length,
//     then the bytes;
//   - a long string: a 32-bit length, then the bytes (the $"Form1.frx":00A4
//     strings);
//   - a picture (pictures, icons, mouse icons): a 32-bit length of what
//     follows, the signature "lt\0\0", a 32-bit length of the data (8 less
//     than the first), then the data; an empty picture is these 12 bytes;
//   - a picture of an outside control (the images of an image list, tab
//     pictures): a 32-bit length of what follows, a 16-byte class id, then
//     "lt\0\0", the 32-bit length of the data (24 less than the first) and
//     the data;
//   - a list (List): a 16-bit count, a 16-bit word that is not an item (the
//     designer writes the longest item's length there, at least 3), then each
//     item as a 16-bit length and its bytes; an empty list is the count alone,
//     00 00; item data (ItemData) has the same layout, each value written as
//     decimal text;
//   - anything else an outside control keeps there (its bindings, its OLE
//     state, ...), which only that control can read.
// All numbers are little-endian. Strings are in the form's code page.
// Messages give offsets in hexadecimal, as the form file writes them.
class FrxFile {
 public:
  FrxFile() = default;
  explicit FrxFile(std::string bytes) : bytes_(std::move(bytes)) {}

  size_t size() const { return bytes_.size(); }
  const std::string& bytes() const { return bytes_; }

  // Whether a picture record of either form starts at `offset`.
  bool IsBlob(uint32_t offset) const;
  // A string record of either length form. A long string is told from a short
  // one by its length: a short string's first bytes read as a 32-bit length
  // run past the end of any file of plausible size, as its text follows.
  Loaded<std::string> ReadString(uint32_t offset) const;
  Loaded<std::string> ReadShortString(uint32_t offset) const;
  Loaded<std::string> ReadLongString(uint32_t offset) const;
  // The data of a picture record of either form.
  Loaded<std::string> ReadBlob(uint32_t offset) const;
  Loaded<std::vector<std::string>> ReadList(uint32_t offset) const;
  Loaded<std::vector<int32_t>> ReadItemData(uint32_t offset) const;
  // The bytes from `offset` up to `end` (clamped to the file), unread: the
  // record of an outside control. Never fails; an offset past the end gives
  // no bytes.
  std::string ReadOpaque(uint32_t offset, uint64_t end) const;

  // An offset as the form file writes it: "00A4".
  static std::u16string OffsetText(uint32_t offset);

 private:
  LoadError PastEnd(uint32_t offset, const char* what) const;
  // Where the "lt\0\0" signature of a picture record at `offset` is; 0 when
  // none is.
  uint64_t BlobSignatureAt(uint32_t offset) const;
  bool Has(uint64_t offset, uint64_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  uint32_t U8(size_t at) const { return static_cast<uint8_t>(bytes_[at]); }
  uint32_t U16(size_t at) const { return U8(at) | (U8(at + 1) << 8); }
  uint32_t U32(size_t at) const { return U16(at) | (U16(at + 2) << 16); }

  std::string bytes_;
};

}  // namespace platform::forms
