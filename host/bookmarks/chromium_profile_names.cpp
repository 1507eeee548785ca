/*
 * Maps each Chromium profile folder to its display name, read from profile.info_cache in the
 * root's Local State; entries without an object value or a non-blank string name are skipped.
 */
#include "bookmarks/chromium_profile_names.h"

#include <nlohmann/json.hpp>

#include "bookmarks/file_text.h"
#include "common/strings.h"

namespace tessel::bookmarks {
namespace {

// Null unless the key exists and holds an object, so a chain of lookups stops at the first gap.
const nlohmann::json* object_member(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found != object.end() && found->is_object() ? &*found : nullptr;
}

}  // namespace

std::map<std::string, std::string> chromium_profile_names(const std::filesystem::path& root) {
  std::map<std::string, std::string> names;
  const auto text = read_file_text(root / "Local State");
  if (!text) return names;
  // Bad text gives a discarded value, which is no object, so the map stays empty.
  const auto state = nlohmann::json::parse(text.value(), nullptr, false);
  const auto* info_cache = object_member(state, "profile");
  if (info_cache) info_cache = object_member(*info_cache, "info_cache");
  if (!info_cache) return names;
  for (const auto& [folder, info] : info_cache->items()) {
    if (!info.is_object()) continue;
    const auto name = info.find("name");
    if (name == info.end() || !name->is_string()) continue;
    const auto trimmed = trim(name->get_ref<const std::string&>());
    if (!trimmed.empty()) names.emplace(folder, trimmed);
  }
  return names;
}

}  // namespace tessel::bookmarks
