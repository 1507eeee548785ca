#pragma once

#include <optional>
#include <string>
#include <variant>

namespace tessel::platform {

// A store error: the store's own description of what went wrong.
struct StoreError {
  std::string message;
};

// The system's secret store: one secret per (service, entry name) pair.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // The secret, none when the entry does not exist, or the store's error.
  virtual std::variant<std::optional<std::string>, StoreError> read(const std::string& service,
                                                                    const std::string& entry) = 0;
  virtual std::optional<StoreError> write(const std::string& service, const std::string& entry,
                                          const std::string& secret) = 0;
  // Deleting an entry that does not exist succeeds.
  virtual std::optional<StoreError> remove(const std::string& service,
                                           const std::string& entry) = 0;
};

}  // namespace tessel::platform
