#include "config/desktop_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tessel::config {
namespace {

struct OriginCase {
  const char* input;
  const char* expected;  // the origin, or the failure message
  bool ok;
};

class ValidateOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(ValidateOrigin, AnswersTheOriginOrTheMessage) {
  const auto& [input, expected, ok] = GetParam();
  const auto result = validate_origin(input);
  ASSERT_EQ(result.ok(), ok) << input;
  EXPECT_EQ(ok ? *result : result.error(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateOrigin,
    ::testing::Values(
        OriginCase{"https://tessel.app", "https://tessel.app", true},
        OriginCase{"  https://Tessel.App/  ", "https://tessel.app", true},
        OriginCase{"https://tessel.app:443", "https://tessel.app", true},
        OriginCase{"https://tessel.app:8443/", "https://tessel.app:8443", true},
        OriginCase{"http://127.0.0.1:47821/", "http://127.0.0.1:47821", true},
        OriginCase{"http://localhost:3000", "http://localhost:3000", true},
        OriginCase{"http://[::1]:9000", "http://[::1]:9000", true},
        OriginCase{"http://tessel.app",
                   "must be https (or http on this computer): http://tessel.app", false},
        // The scheme is checked before the path, and the message quotes the input as given.
        OriginCase{" http://10.0.0.2/api",
                   "must be https (or http on this computer):  http://10.0.0.2/api", false},
        OriginCase{"ftp://tessel.app", "must be https (or http on this computer): ftp://tessel.app",
                   false},
        OriginCase{"https://tessel.app/api",
                   "must be an origin, without a path: https://tessel.app/api", false},
        OriginCase{"https://tessel.app/?q=1",
                   "must be an origin, without a path: https://tessel.app/?q=1", false},
        OriginCase{"https://tessel.app/#top",
                   "must be an origin, without a path: https://tessel.app/#top", false},
        OriginCase{"https://me@tessel.app", "must not carry credentials: https://me@tessel.app",
                   false},
        OriginCase{"https://me:secret@tessel.app",
                   "must not carry credentials: https://me:secret@tessel.app", false}));

TEST(ValidateOrigin, TextThatIsNotAUrlNamesTheInputAndTheParserError) {
  const auto result = validate_origin("tessel app");
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(result.error().starts_with("invalid URL tessel app: ")) << result.error();
}

TEST(ParseConfig, ReadsTheFourKeysAndIgnoresTheRest) {
  const auto config = parse_config(R"({"apiUrl": "https://a.example", "webUrl": "https://w.example",
      "updaterUrl": "https://d.example/latest.json", "updaterPubkey": "key",
      "downloadsBucket": "bucket", "windowsSigning": {"endpoint": ""}})");
  ASSERT_TRUE(config.ok());
  EXPECT_EQ(config->api_url, "https://a.example");
  EXPECT_EQ(config->web_url, "https://w.example");
  EXPECT_EQ(config->updater_url, "https://d.example/latest.json");
  EXPECT_EQ(config->updater_pubkey, "key");
}

TEST(ParseConfig, MissingKeysTakeThePublicOriginAndNoUpdates) {
  const auto config = parse_config("{}");
  ASSERT_TRUE(config.ok());
  EXPECT_EQ(config->api_url, kPublicOrigin);
  EXPECT_EQ(config->web_url, kPublicOrigin);
  EXPECT_EQ(config->updater_url, "");
  EXPECT_EQ(config->updater_pubkey, "");
}

TEST(ParseConfig, ADocumentThatIsNotJsonIsRefusedWithTheParserError) {
  // A number the parser cannot hold is refused too, not thrown (found by fuzzing).
  for (const char* document : {"{\"apiUrl\": ", "{\"n\": 5e5555555555}"}) {
    const auto config = parse_config(document);
    ASSERT_FALSE(config.ok()) << document;
    EXPECT_TRUE(config.error().starts_with("apps/desktop/desktop.config.json is invalid: "))
        << config.error();
  }
}

TEST(ValidateOrigins, NamesWhichOriginStopsStartUp) {
  DesktopConfig config{"http://remote.example", "https://tessel.app", "", ""};
  EXPECT_EQ(validate_origins(config).error(),
            "apps/desktop/desktop.config.json (or DESKTOP_API_URL) names a valid API origin: "
            "must be https (or http on this computer): http://remote.example");
  config = {"https://tessel.app", "https://tessel.app/docs", "", ""};
  EXPECT_EQ(validate_origins(config).error(),
            "apps/desktop/desktop.config.json names a valid webUrl: must be an origin, without a "
            "path: https://tessel.app/docs");
}

TEST(ShippedConfiguration, BothShippedDocumentsValidate) {
  for (const char* name : {"desktop.config.json", "desktop.local.json"}) {
    std::ifstream file(std::string(TESSEL_SOURCE_DIR) + "/apps/desktop/" + name);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    const auto config = parse_config(text);
    ASSERT_TRUE(config.ok()) << name;
    EXPECT_TRUE(validate_origins(*config).ok()) << name;
  }
}

}  // namespace
}  // namespace tessel::config
