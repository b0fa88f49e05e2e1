#pragma once
// Helpers for the preview tests: filling the page store directly with text
// boxes, lines, shapes and pictures, and closing pages as the page flow does.

#include <memory>
#include <string>

#include "NewPrev/state.h"
#include "platform/device/picture.h"
#include "platform/device/picture_holder.h"
#include "platform/host/host_object.h"

namespace newprev::testing {

// A picture object as a host answers it: the default member is the handle.
class HeldPicture : public platform::HostObject, public platform::PictureHolder {
 public:
  explicit HeldPicture(std::shared_ptr<platform::Picture> picture) : picture_(std::move(picture)) {}
  static std::shared_ptr<HeldPicture> Make(std::shared_ptr<platform::Picture> picture) {
    return std::make_shared<HeldPicture>(std::move(picture));
  }
  std::u16string TypeName() const override { return u"Picture"; }
  std::shared_ptr<platform::Picture> held_picture() const override { return picture_; }

 protected:
  platform::Result<platform::Variant> GetMember(platform::MemberKey m, platform::Args) override {
    if (m != platform::DefaultMember())
      return platform::HostError::Of(platform::kErrMemberNotFound);
    return platform::Variant(picture_ ? picture_->handle() : 0);
  }
  platform::Status LetMember(platform::MemberKey, platform::Args,
                             const platform::Variant&) override {
    return platform::HostError::Of(platform::kErrReadOnly);
  }

 private:
  std::shared_ptr<platform::Picture> picture_;
};

// A text box in twips with the usual defaults: 10-point Arial, black on
// white, framed, left aligned, one line.
inline TextItem& AddText(PageStore& store, int32_t left, int32_t top, int32_t width, int32_t height,
                         std::u16string caption) {
  const int16_t font = *store.AddFontName(u"Arial");
  TextItem& t = store.AppendText();
  t.FontName = font;
  t.FontSize = 10;
  t.Weight = 400;
  t.ForeColor = 0;
  t.BackColor = 0xFFFFFF;
  t.FrameColor = 0;
  t.Left = left;
  t.Top = top;
  t.Width = width;
  t.Height = height;
  t.Caption = std::move(caption);
  t.Frame = 1;
  return t;
}

inline LineItem& AddLine(PageStore& store, float x1, float y1, float x2, float y2, float width,
                         int32_t color) {
  LineItem& l = store.AppendLine();
  l.X1 = x1;
  l.Y1 = y1;
  l.X2 = x2;
  l.Y2 = y2;
  l.BorderStyle = 1;
  l.BorderColor = color;
  l.BorderWidth = width;
  return l;
}

inline ShapeItem& AddShape(PageStore& store, float left, float top, float width, float height,
                           float shape) {
  ShapeItem& s = store.AppendShape();
  s.Left = left;
  s.Top = top;
  s.Width = width;
  s.Height = height;
  s.Shape = shape;
  s.BackColor = 0xFFFFFF;
  s.BackStyle = 1;
  s.BorderColor = 0;
  s.BorderStyle = 1;
  s.BorderWidth = 1;
  s.FillStyle = 1;
  return s;
}

// The three items the page decoration closes a page with: the blank header
// band, the title and the foot line.
inline void AddDecoration(PageStore& store, int16_t page_number) {
  TextItem& band = AddText(store, 0, 0, 11900, 600, u"");
  band.Frame = 0;
  AddText(store, 1470, 200, 5000, 300, u"Title").Frame = 0;
  AddText(store, 1470, 16000, 3000, 300, u"Page " + std::u16string(1, u'0' + page_number)).Frame =
      0;
}

}  // namespace newprev::testing
