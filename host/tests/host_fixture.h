#pragma once

// A Host on the fake platform with a tiny embedded client, for tests of start-up and commands.

#include <brotli/encode.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/asset_table.h"
#include "platform/fake/fake_platform.h"
#include "startup/build_identity.h"
#include "startup/host.h"

namespace tessel::testing {

// Brotli-compressed copies of (path, content) pairs, kept alive with their table.
class AssetTable {
 public:
  explicit AssetTable(std::vector<std::pair<std::string, std::string>> files) {
    std::sort(files.begin(), files.end());
    for (auto& [path, content] : files) {
      std::string compressed(BrotliEncoderMaxCompressedSize(content.size()) + 16, '\0');
      std::size_t size = compressed.size();
      BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                            reinterpret_cast<const std::uint8_t*>(content.data()), &size,
                            reinterpret_cast<std::uint8_t*>(compressed.data()));
      compressed.resize(size);
      storage_.push_back({path, compressed, content.size()});
    }
    for (const auto& stored : storage_) {
      table_.push_back({stored.path, stored.compressed, stored.size});
    }
  }
  std::span<const assets::EmbeddedAsset> table() const { return table_; }

 private:
  struct Stored {
    std::string path;
    std::string compressed;
    std::size_t size;
  };
  std::vector<Stored> storage_;
  std::vector<assets::EmbeddedAsset> table_;
};

inline AssetTable client_assets() {
  return AssetTable({{"index.html", "<!doctype html><div id=root></div>"},
                     {"assets/index-abc.js", "console.log(1)"},
                     {"assets/index-abc.css", "body{}"},
                     {"guide/index.html", "<p>guide</p>"},
                     {"about.html", "<p>about</p>"},
                     {"icons/tessel-256.png", "PNG"},
                     {"locales/en/desktop.json", "{}"}});
}

inline constexpr const char* kLocalConfig =
    R"({"apiUrl": "http://127.0.0.1:47821", "webUrl": "http://127.0.0.1:47821",
        "updaterUrl": "", "updaterPubkey": ""})";

// A host that has run start-up on the fake platform; `run()` returns once the fake's queue
// is idle, leaving the host and its window in place for the test.
class HostFixture {
 public:
  explicit HostFixture(std::string config = kLocalConfig,
                       std::string identifier = "app.tessel.desktop.e2e")
      : config_(std::move(config)),
        identifier_(std::move(identifier)),
        identity_{identifier_, "3.6.0", config_},
        assets_(client_assets()) {}

  int run(const platform::Arguments& args = {}) {
    host_ = std::make_unique<startup::Host>(platform, identity_, assets_.table());
    return host_->run(args);
  }

  startup::Host& host() { return *host_; }
  platform::fake::FakeWindow& window() { return *platform.window(); }

  // Invokes a command as the page would and waits for the answer.
  platform::BridgeAnswer invoke(const std::string& command,
                                const nlohmann::json& args = nlohmann::json::object(),
                                const std::string& page = "tessel-app://app/") {
    // The answer may come from a worker thread; keep the main thread turning until it does.
    auto promise = std::make_shared<std::promise<platform::BridgeAnswer>>();
    auto answer = promise->get_future();
    window().handlers.bridge_message(
        page, nlohmann::json{{"command", command}, {"args", args}}.dump(),
        [promise](platform::BridgeAnswer reply) { promise->set_value(std::move(reply)); });
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      platform.main.run_one(10);
    }
    return answer.get();
  }

  platform::fake::FakePlatform platform;

 private:
  std::string config_;
  std::string identifier_;
  BuildIdentity identity_;
  AssetTable assets_;
  std::unique_ptr<startup::Host> host_;
};

}  // namespace tessel::testing
