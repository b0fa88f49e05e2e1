#pragma once
// Writing a component's block of a form file from its property bags: the
// text the form designer saves for a control that persists itself, which
// the form loader reads back into the same bags.
//
//   platform::MemoryPropertyBag bag;
//   pagora->WriteProperties(bag);
//   BlockText block = WriteComponentBlock(u"ENPagora5", u"Pagora", u"Pagora1", &extender, bag);
//
//   Begin ENPagora5.Pagora Pagora1
//      Left            =   3200
//      Zoom            =   80
//      PrevBkColor     =   &H00FFFFFF&
//      BeginProperty TitlesFont
//         Name            =   "Times New Roman"
//         ...
//      EndProperty
//   End

#include <string>
#include <string_view>

#include "platform/host/property_bag.h"

namespace pagora_cli {

struct BlockText {
  std::u16string text;   // lines ending in CR LF, as form files have them
  std::u16string error;  // why the bags cannot be written; empty when they can
  bool ok() const { return error.empty(); }
};

// The block `Begin <library>.<class_name> <name>` ... `End`, indented by
// `depth` levels of three spaces. The extender's values (the place and what
// else the container keeps) come first, then the component's own, each in
// the order of its bag. Values are written as the loader types them back:
// Booleans as -1 'True / 0 'False, whole numbers in decimal, Longs under a
// name ending in "Color" (BackColor, PrevBkColor; not the colour mode Color
// itself) as &H........&, decimals in their shortest form,
// strings quoted with doubled quotes, font objects and "Block.Member" keys
// as BeginProperty blocks. A value that a form file line cannot hold (an
// empty or error value, text with line breaks, an object that is not a
// font, a number that is not finite) makes the result an error.
BlockText WriteComponentBlock(std::u16string_view library, std::u16string_view class_name,
                              std::u16string_view name, const platform::MemoryPropertyBag* extender,
                              const platform::MemoryPropertyBag& bag, int depth = 1);

}  // namespace pagora_cli
