// A grid's CSV file read into rows of fields.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/content_file.h"

namespace platform::forms {
namespace {

using Rows = std::vector<std::vector<std::u16string>>;

TEST(CsvTest, FieldsSplitAtCommasAndLineEndsWithQuotingAsSpreadsheetsWriteIt) {
  struct Case {
    const char* name;
    std::string csv;
    Rows rows;
  };
  const Case cases[] = {
      {"plain rows, both line ends",
       "a,bc,\r\nd,,e\nf",
       {{u"a", u"bc", u""}, {u"d", u"", u"e"}, {u"f"}}},
      {"quoted comma, line end and doubled quote",
       "\"Smith, J\",\"two\nlines\",\"say \"\"hi\"\"\"\r\n",
       {{u"Smith, J", u"two\nlines", u"say \"hi\""}}},
      {"text after a closing quote and a quote inside a field",
       "\"ab\"cd,ef\"g,h\"\n",
       {{u"abcd", u"efg,h"}}},
      {"spaces kept, UTF-8 decoded, byte order mark dropped",
       "\xEF\xBB\xBF  x , Gr\xC3\xBC\xC3\x9F"
       "e,\xE4\xB8\xAD\n",
       {{u"  x ", u" Gr\u00fc\u00dfe", u"\u4e2d"}}},
      {"a last row without a line end", "1,2\n3,4", {{u"1", u"2"}, {u"3", u"4"}}},
      {"no text", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseCsv(c.csv), c.rows);
  }
}

}  // namespace
}  // namespace platform::forms
