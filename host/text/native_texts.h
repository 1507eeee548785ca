#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tessel::text {

enum class Language { english, korean };

// Korean when the first preferred language, lower-cased, is at least two characters long and
// begins with "ko"; English otherwise.
Language choose_language(const std::vector<std::string>& preferred_languages);

using Placeholders = std::vector<std::pair<std::string_view, std::string_view>>;

// The host's own texts in the chosen language, with English as the fallback. Read-only after
// construction, so any thread may look texts up.
class NativeTexts {
 public:
  // Throws std::runtime_error naming the document when a compiled-in document is not JSON.
  explicit NativeTexts(Language language);
  NativeTexts(std::string_view chosen_document, std::string_view english_document,
              std::string_view chosen_name);

  // The text at the dotted `key`, else the English text, else the key; placeholders filled.
  std::string text(std::string_view key, const Placeholders& values = {}) const;

 private:
  nlohmann::json chosen_;
  nlohmann::json english_;
};

}  // namespace tessel::text
