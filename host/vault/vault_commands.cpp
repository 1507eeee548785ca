#include "vault/vault_commands.h"

#include "vault/vault.h"

namespace tessel::vault {
namespace {

using commands::ArgSpec;
using commands::ArgType;
using nlohmann::json;

Result<json> answer(const Status& status) {
  if (!status) return Failure{status.error()};
  return nullptr;
}

Result<json> answer(const Result<std::optional<std::string>>& text) {
  if (!text) return Failure{text.error()};
  if (!*text) return nullptr;
  return **text;
}

std::string user_id(const json& args) {
  return args["userId"].get<std::string>();
}

// Every record must be an account summary before the command runs; repeated keys are refused too.
std::optional<std::string> accounts_problem(const json& accounts) {
  for (std::size_t index = 0; index < accounts.size(); ++index) {
    if (auto problem = record_problem(accounts[index])) {
      return "record " + std::to_string(index) + " " + *problem;
    }
  }
  return std::nullopt;
}

}  // namespace

void register_vault_commands(commands::Dispatcher& dispatcher, platform::CredentialStore& store,
                             platform::Log& log, const std::string& service) {
  const Vault vault(store, log, service);
  const ArgSpec user{"userId", ArgType::string};
  const ArgSpec token{"token", ArgType::string};

  dispatcher.add_sync("session_get", {},
                      [vault](const json&) { return answer(vault.read_entry(kSessionEntry)); });
  dispatcher.add_sync("session_set", {token}, [vault](const json& args) {
    return answer(vault.write_entry(kSessionEntry, args["token"].get<std::string>()));
  });
  dispatcher.add_sync("session_clear", {},
                      [vault](const json&) { return answer(vault.delete_entry(kSessionEntry)); });

  dispatcher.add_sync("account_token_get", {user}, [vault](const json& args) -> Result<json> {
    const auto entry = account_entry_name(user_id(args));
    if (!entry) return Failure{entry.error()};
    return answer(vault.read_entry(*entry));
  });
  dispatcher.add_sync("account_token_set", {user, token},
                      [vault](const json& args) -> Result<json> {
                        const auto entry = account_entry_name(user_id(args));
                        if (!entry) return Failure{entry.error()};
                        return answer(vault.write_entry(*entry, args["token"].get<std::string>()));
                      });
  dispatcher.add_sync("account_token_clear", {user}, [vault](const json& args) -> Result<json> {
    const auto entry = account_entry_name(user_id(args));
    if (!entry) return Failure{entry.error()};
    return answer(vault.delete_entry(*entry));
  });

  dispatcher.add_sync("accounts_index_get", {}, [vault](const json&) -> Result<json> {
    const auto accounts = vault.read_index();
    if (!accounts) return Failure{accounts.error()};
    return to_json(*accounts);
  });
  dispatcher.add_sync("accounts_index_set",
                      {{"accounts", ArgType::array, accounts_problem, /*distinct_keys=*/true}},
                      [vault](const json& args) {
                        std::vector<AccountSummary> accounts;
                        for (const auto& record : args["accounts"])
                          accounts.push_back(summary_from_json(record));
                        return answer(vault.write_index(accounts));
                      });
}

}  // namespace tessel::vault
