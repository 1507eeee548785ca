/*
 * Tests language choice from the preferred-language list and lookups in the compiled-in Korean and
 * English texts. It also covers placeholder filling, the chosen-then-English-then-key fallback,
 * the constructor's error on non-JSON input, and whether the two locale files in the source tree
 * share the same keys.
 */
#include "text/native_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace tessel::text {
namespace {

TEST(ChooseLanguage, KoreanOnlyWhenTheFirstPreferenceStartsWithKo) {
  // "KO" passes after lower-casing and "k" is too short. A Korean second preference loses to an
  // English first one.
  const std::vector<std::pair<std::vector<std::string>, Language>> cases{
      {{"ko-KR"}, Language::korean},  {{"KO"}, Language::korean},
      {{"ko"}, Language::korean},     {{"en-US", "ko-KR"}, Language::english},
      {{"en-US"}, Language::english}, {{"ja-JP"}, Language::english},
      {{"k"}, Language::english},     {{}, Language::english},
  };
  for (const auto& [languages, expected] : cases) {
    EXPECT_EQ(choose_language(languages), expected)
        << (languages.empty() ? "(none)" : languages.front());
  }
}

TEST(NativeTexts, TrayTextsFollowTheLanguage) {
  const NativeTexts korean(Language::korean);
  EXPECT_EQ(korean.text("tray.show"), "열기");
  EXPECT_EQ(korean.text("tray.checkUpdates"), "업데이트 확인");
  EXPECT_EQ(korean.text("tray.quit"), "종료");
  const NativeTexts english(Language::english);
  EXPECT_EQ(english.text("tray.quit"), "Quit");
  EXPECT_EQ(english.text("update.errors.not_configured"),
            "Updates aren't set up for this app yet.");
}

TEST(NativeTexts, PlaceholdersAreFilledAndUnknownOnesStay) {
  const NativeTexts english(Language::english);
  const auto ready = english.text("update.ready", {{"version", "3.6.0"}});
  EXPECT_EQ(ready, "v3.6.0 is ready. Restart to update.");
  // The failed text has a {{detail}} placeholder, not {{version}}, so nothing is replaced and the
  // braces stay.
  EXPECT_EQ(english.text("update.errors.failed", {{"version", "1"}}),
            "The update check failed: {{detail}}");
}

TEST(NativeTexts, MissingTextsFallBackToEnglishThenToTheKey) {
  const NativeTexts texts(R"({"tray": {"show": "열기"}})", R"({"tray": {"show": "Open",
      "quit": "Quit"}, "app": {"name": "Tessel"}})",
                          "ko/desktop.json");
  EXPECT_EQ(texts.text("tray.show"), "열기");
  // The Korean document lacks tray.quit, so the English one supplies it.
  EXPECT_EQ(texts.text("tray.quit"), "Quit");
  EXPECT_EQ(texts.text("tray"), "tray");  // an object, not a text
  EXPECT_EQ(texts.text("nowhere.at.all"), "nowhere.at.all");
}

TEST(NativeTexts, ADocumentThatIsNotJsonStopsAtFirstUse) {
  EXPECT_THROW(
      {
        try {
          // The catch checks that the message names the chosen document, then rethrows so
          // EXPECT_THROW still sees the exception.
          NativeTexts("{", "{}", "ko/desktop.json");
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "ko/desktop.json is valid JSON");
          throw;
        }
      },
      std::runtime_error);
}

TEST(NativeTexts, EveryKoreanKeyHasAnEnglishOneAndTheOtherWayRound) {
  // Flattens a document into sorted dotted paths of every non-object value. Arrays and strings
  // both count as leaves, and key order does not matter.
  const auto leaves = [](const nlohmann::json& document) {
    std::vector<std::string> keys;
    std::function<void(const nlohmann::json&, const std::string&)> walk =
        [&](const nlohmann::json& node, const std::string& prefix) {
          for (const auto& [key, value] : node.items()) {
            if (value.is_object()) {
              walk(value, prefix + key + ".");
            } else {
              keys.push_back(prefix + key);
            }
          }
        };
    walk(document, "");
    std::sort(keys.begin(), keys.end());
    return keys;
  };
  const auto read = [](const std::string& locale) {
    // Reads the locale files from the source tree, not the compiled-in copies, so the build must
    // define TESSEL_SOURCE_DIR.
    std::ifstream file(std::string(TESSEL_SOURCE_DIR) + "/client/assets/locales/" + locale +
                       "/desktop.json");
    return nlohmann::json::parse(file);
  };
  EXPECT_EQ(leaves(read("en")), leaves(read("ko")));
}

}  // namespace
}  // namespace tessel::text
