#pragma once
// The print control's properties, described once. Each row names a property
// (its member name, which is also its key in the container's property bag and
// the name of its change mark), where its value lives, the type a late-bound
// assignment converts to and the value is saved as, and its assignment rule.
// A setting's default is the value of a new PrintSettings.
//
// The typed getters and setters, the late-bound member table (and so the
// pagora command's --set), and the property bag all read these rows; a new
// property is a new row.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "NewPrev/control/pagora.h"
#include "NewPrev/state.h"
#include "platform/host/variant.h"

namespace newprev::settings {

// What an assignment rule decides about a value.
enum class Verdict {
  Store,   // the value is stored, and the change is marked
  Ignore,  // the value is kept out; the change is marked all the same
  Drop,    // the value is kept out, and no change is marked
};

// A setting held in PrintSettings. `Wire` is the late-bound and saved type:
// Integer for settings held as 16-bit, Long for colours and enumerations.
template <class T, class Wire = T>
struct Setting {
  using Type = T;
  using WireType = Wire;
  std::u16string_view name;
  T PrintSettings::*field;
  // The assignment rule; none stores every value.
  Verdict (*check)(const PrintSettings& current, const T& value) = nullptr;
  // Runs once a value is stored, with the settings that hold it.
  void (*stored)(const PrintSettings& now) = nullptr;
  // The module's copy, set with every stored value and at load; with
  // `mirror_on_read` a read refreshes it too.
  T MirroredSettings::*mirror = nullptr;
  bool mirror_on_read = false;
  // Kept in the property bag; a setting that is not starts a loaded control
  // at its default.
  bool saved = true;
};

// A property of the control's face rather than of its settings.
enum class FaceProperty { PrintButtonEnabled, PreviewButtonEnabled, TitlesFont };
struct Face {
  std::u16string_view name;
  FaceProperty which;
};

// The assignment rules.
Verdict ZoomInRange(const PrintSettings& current, const int16_t& value);
Verdict CopiesAboveZero(const PrintSettings& current, const float& value);
Verdict FromPageInOrder(const PrintSettings& current, const int16_t& value);
Verdict ToPageInOrder(const PrintSettings& current, const int16_t& value);
Verdict KeyColumnsNotNegative(const PrintSettings& current, const int16_t& value);
// The printer takes the orientation at once.
void OrientationToPrinter(const PrintSettings& now);

using S = PrintSettings;
using M = MirroredSettings;
using String = std::u16string;

inline constexpr Setting<Chromos, int32_t> Color{u"Color", &S::Color};
inline constexpr Setting<int16_t> Orientation{u"Orientation", &S::Orientation, nullptr,
                                              OrientationToPrinter};
inline constexpr Setting<bool> RepeatHeader{u"RepeatHeader", &S::RepeatHeader};
inline constexpr Setting<double> LeftMargin{u"LeftMargin", &S::LeftMargin};
inline constexpr Setting<double> RightMargin{u"RightMargin", &S::RightMargin};
inline constexpr Setting<double> TopMargin{u"TopMargin", &S::TopMargin};
inline constexpr Setting<double> FootMargin{u"FootMargin", &S::FootMargin};
inline constexpr Setting<int16_t> Zoom{u"Zoom", &S::Zoom, ZoomInRange};
inline constexpr Setting<String> ToolTipText{u"ToolTipText", &S::ToolTipText};
inline constexpr Setting<String> BtnsView_Captions{u"BtnsView_Captions", &S::BtnsView_Captions};
inline constexpr Setting<String> BtnsView_ToolTipText{u"BtnsView_ToolTipText",
                                                      &S::BtnsView_ToolTipText};
inline constexpr Setting<String> TopTitle{u"TopTitle", &S::TopTitle};
inline constexpr Face PrintBtnEnabled{u"PrintBtnEnabled", FaceProperty::PrintButtonEnabled};
inline constexpr Face PreviewBtnEnabled{u"PreviewBtnEnabled", FaceProperty::PreviewButtonEnabled};
inline constexpr Face TitlesFont{u"TitlesFont", FaceProperty::TitlesFont};
inline constexpr Setting<bool> PagesNumbers{u"PagesNumbers", &S::PagesNumbers};
inline constexpr Setting<AlignTxt, int32_t> TopFootAlignTxt{u"TopFootAlignTxt",
                                                            &S::TopFootAlignTxt};
inline constexpr Setting<String> FootTitle{u"FootTitle", &S::FootTitle};
inline constexpr Setting<bool> BorderText{u"BorderText", &S::BorderText};
inline constexpr Setting<bool> ShowPrinterAlways{u"ShowPrinterAlways", &S::ShowPrinterAlways};
inline constexpr Setting<float> Copies{u"Copies", &S::Copies, CopiesAboveZero};
inline constexpr Setting<int16_t> FromPage{u"FromPage", &S::FromPage, FromPageInOrder};
inline constexpr Setting<int16_t> ToPage{u"ToPage", &S::ToPage, ToPageInOrder};
inline constexpr Setting<bool> PrViewMonochrome{u"PrViewMonochrome", &S::PrViewMonochrome};
inline constexpr Setting<String> PrevBtnCloseTip{
    u"PrevBtnCloseTip", &S::PrevBtnCloseTip, nullptr, nullptr, &M::PrevBtnCloseTip, true, false};
inline constexpr Setting<int32_t> PrevBkColor{u"PrevBkColor", &S::PrevBkColor, nullptr,
                                              nullptr,        &M::PrevBkColor, true};
inline constexpr Setting<bool> PrevPrintVisible{
    u"PrevPrintVisible", &S::PrevPrintVisible, nullptr, nullptr, &M::PrevPrintVisible, true};
inline constexpr Setting<platform::Variant> PrevPrintTip{
    u"PrevPrintTip", &S::PrevPrintTip, nullptr, nullptr, &M::PrevPrintTip, false, false};
inline constexpr Setting<bool> SideBySide{u"SideBySide", &S::SideBySide};
inline constexpr Setting<String> PrinterMess{u"PrinterMess", &S::PrinterMess};
inline constexpr Setting<String> Err_Mess{u"Err_Mess", &S::Err_Mess, nullptr,
                                          nullptr,     &M::Err_Mess, true};
inline constexpr Setting<bool> GridLinesOK{u"GridLinesOK", &S::GridLinesOK};
inline constexpr Setting<double> RightOffset{u"RightOffset", &S::RightOffset};
inline constexpr Setting<ToFit, int32_t> GridToFit{u"GridToFit", &S::GridToFit};
inline constexpr Setting<double> ScalePrnGrph{u"ScalePrnGrph", &S::ScalePrnGrph};
inline constexpr Setting<String> ClickToStop{u"ClickToStop", &S::ClickToStop};
inline constexpr Setting<String> PagesDef{u"PagesDef", &S::PagesDef};
inline constexpr Setting<String> EscStr{u"EscStr", &S::EscStr};
inline constexpr Setting<int16_t> KeyColumns{u"KeyColumns", &S::KeyColumns,
                                             KeyColumnsNotNegative};

// Every property, in the order the property bag keeps them.
inline constexpr std::tuple kAll{Color,
                                 Orientation,
                                 RepeatHeader,
                                 LeftMargin,
                                 RightMargin,
                                 TopMargin,
                                 FootMargin,
                                 Zoom,
                                 ToolTipText,
                                 BtnsView_Captions,
                                 BtnsView_ToolTipText,
                                 TopTitle,
                                 PrintBtnEnabled,
                                 PreviewBtnEnabled,
                                 TitlesFont,
                                 PagesNumbers,
                                 TopFootAlignTxt,
                                 FootTitle,
                                 BorderText,
                                 ShowPrinterAlways,
                                 Copies,
                                 FromPage,
                                 ToPage,
                                 PrViewMonochrome,
                                 PrevBtnCloseTip,
                                 PrevBkColor,
                                 PrevPrintVisible,
                                 PrevPrintTip,
                                 SideBySide,
                                 PrinterMess,
                                 Err_Mess,
                                 GridLinesOK,
                                 RightOffset,
                                 GridToFit,
                                 ScalePrnGrph,
                                 ClickToStop,
                                 PagesDef,
                                 EscStr,
                                 KeyColumns};

// Calls `f` with every row, in the order of kAll.
template <class F>
void ForEach(F&& f) {
  std::apply([&f](const auto&... row) { (f(row), ...); }, kAll);
}

}  // namespace newprev::settings
