/*
 * Finds, shapes with and embeds the fonts of a PDF document. FontSet turns a requested font into a
 * FontFace through fontconfig, holds one face per file and index, and picks other faces for
 * characters the primary one lacks. Shape cuts text into runs of one face and one direction, with
 * positions in font units. NoteGlyphs gathers glyph numbers with their text, and WriteTo builds
 * the subset, the width list and the Unicode map from that collection, so glyphs must be noted
 * before it runs. FontSet and FontFace guard their tables with a mutex each, while the fontconfig
 * answers are shared by the process.
 */
#include "platform/pdf/pdf_fonts.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb-subset.h>

#include <algorithm>
#include <cmath>

#include "platform/device/text_metrics.h"
#include "platform/host/text.h"
#include "platform/pdf/pdf_file.h"

namespace platform::pdf {

namespace {

// The file a fontconfig pattern answers for a family, weight and slant,
// optionally one that has the character `need`.
struct FaceMatch {
  std::string file;
  int index = 0;
};

// Copies the path out, because the string fontconfig hands back belongs to the pattern and dies
// with it. A pattern without a file gives false; one without an index counts as face 0.
bool FaceMatchOf(FcPattern* m, FaceMatch& out) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(m, FC_FILE, 0, &file) != FcResultMatch) return false;
  int index = 0;
  FcPatternGetInteger(m, FC_INDEX, 0, &index);
  out.file = reinterpret_cast<const char*>(file);
  // The upper half of a fontconfig index can name an instance of a variable font; the mask keeps
  // the face number alone, so 0x20001 becomes 1.
  out.index = index & 0xFFFF;
  return true;
}

// With `need` 0 the closest font is taken, which may belong to another family. Otherwise the
// sorted candidates are walked and the first whose character set holds `need` wins; none gives an
// empty result.
std::optional<FaceMatch> MatchFace(const std::string& family, int32_t weight, bool italic,
                                   char32_t need) {
  static std::once_flag init;
  std::call_once(init, [] { FcInit(); });
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // The weight arrives on the OpenType scale and fontconfig has its own, hence the conversion; the
  // clamp turns a weight of 0 into 100.
  FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 100, 1000)));
  FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  if (need != 0) {
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, need);
    FcPatternAddCharSet(p, FC_CHARSET, cs);
    // The pattern holds its own reference to the set, so ours can go at once.
    FcCharSetDestroy(cs);
  }
  // Both substitutions must come before matching: they add the configured aliases and fill in the
  // defaults that the match compares.
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  std::optional<FaceMatch> found;
  FcResult result = FcResultNoMatch;
  if (need == 0) {
    if (FcPattern* m = FcFontMatch(nullptr, p, &result)) {
      FaceMatch fm;
      if (FaceMatchOf(m, fm)) found = fm;
      FcPatternDestroy(m);
    }
  } else if (FcFontSet* set = FcFontSort(nullptr, p, FcFalse, nullptr, &result)) {
    // The best-matching face that has the character.
    for (int i = 0; i < set->nfont && !found; ++i) {
      // This set belongs to the listed font and must not be destroyed here, unlike the prepared
      // pattern below.
      FcCharSet* cs = nullptr;
      if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &cs) != FcResultMatch) continue;
      if (!FcCharSetHasChar(cs, need)) continue;
      FcPattern* m = FcFontRenderPrepare(nullptr, p, set->fonts[i]);
      FaceMatch fm;
      if (m != nullptr && FaceMatchOf(m, fm)) found = fm;
      if (m != nullptr) FcPatternDestroy(m);
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(p);
  return found;
}

// The fontconfig answers, kept for the process: looking a face up costs far
// more than a document's use of it.
std::optional<FaceMatch> CachedMatch(const std::string& family, int32_t weight, bool italic,
                                     char32_t need) {
  // The lock is held during the lookup too, so two threads never work out the same key twice.
  // Failed lookups are kept as well, so a font installed later is not seen for a key already
  // asked.
  static std::mutex mutex;
  static std::map<std::tuple<std::string, int32_t, bool, char32_t>, std::optional<FaceMatch>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  const auto key = std::make_tuple(family, weight, italic, need);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, MatchFace(family, weight, italic, need)).first;
  return it->second;
}

// Font tables are big-endian: the bytes FF 38 make 0xFF38, which reads as -200.
int16_t ReadInt16(const char* p) {
  return static_cast<int16_t>((static_cast<uint8_t>(p[0]) << 8) | static_cast<uint8_t>(p[1]));
}

// Combining marks, the two zero-width joiner characters and the variation selectors: characters
// that act on their neighbours, which Shape tries to keep in the face of the character before.
bool IsMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D || c == 0x200C || (c >= 0xFE00 && c <= 0xFE0F);
}

// A HarfBuzz buffer per thread, reused for every run it shapes.
struct ThreadBuffer {
  hb_buffer_t* buffer = hb_buffer_create();
  ~ThreadBuffer() { hb_buffer_destroy(buffer); }
};

// Six capital letters naming a subset, from its glyphs.
std::string SubsetTag(const std::map<uint32_t, std::u16string>& glyphs, int32_t id) {
  // The map runs in ascending glyph order, so the same glyphs and id give the same tag whatever
  // order they were noted in. The text plays no part.
  uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(id);
  for (const auto& [g, text] : glyphs) h = (h ^ g) * 1099511628211ull;
  std::string tag;
  for (int i = 0; i < 6; ++i) {
    // Base 26 with the lowest digit first: a hash of 27 would give "BBAAAA".
    tag.push_back(static_cast<char>('A' + h % 26));
    h /= 26;
  }
  return tag;
}

// Drops what a PDF name cannot hold unescaped, instead of escaping it: "My Sans(1)" becomes
// "MySans1". The result is never empty.
std::string PdfName(std::string_view s) {
  std::string out;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u > 32 && u < 127 && std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos) {
      out.push_back(c);
    }
  }
  return out.empty() ? std::string("Font") : out;
}

// Writes the low 16 bits only, so 0x41 becomes "0041"; higher bits are lost.
void AppendHex4(std::string& out, uint32_t v) {
  static const char kHex[] = "0123456789ABCDEF";
  out.push_back(kHex[(v >> 12) & 15]);
  out.push_back(kHex[(v >> 8) & 15]);
  out.push_back(kHex[(v >> 4) & 15]);
  out.push_back(kHex[v & 15]);
}

}  // namespace

// Takes over the caller's reference to `face`, which the destructor releases. The metrics are
// stored as fractions of the em, with the descent and the underline offset counted positive
// downwards.
FontFace::FontFace(int32_t id, std::string file, int index, hb_face_t* face)
    : id_(id),
      file_(std::move(file)),
      face_(face),
      font_(hb_font_create(face)),
      upem_(std::max(1u, hb_face_get_upem(face))) {
  hb_ot_font_set_funcs(font_);
  // With the scale equal to the units per em, each advance and offset HarfBuzz returns is in font
  // units, which WriteTo relies on when it scales widths.
  hb_font_set_scale(font_, static_cast<int>(upem_), static_cast<int>(upem_));
  hb_font_extents_t e{};
  if (hb_font_get_h_extents(font_, &e)) {
    ascent_ = e.ascender / upem_;
    descent_ = -e.descender / upem_;
  }
  hb_position_t v = 0;
  if (hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_UNDERLINE_OFFSET, &v)) {
    underline_offset_ = -v / upem_;
  }
  if (hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_UNDERLINE_SIZE, &v) && v > 0) {
    underline_size_ = v / upem_;
  }
  bold_ = hb_style_get_value(font_, HB_STYLE_TAG_WEIGHT) >= 600;
  italic_ = hb_style_get_value(font_, HB_STYLE_TAG_ITALIC) > 0 ||
            hb_style_get_value(font_, HB_STYLE_TAG_SLANT_RATIO) != 0;
  // Stays true only if the GSUB table lists none of the features below, under any script; Shape
  // then maps characters straight to glyphs. A face without that table keeps it true.
  plain_latin_ = true;
  unsigned count = 64;
  hb_tag_t tags[64];
  unsigned offset = 0;
  for (;;) {
    count = 64;
    hb_ot_layout_table_get_feature_tags(face_, HB_OT_TAG_GSUB, offset, &count, tags);
    for (unsigned i = 0; i < count; ++i) {
      for (hb_tag_t on :
           {HB_TAG('l', 'i', 'g', 'a'), HB_TAG('c', 'l', 'i', 'g'), HB_TAG('c', 'a', 'l', 't'),
            HB_TAG('r', 'l', 'i', 'g'), HB_TAG('r', 'c', 'l', 't'), HB_TAG('l', 'o', 'c', 'l')}) {
        if (tags[i] == on) plain_latin_ = false;
      }
    }
    // A batch that is not full is the last: 130 features come as 64, 64 and 2, and exactly 64 need
    // a second, empty batch.
    if (count < 64) break;
    offset += count;
  }
  // Must stay last: HarfBuzz ignores changes to an immutable font, and only in this state can
  // threads share it without a lock.
  hb_font_make_immutable(font_);
}

FontFace::~FontFace() {
  hb_font_destroy(font_);
  hb_face_destroy(face_);
}

// A character mapped to glyph 0, the missing-glyph box, counts as absent.
bool FontFace::HasChar(char32_t c) const {
  hb_codepoint_t g = 0;
  return hb_font_get_nominal_glyph(font_, c, &g) && g != 0;
}

uint32_t FontFace::NominalGlyph(char32_t c) const {
  hb_codepoint_t g = 0;
  return hb_font_get_nominal_glyph(font_, c, &g) ? g : 0;
}

int32_t FontFace::Advance(uint32_t glyph) const {
  return hb_font_get_glyph_h_advance(font_, glyph);
}

// The first text that is not empty stays with a glyph. A glyph noted for two different characters
// is therefore read back as the first, while one noted without text can still gain it later.
void FontFace::NoteGlyphs(const std::map<uint32_t, std::u16string>& glyphs) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [g, text] : glyphs) {
    auto it = used_.find(g);
    if (it == used_.end()) {
      used_.emplace(g, text);
    } else if (it->second.empty()) {
      it->second = text;
    }
  }
}

bool FontFace::used() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !used_.empty();
}

// Writes five objects: the Type0 font under `number`, its CID font, the descriptor, the font
// program and the ToUnicode map. The subset is made before anything is reserved, so a failure here
// leaves no reserved number of its own unwritten. True means that the font could be built; failed
// writes are recorded by `file`.
bool FontFace::WriteTo(PdfFile& file, int32_t number, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The subset keeps each glyph's number, so the content streams' codes
  // (the glyph numbers) stay valid and the CID-to-glyph map is the identity.
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (input == nullptr) {
    error = "out of memory subsetting a font";
    return false;
  }
  hb_set_t* glyph_set = hb_subset_input_glyph_set(input);
  // Glyph 0 is the missing-glyph shape a font program must have, so it goes in even when the text
  // never used it.
  hb_set_add(glyph_set, 0);
  for (const auto& [g, text] : used_) hb_set_add(glyph_set, g);
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
  // The layout tables are not needed to draw shaped glyphs.
  hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (hb_tag_t t :
       {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
        HB_TAG('k', 'e', 'r', 'n'), HB_TAG('m', 'o', 'r', 'x'), HB_TAG('B', 'A', 'S', 'E'),
        HB_TAG('J', 'S', 'T', 'F'), HB_TAG('D', 'S', 'I', 'G')}) {
    hb_set_add(drop, t);
  }
  hb_face_t* subset = hb_subset_or_fail(face_, input);
  hb_subset_input_destroy(input);
  if (subset == nullptr) {
    error = "the font " + file_ + " cannot be subset";
    return false;
  }
  hb_blob_t* blob = hb_face_reference_blob(subset);
  unsigned int size = 0;
  const char* data = hb_blob_get_data(blob, &size);
  // Copied because the bytes belong to the blob released next.
  const std::string program(data, size);
  hb_blob_destroy(blob);
  hb_face_destroy(subset);

  hb_blob_t* cff = hb_face_reference_table(face_, HB_TAG('C', 'F', 'F', ' '));
  // A missing table comes back as an empty blob. The answer decides the CID font's subtype, the
  // descriptor's key for the program and the stream's dictionary, which have to agree.
  const bool is_cff = hb_blob_get_length(cff) > 0;
  hb_blob_destroy(cff);

  char name_buf[256];
  // Goes in as the buffer's size and comes out as the length written; `got` is the full length and
  // may exceed the buffer, so it only tells whether there is a name.
  unsigned int name_len = sizeof name_buf;
  const unsigned got = hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_POSTSCRIPT_NAME,
                                           HB_LANGUAGE_INVALID, &name_len, name_buf);
  std::string base = SubsetTag(used_, id_) + "+" +
                     PdfName(got > 0 ? std::string_view(name_buf, name_len) : "Font");

  // PDF measures fonts in thousandths of the em: 1024 units at 2048 per em become 500.
  auto scaled = [this](double units) { return units * 1000.0 / upem_; };
  double bbox[4] = {0, -descent_ * 1000, 1000, ascent_ * 1000};
  hb_blob_t* head = hb_face_reference_table(face_, HB_TAG('h', 'e', 'a', 'd'));
  unsigned head_len = 0;
  const char* h = hb_blob_get_data(head, &head_len);
  // The box is four 16-bit values from byte 36 of the head table, ending at byte 44. A shorter
  // table keeps the box made from the ascent and descent.
  if (head_len >= 44) {
    for (size_t i = 0; i < 4; ++i) bbox[i] = scaled(ReadInt16(h + 36 + 2 * i));
  }
  hb_blob_destroy(head);

  // Reserved up front because the objects refer to each other by number before they are written.
  const int32_t cid_font = file.Reserve();
  const int32_t descriptor = file.Reserve();
  const int32_t program_obj = file.Reserve();
  const int32_t to_unicode = file.Reserve();

  std::string d = "<</Type /Font /Subtype /Type0 /BaseFont /" + base +
                  " /Encoding /Identity-H /DescendantFonts [";
  AppendInt(d, cid_font);
  d += " 0 R] /ToUnicode ";
  AppendInt(d, to_unicode);
  d += " 0 R>>";
  file.WriteObject(d, number);

  d = "<</Type /Font /Subtype /";
  d += is_cff ? "CIDFontType0" : "CIDFontType2";
  d += " /BaseFont /" + base +
       " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> /FontDescriptor ";
  AppendInt(d, descriptor);
  d += " 0 R /DW 0 /W [";
  // Runs of consecutive glyphs share one width list.
  for (auto it = used_.begin(); it != used_.end();) {
    const uint32_t first = it->first;
    AppendInt(d, first);
    d += " [";
    uint32_t next = first;
    while (it != used_.end() && it->first == next) {
      AppendReal(d, scaled(Advance(it->first)));
      d.push_back(' ');
      ++it;
      ++next;
    }
    d.back() = ']';
    d.push_back(' ');
  }
  d += "]";
  if (!is_cff) d += " /CIDToGIDMap /Identity";
  d += ">>";
  file.WriteObject(d, cid_font);

  d = "<</Type /FontDescriptor /FontName /" + base + " /Flags ";
  // 4 marks the font as symbolic, as its codes are glyph numbers and not a standard Latin
  // encoding; 64 adds italic.
  AppendInt(d, italic_ ? 4 + 64 : 4);
  d += " /FontBBox [";
  for (int i = 0; i < 4; ++i) {
    AppendReal(d, bbox[i]);
    d.push_back(i < 3 ? ' ' : ']');
  }
  d += " /ItalicAngle 0 /Ascent ";
  AppendReal(d, ascent_ * 1000);
  d += " /Descent ";
  AppendReal(d, -descent_ * 1000);
  d += " /CapHeight ";
  AppendReal(d, ascent_ * 1000);
  d += " /StemV 80 /";
  d += is_cff ? "FontFile3" : "FontFile2";
  d.push_back(' ');
  AppendInt(d, program_obj);
  d += " 0 R>>";
  file.WriteObject(d, descriptor);

  std::string dict = "/Filter /FlateDecode";
  if (is_cff) {
    // The stream holds a whole OpenType file and not a bare CFF table, which this subtype tells
    // the reader.
    dict += " /Subtype /OpenType";
  } else {
    dict += " /Length1 ";
    // The length before compression, so it is taken from `program` and not from the deflated data.
    AppendInt(dict, static_cast<int64_t>(program.size()));
  }
  file.WriteStream(dict, Deflate(program), program_obj);

  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // Lets a reader turn glyph codes back into text. Glyphs noted without text get no entry. The
  // pointers lead into `used_`, which the lock keeps unchanged meanwhile.
  std::vector<std::pair<uint32_t, const std::u16string*>> mapped;
  for (const auto& [g, text] : used_) {
    if (!text.empty()) mapped.emplace_back(g, &text);
  }
  // A CMap block may hold at most 100 entries, so 250 glyphs make blocks of 100, 100 and 50.
  for (size_t i = 0; i < mapped.size(); i += 100) {
    const size_t n = std::min<size_t>(100, mapped.size() - i);
    AppendInt(cmap, static_cast<int64_t>(n));
    cmap += " beginbfchar\n";
    for (size_t k = i; k < i + n; ++k) {
      cmap.push_back('<');
      AppendHex4(cmap, mapped[k].first);
      cmap += "> <";
      // One glyph may stand for several UTF-16 units: an "ffi" ligature maps to 006600660069.
      for (char16_t c : *mapped[k].second) AppendHex4(cmap, c);
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  file.WriteStream("/Filter /FlateDecode", Deflate(cmap), to_unicode);
  return true;
}

// False for the empty face that FaceOfFile puts in place of a file it could not open.
bool FontFace::HasGlyphs() const { return hb_face_get_glyph_count(hb_font_get_face(font_)) > 0; }

FontSet::~FontSet() = default;

// The caller holds `mutex_`. Never returns null: an unreadable file gets an empty face, remembered
// like the others. The pointer stays good while `faces_` grows, since the vector holds owners and
// not the faces themselves.
FontFace* FontSet::FaceOfFile(const std::string& path, int index) {
  const auto key = std::make_pair(path, index);
  auto it = by_file_.find(key);
  if (it != by_file_.end()) return it->second;
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
  hb_face_t* face =
      blob != nullptr ? hb_face_create(blob, static_cast<unsigned>(index)) : hb_face_get_empty();
  // The face keeps its own reference to the file's data.
  hb_blob_destroy(blob);
  faces_.push_back(
      std::make_unique<FontFace>(static_cast<int32_t>(faces_.size() + 1), path, index, face));
  FontFace* f = faces_.back().get();
  by_file_.emplace(key, f);
  return f;
}

// Tries the mapped family first, then "sans-serif", and remembers the outcome under the name as
// requested, so the mapping runs once per font.
FontFace* FontSet::FaceFor(const Font& font) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto key = std::make_tuple(font.face, font.weight, font.italic);
  auto it = by_font_.find(key);
  if (it != by_font_.end()) return it->second;
  const std::string family = ToUtf8(MapFaceName(font.face));
  std::optional<FaceMatch> m = CachedMatch(family, font.weight, font.italic, 0);
  if (!m) m = CachedMatch("sans-serif", font.weight, font.italic, 0);
  FontFace* f = m ? FaceOfFile(m->file, m->index) : FaceOfFile("", 0);
  by_font_.emplace(key, f);
  return f;
}

// Returns `primary` itself when no face has the character, which then shows as its missing glyph.
// That outcome is cached too, so the search is not repeated. Only weights 400 and 700 are asked
// for.
FontFace* FontSet::FallbackFor(FontFace* primary, char32_t c, bool bold, bool italic) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto key = std::make_tuple(primary, c, bold, italic);
  auto it = fallback_.find(key);
  if (it != fallback_.end()) return it->second;
  FontFace* f = primary;
  // The family of the primary face first, so that its own script faces win.
  hb_face_t* hf = hb_font_get_face(primary->font());
  char family[256];
  unsigned int len = sizeof family;
  const unsigned got =
      hb_ot_name_get_utf8(hf, HB_OT_NAME_ID_FONT_FAMILY, HB_LANGUAGE_INVALID, &len, family);
  const std::string name = got > 0 ? std::string(family, len) : std::string("sans-serif");
  if (auto m = CachedMatch(name, bold ? 700 : 400, italic, c)) {
    f = FaceOfFile(m->file, m->index);
    // Fontconfig's character set and the font's own mapping can differ, so the chosen face is
    // asked again.
    if (!f->HasChar(c)) f = primary;
  }
  fallback_.emplace(key, f);
  return f;
}

// Gives the characters glyph `k` stands for, each cluster's text going to its first glyph only. In
// "office" with an "ffi" ligature the clusters are 0, 1, 4 and 5, so the glyph at 1 yields the
// three characters up to 4. `text` must be the whole string that was shaped.
std::u16string GlyphRun::TextOf(size_t k, std::u16string_view text) const {
  const uint32_t c = glyphs[k].cluster;
  if (k > 0 && glyphs[k - 1].cluster == c) return {};
  size_t stop = end;
  // All glyphs are searched for the next higher cluster, since in a right-to-left run it stands
  // before this glyph and not after it.
  for (const Glyph& g : glyphs) {
    if (g.cluster > c && g.cluster < stop) stop = g.cluster;
  }
  return std::u16string(text.substr(c, stop - c));
}

std::vector<FontFace*> FontSet::Faces() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<FontFace*> out;
  for (auto& f : faces_) out.push_back(f.get());
  return out;
}

std::vector<GlyphRun> FontSet::Shape(FontFace* primary, std::u16string_view text, bool bold,
                                     bool italic, ParagraphDirection direction) {
  std::vector<GlyphRun> runs;
  if (text.empty()) return runs;
  if (primary->plain_latin() && direction != ParagraphDirection::RightToLeft) {
    // Latin text in a face that substitutes nothing there: one glyph per
    // character at its own advance, no shaping needed.
    GlyphRun run;
    run.face = primary;
    run.end = text.size();
    run.glyphs.reserve(text.size());
    bool plain = true;
    for (size_t i = 0; i < text.size() && plain; ++i) {
      const char16_t c = text[i];
      // Control characters, surrogates, anything from U+0300 up and characters the face lacks give
      // 0, which drops this run and sends the whole text through shaping.
      const uint32_t g = c >= 0x20 && c < 0x300 ? primary->NominalGlyph(c) : 0;
      plain = g != 0;
      run.glyphs.push_back({g, primary->Advance(g), 0, 0, static_cast<uint32_t>(i)});
    }
    if (plain) {
      runs.push_back(std::move(run));
      return runs;
    }
  }
  // The face of each character: the primary one where it has the glyph.
  std::vector<FontFace*> face_at(text.size(), primary);
  FontFace* previous = primary;
  for (size_t i = 0; i < text.size();) {
    char32_t c = text[i];
    size_t n = 1;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      n = 2;
    }
    FontFace* f = primary;
    if (c >= 0x20 && !primary->HasChar(c)) {
      // A mark the primary face lacks stays with the face before it if that has it, so that letter
      // and mark can be shaped together and the mark placed on its letter.
      if (IsMark(c) && previous->HasChar(c)) {
        f = previous;
      } else {
        f = FallbackFor(primary, c, bold, italic);
      }
    }
    // Both halves of a surrogate pair get the same face, so a change of face never cuts a pair.
    for (size_t k = 0; k < n; ++k) face_at[i + k] = f;
    previous = f;
    i += n;
  }
  static thread_local ThreadBuffer tb;
  static const hb_feature_t kNoKerning = {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START,
                                          HB_FEATURE_GLOBAL_END};
  auto shape = [&](size_t start, size_t end, bool right_to_left) {
    hb_buffer_t* buf = tb.buffer;
    // A reset, unlike clearing the contents, also drops the direction, script and language left by
    // the last run.
    hb_buffer_reset(buf);
    // The whole text is passed with the piece marked inside it: letters at the edges join
    // according to their neighbours, and clusters count from the start of `text`, as TextOf
    // expects.
    hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned>(start),
                        static_cast<int>(end - start));
    hb_buffer_set_direction(buf, right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Fills in only what is unset, script and language here, so the direction set above stands.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(face_at[start]->font(), buf, &kNoKerning, 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    GlyphRun run;
    run.face = face_at[start];
    run.end = end;
    run.glyphs.reserve(count);
    for (unsigned k = 0; k < count; ++k) {
      run.glyphs.push_back(
          {info[k].codepoint, pos[k].x_advance, pos[k].x_offset, pos[k].y_offset, info[k].cluster});
    }
    runs.push_back(std::move(run));
  };
  // Each directional run in the order it stands on the line, split where the
  // face changes; the pieces of a right-to-left run stand from its logical
  // end to its start, each shaped right to left (its glyphs come out in the
  // order they are drawn).
  std::vector<std::pair<size_t, size_t>> pieces;
  for (const DirectionalRun& d : VisualRuns(text, direction)) {
    pieces.clear();
    for (size_t start = d.start; start < d.end;) {
      size_t end = start + 1;
      while (end < d.end && face_at[end] == face_at[start]) ++end;
      pieces.emplace_back(start, end);
      start = end;
    }
    // If characters 0 to 3 use one face and 4 to 9 another, a right-to-left run shapes 4 to 9
    // first, as they stand further left.
    if (d.right_to_left) std::reverse(pieces.begin(), pieces.end());
    for (const auto& [start, end] : pieces) shape(start, end, d.right_to_left);
  }
  return runs;
}

// Lists the fonts that carry this family name instead of matching, because a match would answer
// with a substitute for a family that is not there.
bool FaceInstalled(const std::string& family) {
  static std::once_flag init;
  std::call_once(init, [] { FcInit(); });
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, p, os);
  const bool found = set != nullptr && set->nfont > 0;
  if (set != nullptr) FcFontSetDestroy(set);
  FcObjectSetDestroy(os);
  FcPatternDestroy(p);
  return found;
}

}  // namespace platform::pdf
