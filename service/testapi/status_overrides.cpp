/*
 * Keeps per-workspace overrides of the status answer. set checks the sync, slack and pending parts
 * of a body and stores only the parts given, and apply lays them over a status built elsewhere. A
 * body with none of the three parts removes the workspace's overrides.
 */
#include "testapi/status_overrides.h"

#include <array>
#include <string_view>

#include "core/clock.h"
#include "http/record_reader.h"

namespace tessel::service {
namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 6> kPhases = {
    "idle", "reading-slack", "importing-history", "reading-links", "sorting", "analysing"};
constexpr std::array<std::string_view, 3> kSlackStates = {"active", "needs_channel", "revoked"};

template <std::size_t N>
bool one_of(const std::optional<std::string>& value, const std::array<std::string_view, N>& set) {
  // An absent value passes, so only a value that is given must be in the set.
  if (!value) return true;
  for (auto entry : set) {
    if (*value == entry) return true;
  }
  return false;
}

// A nullable time, as the wire writes it; an unreadable one refuses the record.
json nullable_time(RecordReader& record, std::string_view key) {
  auto text = record.nullable_text(key, {.min = 1, .max = 64});
  // An absent time and a null one both come back as JSON null; a parsable time is rewritten
  // through format_timestamp.
  if (!text || !*text) return nullptr;
  auto at = parse_timestamp(**text);
  if (!at) {
    record.fail(key);
    return nullptr;
  }
  return format_timestamp(*at);
}

// Builds a partial sync object that holds only the keys given, because apply merges it key by key
// into the status's sync.
std::optional<json> read_sync(const json& body, ApiError& error) {
  RecordReader record(body, {"running", "phase", "done", "total", "lastError", "lastSyncAt"});
  json sync = json::object();
  if (auto running = record.optional_flag("running")) sync["running"] = *running;
  auto phase = record.optional_text("phase", {.min = 1, .max = 32});
  if (!one_of(phase, kPhases)) record.fail("phase");
  if (phase) sync["phase"] = *phase;
  if (auto done = record.optional_integer("done", 0, kMaxSafeInteger)) sync["done"] = *done;
  if (auto total = record.optional_integer("total", 0, kMaxSafeInteger)) sync["total"] = *total;
  if (record.has("lastError")) {
    auto last_error = record.nullable_text("lastError", {.min = 1, .max = 64});
    sync["lastError"] = last_error && *last_error ? json(**last_error) : json(nullptr);
  }
  if (record.has("lastSyncAt")) sync["lastSyncAt"] = nullable_time(record, "lastSyncAt");
  if (record.failed()) {
    error = record.error();
    return std::nullopt;
  }
  return sync;
}

// A connected Slack record with the given fields changed.
std::optional<json> read_slack(const json& body, ApiError& error) {
  RecordReader record(body,
                      {"state", "teamName", "channel", "channels", "backfillDone", "lastSyncAt"});
  auto state = record.optional_text("state", {.min = 1, .max = 32});
  if (!one_of(state, kSlackStates)) record.fail("state");
  auto team = record.optional_text("teamName", {.min = 1, .max = 100});
  auto channel = record.nullable_text("channel", {.min = 1, .max = 64});
  auto channels = record.optional_list("channels", 0, 100, [](std::string_view id) {
    return id.empty() ? std::nullopt : std::optional<std::string>(id);
  });
  auto backfill_done = record.optional_flag("backfillDone");
  json last_sync = record.has("lastSyncAt") ? nullable_time(record, "lastSyncAt") : json(nullptr);
  if (record.failed()) {
    error = record.error();
    return std::nullopt;
  }
  // channel defaults to C0TESSEL when absent. A null channel makes chosen empty, which writes
  // channel as null and, unless channels is given, an empty channel list.
  std::string chosen = channel ? channel->value_or("") : "C0TESSEL";
  json channel_list = json::array();
  // An explicit channels list wins over the one built from the chosen channel. For example,
  // channel C1 with channels [] gives channel C1 and no channels.
  for (const auto& id : channels.value_or(chosen.empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{chosen})) {
    channel_list.push_back({{"id", id}});
  }
  return json{
      {"state", state.value_or("active")},
      {"team", {{"name", team.value_or("Tessel Test")}}},
      {"channel", chosen.empty() ? json(nullptr) : json(chosen)},
      {"channels", channel_list},
      {"backfill",
       {{"done", backfill_done.value_or(true)}, {"messagesRead", 0}, {"reachedBack", nullptr}}},
      {"lastSyncAt", last_sync}};
}

}  // namespace

std::optional<ApiError> StatusOverrides::set(const json& body) {
  RecordReader record(body, {"workspaceId", "sync", "slack", "pending"});
  auto workspace_id = record.required_text("workspaceId", {.min = 1, .max = 64});
  auto pending = record.optional_integer("pending", 0, kMaxSafeInteger);
  if (record.failed()) return record.error();

  // A slack part that is null is stored as a real null, so apply can tell a disconnected Slack
  // from one left alone.
  json overrides = json::object();
  ApiError error;
  if (const json* sync = record.raw("sync")) {
    auto read = read_sync(*sync, error);
    if (!read) return error;
    overrides["sync"] = *read;
  }
  if (const json* slack = record.raw("slack")) {
    if (slack->is_null()) {
      overrides["slack"] = nullptr;
    } else {
      auto read = read_slack(*slack, error);
      if (!read) return error;
      overrides["slack"] = *read;
    }
  }
  if (pending) overrides["pending"] = *pending;
  // A body carrying only workspaceId drops any earlier overrides for that workspace.
  if (overrides.empty()) {
    overrides_.erase(*workspace_id);
  } else {
    overrides_[*workspace_id] = std::move(overrides);
  }
  return std::nullopt;
}

void StatusOverrides::apply(const std::string& workspace_id, json& status) const {
  auto found = overrides_.find(workspace_id);
  // A workspace without overrides returns untouched. With any override, even one without slack, a
  // non-null slack in the status marks slackApp as configured below.
  if (found == overrides_.end()) return;
  const json& overrides = found->second;
  // sync is merged with update, so fields not overridden keep their computed values; slack and
  // pending are replaced whole.
  if (overrides.contains("sync")) status["sync"].update(overrides["sync"]);
  if (overrides.contains("slack")) status["slack"] = overrides["slack"];
  if (overrides.contains("pending")) status["pending"] = overrides["pending"];
  // A Slack connection laid by a test counts as a configured Slack app.
  if (!status["slack"].is_null()) status["configured"]["slackApp"] = true;
}

}  // namespace tessel::service
