/*
 * Looks up one key in a JSON-object file, reopening and parsing the whole file on every call. A
 * missing file or key gives an empty result with no error. An unreadable file or content that is
 * not a JSON object gives an error text.
 */
#include "platform/gtk/settings_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace tessel::platform::gtk {

KeyValueStore::Read SettingsFile::get(const std::string& key) {
  std::ifstream file(path_);
  if (!file) {
    // A store that was never written holds no keys.
    if (errno == ENOENT) return {};
    return {std::nullopt, "cannot open " + path_ + ": " + std::strerror(errno)};
  }
  // With exceptions off, malformed JSON yields a discarded value instead of throwing.
  const auto document = nlohmann::json::parse(file, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    return {std::nullopt, path_ + " is not a JSON object"};
  }
  const auto found = document.find(key);
  if (found == document.end()) return {};
  return {*found, std::nullopt};
}

}  // namespace tessel::platform::gtk
