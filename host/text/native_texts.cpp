/*
 * Looks up the host's own texts in two parsed JSON documents, the chosen language first and
 * English second. It walks dotted keys through nested objects and fills {{name}} placeholders.
 * Both documents are parsed once in the constructor, so a malformed one throws there and lookups
 * only read.
 */
#include "text/native_texts.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

namespace tessel::embedded {
extern const std::string_view english_desktop_texts;
extern const std::string_view korean_desktop_texts;
}  // namespace tessel::embedded

namespace tessel::text {
namespace {

nlohmann::json parse_document(std::string_view document, std::string_view name) {
  // With exceptions off, a parse error yields a discarded value instead of throwing, and that is
  // turned into a runtime_error carrying the document's name.
  auto parsed = nlohmann::json::parse(document, nullptr, false);
  if (parsed.is_discarded()) throw std::runtime_error(std::string(name) + " is valid JSON");
  return parsed;
}

// Follows each dot-separated segment, so "tray.quit" finds document["tray"]["quit"]. A missing
// segment, a non-object along the way or a non-string at the end answers nullopt.
std::optional<std::string> walk(const nlohmann::json& document, std::string_view key) {
  const nlohmann::json* node = &document;
  std::size_t start = 0;
  while (true) {
    const auto dot = key.find('.', start);
    const auto name = std::string(key.substr(start, dot - start));
    if (!node->is_object()) return std::nullopt;
    const auto found = node->find(name);
    if (found == node->end()) return std::nullopt;
    node = &*found;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (!node->is_string()) return std::nullopt;
  return node->get<std::string>();
}

void replace_all(std::string& text, const std::string& needle, std::string_view value) {
  for (auto at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + value.size())) {
    text.replace(at, needle.size(), value);
  }
}

}  // namespace

Language choose_language(const std::vector<std::string>& preferred_languages) {
  if (preferred_languages.empty()) return Language::english;
  std::string first = preferred_languages.front();
  std::transform(first.begin(), first.end(), first.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return first.size() >= 2 && first.starts_with("ko") ? Language::korean : Language::english;
}

// For English, the same embedded document serves as both the chosen one and the fallback.
NativeTexts::NativeTexts(Language language)
    : NativeTexts(language == Language::korean ? embedded::korean_desktop_texts
                                               : embedded::english_desktop_texts,
                  embedded::english_desktop_texts,
                  language == Language::korean ? "ko/desktop.json" : "en/desktop.json") {}

NativeTexts::NativeTexts(std::string_view chosen_document, std::string_view english_document,
                         std::string_view chosen_name)
    : chosen_(parse_document(chosen_document, chosen_name)),
      english_(parse_document(english_document, "en/desktop.json")) {}

std::string NativeTexts::text(std::string_view key, const Placeholders& values) const {
  auto found = walk(chosen_, key);
  if (!found) found = walk(english_, key);
  // With no text in either document, the key itself is returned and still goes through placeholder
  // filling.
  std::string result = found ? *found : std::string(key);
  for (const auto& [name, value] : values) {
    replace_all(result, "{{" + std::string(name) + "}}", value);
  }
  return result;
}

}  // namespace tessel::text
