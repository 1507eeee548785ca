#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tessel::platform {

// The host's settings file, a JSON object of keys.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // Names the file the store lives in; called once during start-up.
  virtual void open(const std::string& path) = 0;
  // The value of `key`; an error text when the store cannot be opened or read.
  struct Read {
    std::optional<nlohmann::json> value;  // none when the key is missing
    std::optional<std::string> error;
  };
  virtual Read get(const std::string& key) = 0;
};

}  // namespace tessel::platform
