#include "platform/fake/fake_platform.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace tessel::platform::fake {

void FakeMainThread::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  // Notifies after the lock is released, so a waiter in run_one wakes to a free mutex.
  ready_.notify_one();
}

void FakeMainThread::post_after(std::chrono::milliseconds delay, std::function<void()> task) {
  // Delayed tasks are not runnable and wake no waiter; they sit apart until pass_time moves them
  // into the main queue.
  std::lock_guard lock(mutex_);
  delayed_.emplace_back(delay, std::move(task));
}

void FakeMainThread::pass_time(std::chrono::milliseconds elapsed) {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    // Each call compares `elapsed` with the delay as it was posted, and calls do not add up: a
    // task posted with 150 ms is queued by pass_time(150) or more, but not by two calls of
    // pass_time(100). erase_if keeps posting order, so due tasks queue in the order they were
    // posted, not by delay.
    std::erase_if(delayed_, [&](auto& entry) {
      if (entry.first > elapsed) return false;
      due.push_back(std::move(entry.second));
      return true;
    });
  }
  // Posting happens after the lock is dropped because post takes the same non-recursive mutex.
  for (auto& task : due) post(std::move(task));
}

std::size_t FakeMainThread::run_pending() {
  std::size_t ran = 0;
  while (run_one(0)) ++ran;
  return ran;
}

bool FakeMainThread::run_one(int timeout_ms) {
  std::function<void()> task;
  {
    std::unique_lock lock(mutex_);
    // With a predicate, wait_for returns false only if the queue is still empty when the timeout
    // ends.
    if (!ready_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                         [this] { return !tasks_.empty(); })) {
      return false;
    }
    task = std::move(tasks_.front());
    tasks_.pop_front();
  }
  // The task runs outside the lock so it can post further tasks without deadlocking.
  task();
  return true;
}

bool FakeApplication::claim_single_instance(
    const Arguments& args, std::function<void(const Arguments&)> on_second_instance) {
  // Journal entries let a test check the order of startup calls across services.
  journal_.push_back("single_instance");
  // A secondary copy keeps the arguments it would hand over and reports false, meaning it should
  // not go on as the primary; only the primary keeps the callback for later copies.
  if (!primary) {
    handed_over = args;
    return false;
  }
  on_second_instance_ = std::move(on_second_instance);
  return true;
}

int FakeApplication::run(std::function<void()> setup) {
  journal_.push_back("run");
  setup();
  while (!exit_status) {
    // With return_when_idle, a zero-timeout poll that finds nothing ends the loop; otherwise each
    // empty 100 ms wait just loops again until exit sets a status.
    if (!main_thread_.run_one(return_when_idle ? 0 : 100) && return_when_idle) break;
  }
  // Returns 0 when the loop ended idle without exit being called.
  return exit_status.value_or(0);
}

void FakeApplication::exit(int status) {
  // The first exit status wins; later calls are ignored.
  if (!exit_status) exit_status = status;
}

void FakeApplication::start_second_instance(const Arguments& args) {
  // The callback is looked up when the task runs, so a second instance started before a primary
  // claim does nothing.
  main_thread_.post([this, args] {
    if (on_second_instance_) on_second_instance_(args);
  });
}

std::optional<std::string> FakeWindow::set_inner_size(double width, double height) {
  calls.emplace_back("set_inner_size");
  // A configured resize error refuses the resize and leaves size untouched, though the call is
  // still recorded.
  if (resize_error) return resize_error;
  // Logical size times scale, truncated to physical pixels: 800.5 by 600 at scale 1.5 gives 1200
  // by 900.
  size = {static_cast<int>(width * scale), static_cast<int>(height * scale)};
  return std::nullopt;
}

void FakeWindow::request_close() {
  calls.emplace_back("request_close");
  // The close handler runs synchronously here; a cancelled close only hides the window, otherwise
  // it is marked closed as well.
  if (handlers.close_requested() == CloseDecision::cancel) {
    visible = false;
  } else {
    closed = true;
    visible = false;
  }
}

std::optional<std::string> FakeWindow::emit(const std::string& event,
                                            const std::string& payload_json) {
  // A failing emit records nothing.
  if (emit_error) return emit_error;
  events.push_back({event, payload_json});
  return std::nullopt;
}

void FakeWindowShell::persist_window_state(const std::string& path) {
  journal_.push_back("window_state");
  state_path = path;
}

void FakeWindow::load(const std::string& url) {
  loaded.push_back(url);
  // Without a main thread the load is only recorded, and the test fires the handlers itself.
  if (main_thread_ == nullptr) return;
  // Captures this, so the window must outlive the queued task; the shell's unique_ptr ownership
  // keeps its address fixed.
  main_thread_->post([this, url] {
    handlers.load_started();
    handlers.load_finished(url, true);
  });
}

Window& FakeWindowShell::create_window(const WindowSpec& spec, WebViewHandlers handlers) {
  auto window =
      std::make_unique<FakeWindow>(spec, std::move(handlers), pages_load ? &main_thread_ : nullptr);
  // Restored values overwrite FakeWindow's defaults, as a window reopened from saved state would
  // start.
  window->size = restored_size;
  window->scale = restored_scale;
  window->maximized = restored_maximized;
  window->fullscreen = restored_fullscreen;
  windows.push_back(std::move(window));
  return *windows.back();
}

void FakeKeyValueStore::open(const std::string& file) {
  journal_.push_back("settings");
  path = file;
}

KeyValueStore::Read FakeKeyValueStore::get(const std::string& key) {
  // A configured error answers every key with no value, before anything is looked up.
  if (error) return {std::nullopt, error};
  const auto found = values.find(key);
  // A missing key returns a default Read, with neither value nor error.
  if (found == values.end()) return {};
  return {*found, std::nullopt};
}

std::map<std::string, std::string> FakeCredentialStore::load() {
  if (file_.empty()) return memory_;
  std::ifstream input(file_);
  // A missing or unreadable file, or one that does not parse to a JSON object, reads as no
  // secrets; parse runs with exceptions off, so bad JSON yields a discarded value instead of
  // throwing.
  if (!input) return {};
  const auto document = nlohmann::json::parse(input, nullptr, false);
  if (!document.is_object()) return {};
  return document.get<std::map<std::string, std::string>>();
}

void FakeCredentialStore::save(const std::map<std::string, std::string>& secrets) {
  if (file_.empty()) {
    memory_ = secrets;
    return;
  }
  // Creates the parent folder if needed; each save rewrites the whole file from the map.
  std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
  std::ofstream(file_, std::ios::trunc) << nlohmann::json(secrets).dump();
}

std::map<std::string, std::string> FakeCredentialStore::secrets() {
  std::lock_guard lock(mutex_);
  return load();
}

// Answers at once, as a store that never has to ask the user does.
void FakeCredentialStore::read(const std::string& service, const std::string& entry,
                               ReadDone done) {
  // The lambda runs and releases the lock before `done` is called, so `done` may call back into
  // this store without deadlocking.
  done([&]() -> StoreRead {
    std::lock_guard lock(mutex_);
    if (failure) return StoreError{*failure};
    const auto secrets = load();
    // Secrets are keyed "service|entry": service "mail" with entry "me" is stored under "mail|me".
    const auto found = secrets.find(service + "|" + entry);
    if (found == secrets.end()) return std::optional<std::string>{};
    return std::optional<std::string>{found->second};
  }());
}

void FakeCredentialStore::write(const std::string& service, const std::string& entry,
                                const std::string& secret, WriteDone done) {
  done([&]() -> std::optional<StoreError> {
    std::lock_guard lock(mutex_);
    if (failure) return StoreError{*failure};
    // Read-modify-write under one lock, so concurrent writes do not lose each other's entries.
    auto secrets = load();
    secrets[service + "|" + entry] = secret;
    save(secrets);
    return std::nullopt;
  }());
}

void FakeCredentialStore::remove(const std::string& service, const std::string& entry,
                                 WriteDone done) {
  done([&]() -> std::optional<StoreError> {
    std::lock_guard lock(mutex_);
    if (failure) return StoreError{*failure};
    auto secrets = load();
    // Removing an absent entry still succeeds and rewrites the store.
    secrets.erase(service + "|" + entry);
    save(secrets);
    return std::nullopt;
  }());
}

std::optional<std::string> FakeSchemeRegistry::register_scheme(const std::string& scheme,
                                                               const std::string&) {
  if (failure) return failure;
  registered.push_back(scheme);
  return std::nullopt;
}

std::optional<std::string> FakeTray::install(const std::string&, const std::string&,
                                             const std::vector<TrayItem>& menu_items,
                                             std::function<void(const std::string&)> on_item,
                                             std::function<void()> on_left_click) {
  // On failure the previous menu and callbacks stay in place.
  if (failure) return failure;
  items = menu_items;
  on_item_ = std::move(on_item);
  on_left_click_ = std::move(on_left_click);
  installed = true;
  return std::nullopt;
}

std::optional<std::string> FakeGlobalShortcut::bind(const Shortcut& shortcut,
                                                    std::function<void()> on_press) {
  if (bind_failure) return bind_failure;
  bound = shortcut;
  on_press_ = std::move(on_press);
  return std::nullopt;
}

std::optional<std::string> FakeOpener::open(const std::string& url) {
  std::lock_guard lock(mutex_);
  // The URL is recorded even when `failure` makes the call report an error.
  opened_.push_back(url);
  return failure;
}

std::vector<std::string> FakeOpener::opened() {
  std::lock_guard lock(mutex_);
  return opened_;
}

void FakeDialogs::message(const std::string& title, const std::string& text,
                          std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    // A message is recorded with a single OK button; done runs synchronously once the lock is
    // released.
    shown_.push_back({title, text, {"OK"}});
  }
  done();
}

void FakeDialogs::ask(const std::string& title, const std::string& text, const std::string& yes,
                      const std::string& no, std::function<void(bool)> done) {
  {
    std::lock_guard lock(mutex_);
    shown_.push_back({title, text, {yes, no}});
  }
  // The configured answer is given at once, with no user involved.
  done(answer_yes);
}

std::vector<FakeDialogs::Shown> FakeDialogs::shown() {
  std::lock_guard lock(mutex_);
  return shown_;
}

std::optional<std::string> FakeSystemInfo::env(const std::string& name) {
  const auto found = environment.find(name);
  if (found == environment.end()) return std::nullopt;
  return found->second;
}

std::variant<HttpResponse, HttpError> FakeHttpClient::get(const std::string& url, std::size_t,
                                                          std::stop_token) {
  std::lock_guard lock(mutex_);
  // Every request is recorded before lookup, including those that fail; the size limit and stop
  // token are not used.
  requested_.push_back(url);
  const auto found = answers_.find(url);
  // An unrouted URL fails as a network error naming the URL.
  if (found == answers_.end()) return HttpError{"no route to " + url};
  return found->second;
}

void FakeHttpClient::answer(const std::string& url,
                            std::variant<HttpResponse, HttpError> response) {
  std::lock_guard lock(mutex_);
  // A later answer for the same URL replaces the earlier one.
  answers_[url] = std::move(response);
}

std::vector<std::string> FakeHttpClient::requested() {
  std::lock_guard lock(mutex_);
  return requested_;
}

std::optional<std::string> FakeInstaller::install(const std::string& bytes, bool restart) {
  if (failure) return failure;
  installs.push_back({bytes, restart});
  return std::nullopt;
}

void FakeLog::open(const std::string& dir, const std::string& file_name, std::size_t bytes,
                   std::size_t kept) {
  // open only records its settings; written lines go to memory whether or not it was called.
  journal_.push_back("log");
  directory = dir;
  name = file_name;
  max_bytes = bytes;
  kept_files = kept;
}

void FakeLog::write(LogLevel level, std::string_view target, std::string_view message) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(target), std::string(message)});
}

std::vector<FakeLog::Line> FakeLog::lines() {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::size_t FakeLog::count(std::string_view message) {
  std::lock_guard lock(mutex_);
  std::size_t found = 0;
  // Counts exact matches on the message alone, whatever the level or target.
  for (const auto& line : lines_) found += line.message == message ? 1 : 0;
  return found;
}

FakePlatform::FakePlatform() = default;

}  // namespace tessel::platform::fake
