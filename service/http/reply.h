#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "http/api_error.h"

namespace tessel::service {

// What a route answers; written to the wire by the router.
struct Reply {
  int status = 200;
  std::string content_type = "application/json; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;

  Reply() = default;
  Reply(const ApiError& error);  // NOLINT: a refusal is an answer

  static Reply json(const nlohmann::json& value, int status = 200);
  // Already serialised JSON, for large answers assembled without a document tree.
  static Reply json_text(std::string text);
  static Reply no_content();
  static Reply html(std::string page, int status = 200);
};

}  // namespace tessel::service
