#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "platform/desktop_integration.h"
#include "platform/http_client.h"
#include "platform/installer.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "text/native_texts.h"
#include "update/clock.h"
#include "update/pending_update.h"
#include "update/periodic_checker.h"
#include "update/update_source.h"
#include "update/worker_pool.h"

namespace tessel::update {

// Only checks the user asked for show dialogs.
enum class CheckKind { automatic, user_requested };

// What the updater reaches outside itself.
struct UpdaterServices {
  platform::HttpClient& http;
  platform::Installer& installer;
  platform::Dialogs& dialogs;
  platform::MainThread& main_thread;
  platform::Log& log;
  Clock& clock;
  // Looks up a native text; called on the main thread only, once set-up has run.
  std::function<std::string(std::string_view key, const text::Placeholders& values)> text;
  // Sends `update-ready` with the version to the main window, on the main thread; an error text
  // when it cannot be delivered.
  std::function<std::optional<std::string>(const std::string& version)> announce;
  // Ends the application, after an install the user asked for has been put in place.
  std::function<void()> exit_application;
};

// Checks for, downloads, verifies, holds and installs updates. Checks run on worker threads and
// reach the user only through tasks posted to the main thread; the pending update's lock is held
// only to read, replace or take it out.
class Updater {
 public:
  Updater(std::optional<UpdateSource> source, std::string running_version, PendingUpdate& pending,
          UpdaterServices services);
  ~Updater();
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  bool configured() const { return source_.has_value(); }

  // Starts the periodic checker, only when updates are configured.
  void start_periodic_checks();
  bool periodic_checks_running() const { return periodic_.has_value(); }

  // A user-requested check, as a task of its own; tells the user at once when updates are not
  // configured. Callable from any thread.
  void request_check();
  // One whole check on the calling thread, with its dialogs (when user-requested) and event.
  void check(CheckKind kind, std::stop_token stop);

  std::optional<std::string> pending_version() { return pending_.version(); }

  // Installs the pending update and ends the application so that the new version starts.
  // Nothing pending: nothing happens. Main thread.
  void install();
  // On the way out: stops every check, then installs a pending update without restarting.
  void install_at_exit();

 private:
  void start_check(CheckKind kind);
  void install_pending(bool restart);
  // Runs `task` on the main thread unless this updater is gone by then.
  void on_main_thread(std::function<void()> task);
  void show_message(std::string_view key, const text::Placeholders& values = {});
  void announce_and_offer(const std::string& version, CheckKind kind);

  const std::optional<UpdateSource> source_;
  const std::string running_version_;
  PendingUpdate& pending_;
  UpdaterServices services_;
  // Tasks posted to the main thread hold a weak reference, so none runs after destruction.
  std::shared_ptr<Updater*> self_;
  // Threads last: they are stopped before anything they use goes away.
  WorkerPool workers_;
  std::optional<PeriodicChecker> periodic_;
};

}  // namespace tessel::update
