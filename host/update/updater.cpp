/*
 * Runs update checks on a two-thread worker pool, started by a periodic checker or by the user,
 * and sends results back to the main thread as posted tasks that first check a weak reference to
 * self_. A successful check replaces the pending update, then on the main thread announces the
 * version and, for user checks only, asks whether to restart. Installs take the pending update out
 * first. Destruction and install_at_exit reset the periodic checker before stopping the workers it
 * posts into.
 */
#include "update/updater.h"

#include "update/update_check.h"

namespace tessel::update {
namespace {

// A user-requested check can run beside the periodic one.
constexpr std::size_t kCheckThreads = 2;

}  // namespace

Updater::Updater(std::optional<UpdateSource> source, std::string running_version,
                 PendingUpdate& pending, UpdaterServices services)
    : source_(std::move(source)),
      running_version_(std::move(running_version)),
      pending_(pending),
      services_(std::move(services)),
      self_(std::make_shared<Updater*>(this)),
      workers_(kCheckThreads) {}

Updater::~Updater() {
  // Reset before the pool stops, because the checker's callback posts new checks into workers_.
  periodic_.reset();
  workers_.stop();
}

void Updater::start_periodic_checks() {
  if (!configured() || periodic_) return;
  periodic_.emplace(services_.clock, [this] { start_check(CheckKind::automatic); });
}

void Updater::request_check() {
  if (!configured()) {
    on_main_thread([this] { show_message("update.errors.not_configured"); });
    return;
  }
  start_check(CheckKind::user_requested);
}

void Updater::start_check(CheckKind kind) {
  workers_.post([this, kind](std::stop_token stop) { check(kind, std::move(stop)); });
}

void Updater::check(CheckKind kind, std::stop_token stop) {
  // check is public and can be called directly, so it repeats the test that request_check and
  // start_periodic_checks make.
  if (!configured()) return;
  auto outcome = check_for_update(*source_, running_version_, services_.installer.target(),
                                  services_.http, services_.log, stop);
  // Quitting: whatever the check found is nobody's business any more.
  if (stop.stop_requested()) return;
  if (!outcome) {
    services_.log.warn(platform::target::update, "update check failed: " + outcome.error());
    if (kind == CheckKind::user_requested) {
      on_main_thread([this, detail = outcome.error()] {
        show_message("update.errors.failed", {{"detail", detail}});
      });
    }
    return;
  }
  // Success without a value means the manifest's version is not newer than the running one.
  if (!outcome->has_value()) {
    if (kind == CheckKind::user_requested) {
      on_main_thread([this] { show_message("update.current"); });
    }
    return;
  }
  auto update = std::move(outcome).value().value();
  // Copied before the update is moved into pending_, so the posted task holds its own version.
  const auto version = update.version;
  pending_.replace(std::move(update));
  on_main_thread([this, version, kind] { announce_and_offer(version, kind); });
}

void Updater::announce_and_offer(const std::string& version, CheckKind kind) {
  if (auto error = services_.announce(version)) {
    services_.log.warn(platform::target::update, "the update button could not be told: " + *error);
  }
  if (kind != CheckKind::user_requested) return;
  services_.dialogs.ask(services_.text("app.name", {}),
                        services_.text("update.ready", {{"version", version}}),
                        services_.text("update.restart", {}), services_.text("update.later", {}),
                        [alive = std::weak_ptr(self_)](bool restart) {
                          // The weak reference stops a late answer from calling into a destroyed
                          // updater.
                          if (auto self = alive.lock(); self && restart) (*self)->install();
                        });
}

void Updater::show_message(std::string_view key, const text::Placeholders& values) {
  services_.dialogs.message(services_.text("app.name", {}), services_.text(key, values), [] {});
}

void Updater::on_main_thread(std::function<void()> task) {
  services_.main_thread.post([alive = std::weak_ptr(self_), task = std::move(task)] {
    if (alive.lock()) task();
  });
}

void Updater::install() {
  install_pending(true);
}

void Updater::install_at_exit() {
  periodic_.reset();
  workers_.stop();
  install_pending(false);
}

void Updater::install_pending(bool restart) {
  // Taken out before installing, so a failed install leaves nothing pending and the next check
  // downloads again.
  auto update = pending_.take();
  if (!update) return;
  if (auto error = services_.installer.install(update->bytes, restart)) {
    services_.log.error(platform::target::update, "update install failed: " + *error);
    return;
  }
  // Only after a successful install that was asked to restart; install_at_exit passes false.
  if (restart) services_.exit_application();
}

}  // namespace tessel::update
