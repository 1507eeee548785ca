#include "platform/gtk/secret_store.h"

#include <memory>
#include <string>

#include <libsecret/secret.h>

#include "platform/gtk/gobject_ptr.h"

namespace tessel::platform::gtk {
namespace {

// Items carry the service (the application identifier) and the entry name as attributes; the
// schema name keeps them apart from other programs' items with the same attribute names.
const SecretSchema* schema() {
  static const SecretSchema kSchema = {"app.tessel.Credential",
                                       SECRET_SCHEMA_NONE,
                                       {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {"entry", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                       0,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};
  return &kSchema;
}

struct SecretValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;

struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;

Attributes attributes(const std::string& service, const std::string& entry) {
  return Attributes(secret_attributes_build(schema(), "service", service.c_str(), "entry",
                                            entry.c_str(), nullptr));
}

struct MainContextUnref {
  void operator()(GMainContext* context) const { g_main_context_unref(context); }
};
struct SourceUnref {
  void operator()(GSource* source) const { g_source_unref(source); }
};

std::string describe(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + " s";
  return std::to_string(limit.count()) + " ms";
}

StoreError store_error(GError* raw) {
  const GErrorPtr error(raw);
  return StoreError{error->message};
}

// One asynchronous libsecret call, run on a private main context until it finishes or the limit
// passes. libsecret's own blocking calls wait for ever on an unanswered unlock prompt, and
// cancelling them leaves them waiting too (libsecret 0.20) while the dismissal can take GNOME
// Keyring down with it. So a late call is left alone: its prompt stays up, and once the user
// answers it, later calls find the keyring unlocked.
class BoundedCall {
 public:
  explicit BoundedCall(std::chrono::milliseconds limit)
      : limit_(limit), context_(g_main_context_new()) {
    g_main_context_push_thread_default(context_.get());
  }
  ~BoundedCall() { g_main_context_pop_thread_default(context_.get()); }
  BoundedCall(const BoundedCall&) = delete;
  BoundedCall& operator=(const BoundedCall&) = delete;

  // The callback and its data for the asynchronous call. The data is shared with the callback,
  // which may still come after wait() has given up.
  static void finished(GObject*, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<std::shared_ptr<Outcome>> outcome(
        static_cast<std::shared_ptr<Outcome>*>(data));
    (*outcome)->result.reset(G_ASYNC_RESULT(g_object_ref(result)));
  }
  gpointer data() const { return new std::shared_ptr<Outcome>(outcome_); }

  // The call's result, or none when the limit passed first.
  GAsyncResult* wait() {
    bool expired = false;
    const std::unique_ptr<GSource, SourceUnref> timer(
        g_timeout_source_new(static_cast<guint>(limit_.count())));
    g_source_set_callback(
        timer.get(),
        [](gpointer flag) -> gboolean {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &expired, nullptr);
    g_source_attach(timer.get(), context_.get());
    while (!outcome_->result && !expired) g_main_context_iteration(context_.get(), TRUE);
    g_source_destroy(timer.get());
    return outcome_->result.get();
  }

  StoreError timed_out() const {
    return StoreError{"the secret service gave no answer within " + describe(limit_) +
                      " (is a keyring prompt waiting?)"};
  }

 private:
  struct Outcome {
    GObjectPtr<GAsyncResult> result;
  };

  std::chrono::milliseconds limit_;
  std::unique_ptr<GMainContext, MainContextUnref> context_;
  std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
};

}  // namespace

// Secrets travel as values with a length, not as C strings, so that one holding a NUL character
// comes back whole.
std::variant<std::optional<std::string>, StoreError> SecretStore::read(const std::string& service,
                                                                       const std::string& entry) {
  BoundedCall call(answer_limit_);
  secret_service_lookup(nullptr, schema(), attributes(service, entry).get(), nullptr,
                        BoundedCall::finished, call.data());
  GAsyncResult* result = call.wait();
  if (result == nullptr) return call.timed_out();
  GError* error = nullptr;
  const SecretValuePtr value(secret_service_lookup_finish(nullptr, result, &error));
  if (error != nullptr) return store_error(error);
  if (!value) return std::optional<std::string>{};
  gsize length = 0;
  const gchar* secret = secret_value_get(value.get(), &length);
  return std::optional<std::string>{std::string(secret, length)};
}

std::optional<StoreError> SecretStore::write(const std::string& service, const std::string& entry,
                                             const std::string& secret) {
  BoundedCall call(answer_limit_);
  const SecretValuePtr value(
      secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
  // What the keyring's own manager shows for the item.
  const std::string label = service + " " + entry;
  secret_service_store(nullptr, schema(), attributes(service, entry).get(),
                       SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(), nullptr,
                       BoundedCall::finished, call.data());
  GAsyncResult* result = call.wait();
  if (result == nullptr) return call.timed_out();
  GError* error = nullptr;
  secret_service_store_finish(nullptr, result, &error);
  if (error != nullptr) return store_error(error);
  return std::nullopt;
}

std::optional<StoreError> SecretStore::remove(const std::string& service,
                                              const std::string& entry) {
  BoundedCall call(answer_limit_);
  secret_service_clear(nullptr, schema(), attributes(service, entry).get(), nullptr,
                       BoundedCall::finished, call.data());
  GAsyncResult* result = call.wait();
  if (result == nullptr) return call.timed_out();
  // Clearing no item at all answers false without an error: the entry is gone either way.
  GError* error = nullptr;
  secret_service_clear_finish(nullptr, result, &error);
  if (error != nullptr) return store_error(error);
  return std::nullopt;
}

}  // namespace tessel::platform::gtk
