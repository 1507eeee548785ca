// Runs the web-platform-tests URL parsing cases (testdata/urltestdata.json) that are within the
// parser's scope. The cases left out are counted by kind, and the counts are pinned so that the
// scope cannot widen unnoticed.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "url/url.h"
#include "url/url_test_support.h"

namespace tessel::url {
namespace {

// Why a case needing IDNA is out of scope: the host holds a punycode label, or a non-ASCII one
// (written as such or percent-encoded).
std::string idna_kind(std::string input) {
  std::transform(input.begin(), input.end(), input.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return input.find("xn--") != std::string::npos ? "xn-- label" : "non-ASCII label";
}

TEST(UrlWebPlatformCases, InScopeCasesPass) {
  const auto cases = nlohmann::json::parse(
      testing::replace_unpaired_surrogate_escapes(testing::read_testdata("urltestdata.json")));
  int passed = 0;
  int failed = 0;
  std::map<std::string, int> left_out;  // kind and expectation -> count
  for (const auto& test : cases) {
    if (!test.is_object()) continue;  // section comments
    const auto input = test["input"].get<std::string>();
    const bool expect_failure = test.value("failure", false);
    const auto result = testing::parse_against(input, test["base"]);
    const auto* error = std::get_if<ParseError>(&result);
    if (error && error->code == ParseErrorCode::idna_unsupported) {
      ++left_out[idna_kind(input) +
                 (expect_failure ? ", expected to fail" : ", expected to parse")];
      continue;
    }
    std::string problem;
    if (expect_failure && !error) {
      problem = "  parsed as " + std::get<Url>(result).href() + ", expected failure\n";
    } else if (!expect_failure && error) {
      problem = "  failed (" + error->message + "), expected " + test["href"].dump() + "\n";
    } else if (!expect_failure) {
      problem = testing::differences(test, std::get<Url>(result));
    }
    if (problem.empty()) {
      ++passed;
    } else {
      ++failed;
      ADD_FAILURE() << "input " << nlohmann::json(input).dump() << " base " << test["base"].dump()
                    << "\n"
                    << problem;
    }
  }

  std::cout << "web-platform URL cases in scope: " << passed << " match the expected results, "
            << failed << " do not\n";
  int left_out_total = 0;
  for (const auto& [kind, count] : left_out) {
    std::cout << "  left out, the host needs IDNA (" << kind << "): " << count << "\n";
    left_out_total += count;
  }
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(passed + failed + left_out_total, 601);
  const std::map<std::string, int> expected_left_out{
      {"non-ASCII label, expected to fail", 14},
      {"non-ASCII label, expected to parse", 8},
      {"xn-- label, expected to fail", 6},
  };
  EXPECT_EQ(left_out, expected_left_out);
}

}  // namespace
}  // namespace tessel::url
