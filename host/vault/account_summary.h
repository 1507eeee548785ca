#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tessel::vault {

// One record of the accounts index: an account signed in on this computer.
struct AccountSummary {
  std::string user_id;
  std::string email;
  std::string name;
  std::optional<std::string> image;  // absent and null are the same
  friend bool operator==(const AccountSummary&, const AccountSummary&) = default;
};

// Why `record` is not an account summary (a missing key, a key other than the four, a wrong
// type); none when it is one.
std::optional<std::string> record_problem(const nlohmann::json& record);

// `record` must have passed record_problem.
AccountSummary summary_from_json(const nlohmann::json& record);

// The records as the client sees them, `image` null when absent.
nlohmann::json to_json(const std::vector<AccountSummary>& accounts);

// The stored form: compact JSON, records in list order, keys in the record's order.
std::string serialise_index(const std::vector<AccountSummary>& accounts);

// The records of a stored index; none when the text is not an array of account summaries.
std::optional<std::vector<AccountSummary>> parse_index(std::string_view text);

}  // namespace tessel::vault
