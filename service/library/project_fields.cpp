/*
 * Checks a project create or update body with RecordReader and turns icon and color into their
 * stored form. Shape errors from the reader are reported first. Only after that are an icon or
 * color that was given and is not null checked against its form.
 */
#include "library/project_fields.h"

#include <array>
#include <regex>

#include "core/text.h"

namespace tessel::service {
namespace {

const ApiError kBadIcon{400, "bad_icon"};

std::optional<ApiError> check_icon(const std::string& icon) {
  static const std::regex kIconName("^[a-z0-9]+(-[a-z0-9]+)*$");
  // The 64 limit covers the whole value, prefix included. After the prefix, the name must be
  // lowercase letter-and-digit words joined by single hyphens, so ph:arrow-right passes and
  // ph:Arrow or lucide:a--b fail.
  if (text_length(icon) > 64) return kBadIcon;
  for (std::string_view prefix : {"ph:", "lucide:"}) {
    if (icon.starts_with(prefix)) {
      if (std::regex_match(icon.substr(prefix.size()), kIconName)) return std::nullopt;
      return kBadIcon;
    }
  }
  // An unprefixed icon, such as a single emoji, may be at most 16 long as text_length counts it.
  if (text_length(icon) > 16) return kBadIcon;
  return std::nullopt;
}

std::optional<std::string> stored_color(const std::string& color) {
  static constexpr std::array<std::string_view, 9> kPresets = {
      "gray", "red", "orange", "yellow", "green", "teal", "blue", "purple", "pink"};
  static const std::regex kHex("^#[0-9a-fA-F]{6}$");
  if (color == "brown") return "teal";
  for (std::string_view preset : kPresets) {
    if (color == preset) return color;
  }
  // Hex colours are stored lower-cased, so #A1B2C3 becomes #a1b2c3. Anything else returns no
  // value, and the caller answers invalid_body.
  if (std::regex_match(color, kHex)) return to_lower(color);
  return std::nullopt;
}

}  // namespace

Outcome<ProjectFields> read_project_fields(const nlohmann::json& body, bool creating) {
  RecordReader record = creating ? RecordReader(body, {"name", "icon", "color"})
                                 : RecordReader(body, {"name", "icon", "color", "position"});
  ProjectFields fields;
  constexpr TextLimits kName{.min = 1, .max = 80, .trim = true};
  fields.name =
      creating ? record.required_text("name", kName) : record.optional_text("name", kName);
  // Too long for any form is a bad icon too; only a non-text or empty value is a bad body.
  fields.icon = record.nullable_text("icon", {.min = 1, .max = 1000000});
  fields.color = record.nullable_text("color", {.min = 1, .max = 64});
  if (!creating) fields.position = record.optional_integer("position", 0, kMaxSafeInteger);
  if (record.failed()) return record.error();
  if (fields.icon && *fields.icon) {
    if (auto refused = check_icon(**fields.icon)) return *refused;
  }
  if (fields.color && *fields.color) {
    auto color = stored_color(**fields.color);
    if (!color) return invalid_body("color");
    *fields.color = color;
  }
  return fields;
}

}  // namespace tessel::service
