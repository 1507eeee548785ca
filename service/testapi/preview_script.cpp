/*
 * Checks scripted link previews and keeps them in a map from address to fields. plan reads every
 * entry through read_preview and only then replaces the whole table, so one bad entry leaves the
 * old table in place. find returns an entry only for an exact address match.
 */
#include "testapi/preview_script.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "drops/links.h"
#include "http/record_reader.h"

namespace tessel::service {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxPreviews = 100;
constexpr std::array<std::string_view, 4> kKinds = {"link", "image", "file", "note"};

// A picture address is either a path under /media/ or a web link.
bool is_image_address(const std::string& text) {
  return text.starts_with("/media/") || is_web_link(text);
}

// A nullable text kept as the wire writes it; absent stays absent.
void copy_nullable(RecordReader& record, std::string_view key, TextLimits limits, json& out) {
  auto value = record.nullable_text(key, limits);
  // A null is stored as JSON null and a text as a string, so a preview can tell a field set to
  // nothing from one left alone.
  if (value) out[std::string{key}] = *value ? json(**value) : json(nullptr);
}

std::optional<ApiError> read_author(const json* raw, json& out) {
  if (!raw) return std::nullopt;
  if (raw->is_null()) {
    out["author"] = nullptr;
    return std::nullopt;
  }
  RecordReader author(*raw, {"name", "handle"});
  // Given an object, the result always holds both name and handle, null unless the spec sets them;
  // any reader failure is refused as author.
  json record = {{"name", nullptr}, {"handle", nullptr}};
  copy_nullable(author, "name", {.min = 1, .max = 200}, record);
  copy_nullable(author, "handle", {.min = 1, .max = 200}, record);
  if (author.failed()) return invalid_body("author");
  out["author"] = record;
  return std::nullopt;
}

Outcome<std::pair<std::string, json>> read_preview(const json& entry) {
  RecordReader record(entry,
                      {"url", "title", "text", "imageUrl", "author", "kind", "platform", "error"});
  auto url = record.required_text("url", {.min = 1, .max = 2048, .trim = true});
  json fields = json::object();
  copy_nullable(record, "title", {.min = 0, .max = 500}, fields);
  copy_nullable(record, "text", {.min = 0, .max = 10000}, fields);
  copy_nullable(record, "imageUrl", {.min = 1, .max = 2048}, fields);
  copy_nullable(record, "error", {.min = 1, .max = 64}, fields);
  auto kind = record.optional_text("kind", {.min = 1, .max = 16});
  auto platform = record.optional_text("platform", {.min = 1, .max = 32});
  if (record.failed()) return record.error();
  // The url is read with trim set, and that text is checked as a web link and becomes the table
  // key find must match.
  if (!is_web_link(*url)) return invalid_body("url");
  if (fields.contains("imageUrl") && fields["imageUrl"].is_string() &&
      !is_image_address(fields["imageUrl"].get<std::string>())) {
    return invalid_body("imageUrl");
  }
  if (kind) {
    if (std::find(kKinds.begin(), kKinds.end(), *kind) == kKinds.end()) {
      return invalid_body("kind");
    }
    fields["kind"] = *kind;
  }
  if (platform) {
    // platform may hold only lowercase ASCII letters.
    if (platform->find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
      return invalid_body("platform");
    }
    fields["platform"] = *platform;
  }
  if (auto refused = read_author(record.raw("author"), fields)) return *refused;
  return std::pair{*url, fields};
}

}  // namespace

std::optional<ApiError> PreviewScript::plan(const json& body) {
  RecordReader record(body, {"previews"});
  const json* list = record.raw("previews");
  if (record.failed()) return record.error();
  if (!list || !list->is_array() || list->size() > kMaxPreviews) return invalid_body("previews");
  std::map<std::string, json> previews;
  for (const auto& entry : *list) {
    auto preview = read_preview(entry);
    if (!preview.ok()) return preview.error();
    // A later entry with the same address replaces an earlier one.
    previews[preview->first] = std::move(preview->second);
  }
  previews_ = std::move(previews);
  return std::nullopt;
}

std::optional<json> PreviewScript::find(const std::string& url) const {
  auto found = previews_.find(url);
  if (found == previews_.end()) return std::nullopt;
  return found->second;
}

}  // namespace tessel::service
