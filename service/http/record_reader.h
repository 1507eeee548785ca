#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/api_error.h"

namespace tessel::service {

// A field that may be absent (outer empty), null (inner empty) or given.
template <typename T>
using Patch = std::optional<std::optional<T>>;

struct TextLimits {
  std::size_t min = 0;
  std::size_t max = 0;
  bool trim = false;
};

// The largest integer the client's numbers hold exactly: the bound of "an integer from 0".
inline constexpr std::int64_t kMaxSafeInteger = 9007199254740991;

// Turns one list item into its stored form, or refuses it with nothing.
using ItemRule = std::function<std::optional<std::string>(std::string_view)>;
std::optional<std::string> as_tag(std::string_view item);
std::optional<std::string> as_slug(std::string_view item);
std::optional<std::string> as_uuid(std::string_view item);

// Reads a strict request record: an object with no keys but the allowed ones, each checked
// against its limits (lengths as the client counts them). The first refusal is kept; reads after
// it return nothing.
class RecordReader {
 public:
  RecordReader(const nlohmann::json& body, std::initializer_list<std::string_view> allowed);

  bool has(std::string_view key) const;
  std::size_t size() const;

  std::optional<std::string> required_text(std::string_view key, TextLimits limits);
  std::optional<std::string> optional_text(std::string_view key, TextLimits limits);
  Patch<std::string> nullable_text(std::string_view key, TextLimits limits);
  std::optional<bool> optional_flag(std::string_view key);
  std::optional<std::int64_t> optional_integer(std::string_view key, std::int64_t min,
                                               std::int64_t max);
  // A list of min to max items; repeated items (after `item`) are kept once, in first order.
  std::optional<std::vector<std::string>> optional_list(std::string_view key, std::size_t min,
                                                        std::size_t max, const ItemRule& item);
  std::optional<std::vector<std::string>> required_list(std::string_view key, std::size_t min,
                                                        std::size_t max, const ItemRule& item);
  // The raw value, for records read by their own rules.
  const nlohmann::json* raw(std::string_view key) const;

  void fail(std::string_view field);
  void fail(ApiError error);
  bool failed() const { return error_.has_value(); }
  const ApiError& error() const { return *error_; }

 private:
  std::optional<std::string> checked_text(std::string_view key, const nlohmann::json& value,
                                          TextLimits limits);

  const nlohmann::json& body_;
  std::optional<ApiError> error_;
};

}  // namespace tessel::service
