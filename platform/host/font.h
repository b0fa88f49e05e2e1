#pragma once
// Fonts as the host describes them, and the font object that controls answer
// for their Font member.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/host_object.h"
#include "platform/host/member_table.h"

namespace platform {

struct FontSpec {
  std::u16string name = u"MS Sans Serif";
  float size = 8.25f;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  int16_t charset = 0;
  int16_t weight = 400;

  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The host's font object: Name, Size, Bold, Italic, Underline, Strikethrough,
// Charset, Weight. Bold and Weight stay consistent as the host keeps them:
// Bold True sets Weight 700, False sets 400; a Weight above 550 reads Bold.
class FontObject : public HostObject {
 public:
  FontObject() = default;
  explicit FontObject(FontSpec font_spec) : spec_(std::move(font_spec)) {}
  static std::shared_ptr<FontObject> Make(FontSpec font_spec = {}) {
    return std::make_shared<FontObject>(std::move(font_spec));
  }

  std::u16string TypeName() const override { return u"Font"; }
  const FontSpec& font_spec() const { return spec_; }
  void set_spec(FontSpec font_spec) { spec_ = std::move(font_spec); }
  // A new font object with the same attributes.
  std::shared_ptr<FontObject> Clone() const { return Make(spec_); }

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override;
  Status LetMember(MemberKey member, Args args, const Variant& value) override;

 private:
  static const MemberTable<FontObject>& Table();
  FontSpec spec_;
};

// Reads the attributes of any font-like host object member by member; a
// member that cannot be read keeps the value of `fallback`.
FontSpec ReadFontSpec(const ObjectRef& font, FontSpec fallback = {});

}  // namespace platform
