// Compares the parser with Node's URL over the generated corpus in testdata/node_corpus.json
// (made by testdata/generate_node_corpus.mjs), international domain names included. The places
// where Node's URL engine departs from the URL standard are recognised narrowly, counted and
// pinned.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "url/url.h"
#include "url/url_test_support.h"

namespace tessel::url {
namespace {

// The input as the parser's state machine sees it: no leading or trailing C0 controls or spaces,
// no tabs or newlines.
std::string cleaned(std::string input) {
  const auto c0_or_space = [](unsigned char c) { return c <= 0x20; };
  while (!input.empty() && c0_or_space(input.back())) input.pop_back();
  input.erase(input.begin(), std::find_if_not(input.begin(), input.end(), c0_or_space));
  std::erase_if(input, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  return input;
}

bool has_double_dot_segment(std::string input) {
  std::transform(input.begin(), input.end(), input.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto* dots : {"..", ".%2e", "%2e.", "%2e%2e"}) {
    if (input.find(dots) != std::string::npos) return true;
  }
  return false;
}

// Node 20 accepts a relative reference against a base with an opaque path (about:blank,
// mailto:x) when a '#' appears anywhere in it; the standard accepts only a bare fragment ("#f")
// there and refuses the rest.
bool node_accepts_fragment_against_opaque_base(const nlohmann::json& entry,
                                               const ParseError* error) {
  if (!error || error->code != ParseErrorCode::missing_scheme) return false;
  if (entry.value("failure", false) || entry["base"].is_null()) return false;
  const auto base = parse(entry["base"].get<std::string>());
  const auto* base_url = std::get_if<Url>(&base);
  const auto input = cleaned(entry["input"].get<std::string>());
  return base_url && base_url->opaque_path && input.find('#') != std::string::npos &&
         !input.starts_with('#');
}

// Node 20 drops the path of a non-special URL whose last ".." emptied it ("sc://h/.." becomes
// "sc://h"); the standard keeps the empty segment that follows the "..", as Node itself does for
// "sc://h/a/..", giving "sc://h/".
bool node_drops_emptied_path(const nlohmann::json& entry, const Url* url) {
  if (!url || url->special() || !url->host || url->path != "/") return false;
  if (entry.value("failure", false) || entry["pathname"] != "") return false;
  if (!has_double_dot_segment(entry["input"].get<std::string>())) return false;
  Url without_path = *url;
  without_path.path.clear();
  return testing::differences(entry, without_path).empty();
}

TEST(UrlNodeDifferential, MatchesNodeOnGeneratedCorpus) {
  const auto corpus = nlohmann::json::parse(testing::read_testdata("node_corpus.json"));
  int agreed = 0;
  int disagreed = 0;
  std::map<std::string, int> node_departures;
  for (const auto& entry : corpus["cases"]) {
    const auto input = entry["input"].get<std::string>();
    const bool node_failed = entry.value("failure", false);
    const auto result = testing::parse_against(input, entry["base"]);
    const auto* error = std::get_if<ParseError>(&result);
    if (node_accepts_fragment_against_opaque_base(entry, error)) {
      ++node_departures["accepts a '#' reference against an opaque-path base"];
      continue;
    }
    if (node_drops_emptied_path(entry, std::get_if<Url>(&result))) {
      ++node_departures["drops a non-special path emptied by '..'"];
      continue;
    }
    std::string problem;
    if (node_failed && !error) {
      problem = "  parsed as " + std::get<Url>(result).href() + ", Node refused it\n";
    } else if (!node_failed && error) {
      problem = "  failed (" + error->message + "), Node gave " + entry["href"].dump() + "\n";
    } else if (!node_failed) {
      problem = testing::differences(entry, std::get<Url>(result));
    }
    if (problem.empty()) {
      ++agreed;
    } else {
      ++disagreed;
      ADD_FAILURE() << "input " << nlohmann::json(input).dump() << " base " << entry["base"].dump()
                    << "\n"
                    << problem;
    }
  }

  std::cout << "Node URL corpus (" << corpus["node"].get<std::string>() << "): " << agreed
            << " agree, " << disagreed << " disagree\n";
  int departures = 0;
  for (const auto& [kind, count] : node_departures) {
    std::cout << "  where Node departs from the standard (" << kind << "): " << count << "\n";
    departures += count;
  }
  EXPECT_EQ(disagreed, 0);
  EXPECT_EQ(agreed + disagreed + departures, static_cast<int>(corpus["cases"].size()));
  const std::map<std::string, int> expected_departures{
      {"accepts a '#' reference against an opaque-path base", 76},
      {"drops a non-special path emptied by '..'", 11},
  };
  EXPECT_EQ(node_departures, expected_departures);
}

}  // namespace
}  // namespace tessel::url
