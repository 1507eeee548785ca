// Runs every web-platform-tests URL parsing case (testdata/urltestdata.json), international
// domain names included.

#include <gtest/gtest.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "url/url.h"
#include "url/url_test_support.h"

namespace tessel::url {
namespace {

// Cases marked "failure" must be refused. Every other case must parse, and is compared on exactly
// those components the case records.
TEST(UrlWebPlatformCases, EveryCasePasses) {
  const auto cases = nlohmann::json::parse(
      testing::replace_unpaired_surrogate_escapes(testing::read_testdata("urltestdata.json")));
  int passed = 0;
  int failed = 0;
  for (const auto& test : cases) {
    // Bare strings in the array are skipped, so only object entries count.
    if (!test.is_object()) continue;  // section comments
    const auto input = test["input"].get<std::string>();
    const bool expect_failure = test.value("failure", false);
    // A null base parses the input on its own. A base that fails to parse makes the whole case
    // fail.
    const auto result = testing::parse_against(input, test["base"]);
    const auto* error = std::get_if<ParseError>(&result);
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

  std::cout << "web-platform URL cases: " << passed << " match the expected results, " << failed
            << " do not\n";
  EXPECT_EQ(failed, 0);
  // Pinning the total makes a data file that is truncated or has grown fail, even when no single
  // case does.
  EXPECT_EQ(passed + failed, 601);
}

}  // namespace
}  // namespace tessel::url
