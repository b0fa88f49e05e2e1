#include "platform/host/font.h"

#include <type_traits>

#include "platform/host/steps.h"

namespace platform {

const MemberTable<FontObject>& FontObject::Table() {
  static const MemberTable<FontObject>* table = [] {
    auto* t = new MemberTable<FontObject>();
    auto prop = [t](std::u16string_view name, auto field) {
      using T = std::remove_reference_t<decltype(FontSpec{}.*field)>;
      t->Property(
          name, [field](FontObject& f, Args) -> Result<Variant> { return Variant(f.spec_.*field); },
          [field](FontObject& f, Args, const Variant& v) -> Status {
            auto r = v.To<T>();
            if (!r) return r.error();
            f.spec_.*field = *r;
            return Status::Ok();
          });
    };
    prop(u"Name", &FontSpec::name);
    prop(u"Italic", &FontSpec::italic);
    prop(u"Underline", &FontSpec::underline);
    prop(u"Strikethrough", &FontSpec::strikethrough);
    prop(u"Charset", &FontSpec::charset);
    t->Property(
        u"Size", [](FontObject& f, Args) -> Result<Variant> { return Variant(f.spec_.size); },
        [](FontObject& f, Args, const Variant& v) -> Status {
          auto r = v.ToSingle();
          if (!r) return r.error();
          if (*r <= 0 || *r > 2160) return HostError::Of(kErrInvalidValue);
          f.spec_.size = *r;
          return Status::Ok();
        });
    t->Property(
        u"Bold", [](FontObject& f, Args) -> Result<Variant> { return Variant(f.spec_.bold); },
        [](FontObject& f, Args, const Variant& v) -> Status {
          auto r = v.ToBoolean();
          if (!r) return r.error();
          f.spec_.bold = *r;
          f.spec_.weight = *r ? 700 : 400;
          return Status::Ok();
        });
    t->Property(
        u"Weight", [](FontObject& f, Args) -> Result<Variant> { return Variant(f.spec_.weight); },
        [](FontObject& f, Args, const Variant& v) -> Status {
          auto r = v.ToInteger();
          if (!r) return r.error();
          if (*r < 0 || *r > 1000) return HostError::Of(kErrInvalidValue);
          f.spec_.weight = *r;
          f.spec_.bold = *r > 550;
          return Status::Ok();
        });
    return t;
  }();
  return *table;
}

Result<Variant> FontObject::GetMember(MemberKey member, Args args) {
  if (member == DefaultMember()) return Variant(spec_.name);
  return Table().Get(*this, member, args);
}

Status FontObject::LetMember(MemberKey member, Args args, const Variant& value) {
  if (member == DefaultMember()) return Table().Let(*this, MemberKey(u"Name"), args, value);
  return Table().Let(*this, member, args, value);
}

FontSpec ReadFontSpec(const ObjectRef& font, FontSpec font_spec) {
  if (!font) return font_spec;
  if (auto* f = dynamic_cast<FontObject*>(font.get())) return f->font_spec();
  static const MemberKey kName(u"Name"), kSize(u"Size"), kBold(u"Bold"), kItalic(u"Italic"),
      kUnderline(u"Underline"), kStrike(u"Strikethrough"), kCharset(u"Charset"), kWeight(u"Weight");
  TryGet(font_spec.name, font, kName);
  TryGet(font_spec.size, font, kSize);
  TryGet(font_spec.bold, font, kBold);
  TryGet(font_spec.italic, font, kItalic);
  TryGet(font_spec.underline, font, kUnderline);
  TryGet(font_spec.strikethrough, font, kStrike);
  TryGet(font_spec.charset, font, kCharset);
  TryGet(font_spec.weight, font, kWeight);
  return font_spec;
}

}  // namespace platform
