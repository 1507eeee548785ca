/*
 * Tests the repeat finder on texts with doubled, escaped and array-nested keys and on a text that
 * breaks off, and checks that repeats_inside rebases paths on a top-level key.
 */
#include "commands/repeated_keys.h"

#include <gtest/gtest.h>

namespace tessel::commands {
namespace {

using Path = std::vector<std::string>;

TEST(RepeatedKeys, FindsEachRepeatWithThePathToItsObject) {
  const struct {
    std::string_view text;
    std::vector<RepeatedKey> repeats;
  } cases[] = {
      {R"({"a":1,"a":2})", {{{}, "a"}}},
      {R"({"a":1,"\u0061":2})", {{{}, "a"}}},  // the same key once unescaped
      {R"({"args":{"accounts":[{"x":1},{"k":1,"j":2,"k":3}]}})",
       {{{"args", "accounts", "1"}, "k"}}},
      {R"([[1,{"a":[],"a":{}}]])", {{{"0", "1"}, "a"}}},
      {R"({"a":{"a":1},"b":[{"a":1},{"a":1}]})", {}},  // one key in several objects is fine
      {R"({"a":1,"a":2,"a":3})", {{{}, "a"}, {{}, "a"}}},
      {R"({"a":1,"a":2,)", {{{}, "a"}}},  // what was read before the text broke
  };
  // Three occurrences of one key give two entries, one for each occurrence after the first; a
  // broken text keeps the repeats read before the break.
  for (const auto& [text, repeats] : cases) {
    EXPECT_EQ(find_repeated_keys(text), repeats) << text;
  }
}

TEST(RepeatedKeys, RepeatsInsideAKeyAreRebasedOnItsValue) {
  const std::vector<RepeatedKey> repeats = {
      {{}, "args"}, {{"args"}, "x"}, {{"args", "accounts", "0"}, "name"}, {{"other"}, "y"}};
  // The {} "args" entry is dropped because its empty path is the key itself, and "y" is dropped
  // because it belongs to "other".
  EXPECT_EQ(repeats_inside(repeats, "args"),
            (std::vector<RepeatedKey>{{{}, "x"}, {{"accounts", "0"}, "name"}}));
}

}  // namespace
}  // namespace tessel::commands
