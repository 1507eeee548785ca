/*
 * Parses a scripted play for each search mode and keeps both under one mutex. play hands the
 * search a copy, and any mode other than hybrid gets the keyword play.
 */
#include "testapi/search_script.h"

#include "http/record_reader.h"

namespace tessel::service {
namespace {

Outcome<SearchPlay> read_play(const nlohmann::json* body) {
  // An absent mode yields a default play with status 0, which answers normally. Since plan stores
  // both modes, this also resets a mode scripted earlier.
  if (!body) return SearchPlay{};
  RecordReader record(*body, {"delayMs", "status", "error", "badLine", "unterminated"});
  auto delay = record.optional_integer("delayMs", 0, 60000);
  auto status = record.optional_integer("status", 400, 599);
  auto error = record.optional_text("error", {.min = 1, .max = 64});
  auto bad_line = record.optional_flag("badLine");
  auto unterminated = record.optional_flag("unterminated");
  if (record.failed()) return record.error();
  // The refusal code defaults by status: 404 gives not_found, and any other status gives internal.
  int code = static_cast<int>(status.value_or(0));
  return SearchPlay{static_cast<int>(delay.value_or(0)), code,
                    error.value_or(code == 404 ? "not_found" : "internal"),
                    bad_line.value_or(false), unterminated.value_or(false)};
}

}  // namespace

std::optional<ApiError> SearchScript::plan(const nlohmann::json& body) {
  RecordReader record(body, {"keyword", "hybrid"});
  if (record.failed()) return record.error();
  auto keyword = read_play(record.raw("keyword"));
  if (!keyword.ok()) return keyword.error();
  auto hybrid = read_play(record.raw("hybrid"));
  if (!hybrid.ok()) return hybrid.error();
  std::lock_guard lock(mutex_);
  keyword_ = keyword.value();
  hybrid_ = hybrid.value();
  return std::nullopt;
}

void SearchScript::clear() {
  std::lock_guard lock(mutex_);
  keyword_ = {};
  hybrid_ = {};
}

SearchPlay SearchScript::play(const std::string& mode) {
  std::lock_guard lock(mutex_);
  return mode == "hybrid" ? hybrid_ : keyword_;
}

}  // namespace tessel::service
