/*
 * Checks path resolution, served answers, content types by extension and the security policy
 * against small client tables from the shared fixture. The fixture table is built once and reused
 * by every server test; each test makes its own AssetServer over that table's span. Answers are
 * checked through status, body, content type and individual headers, so each test stands alone and
 * shares no server state with the others.
 */
#include "assets/asset_server.h"

#include <gtest/gtest.h>

#include "assets/content_security_policy.h"
#include "assets/content_type.h"
#include "tests/host_fixture.h"

namespace tessel::assets {
namespace {

// Function-local static, so the table outlives every AssetServer built over its span in any test.
const testing::AssetTable& table() {
  static const auto assets = testing::client_assets();
  return assets;
}

// Returns the first header with that name, or an empty string when none is present, so an empty
// result means the header is either absent or empty.
std::string header(const platform::AssetResponse& response, const std::string& name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return {};
}

TEST(AssetServer, TriesThePathThenHtmlThenIndexThenTheEntryPage) {
  const AssetServer server(table().table(), "csp");
  // Each case pairs a request path with the entry it must resolve to; the last two show that
  // traversal and absolute paths land on the entry page and never reach anything outside the
  // table.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "index.html"},
      {"index.html", "index.html"},
      {"assets/index-abc.js", "assets/index-abc.js"},
      {"about", "about.html"},
      {"guide", "guide/index.html"},
      {"guide/", "guide/index.html"},
      {"library/drops/42", "index.html"},
      {"assets/index-abc.js?v=2", "assets/index-abc.js"},
      {"../../etc/passwd", "index.html"},
      {"/etc/passwd", "index.html"},
  };
  for (const auto& [path, expected] : cases) {
    const auto* asset = server.resolve(path);
    ASSERT_NE(asset, nullptr) << path;
    EXPECT_EQ(asset->path, expected) << path;
  }
}

TEST(AssetServer, AnswersDecompressedBytesWithTheirTypeAndThePolicyOnPages) {
  const AssetServer server(table().table(), content_security_policy("https://tessel.app"));
  // An empty path is the root, so this answer is the entry page and carries the full policy.
  const auto page = server.serve("");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, "<!doctype html><div id=root></div>");
  EXPECT_EQ(page.content_type, "text/html; charset=utf-8");
  EXPECT_EQ(header(page, "Content-Security-Policy"), content_security_policy("https://tessel.app"));

  const auto script = server.serve("assets/index-abc.js");
  EXPECT_EQ(script.body, "console.log(1)");
  EXPECT_EQ(script.content_type, "text/javascript; charset=utf-8");
  // The policy header is only added to pages, so a script answer has none.
  EXPECT_EQ(header(script, "Content-Security-Policy"), "");
}

TEST(AssetServer, WithoutAnEntryPageDeepRoutesAreNotFound) {
  // A table without index.html has no fallback: the root, like any unmatched route, gets 404,
  // while an exact file still gets 200.
  const testing::AssetTable only_styles(
      std::vector<std::pair<std::string, std::string>>{{"styles.css", "body{}"}});
  const AssetServer server(only_styles.table(), "csp");
  EXPECT_EQ(server.serve("").status, 404);
  EXPECT_EQ(server.serve("styles.css").status, 200);
}

TEST(ContentType, ByExtension) {
  // Extension matching ignores case, as .MJS shows, and a dot in a folder name does not count as
  // an extension.
  const std::vector<std::pair<const char*, const char*>> cases{
      {"index.html", "text/html; charset=utf-8"},
      {"a/b.MJS", "text/javascript; charset=utf-8"},
      {"x.css", "text/css; charset=utf-8"},
      {"locales/en/common.json", "application/json"},
      {"fonts/inter.woff2", "font/woff2"},
      {"icons/tessel-256.png", "image/png"},
      {"mark.svg", "image/svg+xml"},
      {"pdfjs/cmaps/UniJIS-UCS2-H.bcmap", "application/octet-stream"},
      {"noextension", "application/octet-stream"},
      {"dir.v2/file", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}

TEST(ContentSecurityPolicy, NamesTheServiceOriginAndNothingLoose) {
  const auto policy = content_security_policy("https://tessel.app");
  // Each directive is found by substring; script-src is matched with its semicolon so that nothing
  // else may follow 'self' in it.
  for (const char* directive : {"default-src 'self'", "base-uri 'self'", "script-src 'self';",
                                "style-src 'self' 'unsafe-inline'", "font-src 'self' data:",
                                "object-src 'none'", "frame-src 'none'", "form-action 'none'"}) {
    EXPECT_NE(policy.find(directive), std::string::npos) << directive;
  }
  EXPECT_NE(policy.find("connect-src 'self' https://tessel.app https://*.storage.tessel.app"),
            std::string::npos);
  // No part of the policy may allow eval.
  EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos);
}

}  // namespace
}  // namespace tessel::assets
