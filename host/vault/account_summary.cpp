/*
 * Validates and converts the accounts index, a JSON array of records with the keys userId, email
 * and name and an optional image. record_problem checks a record against kFields, and
 * summary_from_json assumes that check has passed. parse_index runs both on each record and
 * refuses the whole index at the first bad one. One template builds the records both for the
 * client JSON and for the stored text; the two differ only in whether key order is kept.
 */
#include "vault/account_summary.h"

#include <array>

namespace tessel::vault {
namespace {

// A required key must be present. A nullable key may hold null as well as a string.
struct Field {
  std::string_view key;
  bool required;
  bool nullable;
};

// The record's keys in the order the index is written in.
constexpr std::array<Field, 4> kFields = {{
    {"userId", true, false},
    {"email", true, false},
    {"name", true, false},
    {"image", false, true},
}};

bool is_field(std::string_view key) {
  for (const auto& field : kFields) {
    if (field.key == key) return true;
  }
  return false;
}

template <typename Json>
Json records_json(const std::vector<AccountSummary>& accounts) {
  auto records = Json::array();
  for (const auto& account : accounts) {
    Json record = Json::object();
    record["userId"] = account.user_id;
    record["email"] = account.email;
    record["name"] = account.name;
    // An absent image is written as an explicit null, so every record written has all four keys.
    record["image"] = account.image ? Json(*account.image) : Json(nullptr);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace

std::optional<std::string> record_problem(const nlohmann::json& record) {
  if (!record.is_object()) return "must be an object";
  // Unknown keys are checked before missing ones. A record with both kinds of fault therefore
  // reports the unknown key.
  for (const auto& [key, value] : record.items()) {
    if (!is_field(key)) return "has a key other than userId, email, name and image: " + key;
  }
  for (const auto& field : kFields) {
    const std::string key(field.key);
    const auto found = record.find(key);
    if (found == record.end()) {
      if (field.required) return "lacks " + key;
      continue;
    }
    // A non-nullable key holding null fails here with "must be a string".
    if (found->is_string() || (field.nullable && found->is_null())) continue;
    return key + (field.nullable ? " must be a string or null" : " must be a string");
  }
  return std::nullopt;
}

AccountSummary summary_from_json(const nlohmann::json& record) {
  AccountSummary summary{record.at("userId").get<std::string>(),
                         record.at("email").get<std::string>(),
                         record.at("name").get<std::string>(), std::nullopt};
  const auto image = record.find("image");
  if (image != record.end() && image->is_string()) summary.image = image->get<std::string>();
  return summary;
}

nlohmann::json to_json(const std::vector<AccountSummary>& accounts) {
  return records_json<nlohmann::json>(accounts);
}

std::string serialise_index(const std::vector<AccountSummary>& accounts) {
  // ordered_json keeps the keys in insertion order; the plain one would sort them.
  return records_json<nlohmann::ordered_json>(accounts).dump();
}

std::optional<std::vector<AccountSummary>> parse_index(std::string_view text) {
  // With exceptions turned off, malformed text gives a discarded value instead of throwing.
  const auto document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_array()) return std::nullopt;
  std::vector<AccountSummary> accounts;
  for (const auto& record : document) {
    // One bad record makes the whole index unreadable; no partial list is returned.
    if (record_problem(record)) return std::nullopt;
    accounts.push_back(summary_from_json(record));
  }
  return accounts;
}

}  // namespace tessel::vault
