#include "testapi/test_routes.h"

#include "auth/accounts.h"
#include "auth/users.h"
#include "drops/drop_store.h"
#include "http/record_reader.h"
#include "seed/demo_data.h"
#include "seed/scenario.h"

namespace tessel::service {
namespace {

Reply mailbox(Call& call) {
  auto email = normalised_email(call.request.get_param_value("email"));
  auto code = email ? call.backend.mailbox.last_code(*email) : std::nullopt;
  if (!code) return not_found();
  return Reply::json({{"code", *code}});
}

// Empties every table; the change clock stays, so cursors handed out before never repeat.
Reply reset(Call& call) {
  WriteTransaction write(call.db(), call.now);
  for (const char* table :
       {"mentions", "comments", "image_texts", "upload_parts", "uploads", "file_versions", "files",
        "drop_tombstones", "drops", "projects", "categories", "workspace_domains", "memberships",
        "workspaces", "sessions", "one_time_tokens", "sign_in_codes", "code_sends", "users"}) {
    call.db().sql().exec(std::string{"DELETE FROM "} + table);
  }
  write.commit();
  call.backend.mailbox.clear();
  call.backend.faults.clear();
  call.backend.search_script.clear();
  call.backend.status_overrides.clear();
  call.backend.readings.clear();
  call.backend.requests.clear();
  call.backend.previews.clear();
  call.backend.draft_sweeps.clear();
  call.backend.shares.clear();
  call.backend.clock.reset();
  call.backend.uploads.reset();
  call.backend.list_note_limit.reset();
  call.backend.storage_puts.clear();
  call.backend.blobs.clear();
  return Reply::no_content();
}

// {"demo": true} lays the demo data; anything else is a scenario document.
Reply seed(Call& call) {
  nlohmann::json scenario = call.body;
  if (scenario.is_object() && scenario.size() == 1 && scenario.value("demo", false)) {
    scenario = demo_scenario(call.backend.options.demo_email, call.origin(), call.now);
  }
  auto answer = apply_scenario(call.db(), scenario, call.now);
  if (!answer.ok()) return answer.error();
  return Reply::json(answer.value());
}

Reply faults(Call& call) {
  if (auto refused = call.backend.faults.plan(call.body)) return *refused;
  return Reply::no_content();
}

Reply search(Call& call) {
  if (auto refused = call.backend.search_script.plan(call.body)) return *refused;
  return Reply::no_content();
}

Reply previews(Call& call) {
  if (auto refused = call.backend.previews.plan(call.body)) return *refused;
  return Reply::no_content();
}

// {"email", "url"?, "text"?, "title"?}: an item another application shares with the user;
// answers {"id"} to open it with.
Reply shares(Call& call) {
  RecordReader record(call.body, {"email", "url", "text", "title"});
  auto email = record.required_text("email", {.min = 3, .max = 320});
  auto url = record.optional_text("url", {.min = 1, .max = 2048});
  auto text = record.optional_text("text", {.min = 1, .max = 100000});
  auto title = record.optional_text("title", {.min = 1, .max = 500});
  if (record.failed()) return record.error();
  auto user = UserStore(call.db()).by_email(*email);
  if (!user) return not_found();
  auto field = [](const std::optional<std::string>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  };
  nlohmann::json share = {{"url", field(url)},
                          {"text", field(text)},
                          {"title", field(title)},
                          {"files", nlohmann::json::array()}};
  return Reply::json({{"id", call.backend.shares.add(user->id, std::move(share))}});
}

Reply status(Call& call) {
  if (auto refused = call.backend.status_overrides.set(call.body)) return *refused;
  return Reply::no_content();
}

// Changes how uploads are cut and how long their URLs live; answers the limits in force.
Reply uploads(Call& call) {
  auto limits = call.backend.uploads.change(call.body);
  if (!limits.ok()) return limits.error();
  return Reply::json(limits.value());
}

// {"listLimit": n} sets the longest note drop lists carry whole; answers the limit in force.
Reply notes(Call& call) {
  RecordReader record(call.body, {"listLimit"});
  auto limit = record.optional_integer("listLimit", 1, ListNoteLimit::kMax);
  if (record.failed()) return record.error();
  if (limit) call.backend.list_note_limit.set(*limit);
  return Reply::json({{"listLimit", call.backend.list_note_limit.chars()}});
}

Reply storage_puts(Call& call) {
  return Reply::json(call.backend.storage_puts.list(call.request.get_param_value("uploadId")));
}

// {"now": ISO time} sets the clock, which runs on from there unless `frozen` is true;
// {"now": null} returns to the system clock; {"advanceMs": n} moves it on.
Reply clock(Call& call) {
  RecordReader record(call.body, {"now", "frozen", "advanceMs"});
  auto now = record.nullable_text("now", {.min = 1, .max = 64});
  auto frozen = record.optional_flag("frozen");
  auto advance = record.optional_integer("advanceMs", 0, 100LL * 365 * 86400000);
  if (record.failed()) return record.error();
  if (now) {
    if (!*now) {
      call.backend.clock.reset();
    } else if (auto at = parse_timestamp(**now)) {
      call.backend.clock.set_now(*at, frozen.value_or(false));
    } else {
      return invalid_body("now");
    }
  }
  if (advance) call.backend.clock.advance(*advance);
  return Reply::json({{"now", format_timestamp(call.backend.clock.now())}});
}

std::optional<std::string> workspace_of_drop(Database& db, const std::string& id) {
  auto owner = db.statement("SELECT workspace_id FROM drops WHERE id = ?");
  owner->bind(1, id);
  if (!owner->executeStep()) return std::nullopt;
  return owner->getColumn(0).getString();
}

// {"dropId", "hold": true} keeps a drop in reading (reading it again leaves it there);
// {"dropId", "finish": "ready" | "failed", "error"?} finishes it. Answers the drop.
Reply reading(Call& call) {
  RecordReader record(call.body, {"dropId", "hold", "finish", "error"});
  auto id = record.required_text("dropId", {.min = 1, .max = 64});
  auto hold = record.optional_flag("hold");
  auto finish = record.optional_text("finish", {.min = 1, .max = 16});
  auto error = record.optional_text("error", {.min = 1, .max = 64});
  if (!record.failed() && hold.has_value() == finish.has_value()) record.fail("finish");
  if (!record.failed() && finish && *finish != "ready" && *finish != "failed") {
    record.fail("finish");
  }
  if (record.failed()) return record.error();
  auto workspace = workspace_of_drop(call.db(), *id);
  if (!workspace) return not_found();
  DropStore drops(call.db(), *workspace);
  WriteTransaction write(call.db(), call.now);
  auto drop = drops.find(*id);
  if (!drop) return not_found();
  if (hold) {
    call.backend.readings.hold(*id);
    (*drop)["status"] = "reading";
    (*drop)["error"] = nullptr;
  } else {
    call.backend.readings.release(*id);
    (*drop)["status"] = *finish;
    (*drop)["error"] =
        *finish == "failed" ? nlohmann::json(error.value_or("socialcrawl_failed")) : nullptr;
  }
  drops.update(write, *drop);
  write.commit();
  return Reply::json(*drop);
}

// What has been sent since the last reset (or the last `?clear=1`), by method and path.
Reply requests(Call& call) {
  nlohmann::json counts = call.backend.requests.snapshot();
  if (call.request.get_param_value("clear") == "1") call.backend.requests.clear();
  return Reply::json({{"counts", counts}});
}

}  // namespace

void add_test_routes(Router& router) {
  router.get("/__test/mailbox", Access::Public, mailbox);
  router.post("/__test/reset", Access::Public, reset);
  router.post("/__test/seed", Access::Public, seed);
  router.post("/__test/faults", Access::Public, faults);
  router.post("/__test/clock", Access::Public, clock);
  router.post("/__test/status", Access::Public, status);
  router.post("/__test/search", Access::Public, search);
  router.post("/__test/previews", Access::Public, previews);
  router.post("/__test/shares", Access::Public, shares);
  router.post("/__test/uploads", Access::Public, uploads);
  router.post("/__test/notes", Access::Public, notes);
  router.get("/__test/uploads/puts", Access::Public, storage_puts);
  router.post("/__test/reading", Access::Public, reading);
  router.get("/__test/requests", Access::Public, requests);
}

}  // namespace tessel::service
