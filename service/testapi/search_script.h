#pragma once

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>

#include "http/api_error.h"

namespace tessel::service {

// How the search answers in one mode while the test API scripts it.
struct SearchPlay {
  int delay_ms = 0;           // wait before each line (or before the refusal)
  int status = 0;             // refuse with this status instead of searching
  std::string error;          // the refusal's code
  bool bad_line = false;      // a line that is not JSON goes out just before the last one
  bool unterminated = false;  // the last line goes out without its line break
};

// The search's script per mode (`keyword`, `hybrid`), set by the test API.
class SearchScript {
 public:
  // Replaces the script with {"keyword"?: play, "hybrid"?: play}, where a play is {delayMs?,
  // status?, error?, badLine?, unterminated?}; a mode left out answers as usual.
  std::optional<ApiError> plan(const nlohmann::json& body);
  void clear();
  SearchPlay play(const std::string& mode);

 private:
  std::mutex mutex_;
  SearchPlay keyword_;
  SearchPlay hybrid_;
};

}  // namespace tessel::service
