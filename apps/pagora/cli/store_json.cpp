#include "apps/pagora/cli/store_json.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "NewPrev/state.h"
#include "platform/device/picture.h"
#include "platform/device/picture_holder.h"
#include "platform/host/text.h"

namespace pagora_cli {

namespace {

using nlohmann::ordered_json;

// A single-precision field as the decimal it was written as (0.1f shows as
// 0.1, not as the double nearest to the float).
double Single(float f) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return f;
  return std::strtod(std::string(buf, end).c_str(), nullptr);
}

std::string Utf8(const std::u16string& s) { return platform::ToUtf8(s); }

ordered_json Text(const newprev::TextItem& t, const newprev::PageStore& store) {
  ordered_json j;
  j["kind"] = "text";
  const auto& names = store.FontNames();
  if (t.FontName >= 0 && static_cast<size_t>(t.FontName) < names.size()) {
    j["FontName"] = Utf8(names[static_cast<size_t>(t.FontName)]);
  } else {
    j["FontName"] = nullptr;
  }
  j["Bold"] = t.Bold;
  j["Underline"] = t.Underline;
  j["Strikethrough"] = t.Strikethrough;
  j["ForeColor"] = t.ForeColor;
  j["FontSize"] = t.FontSize;
  j["Italic"] = t.Italic;
  j["Charset"] = Single(t.Charset);
  j["Weight"] = t.Weight;
  j["BackColor"] = t.BackColor;
  j["FrameColor"] = t.FrameColor;
  j["Left"] = t.Left;
  j["Top"] = t.Top;
  j["Width"] = t.Width;
  j["Height"] = t.Height;
  j["Caption"] = Utf8(t.Caption);
  j["CaptionAlign"] = t.CaptionAlign;
  j["Frame"] = t.Frame;
  j["WordWrap"] = t.WordWrap;
  j["Transparent"] = t.Transparent;
  j["HeightTag"] = t.HeightTag;
  j["RightToLeft"] = t.RightToLeft;
  j["AccessKey"] = t.AccessKey;
  return j;
}

ordered_json Line(const newprev::LineItem& l) {
  ordered_json j;
  j["kind"] = "line";
  j["X1"] = Single(l.X1);
  j["Y1"] = Single(l.Y1);
  j["X2"] = Single(l.X2);
  j["Y2"] = Single(l.Y2);
  j["BorderStyle"] = Single(l.BorderStyle);
  j["BorderColor"] = l.BorderColor;
  j["BorderWidth"] = Single(l.BorderWidth);
  return j;
}

ordered_json Shape(const newprev::ShapeItem& s) {
  ordered_json j;
  j["kind"] = "shape";
  j["Left"] = Single(s.Left);
  j["Top"] = Single(s.Top);
  j["Width"] = Single(s.Width);
  j["Height"] = Single(s.Height);
  j["Shape"] = Single(s.Shape);
  j["BackColor"] = s.BackColor;
  j["BackStyle"] = Single(s.BackStyle);
  j["BorderColor"] = s.BorderColor;
  j["BorderStyle"] = Single(s.BorderStyle);
  j["BorderWidth"] = Single(s.BorderWidth);
  j["FillStyle"] = Single(s.FillStyle);
  j["FillColor"] = s.FillColor;
  return j;
}

ordered_json Picture(const newprev::PictureItem& p, const newprev::PageStore& store) {
  ordered_json j;
  j["kind"] = "picture";
  const auto& objects = store.PictureObjects();
  std::shared_ptr<platform::Picture> picture;
  if (p.Picture >= 0 && static_cast<size_t>(p.Picture) < objects.size()) {
    picture = platform::PictureOf(objects[static_cast<size_t>(p.Picture)]);
  }
  if (picture) {
    j["Picture"] = {{"Width", picture->width()}, {"Height", picture->height()}};
  } else {
    j["Picture"] = nullptr;
  }
  j["Scale"] = p.Scale;
  j["Left"] = Single(p.Left);
  j["Top"] = Single(p.Top);
  return j;
}

ordered_json RichText(const newprev::RichTextItem& r) {
  ordered_json j;
  j["kind"] = "richtext";
  j["Top"] = r.Top;
  j["Left"] = r.Left;
  j["Bottom"] = r.Bottom;
  j["FirstChar"] = r.FirstChar;
  return j;
}

template <class Records>
const typename Records::value_type* At(const Records& records, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= records.size()) return nullptr;
  return &records[static_cast<size_t>(index)];
}

}  // namespace

ordered_json StoreToJson(const newprev::PrintModule& module) {
  const newprev::PageStore& store = module.Store;
  ordered_json pages = ordered_json::array();
  for (int16_t p = 0; p < store.PageCount(); ++p) {
    ordered_json items = ordered_json::array();
    for (const newprev::PageItem& item : store.ItemsOfPage(p)) {
      switch (item.Kind) {
        case newprev::ItemText:
          if (auto* t = At(store.TextItems(), item.Index)) items.push_back(Text(*t, store));
          break;
        case newprev::ItemLine:
          if (auto* l = At(store.LineItems(), item.Index)) items.push_back(Line(*l));
          break;
        case newprev::ItemShape:
          if (auto* s = At(store.ShapeItems(), item.Index)) items.push_back(Shape(*s));
          break;
        case newprev::ItemPicture:
          if (auto* q = At(store.PictureItems(), item.Index)) items.push_back(Picture(*q, store));
          break;
        case newprev::ItemRichText:
          if (auto* r = At(store.RichTextItems(), item.Index)) items.push_back(RichText(*r));
          break;
        default:
          break;
      }
    }
    ordered_json page;
    page["number"] = static_cast<int32_t>(module.Job.FirstPageNumber) + p;
    page["items"] = std::move(items);
    pages.push_back(std::move(page));
  }
  ordered_json root;
  root["pages"] = std::move(pages);
  return root;
}

}  // namespace pagora_cli
