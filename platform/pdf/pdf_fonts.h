#pragma once
// Fonts of a PDF document: faces found through fontconfig (the classic face
// names mapped as the text metrics map them), text shaped with HarfBuzz, the
// characters a face lacks taken from a face that has them, and at the end of
// the document each face embedded as a subset of the glyphs used, with the
// widths and a ToUnicode map so that the text can be searched and copied.
//
// Shaping runs on several threads at once: a face's HarfBuzz objects are
// immutable once made, and the registry and each face's glyph log are
// guarded.

#include <hb.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/device/device_context.h"
#include "platform/pdf/bidi_runs.h"

namespace platform::pdf {

class PdfFile;

class FontFace {
 public:
  FontFace(int32_t id, std::string file, int index, hb_face_t* face);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The face's resource number: it is /F<id> in the content streams.
  int32_t id() const { return id_; }
  hb_font_t* font() const { return font_; }  // scaled to font units
  double upem() const { return upem_; }
  // Vertical metrics as fractions of the em (ascent and descent positive).
  double ascent() const { return ascent_; }
  double descent() const { return descent_; }
  double underline_offset() const { return underline_offset_; }  // below the baseline
  double underline_size() const { return underline_size_; }
  // The face's own style: a bold or italic text in a face without it is
  // drawn by stroking or slanting the glyphs.
  bool bold() const { return bold_; }
  bool italic() const { return italic_; }
  bool HasChar(char32_t c) const;
  // False for the empty face that stands in when no installed face answers
  // (or its file cannot be read): it has no glyph to draw anything with.
  bool HasGlyphs() const;
  uint32_t NominalGlyph(char32_t c) const;
  // The advance of a glyph at an em of `pixels`, in 1/64 pixel, rounded down
  // as the platform's text metrics round it.
  int32_t Advance64(uint32_t glyph, int32_t pixels) const {
    return static_cast<int32_t>(
        ((static_cast<int64_t>(Advance(glyph)) * pixels * 65536) / static_cast<int64_t>(upem_)) >>
        10);
  }
  // Whether text of Latin letters and signs (U+0020..U+02FF) draws one
  // glyph per character at its nominal advance: the face substitutes
  // nothing there by default (no ligatures or contextual forms).
  bool plain_latin() const { return plain_latin_; }
  // The advance of a glyph in font units.
  int32_t Advance(uint32_t glyph) const;

  // Notes glyphs a page drew, each with the text it stands for.
  void NoteGlyphs(const std::map<uint32_t, std::u16string>& glyphs);
  bool used() const;
  // Writes the font objects (the subset program, descriptor, widths,
  // ToUnicode) into `file` as object `number`.
  bool WriteTo(PdfFile& file, int32_t number, std::string& error);

 private:
  int32_t id_;
  std::string file_;
  hb_face_t* face_;
  hb_font_t* font_;
  double upem_;
  double ascent_ = 0.8;
  double descent_ = 0.2;
  double underline_offset_ = 0.1;
  double underline_size_ = 0.05;
  bool plain_latin_ = false;
  bool bold_ = false;
  bool italic_ = false;
  mutable std::mutex mutex_;
  std::map<uint32_t, std::u16string> used_;  // glyph -> text
};

// One run of glyphs in one face.
struct GlyphRun {
  FontFace* face = nullptr;
  struct Glyph {
    uint32_t id;
    int32_t advance;  // font units
    int32_t x_offset;
    int32_t y_offset;  // font units, up
    uint32_t cluster;  // index of its first character in the text
  };
  std::vector<Glyph> glyphs;
  size_t end = 0;  // the end of the run's characters in the text
  // The text glyph `k` stands for: its cluster's characters for the first
  // glyph of a cluster, nothing for the others.
  std::u16string TextOf(size_t k, std::u16string_view text) const;
};

// The faces of one document.
class FontSet {
 public:
  FontSet() = default;
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // The face for a logical font (face name, weight, italic); never null:
  // fontconfig always answers some face.
  FontFace* FaceFor(const Font& font);
  // A face for a character `primary` lacks, in the style asked for; the
  // primary face when no installed face has it.
  FontFace* FallbackFor(FontFace* primary, char32_t c, bool bold, bool italic);
  // Shapes one line of text in `primary`, characters it lacks in fallback
  // faces, after the bidirectional algorithm: the runs come in the order
  // they are drawn from left to right, each shaped in its own direction.
  // Notes nothing (the caller collects the glyphs it emits).
  std::vector<GlyphRun> Shape(FontFace* primary, std::u16string_view text, bool bold, bool italic,
                              ParagraphDirection direction = ParagraphDirection::FromText);
  // All faces made so far, by id.
  std::vector<FontFace*> Faces();

 private:
  FontFace* FaceOfFile(const std::string& file, int index);

  std::mutex mutex_;
  std::vector<std::unique_ptr<FontFace>> faces_;
  std::map<std::tuple<std::u16string, int32_t, bool>, FontFace*> by_font_;
  std::map<std::pair<std::string, int>, FontFace*> by_file_;
  std::map<std::tuple<FontFace*, char32_t, bool, bool>, FontFace*> fallback_;
};

// Whether a face of the family `family` is installed (fontconfig's own
// substitutes do not count).
bool FaceInstalled(const std::string& family);

}  // namespace platform::pdf
