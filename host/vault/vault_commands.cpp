/*
 * Registers the session, per-account token and accounts-index commands on the bridge dispatcher.
 * Each one forwards to a single Vault built over the credential store and answers through a
 * callback once the store replies. The dispatcher checks each command's ArgSpecs before the
 * handler runs, so handlers read their arguments without further type checks. Account commands
 * first turn the userId into an entry name through with_account, which answers any failure itself
 * and leaves the vault untouched. Successful reads answer JSON text (a string, null or an array),
 * writes and deletes answer null, and store errors answer their error text.
 */
#include "vault/vault_commands.h"

#include "vault/vault.h"

namespace tessel::vault {
namespace {

using commands::ArgSpec;
using commands::ArgType;
using nlohmann::json;

using platform::BridgeAnswer;
using platform::BridgeReply;

// Success carries the value dumped as compact JSON text and failure carries the error text
// unchanged; reply_text and the index read both answer through here.
BridgeAnswer answer(const Result<json>& result) {
  return result ? BridgeAnswer::value(result->dump()) : BridgeAnswer::failure(result.error());
}

// Each answer goes to the page once the store has answered.
Then<Done> reply_done(BridgeReply reply) {
  // The reply is moved into the callback, so the handler must not use it afterwards. A successful
  // write or delete answers the text null, which the page parses as JSON null.
  return [reply = std::move(reply)](const Status& status) {
    reply(status ? BridgeAnswer::value("null") : BridgeAnswer::failure(status.error()));
  };
}

Then<std::optional<std::string>> reply_text(BridgeReply reply) {
  return [reply = std::move(reply)](const Result<std::optional<std::string>>& text) {
    if (!text) return reply(BridgeAnswer::failure(text.error()));
    // An absent entry answers JSON null and a present one a JSON string, so a stored token tok
    // comes back as the quoted, escaped text "tok".
    reply(answer(*text ? json(**text) : json(nullptr)));
  };
}

std::string user_id(const json& args) {
  // nlohmann's get<std::string> throws on a non-string, so this relies on the command's userId
  // ArgSpec having been checked before the handler runs.
  return args["userId"].get<std::string>();
}

// Every record must be an account summary before the command runs; repeated keys are refused too.
std::optional<std::string> accounts_problem(const json& accounts) {
  // Stops at the first bad record and names its index, which the bridge prefixes with the key: a
  // second record lacking email reads as key accounts: record 1 lacks email.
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
  // The commands with a user id name the entry first: `invalid_user` comes before anything else.
  const auto with_account = [](const json& args, BridgeReply& reply) -> std::optional<std::string> {
    auto entry = account_entry_name(user_id(args));
    if (!entry) {
      reply(BridgeAnswer::failure(entry.error()));
      return std::nullopt;
    }
    return std::move(entry).value();
  };

  dispatcher.add("session_get", {}, [vault](const json&, BridgeReply reply) {
    vault.read_entry(kSessionEntry, reply_text(std::move(reply)));
  });
  dispatcher.add("session_set", {token}, [vault](const json& args, BridgeReply reply) {
    vault.write_entry(kSessionEntry, args["token"].get<std::string>(),
                      reply_done(std::move(reply)));
  });
  dispatcher.add("session_clear", {}, [vault](const json&, BridgeReply reply) {
    vault.delete_entry(kSessionEntry, reply_done(std::move(reply)));
  });

  dispatcher.add("account_token_get", {user},
                 [vault, with_account](const json& args, BridgeReply reply) {
                   if (const auto entry = with_account(args, reply)) {
                     vault.read_entry(*entry, reply_text(std::move(reply)));
                   }
                 });
  dispatcher.add("account_token_set", {user, token},
                 [vault, with_account](const json& args, BridgeReply reply) {
                   if (const auto entry = with_account(args, reply)) {
                     vault.write_entry(*entry, args["token"].get<std::string>(),
                                       reply_done(std::move(reply)));
                   }
                 });
  dispatcher.add("account_token_clear", {user},
                 [vault, with_account](const json& args, BridgeReply reply) {
                   if (const auto entry = with_account(args, reply)) {
                     vault.delete_entry(*entry, reply_done(std::move(reply)));
                   }
                 });

  // The tests show an absent or damaged index answering [] through this success path, so only
  // store errors reach the failure branch.
  dispatcher.add("accounts_index_get", {}, [vault](const json&, BridgeReply reply) {
    vault.read_index(
        [reply = std::move(reply)](const Result<std::vector<AccountSummary>>& accounts) {
          if (!accounts) return reply(BridgeAnswer::failure(accounts.error()));
          reply(answer(to_json(*accounts)));
        });
  });
  dispatcher.add("accounts_index_set",
                 {{"accounts", ArgType::array, accounts_problem, /*distinct_keys=*/true}},
                 [vault](const json& args, BridgeReply reply) {
                   // Records here have already passed accounts_problem and the distinct-key check,
                   // so converting them meets no missing or mistyped field. The count, id,
                   // duplicate and length refusals and the delete on an empty list come back from
                   // write_index through reply_done.
                   std::vector<AccountSummary> accounts;
                   for (const auto& record : args["accounts"])
                     accounts.push_back(summary_from_json(record));
                   vault.write_index(accounts, reply_done(std::move(reply)));
                 });
}

}  // namespace tessel::vault
