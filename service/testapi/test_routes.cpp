#include "testapi/test_routes.h"

#include "auth/accounts.h"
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
       {"upload_parts", "uploads", "file_versions", "files", "drop_tombstones", "drops", "projects",
        "categories", "workspace_domains", "memberships", "workspaces", "sessions",
        "one_time_tokens", "sign_in_codes", "code_sends", "users"}) {
    call.db().sql().exec(std::string{"DELETE FROM "} + table);
  }
  write.commit();
  call.backend.mailbox.clear();
  call.backend.faults.clear();
  call.backend.search_script.clear();
  call.backend.status_overrides.clear();
  call.backend.previews.clear();
  call.backend.draft_sweeps.clear();
  call.backend.clock.reset();
  call.backend.uploads.reset();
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
  router.post("/__test/uploads", Access::Public, uploads);
  router.get("/__test/uploads/puts", Access::Public, storage_puts);
}

}  // namespace tessel::service
