#include "NewPrev/control/face.h"

#include <cmath>
#include <cstdint>

#include "NewPrev/control/pagora.h"
#include "platform/device/std_picture.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/ui/ui.h"

namespace newprev {

namespace {

constexpr int32_t kGlyph = 20;  // pixels
constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kInk = 0xFF000000;
constexpr uint32_t kPaper = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0xFF808080;
constexpr uint32_t kLens = 0xFFB0D8F0;
constexpr uint32_t kGreen = 0xFF20A020;

void Frame(platform::Picture& p, int x0, int y0, int x1, int y1, uint32_t argb) {
  p.Fill(x0, y0, x1, y0 + 1, argb);
  p.Fill(x0, y1 - 1, x1, y1, argb);
  p.Fill(x0, y0, x0 + 1, y1, argb);
  p.Fill(x1 - 1, y0, x1, y1, argb);
}

}  // namespace

std::shared_ptr<platform::Picture> PreviewGlyph() {
  auto p = platform::Picture::Make(kGlyph, kGlyph, kClear);
  // A page with text lines.
  p->Fill(2, 1, 13, 17, kPaper);
  Frame(*p, 2, 1, 13, 17, kInk);
  for (int y = 4; y < 15; y += 3) p->Fill(4, y, 11, y + 1, kGrey);
  // A magnifying glass over its lower right corner.
  const double cx = 12.5, cy = 11.5, r = 4.5;
  for (int y = 0; y < kGlyph; ++y) {
    for (int x = 0; x < kGlyph; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= r - 1)
        p->set_pixel(x, y, kLens);
      else if (d <= r + 0.5)
        p->set_pixel(x, y, kInk);
    }
  }
  for (int i = 0; i < 4; ++i) p->Fill(15 + i, 14 + i, 17 + i, 16 + i, kInk);
  return p;
}

std::shared_ptr<platform::Picture> PrintGlyph() {
  auto p = platform::Picture::Make(kGlyph, kGlyph, kClear);
  // The sheet coming out of the top.
  p->Fill(5, 1, 15, 8, kPaper);
  Frame(*p, 5, 1, 15, 8, kInk);
  // The printer's body with its paper slot and a green light.
  p->Fill(1, 8, 19, 16, kGrey);
  Frame(*p, 1, 8, 19, 16, kInk);
  p->Fill(4, 13, 16, 14, kInk);
  p->Fill(15, 10, 17, 11, kGreen);
  // The printed sheet below.
  p->Fill(5, 14, 15, 19, kPaper);
  Frame(*p, 5, 14, 15, 19, kInk);
  return p;
}

void Pagora::DecorateFace() {
  platform::IgnoreError(prev_btn_
                            ? prev_btn_->Set(u"Picture", platform::StdPicture::Make(PreviewGlyph()))
                            : platform::Status::Ok());
  platform::IgnoreError(printbt_
                            ? printbt_->Set(u"Picture", platform::StdPicture::Make(PrintGlyph()))
                            : platform::Status::Ok());
  for (const platform::ObjectRef& b : {prev_btn_, printbt_}) {
    if (!b) continue;
    platform::IgnoreError(b->Let(u"Style", platform::Variant(int16_t{1})));  // graphical
    platform::IgnoreError(b->Let(u"Top", platform::Variant(int32_t{0})));
    platform::IgnoreError(b->Let(u"Width", platform::Variant(kFaceButtonWidth)));
    platform::IgnoreError(b->Let(u"Height", platform::Variant(kFaceHeight)));
  }
  if (prev_btn_) platform::IgnoreError(prev_btn_->Let(u"Left", platform::Variant(int32_t{1})));
}

void Pagora::OnResize() {
  if (site_ == nullptr) return;
  bool preview_enabled = false;
  platform::TryGet(preview_enabled, prev_btn_, platform::MemberKey(u"Enabled"));
  const platform::ObjectRef extender = site_->Extender();
  if (extender) {
    platform::IgnoreError(extender->Let(
        u"Width", platform::Variant(preview_enabled ? kFaceWidthBoth : kFaceWidthPrintOnly)));
    platform::IgnoreError(extender->Let(u"Height", platform::Variant(kFaceHeight)));
  }
  if (!printbt_) return;
  if (preview_enabled) {
    int32_t preview_width = 0;
    if (platform::TryGet(preview_width, prev_btn_, platform::MemberKey(u"Width"))) {
      platform::IgnoreError(printbt_->Let(u"Left", platform::Variant(preview_width + 4)));
    }
  } else {
    platform::IgnoreError(printbt_->Let(u"Left", platform::Variant(int32_t{1})));
  }
}

void Pagora::OnPaint() {
  if (site_ == nullptr) return;
  const platform::ObjectRef extender = site_->Extender();
  if (extender) platform::IgnoreError(extender->Call(u"ZOrder"));
  if (baki_) platform::IgnoreError(baki_->Call(u"SetFocus"));
  if (extender) platform::IgnoreError(extender->Call(u"ZOrder"));
  platform::CurrentUi().Yield();
}

void Pagora::OnClick(std::u16string_view constituent) {
  if (platform::EqualsNoCase(constituent, u"PrevBtn")) PrevBtn_Click();
  if (platform::EqualsNoCase(constituent, u"Printbt")) Printbt_Click();
}

void Pagora::PrevBtn_Click() { Preview(); }

void Pagora::Printbt_Click() { LVPrint(); }

}  // namespace newprev
