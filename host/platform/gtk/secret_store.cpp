#include "platform/gtk/secret_store.h"

#include <libsecret/secret.h>

#include "platform/gtk/gobject_ptr.h"

namespace tessel::platform::gtk {
namespace {

const SecretSchema* schema() {
  static const SecretSchema kSchema = {
      "app.tessel.Credential",
      SECRET_SCHEMA_NONE,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"entry", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &kSchema;
}

StoreError store_error(GError* raw) {
  GErrorPtr error(raw);
  return StoreError{error ? error->message : "unknown error"};
}

}  // namespace

std::variant<std::optional<std::string>, StoreError> SecretStore::read(const std::string& service,
                                                                      const std::string& entry) {
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "service",
                                              service.c_str(), "entry", entry.c_str(), nullptr);
  if (error != nullptr) return store_error(error);
  if (secret == nullptr) return std::optional<std::string>{};
  std::string value(secret);
  secret_password_free(secret);
  return std::optional<std::string>{std::move(value)};
}

std::optional<StoreError> SecretStore::write(const std::string& service, const std::string& entry,
                                             const std::string& secret) {
  GError* error = nullptr;
  const std::string label = service + " " + entry;
  secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                             nullptr, &error, "service", service.c_str(), "entry", entry.c_str(),
                             nullptr);
  if (error != nullptr) return store_error(error);
  return std::nullopt;
}

std::optional<StoreError> SecretStore::remove(const std::string& service,
                                              const std::string& entry) {
  GError* error = nullptr;
  secret_password_clear_sync(schema(), nullptr, &error, "service", service.c_str(), "entry",
                             entry.c_str(), nullptr);
  if (error != nullptr) return store_error(error);
  return std::nullopt;  // clearing nothing is not an error
}

}  // namespace tessel::platform::gtk
