// tessel-host-harness: the real host on the fake platform, reachable over loopback HTTP.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "assets/asset_table.h"
#include "harness/harness_server.h"
#include "startup/build_identity.h"
#include "startup/host.h"

extern char** environ;

namespace {

struct Options {
  int port = -1;
  std::string data_dir;
  std::optional<std::string> api_url;
  std::optional<std::string> web_url;
};

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--port") {
      options.port = std::atoi(value.c_str());
    } else if (flag == "--data-dir") {
      options.data_dir = value;
    } else if (flag == "--api-url") {
      options.api_url = value;
    } else if (flag == "--web-url") {
      options.web_url = value;
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 == 0 || options.port < 0 || options.data_dir.empty()) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse_options(argc, argv);
  if (!options) {
    std::cerr << "usage: tessel-host-harness --port N --data-dir DIR [--api-url ORIGIN] "
                 "[--web-url ORIGIN]\n";
    return 2;
  }
  tessel::platform::fake::FakePlatform platform;
  platform.app.return_when_idle = false;
  platform.system_info.root = options->data_dir;
  platform.system_info.environment.clear();
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals != nullptr) {
      platform.system_info
          .environment[std::string(*entry, static_cast<std::size_t>(equals - *entry))] = equals + 1;
    }
  }
  platform.system_info.environment.erase("DESKTOP_SMOKE");
  platform.credential_store.use_file(options->data_dir + "/credentials.json");

  tessel::harness::HarnessServer server(platform);
  const int port = server.bind(options->port);
  if (port < 0) {
    std::cerr << "cannot listen on 127.0.0.1:" << options->port << "\n";
    return 1;
  }
  const std::string own_origin = "http://127.0.0.1:" + std::to_string(port);
  tessel::startup::Host host(platform, tessel::build_identity(), tessel::assets::embedded_assets(),
                             {options->api_url, options->web_url, {own_origin}});
  server.start();
  std::cout << "listening on 127.0.0.1:" << port << std::endl;
  const int status = host.run({});
  server.stop();
  return status;
}
