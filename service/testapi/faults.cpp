/*
 * Holds the fault plan under one mutex. plan parses and checks a whole list of rules before
 * swapping it in and reseeding the dice. take scans the rules in order for each request, returns
 * the first that matches, and counts it down.
 */
#include "testapi/faults.h"

#include "http/record_reader.h"

namespace tessel::service {

std::optional<ApiError> Faults::plan(const nlohmann::json& body) {
  RecordReader record(body, {"faults", "seed"});
  const nlohmann::json* list = record.raw("faults");
  auto seed = record.optional_integer("seed", 0, 4294967295LL);
  // A missing or non-array faults key is refused only when the reader has not already failed, so
  // the reader's own error is the one returned.
  if (!record.failed() && (!list || !list->is_array())) record.fail("faults");
  if (record.failed()) return record.error();

  std::vector<Rule> rules;
  for (const auto& entry : *list) {
    RecordReader item(entry, {"route", "method", "status", "error", "delayMs", "drop", "stallMs",
                              "noEtag", "count", "chance"});
    auto route = item.required_text("route", {.min = 1, .max = 500});
    auto method = item.optional_text("method", {.min = 1, .max = 10});
    auto status = item.optional_integer("status", 400, 599);
    auto error = item.optional_text("error", {.min = 1, .max = 64});
    auto delay = item.optional_integer("delayMs", 0, 60000);
    auto drop = item.optional_flag("drop");
    auto stall = item.optional_integer("stallMs", 0, 60000);
    auto no_etag = item.optional_flag("noEtag");
    auto count = item.optional_integer("count", 1, 1000000);
    auto chance = item.optional_integer("chance", 0, 1000);
    if (item.failed()) return item.error();
    Rule rule;
    try {
      rule.route = std::regex(*route, std::regex::ECMAScript);
    } catch (const std::regex_error&) {
      return invalid_body("route");
    }
    rule.method = method.value_or("");
    rule.fault = Fault{static_cast<int>(status.value_or(0)), error.value_or("internal"),
                       static_cast<int>(delay.value_or(0)),  drop.value_or(false),
                       static_cast<int>(stall.value_or(0)),  no_etag.value_or(false)};
    // count defaults to one. chance is in thousandths, so 250 becomes 0.25, and an absent chance
    // is 1, a rule that always hits.
    rule.remaining = static_cast<int>(count.value_or(1));
    rule.chance = static_cast<double>(chance.value_or(1000)) / 1000;
    rules.push_back(std::move(rule));
  }
  std::lock_guard lock(mutex_);
  rules_ = std::move(rules);
  dice_.seed(static_cast<std::mt19937::result_type>(seed.value_or(0)));
  return std::nullopt;
}

void Faults::clear() {
  std::lock_guard lock(mutex_);
  rules_.clear();
}

std::optional<Fault> Faults::take(const std::string& method, const std::string& path) {
  // The test API stays in reach of every plan, so a broad rule can always be taken back.
  if (path.starts_with("/__test/")) return std::nullopt;
  std::lock_guard lock(mutex_);
  for (auto rule = rules_.begin(); rule != rules_.end(); ++rule) {
    if (!rule->method.empty() && rule->method != method) continue;
    if (!std::regex_search(path, rule->route)) continue;
    // A number is drawn only for chances below 1, so certain rules leave the dice sequence
    // untouched. A rule whose draw misses is passed over, and later rules are still tried.
    if (rule->chance < 1 && std::uniform_real_distribution<double>(0, 1)(dice_) >= rule->chance) {
      continue;
    }
    Fault fault = rule->fault;
    // A rule with count 3 hits three requests and is then erased; returning at once keeps the
    // erased iterator from being used again.
    if (--rule->remaining <= 0) rules_.erase(rule);
    return fault;
  }
  return std::nullopt;
}

}  // namespace tessel::service
