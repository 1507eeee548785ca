/*
 * Reads an update manifest into a version, a download URL and a signature. The entry under
 * platforms for the target's os-arch key is preferred over the top-level fields. It also fills
 * placeholders in the configured manifest address. Each refusal is a Failure whose text says which
 * key was missing and where it was looked for.
 */
#include "update/manifest.h"

#include <nlohmann/json.hpp>

namespace tessel::update {
namespace {

// The string at `key`, or a failure naming where it was expected.
Result<std::string> string_at(const nlohmann::json& object, const char* key,
                              std::string_view where) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) {
    // The where text extends the message. For example, key "url" with where " and no platforms
    // entry for linux-x86_64" gives "the manifest has no url string and no platforms entry for
    // linux-x86_64".
    return Failure{"the manifest has no " + std::string(key) + " string" + std::string(where)};
  }
  return found->get<std::string>();
}

void replace_all(std::string& text, std::string_view placeholder, std::string_view value) {
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace

std::string platform_key(const platform::UpdateTarget& target) {
  return target.os + "-" + target.arch;
}

Result<Manifest> parse_manifest(std::string_view document, const platform::UpdateTarget& target) {
  const auto parsed = nlohmann::json::parse(document, nullptr, false);
  if (parsed.is_discarded()) return Failure{"the manifest is not JSON"};
  if (!parsed.is_object()) return Failure{"the manifest is not a JSON object"};
  auto version = string_at(parsed, "version", "");
  if (!version) return Failure{version.error()};

  const auto key = platform_key(target);
  const nlohmann::json* download = &parsed;
  std::string where = " and no platforms entry for " + key;
  // A platforms entry is used only when platforms is an object holding the key; otherwise the
  // top-level object is read.
  if (const auto platforms = parsed.find("platforms");
      platforms != parsed.end() && platforms->is_object() && platforms->contains(key)) {
    download = &platforms->at(key);
    where = " in its platforms entry for " + key;
    // An entry that exists but is not an object fails outright, without falling back to the
    // top-level download.
    if (!download->is_object())
      return Failure{"the manifest's entry for " + key + " is not an object"};
  }
  auto url = string_at(*download, "url", where);
  if (!url) return Failure{url.error()};
  auto signature = string_at(*download, "signature", where);
  if (!signature) return Failure{signature.error()};
  return Manifest{std::move(version).value(), std::move(url).value(), std::move(signature).value()};
}

std::string manifest_address(std::string_view configured, std::string_view current_version,
                             const platform::UpdateTarget& target) {
  std::string address(configured);
  // Unrecognised placeholders are left as they are; each known one is replaced at every
  // occurrence.
  replace_all(address, "{{current_version}}", current_version);
  replace_all(address, "{{target}}", target.os);
  replace_all(address, "{{arch}}", target.arch);
  replace_all(address, "{{bundle_type}}", target.bundle_type);
  return address;
}

}  // namespace tessel::update
