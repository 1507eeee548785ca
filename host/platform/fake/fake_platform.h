/*
 * Declares the recording fakes behind each platform interface and FakePlatform, which owns one of
 * each and hands them out through the Platform accessors. Their state is public so a test can both
 * set up answers, such as failure strings, restored window values and canned HTTP responses, and
 * read back what happened. One Journal is shared by the services whose setup calls matter in
 * order. The FakeMainThread is shared by the application and the window shell, so their callbacks
 * run only when a test drains it. Fakes with a mutex guard their records with it and hand back
 * copies.
 */
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tessel::platform::fake {

// Every call a fake records, in order, across all fake services.
using Journal = std::vector<std::string>;

// An event loop a test drives by hand: tasks may be queued from any thread, but run only inside
// run_one or run_pending, on the caller's thread.
class FakeMainThread final : public MainThread {
 public:
  // Locks the queue, so it may be called from any thread; wakes one waiter in run_one.
  void post(std::function<void()> task) override;
  // Kept until `pass_time` says their time has come.
  void post_after(std::chrono::milliseconds delay, std::function<void()> task) override;
  // Queues the delayed tasks due within `elapsed` from their posting, in order.
  void pass_time(std::chrono::milliseconds elapsed);
  // Runs queued tasks until the queue is empty; answers how many ran.
  std::size_t run_pending();
  // Waits up to `timeout_ms` for a task, then runs it; false on timeout.
  bool run_one(int timeout_ms);

 private:
  // Guards both queues; ready_ waits on it.
  std::mutex mutex_;
  std::condition_variable ready_;
  // First-in, first-out list of runnable tasks.
  std::deque<std::function<void()>> tasks_;
  // Each delayed task with the delay it was posted with; the delay is never reduced.
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> delayed_;
};

// Stands in for the process: the single-instance claim, the run loop and exit.
class FakeApplication final : public Application {
 public:
  FakeApplication(FakeMainThread& main_thread, Journal& journal)
      : main_thread_(main_thread), journal_(journal) {}
  bool claim_single_instance(const Arguments& args,
                             std::function<void(const Arguments&)> on_second_instance) override;
  // Runs `setup`, then the main-thread queue until exit() or, with `return_when_idle`, until the
  // queue is empty.
  int run(std::function<void()> setup) override;
  void exit(int status) override;

  // A later copy of the app started with `args` (delivered on the main thread).
  void start_second_instance(const Arguments& args);

  // Set false before claim_single_instance to play a copy started while another runs.
  bool primary = true;  // false: another copy is already running
  // True makes run return once the queue is empty, so a test does not hang; false makes it wait in
  // 100 ms slices until exit is called.
  bool return_when_idle = true;
  // Empty until the first exit call.
  std::optional<int> exit_status;
  Arguments handed_over;  // what this copy handed to a running one

 private:
  // Both references bind to FakePlatform members declared before this one.
  FakeMainThread& main_thread_;
  Journal& journal_;
  // Set only by a primary claim; until then start_second_instance has no effect when its task
  // runs.
  std::function<void(const Arguments&)> on_second_instance_;
};

// Holds window state in public fields; each action method updates its field and appends its name
// to `calls`.
class FakeWindow final : public Window {
 public:
  // With `main_thread`, a load starts and finishes on the main thread, as a web view's does.
  FakeWindow(WindowSpec spec, WebViewHandlers handlers, MainThread* main_thread = nullptr)
      : spec(std::move(spec)), handlers(std::move(handlers)), main_thread_(main_thread) {}

  PhysicalSize inner_size() const override { return size; }
  double scale_factor() const override { return scale; }
  std::optional<std::string> set_inner_size(double width, double height) override;
  bool is_maximized() const override { return maximized; }
  bool is_fullscreen() const override { return fullscreen; }
  bool is_visible() const override { return visible; }
  void set_background(Rgb colour) override { background = colour; }
  void load(const std::string& url) override;
  // Comma operator: sets the flag, then records the call.
  void show() override { visible = true, calls.emplace_back("show"); }
  void hide() override { visible = false, calls.emplace_back("hide"); }
  void unminimize() override { minimized = false, calls.emplace_back("unminimize"); }
  void focus() override { focused = true, calls.emplace_back("focus"); }
  void minimize() override { minimized = true, calls.emplace_back("minimize"); }
  void toggle_maximize() override { maximized = !maximized, calls.emplace_back("toggle_maximize"); }
  void request_close() override;
  void start_drag() override { calls.emplace_back("start_drag"); }
  std::optional<std::string> emit(const std::string& event,
                                  const std::string& payload_json) override;

  struct Event {
    std::string name;
    std::string payload;
  };

  WindowSpec spec;
  WebViewHandlers handlers;
  // 1280 by 820 physical pixels until the shell overwrites it with its restored values.
  PhysicalSize size{1280, 820};
  // Physical pixels per logical unit, used by set_inner_size.
  double scale = 1.0;
  bool maximized = false;
  bool fullscreen = false;
  bool minimized = false;
  // Starts hidden; show is the only call that makes it visible.
  bool visible = false;
  bool focused = false;
  // Set only by a request_close whose handler does not cancel.
  bool closed = false;
  // When set, set_inner_size answers this and leaves size as it was.
  std::optional<std::string> resize_error;
  // When set, emit answers this and records no event.
  std::optional<std::string> emit_error;
  std::optional<Rgb> background;
  std::vector<std::string> loaded;
  std::vector<std::string> calls;
  // Emitted events with their JSON payloads, in order.
  std::vector<Event> events;

 private:
  // Null means loads never complete on their own.
  MainThread* main_thread_;
};

// Creates windows and owns them all; the first one created is what FakePlatform::window returns.
class FakeWindowShell final : public WindowShell {
 public:
  FakeWindowShell(Journal& journal, MainThread& main_thread)
      : journal_(journal), main_thread_(main_thread) {}
  void persist_window_state(const std::string& path) override;
  Window& create_window(const WindowSpec& spec, WebViewHandlers handlers) override;

  // What a restored window starts with, as the window-state service would have saved it.
  PhysicalSize restored_size{1280, 820};
  double restored_scale = 1.0;
  bool restored_maximized = false;
  bool restored_fullscreen = false;
  // Whether pages finish loading by themselves; a test that holds them calls the handlers.
  bool pages_load = true;
  // The last path given to persist_window_state.
  std::string state_path;
  // Each window sits behind a unique_ptr so references handed out stay valid as the vector grows.
  std::vector<std::unique_ptr<FakeWindow>> windows;

 private:
  Journal& journal_;
  MainThread& main_thread_;
};

class FakeKeyValueStore final : public KeyValueStore {
 public:
  explicit FakeKeyValueStore(Journal& journal) : journal_(journal) {}
  void open(const std::string& path) override;
  Read get(const std::string& key) override;

  // Settings as a JSON object; a test fills it before the code reads keys.
  nlohmann::json values = nlohmann::json::object();
  std::optional<std::string> error;  // the store cannot be read
  // The file passed to open; nothing is read from it.
  std::string path;

 private:
  Journal& journal_;
};

// Secrets in memory, or in a JSON file when given one, so that they outlive a restart.
class FakeCredentialStore final : public CredentialStore {
 public:
  FakeCredentialStore() = default;
  explicit FakeCredentialStore(std::string file) : file_(std::move(file)) {}
  void read(const std::string& service, const std::string& entry, ReadDone done) override;
  void write(const std::string& service, const std::string& entry, const std::string& secret,
             WriteDone done) override;
  void remove(const std::string& service, const std::string& entry, WriteDone done) override;

  // Takes effect from the next call; secrets held only in memory are not carried into the file.
  void use_file(std::string file) { file_ = std::move(file); }
  std::map<std::string, std::string> secrets();  // "service|entry" to secret
  std::optional<std::string> failure;            // every call fails with this message

 private:
  std::map<std::string, std::string> load();
  void save(const std::map<std::string, std::string>& secrets);

  // Serialises every read-modify-write of the map or file.
  std::mutex mutex_;
  std::string file_;
  // Used only while no file is set.
  std::map<std::string, std::string> memory_;
};

class FakeSchemeRegistry final : public SchemeRegistry {
 public:
  std::optional<std::string> register_scheme(const std::string& scheme,
                                             const std::string& app_identifier) override;
  std::vector<std::string> registered;
  std::optional<std::string> failure;
};

class FakeTray final : public Tray {
 public:
  std::optional<std::string> install(const std::string& id, const std::string& icon_png,
                                     const std::vector<TrayItem>& items,
                                     std::function<void(const std::string&)> on_item,
                                     std::function<void()> on_left_click) override;
  // Counts as shown only when installed and the tray host is running; a test clears host_running
  // to play a desktop without one.
  bool shown() const override { return installed && host_running; }
  // Plays the user choosing a menu item, through the callback install stored.
  void choose(const std::string& item_id) { on_item_(item_id); }
  void left_click() { on_left_click_(); }

  std::optional<std::string> failure;
  bool installed = false;
  bool host_running = true;
  std::vector<TrayItem> items;

 private:
  std::function<void(const std::string&)> on_item_;
  std::function<void()> on_left_click_;
};

class FakeGlobalShortcut final : public GlobalShortcut {
 public:
  std::optional<std::string> start() override { return start_failure; }
  std::optional<std::string> bind(const Shortcut& shortcut,
                                  std::function<void()> on_press) override;
  // Plays the user pressing the shortcut; does nothing before a successful bind.
  void press() {
    if (on_press_) on_press_();
  }
  // start answers this as is; unset means success.
  std::optional<std::string> start_failure;
  std::optional<std::string> bind_failure;
  std::optional<Shortcut> bound;

 private:
  std::function<void()> on_press_;
};

class FakeOpener final : public Opener {
 public:
  std::optional<std::string> open(const std::string& url) override;
  // A copy of the URLs opened so far, taken under the lock.
  std::vector<std::string> opened();
  std::optional<std::string> failure;

 private:
  std::mutex mutex_;
  std::vector<std::string> opened_;
};

class FakeDialogs final : public Dialogs {
 public:
  void message(const std::string& title, const std::string& text,
               std::function<void()> done) override;
  void ask(const std::string& title, const std::string& text, const std::string& yes,
           const std::string& no, std::function<void(bool)> done) override;

  struct Shown {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
  };
  // A copy of the dialogs shown so far, in order.
  std::vector<Shown> shown();
  bool answer_yes = false;  // what the user chooses in questions

 private:
  std::mutex mutex_;
  std::vector<Shown> shown_;
};

class FakeSystemInfo final : public SystemInfo {
 public:
  std::vector<std::string> preferred_languages() override { return languages; }
  std::optional<bool> prefers_dark() override { return dark; }
  // With root "/fake" and identifier "app", this gives "/fake/data/app".
  std::string data_dir(const std::string& app_identifier) override {
    return root + "/data/" + app_identifier;
  }
  std::string log_dir(const std::string& app_identifier) override {
    return root + "/logs/" + app_identifier;
  }
  std::optional<std::string> env(const std::string& name) override;
  std::string executable_path() override { return root + "/bin/tessel"; }

  std::vector<std::string> languages{"en-US"};
  // An empty optional plays a system with no colour preference.
  std::optional<bool> dark = false;
  std::string root = "/fake";
  // env finds only names present here.
  std::map<std::string, std::string> environment;
};

class FakeAutostart final : public Autostart {
 public:
  explicit FakeAutostart(Journal& journal) : journal_(journal) {}
  // Records only that it was called; the argument is not used.
  void register_defaults(const std::string&) override { journal_.push_back("autostart"); }

 private:
  Journal& journal_;
};

// Routes requests to canned answers by URL.
class FakeHttpClient final : public HttpClient {
 public:
  std::variant<HttpResponse, HttpError> get(const std::string& url, std::size_t max_bytes,
                                            std::stop_token) override;
  void answer(const std::string& url, std::variant<HttpResponse, HttpError> response);
  std::vector<std::string> requested();

 private:
  std::mutex mutex_;
  // One canned answer per exact URL string; a different query string is a different key.
  std::map<std::string, std::variant<HttpResponse, HttpError>> answers_;
  std::vector<std::string> requested_;
};

class FakeInstaller final : public Installer {
 public:
  UpdateTarget target() const override { return update_target; }
  std::optional<std::string> install(const std::string& bytes, bool restart) override;
  struct Install {
    std::string bytes;
    bool restart;
  };
  UpdateTarget update_target{"linux", "x86_64", "executable"};
  // Each install's bytes and restart flag, in order.
  std::vector<Install> installs;
  std::optional<std::string> failure;
};

// One object serves both as the log sink and as the log setup service, so FakePlatform hands it
// out for both.
class FakeLog final : public Log, public LogService {
 public:
  explicit FakeLog(Journal& journal) : journal_(journal) {}
  void open(const std::string& directory, const std::string& name, std::size_t max_bytes,
            std::size_t kept_files) override;
  void write(LogLevel level, std::string_view target, std::string_view message) override;

  struct Line {
    LogLevel level;
    std::string target;
    std::string message;
  };
  std::vector<Line> lines();
  // How many lines carry exactly this message.
  std::size_t count(std::string_view message);
  // The settings from the last open; empty or zero until it is called.
  std::string directory;
  std::string name;
  std::size_t max_bytes = 0;
  std::size_t kept_files = 0;

 private:
  Journal& journal_;
  std::mutex mutex_;
  // Every written line, in order, guarded by mutex_.
  std::vector<Line> lines_;
};

// Recording fakes of every platform service, for tests and the host harness.
class FakePlatform final : public Platform {
 public:
  FakePlatform();

  Application& application() override { return app; }
  MainThread& main_thread() override { return main; }
  WindowShell& windows() override { return window_shell; }
  KeyValueStore& settings() override { return store; }
  CredentialStore& credentials() override { return credential_store; }
  SchemeRegistry& schemes() override { return scheme_registry; }
  Autostart& autostart() override { return autostart_service; }
  Tray& tray() override { return tray_icon; }
  GlobalShortcut& shortcut() override { return global_shortcut; }
  Opener& opener() override { return link_opener; }
  Dialogs& dialogs() override { return dialog_service; }
  SystemInfo& system() override { return system_info; }
  HttpClient& http() override { return http_client; }
  Installer& installer() override { return update_installer; }
  LogService& log_service() override { return logger; }
  Log& log() override { return logger; }

  // The main window, once created.
  FakeWindow* window() {
    return window_shell.windows.empty() ? nullptr : window_shell.windows.front().get();
  }

  // Members are built in declaration order, and app, window_shell, store, autostart_service and
  // logger take journal and main by reference, so these two must stay declared above them.
  Journal journal;
  FakeMainThread main;
  FakeApplication app{main, journal};
  FakeWindowShell window_shell{journal, main};
  FakeKeyValueStore store{journal};
  FakeCredentialStore credential_store;
  FakeSchemeRegistry scheme_registry;
  FakeAutostart autostart_service{journal};
  FakeTray tray_icon;
  FakeGlobalShortcut global_shortcut;
  FakeOpener link_opener;
  FakeDialogs dialog_service;
  FakeSystemInfo system_info;
  FakeHttpClient http_client;
  FakeInstaller update_installer;
  FakeLog logger{journal};
};

}  // namespace tessel::platform::fake
