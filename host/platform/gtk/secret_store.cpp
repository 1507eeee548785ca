/*
 * Stores, reads and removes one secret per (service, entry) pair in the Secret Service through
 * libsecret's asynchronous calls. Each public method wraps one libsecret call in a Call, which
 * reports the outcome through the caller's callback exactly once. That outcome is the call's own
 * result, or a time-out error when answer_limit_ passes first. A Call is owned jointly by the
 * pending timeout source and the pending libsecret callback, so it lives until both are gone. A
 * late result is still read through its finish function and then dropped.
 */
#include "platform/gtk/secret_store.h"

#include <functional>
#include <memory>
#include <string>

#include <libsecret/secret.h>

#include "platform/gtk/callback_guard.h"
#include "platform/gtk/gobject_ptr.h"

namespace tessel::platform::gtk {
namespace {

// Items carry the service (the application identifier) and the entry name as attributes; the
// schema name keeps them apart from other programs' items with the same attribute names.
const SecretSchema* schema() {
  // The attribute list ends at the entry with a null name; the zero and null fields after it fill
  // the struct's remaining reserved members.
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

// std::unique_ptr never calls its deleter on a null pointer, so neither deleter needs a null
// check.
struct SecretValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;

struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;

// The table is owned by the returned pointer; callers pass .get() of a temporary, so it lives
// until the end of the full expression that starts the libsecret call.
Attributes attributes(const std::string& service, const std::string& entry) {
  return Attributes(secret_attributes_build(schema(), "service", service.c_str(), "entry",
                                            entry.c_str(), nullptr));
}

// Whole seconds are shown in seconds, anything else in milliseconds: 60000 gives "60 s", 1500
// gives "1500 ms".
std::string describe(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + " s";
  return std::to_string(limit.count()) + " ms";
}

// Takes ownership of a non-null GError, copies its message into the StoreError and frees the error
// on return.
StoreError store_error(GError* raw) {
  const GErrorPtr error(raw);
  return StoreError{error->message};
}

// One asynchronous libsecret call, answered once: by its result, or by the limit when that passes
// first. The result is read whenever it comes, so that nothing of a late call is left behind.
template <typename Answer>
class Call {
 public:
  using Finish = Answer (*)(GAsyncResult* result);

  // Starts the call: `begin` receives the callback and its data for libsecret.
  template <typename Begin>
  static void start(std::chrono::milliseconds limit, Finish finish,
                    std::function<void(Answer)> done, Begin begin) {
    // Two heap copies of this shared pointer are handed out below, one to the timeout source and
    // one to libsecret; the Call is freed when the last of them is deleted.
    auto call = std::make_shared<Call>(finish, std::move(done), limit);
    // The timeout's copy is deleted by release whenever the source is destroyed, whether it fired
    // or answer removed it.
    call->timer_ =
        g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(limit.count()), &Call::on_limit,
                           new std::shared_ptr<Call>(call), &Call::release);
    // begin runs before start returns, so references captured by the callers' lambdas are still
    // valid when it runs.
    begin(&Call::on_result, new std::shared_ptr<Call>(call));
  }

  // Public only so that std::make_shared can construct it.
  Call(Finish finish, std::function<void(Answer)> done, std::chrono::milliseconds limit)
      : finish_(finish), done_(std::move(done)), limit_(limit) {}

 private:
  static void release(gpointer data) { delete static_cast<std::shared_ptr<Call>*>(data); }

  static void on_result(GObject*, GAsyncResult* result, gpointer data) {
    // Taking the raw copy into a unique_ptr deletes it on every way out of this callback,
    // including when guarded catches an exception.
    const std::unique_ptr<std::shared_ptr<Call>> call(static_cast<std::shared_ptr<Call>*>(data));
    guarded("a secret service answer", [&] {
      // finish_ runs even after a time-out, so that libsecret's result is consumed; answer then
      // ignores it.
      auto answer = (*call)->finish_(result);
      (*call)->answer(std::move(answer));
    });
  }

  static gboolean on_limit(gpointer data) {
    auto& call = **static_cast<std::shared_ptr<Call>*>(data);
    // Zeroing timer_ first keeps answer from removing the source that is being dispatched right
    // now.
    call.timer_ = 0;  // this source ends as it returns
    guarded("a secret service time-out", [&] {
      call.answer(StoreError{"the secret service gave no answer within " + describe(call.limit_) +
                             " (is a keyring prompt waiting?)"});
    });
    return G_SOURCE_REMOVE;
  }

  // Only the first answer reaches done_; a result after the time-out, or a time-out after the
  // result, returns here.
  void answer(Answer answer) {
    if (answered_) return;
    answered_ = true;
    // Removing the pending timeout destroys its source, which deletes that source's copy of the
    // shared pointer through release.
    if (timer_ != 0) g_source_remove(timer_);
    timer_ = 0;
    done_(std::move(answer));
  }

  Finish finish_;
  std::function<void(Answer)> done_;
  std::chrono::milliseconds limit_;
  // Zero whenever no timeout source is pending.
  guint timer_ = 0;
  bool answered_ = false;
};

StoreRead finish_lookup(GAsyncResult* result) {
  GError* error = nullptr;
  // The null first argument is passed for the service object.
  const SecretValuePtr value(secret_service_lookup_finish(nullptr, result, &error));
  if (error != nullptr) return store_error(error);
  // No error and no value means no item matches: an empty optional rather than an error.
  if (!value) return std::optional<std::string>{};
  gsize length = 0;
  const gchar* secret = secret_value_get(value.get(), &length);
  // The explicit length keeps the bytes after any embedded NUL.
  return std::optional<std::string>{std::string(secret, length)};
}

std::optional<StoreError> finish_store(GAsyncResult* result) {
  GError* error = nullptr;
  secret_service_store_finish(nullptr, result, &error);
  if (error != nullptr) return store_error(error);
  return std::nullopt;
}

// Clearing no item at all answers false without an error: the entry is gone either way.
std::optional<StoreError> finish_clear(GAsyncResult* result) {
  GError* error = nullptr;
  secret_service_clear_finish(nullptr, result, &error);
  if (error != nullptr) return store_error(error);
  return std::nullopt;
}

}  // namespace

// Secrets travel as values with a length, not as C strings, so that one holding a NUL character
// comes back whole.
void SecretStore::read(const std::string& service, const std::string& entry, ReadDone done) {
  // The lambda captures service and entry by reference; start calls it before returning, so both
  // are still alive.
  Call<StoreRead>::start(answer_limit_, finish_lookup, std::move(done),
                         [&](GAsyncReadyCallback callback, gpointer data) {
                           secret_service_lookup(nullptr, schema(),
                                                 attributes(service, entry).get(), nullptr,
                                                 callback, data);
                         });
}

void SecretStore::write(const std::string& service, const std::string& entry,
                        const std::string& secret, WriteDone done) {
  // The secret is passed with its byte length and the content type text/plain, so embedded NULs
  // are stored too.
  const SecretValuePtr value(
      secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
  // What the keyring's own manager shows for the item.
  const std::string label = service + " " + entry;
  // label and value are locals that the lambda uses by reference; both outlive the synchronous
  // begin call inside start.
  Call<std::optional<StoreError>>::start(answer_limit_, finish_store, std::move(done),
                                         [&](GAsyncReadyCallback callback, gpointer data) {
                                           secret_service_store(
                                               nullptr, schema(), attributes(service, entry).get(),
                                               SECRET_COLLECTION_DEFAULT, label.c_str(),
                                               value.get(), nullptr, callback, data);
                                         });
}

void SecretStore::remove(const std::string& service, const std::string& entry, WriteDone done) {
  // Uses the same attributes as read and write, so it removes the items those calls find;
  // finish_clear makes "nothing to remove" a success.
  Call<std::optional<StoreError>>::start(answer_limit_, finish_clear, std::move(done),
                                         [&](GAsyncReadyCallback callback, gpointer data) {
                                           secret_service_clear(nullptr, schema(),
                                                                attributes(service, entry).get(),
                                                                nullptr, callback, data);
                                         });
}

}  // namespace tessel::platform::gtk
