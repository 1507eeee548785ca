#include "vault/stored_text.h"

#include <gtest/gtest.h>

namespace tessel::vault {
namespace {

TEST(StoredText, CountsUtf16CodeUnits) {
  const struct {
    std::string_view text;
    std::size_t units;
  } cases[] = {
      {"", 0},
      {"token", 5},
      {"\xC3\xA9", 1},          // é: two bytes, one unit
      {"\xE2\x82\xAC", 1},      // €: three bytes, one unit
      {"\xF0\x9F\x98\x80", 2},  // 😀: outside the BMP, a surrogate pair
      {"a\xF0\x9F\x98\x80"
       "b",
       4},
      {"\xFF", 1},          // an ill-formed byte becomes one replacement
      {"\xF0\x9F\x98", 3},  // a truncated sequence: one replacement per byte
      {"\xED\xA0\x80", 3},  // an encoded surrogate is ill-formed
  };
  for (const auto& [text, units] : cases) {
    EXPECT_EQ(utf16_length(text), units) << testing::PrintToString(std::string(text));
  }
}

TEST(StoredText, BlankMeansOnlyUnicodeWhiteSpace) {
  const struct {
    std::string_view text;
    bool blank;
  } cases[] = {
      {"", true},
      {" \t\r\n\v\f", true},
      {"\xC2\xA0\xE3\x80\x80\xE2\x80\xA8", true},  // no-break space, ideographic space, U+2028
      {" x ", false},
      {"\xE2\x80\x8B", false},  // zero-width space is not white space
      {"\xFF", false},
  };
  for (const auto& [text, blank] : cases) {
    EXPECT_EQ(is_blank(text), blank) << testing::PrintToString(std::string(text));
  }
}

}  // namespace
}  // namespace tessel::vault
