// The one builder of stored entry values: a typed or answered field can neither shift the
// fields after it (a "^") nor split its user-file line (a line break).
#include <gtest/gtest.h>

#include "dict/EntryValues.h"

namespace {

TEST(StoredEntryValue, FieldsLoseCaretsAndTheirLineBreaksBecomeBars) {
  struct Case {
    const char* name;
    std::wstring field, stored;
  };
  const Case cases[] = {
      {"plain", L"阀门|阀", L"阀门|阀"},
      {"a caret is dropped", L"a^b^", L"ab"},
      {"CR LF is one bar", L"阀\r\n门", L"阀|门"},
      {"LF, CR and a line break character", L"a\nb\rc\vd", L"a|b|c|d"},
      {"a run of breaks is one bar", L"a\n\n\r\nb", L"a|b"},
      {"a break at the end", L"a\r\n", L"a|"},
      {"empty", L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dict::StoredEntryField(c.field), c.stored);
  }
}

TEST(StoredEntryValue, FourFieldsJoinedByCarets) {
  EXPECT_EQ(dict::StoredEntryValue(L"阀\r\n阀门", L"x^y", L"n", L""), L"阀|阀门^xy^n^");
  EXPECT_EQ(dict::StoredEntryValue(L"", L"", L"", L""), L"^^^");
}

}  // namespace
