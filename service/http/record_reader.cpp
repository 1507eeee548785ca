/*
 * Reads request JSON records field by field under strict checks. The constructor refuses a body
 * that is not an object, or one with any key outside the allowed list. Each typed reader then
 * checks one field and, on a bad value, records an invalid_body refusal naming that field. Every
 * reader returns nothing once a refusal is recorded, so a route can read all its fields in a row
 * and check `failed()` once at the end. The `as_*` rules turn list items into their stored form
 * for `optional_list`.
 */
#include "http/record_reader.h"

#include <algorithm>
#include <set>

#include "core/secrets.h"
#include "core/text.h"

namespace tessel::service {

std::optional<std::string> as_tag(std::string_view item) {
  return normalise_tag(item);
}

std::optional<std::string> as_slug(std::string_view item) {
  if (!is_slug(item)) return std::nullopt;
  return std::string{item};
}

std::optional<std::string> as_uuid(std::string_view item) {
  return canonical_uuid(item);
}

RecordReader::RecordReader(const nlohmann::json& body,
                           std::initializer_list<std::string_view> allowed)
    : body_(body) {
  // A body that is not an object fails as "body", and no key is checked.
  if (!body_.is_object()) {
    fail("body");
    return;
  }
  for (const auto& [key, value] : body_.items()) {
    // The first key not in `allowed` is named in the refusal; later keys are not looked at.
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      fail(key);
      return;
    }
  }
}

bool RecordReader::has(std::string_view key) const {
  return body_.is_object() && body_.contains(key);
}

std::size_t RecordReader::size() const {
  return body_.is_object() ? body_.size() : 0;
}

const nlohmann::json* RecordReader::raw(std::string_view key) const {
  // Callers that have already ruled out `failed()` and absence can dereference the result.
  if (failed() || !has(key)) return nullptr;
  return &body_.at(std::string{key});
}

void RecordReader::fail(std::string_view field) {
  fail(invalid_body(field));
}

void RecordReader::fail(ApiError error) {
  if (!error_) error_ = std::move(error);
}

std::optional<std::string> RecordReader::checked_text(std::string_view key,
                                                      const nlohmann::json& value,
                                                      TextLimits limits) {
  if (!value.is_string()) {
    fail(key);
    return std::nullopt;
  }
  std::string text =
      limits.trim ? trim(value.get_ref<const std::string&>()) : value.get<std::string>();
  // Length is measured after trimming. With trim on, "  ab " is measured as "ab", and a value of
  // only spaces becomes empty and fails a min of 1.
  std::size_t length = text_length(text);
  if (length < limits.min || length > limits.max) {
    fail(key);
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> RecordReader::required_text(std::string_view key, TextLimits limits) {
  if (failed()) return std::nullopt;
  // A missing required key fails just like a bad value. Once both are ruled out, `raw` below
  // cannot be null.
  if (!has(key)) {
    fail(key);
    return std::nullopt;
  }
  return checked_text(key, *raw(key), limits);
}

std::optional<std::string> RecordReader::optional_text(std::string_view key, TextLimits limits) {
  // Absence is not an error here. The empty result looks the same as after a refusal, so callers
  // tell them apart by `failed()`.
  if (failed() || !has(key)) return std::nullopt;
  return checked_text(key, *raw(key), limits);
}

Patch<std::string> RecordReader::nullable_text(std::string_view key, TextLimits limits) {
  if (failed() || !has(key)) return std::nullopt;
  const nlohmann::json& value = *raw(key);
  // An explicit null gives an inner empty value, which is distinct from absence, which gives the
  // outer empty.
  if (value.is_null()) return std::optional<std::string>{};
  auto text = checked_text(key, value, limits);
  // A bad value also returns the outer empty, like absence, so `failed()` must be checked before
  // reading this as "left unchanged".
  if (!text) return std::nullopt;
  return std::optional<std::string>{std::move(*text)};
}

std::optional<bool> RecordReader::optional_flag(std::string_view key) {
  if (failed() || !has(key)) return std::nullopt;
  const nlohmann::json& value = *raw(key);
  if (!value.is_boolean()) {
    fail(key);
    return std::nullopt;
  }
  return value.get<bool>();
}

std::optional<std::int64_t> RecordReader::optional_integer(std::string_view key, std::int64_t min,
                                                           std::int64_t max) {
  if (failed() || !has(key)) return std::nullopt;
  const nlohmann::json& value = *raw(key);
  // Only JSON integers pass: 3.0 or "3" fails, as does any value outside min to max, both ends
  // included.
  if (!value.is_number_integer() || value.get<std::int64_t>() < min ||
      value.get<std::int64_t>() > max) {
    fail(key);
    return std::nullopt;
  }
  return value.get<std::int64_t>();
}

std::optional<std::vector<std::string>> RecordReader::optional_list(std::string_view key,
                                                                    std::size_t min,
                                                                    std::size_t max,
                                                                    const ItemRule& item) {
  if (failed() || !has(key)) return std::nullopt;
  const nlohmann::json& value = *raw(key);
  if (!value.is_array() || value.size() < min || value.size() > max) {
    fail(key);
    return std::nullopt;
  }
  std::vector<std::string> items;
  std::set<std::string> seen;
  for (const auto& entry : value) {
    // A non-string item, or one the rule refuses, fails the whole list.
    std::optional<std::string> stored =
        entry.is_string() ? item(entry.get_ref<const std::string&>()) : std::nullopt;
    if (!stored) {
      fail(key);
      return std::nullopt;
    }
    // Duplicates are compared after the rule, so two inputs that normalise alike count once. The
    // min and max bounds were checked against the raw count, before this removal of duplicates.
    if (seen.insert(*stored).second) items.push_back(std::move(*stored));
  }
  return items;
}

std::optional<std::vector<std::string>> RecordReader::required_list(std::string_view key,
                                                                    std::size_t min,
                                                                    std::size_t max,
                                                                    const ItemRule& item) {
  // Absence is turned into a refusal first, and optional_list then returns nothing because the
  // reader has failed.
  if (!failed() && !has(key)) fail(key);
  return optional_list(key, min, max, item);
}

}  // namespace tessel::service
