#pragma once

#include <optional>
#include <string>

#include "db/database.h"

namespace tessel::service {

// Text read from picture drops. The stand-in reads no pictures itself: what it holds was laid by
// a scenario.
class ImageTexts {
 public:
  explicit ImageTexts(Database& db) : db_(db) {}

  std::optional<std::string> find(const std::string& drop_id);
  void set(const std::string& drop_id, const std::string& text);

 private:
  Database& db_;
};

}  // namespace tessel::service
