#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tessel::service {

struct ServiceOptions {
  int port = 47821;
  std::filesystem::path data_dir;
  bool test_api = false;
  bool seed_demo = false;
  std::string demo_email = "demo@tessel.local";
  // Browser origins admitted besides the application's own.
  std::vector<std::string> allowed_origins;
  // The secret that signs storage URLs; without it one is made at start and kept in memory only.
  std::optional<std::filesystem::path> storage_key_file;
};

// The options, or the text to print instead of starting (usage or the reason for refusing).
struct OptionsRefused {
  std::string message;
  bool is_error = true;
};
std::variant<ServiceOptions, OptionsRefused> parse_options(int argc, const char* const* argv);

}  // namespace tessel::service
