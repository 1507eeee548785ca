/*
 * Turns the command line into the service's settings, or into the text to print instead of
 * starting: usage for --help, or the reason for refusing.
 */
#include "core/options.h"

#include <cxxopts.hpp>

#include "core/text.h"

namespace tessel::service {

std::variant<ServiceOptions, OptionsRefused> parse_options(int argc, const char* const* argv) {
  cxxopts::Options spec("tessel-service", "Local stand-in for the Tessel service (127.0.0.1 only)");
  spec.add_options()("port", "TCP port on 127.0.0.1 (0 picks a free one)",
                     cxxopts::value<int>()->default_value("47821"))(
      "data", "Folder for the database", cxxopts::value<std::string>())(
      "seed", "Lay down a data set at start: demo", cxxopts::value<std::string>())(
      "test-api", "Serve the test API under /__test and admit loopback http origins")(
      "allow-origin", "Also admit this browser origin (repeatable)",
      cxxopts::value<std::vector<std::string>>())(
      "storage-key-file", "File holding the secret (32 bytes or more) that signs storage URLs",
      cxxopts::value<std::string>())(
      "demo-email", "E-mail address of the demo account",
      cxxopts::value<std::string>()->default_value("demo@tessel.local"))("help", "Show this help");
  try {
    auto parsed = spec.parse(argc, argv);
    // Help is marked as no error (is_error false) and is returned before --data is checked, so
    // --help works on its own.
    if (parsed.count("help")) return OptionsRefused{spec.help(), false};
    // Leftover positional words are refused rather than ignored; only the first one is named.
    if (!parsed.unmatched().empty()) {
      return OptionsRefused{"unexpected argument: " + parsed.unmatched().front()};
    }
    ServiceOptions options;
    options.port = parsed["port"].as<int>();
    // 0 is kept, since binding then takes any free port.
    if (options.port < 0 || options.port > 65535)
      return OptionsRefused{"--port must be 0 to 65535"};
    if (!parsed.count("data")) return OptionsRefused{"--data DIR is required"};
    options.data_dir = parsed["data"].as<std::string>();
    options.test_api = parsed.count("test-api") > 0;
    if (parsed.count("seed")) {
      // The comparison is exact, so any other name, even Demo in capitals, is refused.
      if (parsed["seed"].as<std::string>() != "demo") return OptionsRefused{"--seed takes: demo"};
      options.seed_demo = true;
    }
    if (parsed.count("allow-origin")) {
      options.allowed_origins = parsed["allow-origin"].as<std::vector<std::string>>();
    }
    if (parsed.count("storage-key-file")) {
      options.storage_key_file = parsed["storage-key-file"].as<std::string>();
    }
    options.demo_email = to_lower(trim(parsed["demo-email"].as<std::string>()));
    return options;
  } catch (const cxxopts::exceptions::exception& error) {
    return OptionsRefused{error.what()};
  }
}

}  // namespace tessel::service
