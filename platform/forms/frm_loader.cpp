/*
 * Turns the bytes of a form file into a live form, together with the outside components, warnings
 * and ignored properties met on the way. LoadForm parses the text and hands the document to a
 * Builder, which gathers and sorts the .frx offsets and then walks the tree of blocks from the
 * form downward. Each property value is read from the text or from a cached .frx file and then
 * assigned to its object, put in a property bag or set aside. A returned LoadError ends the whole
 * load, while a property that the target does not take is listed and passed over. The origin
 * fields and the dx and dy arguments carry the place of enclosing blocks down the walk.
 */
#include "platform/forms/frm_loader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/device/picture.h"
#include "platform/forms/binary_value.h"
#include "platform/forms/controls.h"
#include "platform/forms/data_grid.h"
#include "platform/forms/frm_designer.h"
#include "platform/forms/frm_paths.h"
#include "platform/forms/list_boxes.h"
#include "platform/forms/list_view.h"
#include "platform/forms/picture_object.h"
#include "platform/forms/tdb_grid.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {

namespace fs = std::filesystem;

namespace {

using Kind = FrmValue::Kind;

using namespace designer;

// Serves a single load: Build moves the result out at its end, so a Builder must not be used again
// after that. The walk holds references into result_.document, which therefore has to stay in
// place until then.
class Builder {
 public:
  Builder(FrmDocument doc, std::string_view bytes, fs::path folder, std::u16string file,
          const FormLoadOptions& options)
      : bytes_(bytes), folder_(std::move(folder)), file_(std::move(file)), options_(options) {
    result_.document = std::move(doc);
  }

  Loaded<LoadedForm> Build();

 private:
  // The value of a property, with its .frx record read. `have` is false when
  // there is nothing to assign (a missing .frx for a picture). The records of
  // an `outside` control other than its texts and pictures are kept as bytes.
  std::optional<LoadError> ValueOf(const FrmProperty& p, const std::u16string& owner, Variant& out,
                                   bool& have, bool outside = false);
  // Every .frx offset the form refers to, by file, to bound the records kept
  // as bytes: a record ends where the next one starts.
  void CollectOffsets(const std::vector<FrmProperty>& properties,
                      const std::vector<FrmPropertyBlock>& blocks);
  void CollectOffsets(const FrmBlock& block);
  Variant Opaque(const FrmProperty& p, const FrxFile& frx) const;
  // The .frx file a property refers to; null when it is missing.
  std::optional<LoadError> FrxOf(const FrmProperty& p, const FrxFile*& out);
  std::optional<LoadError> Assign(HostObject& target, const std::u16string& owner,
                                  const FrmProperty& p, const Variant& value);
  std::optional<LoadError> ApplyFont(FontObject& font, const std::u16string& owner,
                                     const FrmPropertyBlock& block);
  std::optional<LoadError> ApplyList(Control& control, const FrmProperty& p);
  std::optional<LoadError> ApplyDataGridBlock(DataGrid& grid, const std::u16string& owner,
                                              const FrmPropertyBlock& block);
  std::optional<LoadError> AddColumnHeader(ListView& list_view, const std::u16string& owner,
                                           const FrmPropertyBlock& block);
  std::optional<LoadError> ApplyForm();
  std::optional<LoadError> AddChildren(Container& container, const std::u16string& container_name,
                                       const FrmBlock& parent, int32_t dx, int32_t dy);
  std::optional<LoadError> AddControl(Container& container, const std::u16string& container_name,
                                      const FrmBlock& block, int32_t dx, int32_t dy);
  std::optional<LoadError> AddComponent(const std::u16string& container_name, const FrmBlock& block,
                                        int32_t dx, int32_t dy);
  std::optional<LoadError> BagOf(const FrmPropertyBlock& block, const std::u16string& prefix,
                                 const std::u16string& owner, MemoryPropertyBag& bag,
                                 bool outside = false);
  std::optional<LoadError> Position(const FrmBlock& block, std::u16string_view name, int32_t& out,
                                    bool& have);
  LoadError OutOfDesign(int32_t line, const FrmProperty& p, const FrmBlock& block) const;
  // v += by, refused when the place on the form (the sum and the origin of
  // the container it is in) leaves the designer's range; `what` names the
  // position in the message.
  std::optional<LoadError> Offset(const FrmBlock& block, int32_t& v, int32_t by, int64_t origin,
                                  std::u16string_view what) const;
  // Left, Top, Width and Height of a block into `rect`, each where the block
  // has it.
  std::optional<LoadError> Place(const FrmBlock& block, Rect& rect);
  std::u16string Decode(const std::string& bytes);

  LoadError Fail(int32_t line, std::u16string message) const {
    return LoadError{file_, line, std::move(message)};
  }
  void Warn(int32_t line, std::u16string message) {
    result_.warnings.push_back(LoadWarning{file_, line, std::move(message)});
  }
  // Gives the name used in messages and as the owner of ignored properties: "Text1", or "Text1(3)"
  // for the element with index 3 of a control array.
  static std::u16string Label(const FrmBlock& b) {
    return b.index ? b.name + u"(" + Number(*b.index) + u")" : b.name;
  }

  // The bytes of the string a property sets on line `line` of the form, as
  // the file holds them (doubled quotes made single); empty when the line
  // holds no string.
  std::string StringBytesOnLine(int32_t line) const;
  // The text of a symbol-set font's string property, from its bytes.
  std::optional<LoadError> SymbolValue(const FrmProperty& p, const FontSpec& font, Variant& out,
                                       bool& have);

  // A view, not a copy: the caller's buffer must outlive the Builder, since the raw lines are read
  // again for symbol-set text.
  std::string_view bytes_;
  fs::path folder_;
  std::u16string file_;
  // Held by reference, so the options must also live as long as the Builder.
  const FormLoadOptions& options_;
  LoadedForm result_;
  // An empty optional records a missing file, which keeps it from being looked up and warned about
  // again. Map nodes do not move when others are added, so pointers to the files stay valid.
  std::map<std::u16string, std::optional<FrxFile>> frx_;     // by reference, lower case
  // Filled before the walk and sorted in Build; Opaque does a binary search in it and would give
  // wrong ends on unsorted lists.
  std::map<std::u16string, std::vector<uint32_t>> offsets_;  // sorted, same keys
  // Where the container control being filled sits on the form.
  int64_t origin_left_ = 0;
  int64_t origin_top_ = 0;
  // Counts only bytes replaced in texts from .frx files; Build adds it to the document's own count
  // for a single warning.
  int32_t invalid_bytes_ = 0;
};

// Line numbers start at 1, and each call scans from the top of the file. For Caption = "a ""b"""
// it returns a "b": a doubled quote yields one quote and a single one ends the text.
std::string Builder::StringBytesOnLine(int32_t line) const {
  size_t pos = 0;
  for (int32_t n = 1; n < line && pos != std::string_view::npos; ++n) {
    pos = bytes_.find('\n', pos);
    if (pos != std::string_view::npos) ++pos;
  }
  // The file has fewer lines than asked for, which counts as holding no string.
  if (pos == std::string_view::npos) return {};
  // On a last line without a newline, find returns npos; the huge length that results is cut by
  // substr to what remains.
  std::string_view s = bytes_.substr(pos, bytes_.find('\n', pos) - pos);
  const size_t equals = s.find('=');
  // The opening quote is looked for only after the equals sign; a line without either gives an
  // empty result.
  const size_t open = equals == std::string_view::npos ? equals : s.find('"', equals);
  if (open == std::string_view::npos) return {};
  std::string out;
  for (size_t i = open + 1; i < s.size(); ++i) {
    if (s[i] == '"') {
      if (i + 1 >= s.size() || s[i + 1] != '"') break;
      ++i;
    }
    out.push_back(s[i]);
  }
  return out;
}

// Goes back to the raw bytes because each byte is a glyph code of the font, which decoding by code
// page would change. A text in the form comes from its source line, one in a .frx file from its
// string record.
std::optional<LoadError> Builder::SymbolValue(const FrmProperty& p, const FontSpec& font,
                                              Variant& out, bool& have) {
  std::string bytes;
  if (p.value.kind == Kind::kString) {
    bytes = StringBytesOnLine(p.line);
    // The bytes read as glyph codes are not lost to the code page.
    if (Loaded<DecodedText> d = DecodeText(bytes, result_.document.code_page)) {
      // Takes this string's invalid bytes off the document's count, as they are not replaced here
      // after all; the min keeps the count from going below zero.
      result_.document.invalid_bytes -= std::min(d->invalid_bytes, result_.document.invalid_bytes);
    }
  } else {
    const FrxFile* frx = nullptr;
    if (auto e = FrxOf(p, frx)) return e;
    // With the file missing, have keeps the value the caller gave it; AddControl passes false, so
    // the property is skipped.
    if (!frx) return std::nullopt;
    Loaded<std::string> text = frx->ReadString(p.value.offset);
    if (!text) return Fail(p.line, text.error().message);
    bytes = std::move(*text);
  }
  out = Variant(SymbolText(bytes, font.name));
  auto& faces = result_.symbol_faces;
  // Each face is listed once, whatever its case, and Symbol itself is left out.
  if (!EqualsNoCase(font.name, u"Symbol") &&
      std::none_of(faces.begin(), faces.end(),
                   [&](const std::u16string& f) { return EqualsNoCase(f, font.name); })) {
    faces.push_back(font.name);
  }
  have = true;
  return std::nullopt;
}

// Text that DecodeText refuses is taken as UTF-8 instead and adds nothing to the count of invalid
// bytes, so a .frx text never stops the load here.
std::u16string Builder::Decode(const std::string& bytes) {
  Loaded<DecodedText> d = DecodeText(bytes, result_.document.code_page);
  if (!d) return FromUtf8(bytes);
  invalid_bytes_ += d->invalid_bytes;
  return std::move(d->text);
}

// Reads each .frx file at most once and serves later references from the cache. A missing file is
// not an error: out becomes null and callers must test for it. A reference that cannot be
// resolved, or a file that exists but cannot be read, does end the load.
std::optional<LoadError> Builder::FrxOf(const FrmProperty& p, const FrxFile*& out) {
  // References that differ only in the case of ASCII letters share one entry; CollectOffsets
  // builds its keys the same way, so the two maps agree.
  const std::u16string key = LowerAscii(p.value.text);
  auto it = frx_.find(key);
  if (it == frx_.end()) {
    Loaded<FolderFile> where = ResolveInFolder(folder_, p.value.text);
    if (!where) return Fail(p.line, where.error().message);
    std::optional<FrxFile> frx;
    if (where->exists) {
      Loaded<std::string> bytes = ReadWholeFile(where->path);
      if (!bytes) return Fail(p.line, u"\"" + p.value.text + u"\" " + bytes.error().message);
      frx.emplace(std::move(*bytes));
    } else {
      // Given once per file, at the first property that refers to it, because the empty entry
      // stored below answers later references.
      Warn(p.line,
           u"\"" + p.value.text + u"\" is missing: the properties kept in it are left empty");
    }
    it = frx_.emplace(key, std::move(frx)).first;
  }
  out = it->second ? &*it->second : nullptr;
  return std::nullopt;
}

// Goes through nested property blocks too: an offset left out would let the opaque record before
// it run on into that record.
void Builder::CollectOffsets(const std::vector<FrmProperty>& properties,
                             const std::vector<FrmPropertyBlock>& blocks) {
  for (const FrmProperty& p : properties) {
    if (p.value.IsFrx()) offsets_[LowerAscii(p.value.text)].push_back(p.value.offset);
  }
  for (const FrmPropertyBlock& b : blocks) CollectOffsets(b.properties, b.blocks);
}

void Builder::CollectOffsets(const FrmBlock& block) {
  CollectOffsets(block.properties, block.blocks);
  for (const FrmBlock& child : block.children) CollectOffsets(child);
}

// Keeps a record whose layout the host does not read. With offsets 0, 120, 120 and 300 in the
// file, the record at 120 ends at 300; the one at 300 has no later neighbour and its end stays at
// UINT64_MAX.
Variant Builder::Opaque(const FrmProperty& p, const FrxFile& frx) const {
  uint64_t end = UINT64_MAX;
  if (auto it = offsets_.find(LowerAscii(p.value.text)); it != offsets_.end()) {
    // upper_bound steps past this property's own offset and its duplicates; lower_bound would find
    // the offset itself and give an empty record.
    auto next = std::upper_bound(it->second.begin(), it->second.end(), p.value.offset);
    if (next != it->second.end()) end = *next;
  }
  return Variant(ObjectRef(BinaryValue::Make(frx.ReadOpaque(p.value.offset, end))));
}

// Tries the cases in order: a value in the text, a missing file, a blob holding a picture, an
// opaque record, and last a string. With outside set, a record that does not fit is kept as bytes
// where it would otherwise give an error or a warning.
std::optional<LoadError> Builder::ValueOf(const FrmProperty& p, const std::u16string& owner,
                                          Variant& out, bool& have, bool outside) {
  have = true;
  if (!p.value.IsFrx()) {
    out = NumberVariant(p.value);
    return std::nullopt;
  }
  const FrxFile* frx = nullptr;
  if (auto e = FrxOf(p, frx)) return e;
  const auto fail = [&](const LoadError& e) {
    return Fail(p.line, p.name + u" of " + owner + u": " + e.message);
  };
  if (!frx) {
    // A missing file: strings become empty; a picture stays unset.
    out = Variant(u"");
    return std::nullopt;
  }
  const bool record = p.value.kind == Kind::kFrxRecord;
  if (record && frx->IsBlob(p.value.offset)) {
    Loaded<std::string> blob = frx->ReadBlob(p.value.offset);
    if (!blob) {
      if (!outside) return fail(blob.error());
      out = Opaque(p, *frx);
      return std::nullopt;
    }
    // An empty blob means no picture, which is assigned as a null picture and not treated as a
    // failure to decode.
    if (blob->empty()) {
      out = PictureValue(nullptr);
      return std::nullopt;
    }
    auto picture = Picture::Decode(std::vector<uint8_t>(blob->begin(), blob->end()));
    if (picture) {
      out = PictureValue(*picture);
      return std::nullopt;
    }
    // For an outside control, bytes that do not decode are simply kept unless the property is
    // known to be a picture; only then is the warning below worth giving.
    if (outside && !IsPictureProperty(p.name)) {
      out = Opaque(p, *frx);
      return std::nullopt;
    }
    Warn(p.line, p.name + u" of " + owner + u": the picture at .frx offset " +
                     FrxFile::OffsetText(p.value.offset) + u" cannot be decoded");
    // The property keeps its default and the load goes on, since the caller skips the assignment.
    have = false;
    return std::nullopt;
  }
  // The string reader comes next, so a record of unknown layout has to leave here; only the text
  // properties of outside controls go on to it.
  if (outside && record && !IsOutsideTextProperty(p.name)) {
    out = Opaque(p, *frx);
    return std::nullopt;
  }
  Loaded<std::string> text = frx->ReadString(p.value.offset);
  if (!text) return fail(text.error());
  std::u16string decoded = Decode(*text);
  // The limit applies to the decoded text, in UTF-16 units, not to the number of bytes in the
  // file.
  if (decoded.size() > kMaxValueLength) {
    return Fail(p.line, p.name + u" of " + owner + u": " + TooLongMessage(decoded.size()));
  }
  out = Variant(std::move(decoded));
  return std::nullopt;
}

// Sets one property and decides how serious a refusal is. Overflow ends the load with an error;
// other failures go on the ignored list with their error number and the walk continues.
std::optional<LoadError> Builder::Assign(HostObject& target, const std::u16string& owner,
                                         const FrmProperty& p, const Variant& value) {
  // A name with an index is split so that the index becomes an argument: "Name(1)" sets Name with
  // the argument 1.
  auto [base, index] = SplitIndex(p.name);
  Variant args[2];
  size_t count = index ? 1 : 0;
  if (index) args[0] = Variant(*index);
  // On a tab control, a name that TabControlSlot recognises turns into TabControl with two
  // arguments, replacing the base and index split off above.
  if (target.TypeName() == u"SSTab") {
    if (auto slot = TabControlSlot(p.name)) {
      base = u"TabControl";
      args[0] = Variant(slot->first);
      args[1] = Variant(slot->second);
      count = 2;
    }
  }
  const Status s = target.Let(base, Args(args, count), value);
  if (s.ok()) return std::nullopt;
  if (s.number() == kErrOverflow) {
    return Fail(p.line, u"number out of range for " + p.name + u" of " + owner);
  }
  result_.ignored.push_back(IgnoredProperty{owner, p.name, p.line, s.number()});
  // An unknown or read-only member is only listed; a known member that refuses its value also gets
  // a warning.
  if (s.number() != kErrMemberNotFound && s.number() != kErrReadOnly) {
    Warn(p.line, p.name + u" of " + owner + u": " + s.error().message);
  }
  return std::nullopt;
}

// Also serves fonts that are not yet attached to a control, as in BagOf. Refused properties are
// listed under the owner with ".Font" added.
std::optional<LoadError> Builder::ApplyFont(FontObject& font, const std::u16string& owner,
                                            const FrmPropertyBlock& block) {
  for (const FrmProperty& p : block.properties) {
    Variant v;
    bool have = false;
    if (auto e = ValueOf(p, owner, v, have)) return e;
    if (!have) continue;
    if (auto e = Assign(font, owner + u".Font", p, v)) return e;
  }
  return std::nullopt;
}

// Handles both List and ItemData. ItemData goes with items already in the control, so AddControl
// holds it back until the other properties are done.
std::optional<LoadError> Builder::ApplyList(Control& control, const FrmProperty& p) {
  const std::u16string owner = control.name();
  if (p.value.kind != Kind::kFrxRecord) {
    // A single item written in place.
    Variant item = NumberVariant(p.value);
    // A value in the text takes the normal route, where an index in the name becomes an argument.
    return Assign(control, owner, p, item);
  }
  const FrxFile* frx = nullptr;
  if (auto e = FrxOf(p, frx)) return e;
  // The control keeps the items it has; FrxOf has already warned about the file.
  if (!frx) return std::nullopt;
  if (EqualsNoCase(p.name, u"ItemData")) {
    Loaded<std::vector<int32_t>> values = frx->ReadItemData(p.value.offset);
    if (!values) return Fail(p.line, p.name + u" of " + owner + u": " + values.error().message);
    ApplyItemData(control, *values);
    return std::nullopt;
  }
  Loaded<std::vector<std::string>> items = frx->ReadList(p.value.offset);
  if (!items) return Fail(p.line, p.name + u" of " + owner + u": " + items.error().message);
  std::vector<std::u16string> texts;
  for (const std::string& item : *items) texts.push_back(Decode(item));
  // The forms:: prefix is needed: inside the class, the member function of the same name hides the
  // free one.
  forms::ApplyList(control, texts);
  return std::nullopt;
}

// A data grid's blocks: HeadFont; "ColumnNN" (Caption, DataField) and, in a
// "SplitN" block, "ColumnNN" again with the column's ColumnWidth (twips),
// Visible, Alignment and WrapText.
std::optional<LoadError> Builder::ApplyDataGridBlock(DataGrid& grid, const std::u16string& owner,
                                                     const FrmPropertyBlock& block) {
  if (EqualsNoCase(block.name, u"HeadFont")) return ApplyFont(*grid.head_font(), owner, block);
  // Reads "Column12" as 12, and gives nothing for "Column" alone or a name with other characters
  // after it. Since n is checked before each multiplication, it cannot pass 3000 * 10 + 9 = 30009,
  // however many digits follow.
  const auto column_number = [](std::u16string_view name) -> std::optional<int32_t> {
    if (name.size() <= 6 || !EqualsNoCase(name.substr(0, 6), u"Column")) return std::nullopt;
    int32_t n = 0;
    for (char16_t ch : name.substr(6)) {
      if (ch < u'0' || ch > u'9' || n > 3000) return std::nullopt;
      n = n * 10 + (ch - u'0');
    }
    return n;
  };
  const auto apply = [&](const FrmPropertyBlock& b, int32_t c) -> std::optional<LoadError> {
    // Column numbers start at 0, so "Column02" needs three columns before column(2) can be taken.
    grid.EnsureColumnCount(c + 1);
    DataGridColumn& column = grid.column(c);
    for (const FrmProperty& p : b.properties) {
      Variant v;
      bool have = false;
      if (auto e = ValueOf(p, owner, v, have)) return e;
      if (!have) continue;
      const Result<Variant> value(v);
      if (EqualsNoCase(p.name, u"ColumnWidth")) {
        double w = column.width;
        // A width that does not convert, is negative or would not fit in 32 bits is dropped, and
        // the column keeps the one it had.
        if (TryAssign(w, value) && w >= 0 && w < INT32_MAX) {
          column.width = static_cast<int32_t>(std::nearbyint(w));
        }
      } else if (!EqualsNoCase(p.name, u"DataField") || column.data_field.empty()) {
        // Caption, DataField, Visible, Alignment, WrapText, NumberFormat.
        IgnoreError(column.Let(p.name, v));
      }
    }
    return std::nullopt;
  };
  if (auto c = column_number(block.name)) return apply(block, *c);
  if (block.name.size() > 5 &&
      EqualsNoCase(std::u16string_view(block.name).substr(0, 5), u"Split")) {
    // Splits write to the same columns, so where two of them give a width for one column, the
    // later one in the file stands. Inner blocks that are not columns are passed over.
    for (const FrmPropertyBlock& inner : block.blocks) {
      if (auto c = column_number(inner.name)) {
        if (auto e = apply(inner, *c)) return e;
      }
    }
    return std::nullopt;
  }
  result_.ignored.push_back(IgnoredProperty{owner, block.name, block.line, kErrMemberNotFound});
  return std::nullopt;
}

// A list view's "ColumnHeader(n)" block: Text, Object.Width (in HiMetric,
// 0.01 mm), Alignment, Key; the columns come in their order in the file.
std::optional<LoadError> Builder::AddColumnHeader(ListView& list_view, const std::u16string& owner,
                                                  const FrmPropertyBlock& block) {
  // The block is flattened into a bag first, so nested members can be found by one dotted key,
  // such as "ColumnHeader(1).Object.Width".
  MemoryPropertyBag bag;
  if (auto e = BagOf(block, u"", owner, bag)) return e;
  const std::u16string prefix = block.name + u".";
  const auto read = [&](std::u16string_view name) -> std::optional<Variant> {
    // Compares each key without regard to case; an absent member gives nothing and the default set
    // by the caller stays.
    for (const auto& [key, value] : bag.entries()) {
      if (EqualsNoCase(key, prefix + std::u16string(name))) return value;
    }
    return std::nullopt;
  };
  std::u16string text;
  if (auto v = read(u"Text")) TryAssign(text, Result<Variant>(*v));
  // The default of 2540 is one inch, which the conversion below makes 1440 twips; a stored width
  // of 1270 becomes 720.
  double himetric = 2540;
  if (auto v = read(u"Object.Width")) TryAssign(himetric, Result<Variant>(*v));
  int16_t alignment = 0;
  if (auto v = read(u"Alignment")) TryAssign(alignment, Result<Variant>(*v));
  ColumnHeader& column = list_view.AddColumn(
      std::move(text), static_cast<int32_t>(std::nearbyint(himetric * 1440.0 / 2540.0)), alignment);
  // The key is set through the reference AddColumn returned, so this must be done before another
  // column is added.
  if (auto v = read(u"Key")) TryAssign(column.key, Result<Variant>(*v));
  return std::nullopt;
}

// An absent property is no error: have becomes false and out is left alone, which lets callers
// keep a default. A value that is not a number ends the load.
std::optional<LoadError> Builder::Position(const FrmBlock& block, std::u16string_view name,
                                           int32_t& out, bool& have) {
  const FrmProperty* p = block.Find(name);
  have = p != nullptr;
  if (!p) return std::nullopt;
  if (!p->value.IsNumber()) return Fail(p->line, p->name + u" must be a number");
  const double v = std::nearbyint(p->value.number);
  // Written as a negated test so that NaN, which fails both comparisons, is refused as well; the
  // cast below needs a value that fits.
  if (!(v >= -kMaxDesignTwips && v <= kMaxDesignTwips)) return OutOfDesign(p->line, *p, block);
  out = static_cast<int32_t>(v);
  return std::nullopt;
}

LoadError Builder::OutOfDesign(int32_t line, const FrmProperty& p, const FrmBlock& block) const {
  return Fail(line, p.name + u" of " + Label(block) + u" = " + FormatNumber(p.value.number) +
                        u" twips is out of range: a form holds positions and sizes from -" +
                        Number(kMaxDesignTwips) + u" to " + Number(kMaxDesignTwips) + u" twips");
}

// Checks the place on the form but stores the place in the container. With v = 100, by = 0 and an
// origin of 500, 600 is tested against the range and v stays 100. The sums are made in 64 bits so
// that they cannot wrap before the test.
std::optional<LoadError> Builder::Offset(const FrmBlock& block, int32_t& v, int32_t by,
                                         int64_t origin, std::u16string_view what) const {
  const int64_t sum = int64_t{v} + by;
  const int64_t on_form = sum + origin;
  if (on_form < -kMaxDesignTwips || on_form > kMaxDesignTwips) {
    return Fail(block.line,
                std::u16string(what) + u" of " + Label(block) + u" with its containers' places = " +
                    Number(on_form) + u" twips is out of range: a form holds positions from -" +
                    Number(kMaxDesignTwips) + u" to " + Number(kMaxDesignTwips) + u" twips");
  }
  v = static_cast<int32_t>(sum);
  return std::nullopt;
}

// Fields the block does not mention keep what the caller put in rect; ApplyForm relies on this to
// start from the form's own bounds.
std::optional<LoadError> Builder::Place(const FrmBlock& block, Rect& rect) {
  const std::pair<std::u16string_view, int32_t Rect::*> places[] = {{u"Left", &Rect::left},
                                                                    {u"Top", &Rect::top},
                                                                    {u"Width", &Rect::width},
                                                                    {u"Height", &Rect::height}};
  for (const auto& [name, field] : places) {
    int32_t v = 0;
    bool have = false;
    if (auto e = Position(block, name, v, have)) return e;
    if (have) rect.*field = v;
  }
  return std::nullopt;
}

// Works from the outside in: the form object and its fonts, then its bounds, then the other
// properties, and the controls last.
std::optional<LoadError> Builder::ApplyForm() {
  const FrmBlock& b = result_.document.form;
  auto form = EqualsNoCase(b.class_name, u"MDIForm") ? std::shared_ptr<Form>(MdiForm::Make(b.name))
                                                     : Form::Make(b.name);
  result_.form = form;
  // Clears whatever caption Make set, so a file without a Caption gives an empty one.
  form->set_caption(u"");
  for (const FrmPropertyBlock& block : b.blocks) {
    if (EqualsNoCase(block.name, u"Font")) {
      if (auto e = ApplyFont(*form->font(), b.name, block)) return e;
    }
  }
  // Starts from the bounds of the new form, so a side given in neither way keeps its default.
  Rect bounds = form->bounds();
  if (auto e = Place(b, bounds)) return e;
  // Forms of later versions keep the client area; the outer size adds the
  // window frame.
  const std::tuple<std::u16string_view, int32_t Rect::*, int32_t> client[] = {
      {u"ClientLeft", &Rect::left, 0},
      {u"ClientTop", &Rect::top, 0},
      {u"ClientWidth", &Rect::width, Form::kFrameWidthTwips},
      {u"ClientHeight", &Rect::height, Form::kFrameHeightTwips}};
  // Runs after Place, so a client value replaces the outer one where the file has both. Width and
  // height grow by the window frame; left and top are taken as they are.
  for (const auto& [name, field, frame] : client) {
    int32_t v = 0;
    bool have = false;
    if (auto e = Position(b, name, v, have)) return e;
    if (!have) continue;
    // Compared before the frame is added, so that the outer size stays in range too. Find cannot
    // return null here, because have is true.
    if (v > kMaxDesignTwips - frame) return OutOfDesign(b.Find(name)->line, *b.Find(name), b);
    bounds.*field = v + frame;
  }
  form->set_bounds(bounds);
  for (const FrmProperty& p : b.properties) {
    // The place is already in the bounds, and the scale properties are left out on purpose of this
    // list: none of these names reaches Assign or the ignored list.
    if (IsOneOf(p.name,
                {u"Left", u"Top", u"Width", u"Height", u"ClientLeft", u"ClientTop", u"ClientWidth",
                 u"ClientHeight", u"ScaleWidth", u"ScaleHeight", u"ScaleLeft", u"ScaleTop"})) {
      continue;
    }
    Variant v;
    bool have = false;
    if (auto e = ValueOf(p, b.name, v, have)) return e;
    if (!have) continue;
    if (auto e = Assign(*form, b.name, p, v)) return e;
  }
  // Coordinates of direct children count from the form itself, so the offsets are zero; an empty
  // container name stands for the form.
  return AddChildren(*form, u"", b, 0, 0);
}

// dx and dy are zero unless the parent block became a control that cannot hold others; then they
// carry its place into the container used instead.
std::optional<LoadError> Builder::AddChildren(Container& container,
                                              const std::u16string& container_name,
                                              const FrmBlock& parent, int32_t dx, int32_t dy) {
  for (const FrmBlock& child : parent.children) {
    if (auto e = AddControl(container, container_name, child, dx, dy)) return e;
  }
  return std::nullopt;
}

// Records a control the caller wants to handle itself: instead of creating it, the method stores
// its class, name, place and properties in result_.components.
std::optional<LoadError> Builder::AddComponent(const std::u16string& container_name,
                                               const FrmBlock& block, int32_t dx, int32_t dy) {
  LoadedComponent c;
  c.library = block.library;
  c.type_name = block.class_name;
  c.name = block.name;
  c.index = block.index;
  c.container = container_name;
  c.line = block.line;
  c.bag = std::make_shared<MemoryPropertyBag>();
  c.extender = std::make_shared<MemoryPropertyBag>();
  const std::u16string owner = Label(block);
  // Properties are divided between two bags: those IsExtenderProperty names go to the extender,
  // the rest to the component's own bag.
  for (const FrmProperty& p : block.properties) {
    Variant v;
    bool have = false;
    if (auto e = ValueOf(p, owner, v, have)) return e;
    if (!have) continue;
    (IsExtenderProperty(p.name) ? c.extender : c.bag)->Put(p.name, std::move(v));
  }
  for (const FrmPropertyBlock& pb : block.blocks) {
    // Nested blocks share the component's bag, under dotted keys or as a font object.
    if (auto e = BagOf(pb, u"", owner, *c.bag)) return e;
  }
  // The place; a size left out comes from the extent the container keeps
  // (in 0.01 mm).
  if (auto e = Place(block, c.rect)) return e;
  const std::pair<std::u16string_view, int32_t Rect::*> extents[] = {{u"_ExtentX", &Rect::width},
                                                                     {u"_ExtentY", &Rect::height}};
  for (const auto& [name, field] : extents) {
    const FrmProperty* p = block.Find(name);
    // An explicit Width or Height wins over the matching extent. An _ExtentX of 5080 gives 5080 *
    // 1440 / 2540 = 2880 twips.
    if (!p || block.Find(field == &Rect::width ? u"Width" : u"Height")) continue;
    if (!p->value.IsNumber()) return Fail(p->line, p->name + u" must be a number");
    const double twips = std::nearbyint(p->value.number * 1440.0 / 2540.0);
    if (!(twips >= 0 && twips <= kMaxDesignTwips)) return OutOfDesign(p->line, *p, block);
    c.rect.*field = static_cast<int32_t>(twips);
  }
  // Shifted after Place, so that the stored position counts from the container named in the
  // component, as it does for controls.
  if (auto e = Offset(block, c.rect.left, dx, origin_left_, u"Left")) return e;
  if (auto e = Offset(block, c.rect.top, dy, origin_top_, u"Top")) return e;
  result_.components.push_back(std::move(c));
  return std::nullopt;
}

// Flattens a block and the blocks inside it into one bag. A property Color in block B inside block
// A is stored as "A.B.Color".
std::optional<LoadError> Builder::BagOf(const FrmPropertyBlock& block, const std::u16string& prefix,
                                        const std::u16string& owner, MemoryPropertyBag& bag,
                                        bool outside) {
  const std::u16string key = prefix + block.name;
  // A font block becomes a single object under its own key, and its members get no keys of their
  // own.
  if (IsFontBlock(block)) {
    auto font = FontObject::Make();
    if (auto e = ApplyFont(*font, owner, block)) return e;
    bag.Put(key, Variant(ObjectRef(font)));
    return std::nullopt;
  }
  for (const FrmProperty& p : block.properties) {
    Variant v;
    bool have = false;
    if (auto e = ValueOf(p, owner, v, have, outside)) return e;
    if (have) bag.Put(key + u"." + p.name, std::move(v));
  }
  for (const FrmPropertyBlock& inner : block.blocks) {
    if (auto e = BagOf(inner, key + u".", owner, bag, outside)) return e;
  }
  return std::nullopt;
}

// Creates one control and everything below it. The order matters: designer defaults, then property
// blocks, then properties, then ItemData, and the child controls last.
std::optional<LoadError> Builder::AddControl(Container& container,
                                             const std::u16string& container_name,
                                             const FrmBlock& block, int32_t dx, int32_t dy) {
  // A class without a library prefix counts as built in.
  const bool vb = block.library.empty() || EqualsNoCase(block.library, u"VB");
  if (vb && EqualsNoCase(block.class_name, u"Menu")) return std::nullopt;  // prints nothing
  // Looked at before the host's own classes, so a class on the caller's list becomes a component
  // even if the host could create it.
  for (const std::u16string& c : options_.component_classes) {
    if (EqualsNoCase(c, block.class_name)) return AddComponent(container_name, block, dx, dy);
  }
  const std::u16string& type = block.class_name;
  const bool is_line = vb && type == u"Line";
  Rect rect;
  // A line is placed by its two end points, so Left, Top, Width and Height are not read for it.
  if (!is_line) {
    if (auto e = Place(block, rect)) return e;
  }
  // Done before the control is created, so that it is made at its final place in the container.
  if (auto e = Offset(block, rect.left, dx, origin_left_, u"Left")) return e;
  if (auto e = Offset(block, rect.top, dy, origin_top_, u"Top")) return e;

  std::shared_ptr<Control> control;
  // A class from another library is tried only if it is a known outside class; a chance match with
  // a built-in name does not create the wrong control.
  if (vb || IsKnownOutsideClass(type)) {
    control = container.AddByType(type, block.name, rect, block.index);
    if (!control && vb) {
      Warn(block.line, u"VB." + type + u" " + block.name +
                           u": the host has no such control; it is kept but shows nothing");
    }
  }
  // From here on the control exists in one form or another: what the host could not create becomes
  // a GenericControl that keeps its class name.
  const bool generic = !control;
  // Outside controls, and built-in classes the host lacks, keep records of
  // their own in the .frx.
  const bool outside = generic || !vb;
  if (generic) {
    control = block.index
                  ? container.AddIndexed<GenericControl>(block.name, *block.index, rect, type)
                  : container.Add<GenericControl>(block.name, rect, type);
  }
  const std::u16string owner = Label(block);

  if (!generic) {
    // Set before anything from the file, so that values in the form replace them; a refused
    // default is ignored.
    for (const DesignerDefault& d : DesignerDefaults()) {
      if (d.type == type) IgnoreError(control->Let(d.property, d.value));
    }
  }
  auto* file_list = dynamic_cast<FileListBox*>(control.get());
  // The grids of the other maker save their columns as keys of their own.
  auto* true_grid =
      type == u"TDBGrid" || type == u"DBGrid" ? dynamic_cast<DataGrid*>(control.get()) : nullptr;
  if (file_list) {
    // A file list box lists the form's own folder, whoever prints the form.
    if (Loaded<FolderFile> here = ResolveSubfolder(folder_, u""); here && here->exists) {
      IgnoreError(file_list->set_path(FromPath(here->path)));
    }
  }
  if (is_line) {
    // An end point missing from the file counts as 0 before the shift. Even entries are x and odd
    // ones y, which picks dx or dy and the matching origin.
    int32_t ends[4] = {0, 0, 0, 0};
    const std::u16string_view names[4] = {u"X1", u"Y1", u"X2", u"Y2"};
    for (int i = 0; i < 4; ++i) {
      bool have = false;
      if (auto e = Position(block, names[i], ends[i], have)) return e;
      const bool x = i % 2 == 0;
      if (auto e = Offset(block, ends[i], x ? dx : dy, x ? origin_left_ : origin_top_, names[i])) {
        return e;
      }
    }
    if (auto* line = dynamic_cast<Line*>(control.get())) {
      line->SetEnds(ends[0], ends[1], ends[2], ends[3]);
    }
  }

  // Blocks are applied before properties because the font's character set decides below how a
  // Caption or Text is read.
  for (const FrmPropertyBlock& pb : block.blocks) {
    if (EqualsNoCase(pb.name, u"Font")) {
      if (auto e = ApplyFont(*control->font(), owner, pb)) return e;
    } else if (auto* data_grid = dynamic_cast<DataGrid*>(control.get())) {
      if (auto e = ApplyDataGridBlock(*data_grid, owner, pb)) return e;
    } else if (auto* list_view = dynamic_cast<ListView*>(control.get());
               list_view && SplitIndex(pb.name).first == u"ColumnHeader") {
      if (auto e = AddColumnHeader(*list_view, owner, pb)) return e;
    } else if (generic) {
      // Kept on the free store: a font as a font object, other blocks by
      // "Block.Member".
      MemoryPropertyBag bag;
      if (auto e = BagOf(pb, u"", owner, bag, outside)) return e;
      for (const auto& [key, value] : bag.entries()) {
        // The cast holds because generic is true only when the control was made as a
        // GenericControl above.
        static_cast<GenericControl&>(*control).Put(key, value);
      }
    } else {
      result_.ignored.push_back(IgnoredProperty{owner, pb.name, pb.line, kErrMemberNotFound});
    }
  }

  // Points into the document's own list, which does not change during the walk; if ItemData occurs
  // twice, the later one is used.
  const FrmProperty* item_data = nullptr;
  bool chart_in_record = false;
  for (const FrmProperty& p : block.properties) {
    // The index was already used when the control was created.
    if (EqualsNoCase(p.name, u"Index")) continue;
    if (is_line ? IsOneOf(p.name, {u"X1", u"Y1", u"X2", u"Y2"})
                : IsOneOf(p.name, {u"Left", u"Top", u"Width", u"Height"})) {
      continue;
    }
    if (EqualsNoCase(p.name, u"ItemData")) {
      // Written before the list it belongs to: applied once the items are in.
      item_data = &p;
      continue;
    }
    if (EqualsNoCase(p.name, u"List")) {
      if (auto e = ApplyList(*control, p)) return e;
      continue;
    }
    // Replaces the form's folder set above only if the named folder is found inside it; otherwise
    // that folder stays and a warning says so.
    if (file_list && EqualsNoCase(p.name, u"Path") && p.value.kind == Kind::kString) {
      // A folder the form names, inside the form's folder.
      Loaded<FolderFile> where = ResolveSubfolder(folder_, p.value.text);
      if (!where || !where->exists) {
        Warn(p.line, u"Path of " + owner + u": " +
                         (where ? u"\"" + p.value.text + u"\" is missing" : where.error().message) +
                         u"; the form's own folder is listed");
      } else {
        IgnoreError(file_list->set_path(FromPath(where->path)));
      }
      continue;
    }
    Variant v;
    bool have = false;
    // A font of the symbol character set shows glyph codes, not characters
    // of the form's code page.
    const FontSpec font = control->font() ? control->font()->font_spec() : FontSpec{};
    // The font is fetched anew for each property, so a change made by an earlier one counts. Only
    // texts take this route; numbers and other records go through ValueOf.
    if (font.charset == 2 && IsOneOf(p.name, {u"Caption", u"Text"}) &&
        (p.value.kind == Kind::kString || p.value.kind == Kind::kFrxString)) {
      if (auto e = SymbolValue(p, font, v, have)) return e;
    } else if (auto e = ValueOf(p, owner, v, have, outside)) {
      return e;
    }
    if (!have) continue;
    // Keys the grid helper takes are finished here; the rest are assigned like normal properties.
    if (true_grid && ApplyTDBGridKey(*true_grid, p.name, v)) continue;
    // Only the first opaque record of a chart is noted, so it appears once on the list under its
    // label, whatever number of records it has. The record is still assigned below.
    if (type == u"MSChart" && v.IsObject() && !chart_in_record) {
      if (auto o = v.ToObject(); o.ok() && std::dynamic_pointer_cast<BinaryValue>(*o)) {
        chart_in_record = true;
        result_.charts_in_records.emplace_back(owner, p.line);
      }
    }
    if (auto e = Assign(*control, owner, p, v)) return e;
  }
  if (item_data) {
    // By now a List in the same block has been applied, wherever it stood relative to ItemData.
    if (auto e = ApplyList(*control, *item_data)) return e;
  }

  // Controls inside a container control are placed in it; inside an outside
  // control that holds no controls of the host, they go to its container at
  // their place on the form.
  if (auto* holder = dynamic_cast<Container*>(control.get())) {
    const int64_t left = origin_left_;
    const int64_t top = origin_top_;
    // The origin adds up the places of nested containers. A box at 500 holding a frame at 1000
    // gives 1500, so a child at 200 is checked as 1700 but stored as 200.
    origin_left_ += rect.left;
    origin_top_ += rect.top;
    auto e = AddChildren(*holder, block.name, block, 0, 0);
    // The error is held in e so that the origin is put back on failure as well as on success,
    // before the next sibling is placed.
    origin_left_ = left;
    origin_top_ = top;
    return e;
  }
  // rect already includes the dx and dy passed in, so nesting adds up: a child at 50 in such a
  // control at 300 lands at 350 in the surrounding container.
  return AddChildren(container, container_name, block, rect.left, rect.top);
}

// Offsets must be collected from the whole form and sorted before the first value is read, because
// a record's end may be set by a control much later in the file.
Loaded<LoadedForm> Builder::Build() {
  CollectOffsets(result_.document.form);
  for (auto& [file, offsets] : offsets_) std::sort(offsets.begin(), offsets.end());
  if (auto e = ApplyForm()) return *e;
  if (result_.document.invalid_bytes + invalid_bytes_ > 0) {
    Warn(0, Number(result_.document.invalid_bytes + invalid_bytes_) +
                u" bytes are not valid in code page " + Ascii(result_.document.code_page) +
                u" and were replaced");
  }
  return std::move(result_);
}

}  // namespace

// Parse errors are returned before a Builder exists. The folder is where .frx files are looked up,
// while the file name serves only for messages.
Loaded<LoadedForm> LoadForm(std::string_view bytes, const std::u16string& folder,
                            std::u16string_view file, const FormLoadOptions& options) {
  FrmParseOptions parse;
  parse.code_page = options.code_page;
  Loaded<FrmDocument> doc = ParseFrm(bytes, parse, file);
  if (!doc) return doc.error();
  // The document is moved in, but bytes and options are only referred to; both outlive the
  // Builder, which ends with this function.
  Builder builder(std::move(*doc), bytes, ToPath(folder), std::u16string(file), options);
  return builder.Build();
}

}  // namespace platform::forms
