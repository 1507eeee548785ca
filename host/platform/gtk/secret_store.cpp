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

// Wipes the secret's memory as it frees it.
struct SecretFree {
  void operator()(gchar* secret) const { secret_password_free(secret); }
};
using SecretPtr = std::unique_ptr<gchar, SecretFree>;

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

std::variant<std::optional<std::string>, StoreError> SecretStore::read(const std::string& service,
                                                                       const std::string& entry) {
  BoundedCall call(answer_limit_);
  secret_password_lookup(schema(), nullptr, BoundedCall::finished, call.data(), "service",
                         service.c_str(), "entry", entry.c_str(), nullptr);
  GAsyncResult* result = call.wait();
  if (result == nullptr) return call.timed_out();
  GError* error = nullptr;
  const SecretPtr secret(secret_password_lookup_finish(result, &error));
  if (error != nullptr) return store_error(error);
  if (!secret) return std::optional<std::string>{};
  return std::optional<std::string>{std::string(secret.get())};
}

std::optional<StoreError> SecretStore::write(const std::string& service, const std::string& entry,
                                             const std::string& secret) {
  BoundedCall call(answer_limit_);
  // What the keyring's own manager shows for the item.
  const std::string label = service + " " + entry;
  secret_password_store(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                        BoundedCall::finished, call.data(), "service", service.c_str(), "entry",
                        entry.c_str(), nullptr);
  GAsyncResult* result = call.wait();
  if (result == nullptr) return call.timed_out();
  GError* error = nullptr;
  secret_password_store_finish(result, &error);
  if (error != nullptr) return store_error(error);
  return std::nullopt;
}

std::optional<StoreError> SecretStore::remove(const std::string& service,
                                              const std::string& entry) {
  BoundedCall call(answer_limit_);
  secret_password_clear(schema(), nullptr, BoundedCall::finished, call.data(), "service",
                        service.c_str(), "entry", entry.c_str(), nullptr);
  GAsyncResult* result = call.wait();
  if (result == nullptr) return call.timed_out();
  // Clearing no item at all answers false without an error: the entry is gone either way.
  GError* error = nullptr;
  secret_password_clear_finish(result, &error);
  if (error != nullptr) return store_error(error);
  return std::nullopt;
}

}  // namespace tessel::platform::gtk
