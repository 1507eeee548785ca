#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace tessel::platform {

// A store error: the store's own description of what went wrong.
struct StoreError {
  std::string message;
};

using StoreRead = std::variant<std::optional<std::string>, StoreError>;
// Each is called exactly once, on the thread that made the call (the main thread for the bridge):
// a store may have to wait for the user to unlock it, and nothing may block while it does.
using ReadDone = std::function<void(StoreRead)>;
using WriteDone = std::function<void(std::optional<StoreError>)>;

// The system's secret store: one secret per (service, entry name) pair.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // The secret, none when the entry does not exist, or the store's error.
  virtual void read(const std::string& service, const std::string& entry, ReadDone done) = 0;
  virtual void write(const std::string& service, const std::string& entry,
                     const std::string& secret, WriteDone done) = 0;
  // Deleting an entry that does not exist succeeds.
  virtual void remove(const std::string& service, const std::string& entry, WriteDone done) = 0;
};

}  // namespace tessel::platform
