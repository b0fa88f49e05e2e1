// The directional runs of a line in the order they are drawn.

#include "platform/pdf/bidi_runs.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/text.h"

namespace platform::pdf {
namespace {

// The runs written as the page shows them: each run's text in logical order,
// "<" before a right-to-left one, runs separated by "|".
std::string Show(std::u16string_view line, ParagraphDirection direction) {
  std::string out;
  for (const DirectionalRun& r : VisualRuns(line, direction)) {
    if (!out.empty()) out += "|";
    if (r.right_to_left) out += "<";
    out += ToUtf8(line.substr(r.start, r.end - r.start));
  }
  return out;
}

TEST(VisualRunsTest, RunsStandInTheOrderOfThePage) {
  using D = ParagraphDirection;
  struct Case {
    const char* line;
    D direction;
    const char* shown;
  };
  const Case cases[] = {
      // Latin alone is one run, whatever decides the paragraph.
      {"Total amount", D::FromText, "Total amount"},
      {"", D::FromText, ""},
      // Words of Arabic stay in one right-to-left run, spaces included.
      {"مرحبا بكم في النظام", D::FromText, "<مرحبا بكم في النظام"},
      // Digits inside Hebrew read left to right, in the middle of the line.
      {"שנת 2024 החשבון", D::FromText, "< החשבון|2024|<שנת "},
      // A Latin first word makes a left-to-right paragraph...
      {"Invoice رقم الفاتورة total", D::FromText, "Invoice |<رقم الفاتورة| total"},
      // ...an Arabic first word a right-to-left one: the Latin goes left.
      {"مرحبا abc", D::FromText, "abc|<مرحبا "},
      // The control's direction overrides the text's.
      {"مرحبا abc", D::LeftToRight, "<مرحبا| abc"},
      {"Hello, world!", D::RightToLeft, "<!|Hello, world"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Show(FromUtf8(c.line), c.direction), c.shown);
  }
}

}  // namespace
}  // namespace platform::pdf
