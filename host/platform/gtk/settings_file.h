#pragma once

#include "platform/key_value_store.h"

namespace tessel::platform::gtk {

// settings.json: one JSON object, read at every lookup so that edits by hand take effect.
class SettingsFile final : public KeyValueStore {
 public:
  void open(const std::string& path) override { path_ = path; }
  Read get(const std::string& key) override;

 private:
  std::string path_;
};

}  // namespace tessel::platform::gtk
