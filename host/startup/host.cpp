/*
 * Runs the desktop app from start-up to quit. run() reads and validates the compiled-in
 * configuration, claims the single instance, opens the services, builds the updater and the
 * command table, then enters the event loop, whose set-up step creates the main window. The tray,
 * the shortcut, the scheme and the update checks follow the first finished page load. The window's
 * handlers route navigation, bridge messages, assets and close requests. Quitting has two phases:
 * quit() sends before-quit, and end_quit() exits once, either on the page's quit_ready or after
 * the grace period.
 */
#include "startup/host.h"

#include <iostream>

#include "assets/content_security_policy.h"
#include "bookmarks/bookmarks_commands.h"
#include "commands/bridge.h"
#include "config/app_origins.h"
#include "config/desktop_config.h"
#include "deep_link/deep_link_commands.h"
#include "deep_link/link_delivery.h"
#include "shell/external_links.h"
#include "shell/shell_commands.h"
#include "shell/tray_menu.h"
#include "shortcut/global_shortcut.h"
#include "startup/close_policy.h"
#include "startup/main_window.h"
#include "startup/navigation_policy.h"
#include "startup/window_commands.h"
#include "update/update_commands.h"
#include "vault/vault_commands.h"

namespace tessel::startup {
namespace {

// Passed to the log service as the size limit of a file and the number of files kept.
constexpr std::size_t kLogFileBytes = 1'000'000;
constexpr std::size_t kLogFilesKept = 5;
// Looked up among the embedded assets; when it is absent, the window and tray get an empty icon.
constexpr std::string_view kAppIconPath = "icons/tessel-256.png";
// How long a quit waits for the page: its before-close tasks take 1.5 s at most, and the rest is
// the bridge's round trip.
constexpr std::chrono::milliseconds kQuitGrace{2500};

// The compiled-in configuration, with its origins validated.
struct Configuration {
  config::DesktopConfig document;
  config::Origins origins;
};

// Start-up stops only for a configuration it cannot run with: the failure is that message.
Result<Configuration> read_configuration(const BuildIdentity& identity,
                                         const HostOptions& options) {
  auto parsed = config::parse_config(identity.config_json);
  // The parse error text becomes the failure that run() prints.
  if (!parsed) return Failure{parsed.error()};
  auto configuration = std::move(parsed).value();
  // Overrides are applied before validation, so an overriding URL must pass the same origin
  // checks.
  if (options.api_url) configuration.api_url = *options.api_url;
  if (options.web_url) configuration.web_url = *options.web_url;
  auto origins = config::validate_origins(configuration);
  if (!origins) return Failure{origins.error()};
  return Configuration{std::move(configuration), *origins};
}

}  // namespace

// platform and identity are held by reference and must outlive the host.
Host::Host(platform::Platform& platform, const BuildIdentity& identity,
           std::span<const assets::EmbeddedAsset> assets, HostOptions options)
    : platform_(platform), identity_(identity), assets_(assets), options_(std::move(options)) {}

Host::~Host() = default;

int Host::run(const platform::Arguments& args) {
  // Nothing has been claimed or opened yet when this fails, so status 1 leaves no service behind.
  const auto read = read_configuration(identity_, options_);
  if (!read) {
    std::cerr << read.error() << "\n";
    return 1;
  }
  const auto& configuration = read.value();
  const auto& origins = configuration.origins;
  // e2e starts false; setup() sets it from the identifier.
  state_.app_info = {std::string(identity_.version), origins.api, origins.web, false};
  // Only the exact value "1" turns smoke mode on; "true" and "0" do not.
  smoke_ = platform_.system().env("DESKTOP_SMOKE") == "1";

  // A second copy's claim fails and it returns 0 at once. In the first copy, the callback passes
  // the later copy's arguments to deliver_running_links together with an emitter and
  // bring_forward, then raises the window itself.
  if (!platform_.application().claim_single_instance(
          args, [this](const platform::Arguments& second) {
            deep_link::deliver_running_links(
                second, state_.deep_links,
                [this](const std::string& link) { return emit("deep-link", link); },
                [this] { bring_forward(); }, platform_.log());
            bring_forward();
          })) {
    return 0;
  }
  // The order is fixed: the updater needs the opened services, and the update commands are
  // registered against *updater_.
  register_services(args);
  create_updater(configuration.document);
  register_commands();
  // The loop is given setup() to call once it runs; its return value becomes the process status.
  const int status = platform_.application().run([this] { setup(); });
  // However the loop ended, a pending update is installed on the way out, without a restart.
  updater_->install_at_exit();
  return status;
}

void Host::register_services(const platform::Arguments& args) {
  const std::string identifier(identity_.identifier);
  const auto data_dir = platform_.system().data_dir(identifier);
  launch_links_ = args;  // deep-link handling takes them at set-up
  // Window state, settings and logs live in per-identifier directories, so each build identity
  // keeps its own files.
  platform_.windows().persist_window_state(data_dir + "/.window-state.json");
  platform_.settings().open(data_dir + "/settings.json");
  platform_.autostart().register_defaults(identifier);
  platform_.log_service().open(platform_.system().log_dir(identifier), "desktop", kLogFileBytes,
                               kLogFilesKept);
}

void Host::create_updater(const config::DesktopConfig& configuration) {
  // The text callback dereferences texts_, which exists only after setup(). announce goes through
  // emit(), which reports an error until the window exists.
  update::UpdaterServices services{
      .http = platform_.http(),
      .installer = platform_.installer(),
      .dialogs = platform_.dialogs(),
      .main_thread = platform_.main_thread(),
      .log = platform_.log(),
      .clock = options_.update_clock != nullptr ? *options_.update_clock : steady_clock_,
      .text = [this](std::string_view key,
                     const text::Placeholders& values) { return texts_->text(key, values); },
      .announce = [this](const std::string& version) { return emit("update-ready", version); },
      .exit_application = [this] { quit(); },
  };
  // The version is copied out of the identity's string view.
  updater_ = std::make_unique<update::Updater>(update::configured_source(configuration),
                                               std::string(identity_.version), state_.pending,
                                               std::move(services));
}

void Host::register_commands() {
  // Window commands get a getter rather than window_ itself, because the window is created later,
  // in setup().
  register_window_commands(dispatcher_, state_.app_info, [this] { return window_; });
  // quit_ready ends the app only while a quit is pending; otherwise it does nothing and answers
  // null.
  dispatcher_.add_sync("quit_ready", {}, [this](const nlohmann::json&) -> Result<nlohmann::json> {
    if (state_.quitting.load()) end_quit();
    return nullptr;
  });
  deep_link::register_deep_link_commands(dispatcher_, state_.deep_links);
  shell::register_shell_commands(dispatcher_, platform_.opener(), platform_.log());
  update::register_update_commands(dispatcher_, *updater_);
  bookmarks::register_bookmarks_commands(dispatcher_, platform_.system(), platform_.log());
  // state_.vault_service is still empty at this point; setup() sets it to the identifier.
  vault::register_vault_commands(dispatcher_, platform_.credentials(), platform_.log(),
                                 state_.vault_service);
}

void Host::setup() {
  const std::string identifier(identity_.identifier);
  // An identifier ending in .e2e reports e2e in app_info and skips registering the tessel scheme.
  state_.app_info.e2e = identifier.ends_with(".e2e");
  state_.vault_service = identifier;
  deep_link::take_launch_links(launch_links_, state_.deep_links);

  const auto start_page = config::start_page_url();
  // The start page URL and any extra origins are reduced by parse_app_origins to the list that the
  // navigation and bridge checks use.
  std::vector<std::string_view> origins{start_page};
  for (const auto& extra : options_.extra_app_origins) origins.push_back(extra);
  state_.app_origins = config::parse_app_origins(origins);

  // texts_ must be set before create_main_window(), which reads the window title from it.
  texts_.emplace(text::choose_language(platform_.system().preferred_languages()));
  create_main_window();
}

// What the first paint does not need waits until the first page load has ended, so that the
// window shows its page as soon as a bare web view would.
void Host::finish_setup() {
  // An e2e build never registers the scheme; elsewhere a failure is only a warning.
  if (!state_.app_info.e2e) {
    if (auto error =
            platform_.schemes().register_scheme("tessel", std::string(identity_.identifier))) {
      platform_.log().warn(platform::target::lib, "tessel:// could not be registered: " + *error);
    }
  }
  // The callbacks bring the window forward, request an update check and quit; the result decides
  // whether closing can hide to the tray.
  tray_installed_ = shell::install_tray(
      platform_.tray(), app_icon(), *texts_,
      {[this] { bring_forward(); }, [this] { updater_->request_check(); }, [this] { quit(); }},
      platform_.log());
  shortcut::start_global_shortcut(
      platform_.shortcut(), [this] { bring_forward(); }, platform_.log());
  updater_->start_periodic_checks();
}

void Host::create_main_window() {
  // The asset server must exist before the spec below calls app_icon(), which reads from it. Its
  // policy depends on the API URL.
  asset_server_ = std::make_unique<assets::AssetServer>(
      assets_, assets::content_security_policy(state_.app_info.api_url));
  // Test switches are read only when the identity supplies a reader; otherwise the default
  // switches apply.
  platform::WindowSpec spec{
      .label = "main",
      .title = texts_->text("app.name"),
      .asset_scheme = std::string(config::kAssetScheme),
      .start_url = config::start_page_url(),
      .storage_dir = platform_.system().data_dir(std::string(identity_.identifier)) + "/webview",
      .icon_png = app_icon(),
      .languages = platform_.system().preferred_languages(),
      .switches = identity_.test_switches != nullptr ? identity_.test_switches(platform_.system())
                                                     : platform::WebViewSwitches{},
      .width = kWindowWidth,
      .height = kWindowHeight,
      .min_width = kMinimumWidth,
      .min_height = kMinimumHeight,
  };
  // window_ points at a window that the window shell returns by reference; the host does not own
  // it.
  window_ = &platform_.windows().create_window(spec, window_handlers());
  // Resizing and colouring happen before show(), so the first visible frame already has its final
  // size and background.
  grow_to_minimum(*window_, platform_.log());
  window_->set_background(background_for_theme(platform_.system().prefers_dark()));
  window_->show();
  window_->load(spec.start_url);
}

platform::WebViewHandlers Host::window_handlers() {
  platform::WebViewHandlers handlers;
  handlers.navigation = [this](const std::string& url) {
    // Only internal targets load in the view. External ones go to the system browser, and every
    // other target is dropped.
    switch (classify_navigation(state_.app_origins, url)) {
      case NavigationKind::internal:
        return platform::NavigationDecision::allow;
      case NavigationKind::external:
        shell::open_in_browser(url, platform_.opener(), platform_.log());
        return platform::NavigationDecision::cancel;
      case NavigationKind::other:
        break;
    }
    return platform::NavigationDecision::cancel;
  };
  // A new-window request never opens a window: external targets go to the browser and the rest are
  // ignored.
  handlers.new_window = [this](const std::string& url) {
    if (classify_navigation(state_.app_origins, url) == NavigationKind::external) {
      shell::open_in_browser(url, platform_.opener(), platform_.log());
    }
  };
  handlers.load_started = [this] { state_.deep_links.page_load_started(); };
  handlers.load_finished = [this](const std::string& url, bool succeeded) {
    // The first finished load runs finish_setup() exactly once, whether it succeeded or not.
    if (!set_up_) {
      set_up_ = true;
      finish_setup();
    }
    // Smoke mode exits after the first finished load only, with 0 or 3 from smoke_exit_status.
    if (!smoke_ || smoke_finished_) return;
    smoke_finished_ = true;
    platform_.application().exit(smoke_exit_status(state_.app_origins, url, succeeded));
  };
  handlers.close_requested = [this] {
    const bool quitting = state_.quitting.load();
    // The tray counts only if it was installed and is still shown.
    const auto decision =
        decide_close(tray_installed_ && platform_.tray().shown(), quitting, platform_.settings());
    // While quitting, decide_close answers proceed and it is returned as is, so the window really
    // closes. A cancel hides the window to the tray.
    if (decision == platform::CloseDecision::cancel || quitting) return decision;
    // A close that ends the app is a quit: the window goes at once, the app once the page is done.
    platform_.main_thread().post([this] { quit(); });
    return platform::CloseDecision::cancel;
  };
  handlers.bridge_message = [this](const std::string& page_url, const std::string& message,
                                   platform::BridgeReply reply) {
    commands::handle_bridge_message(dispatcher_, state_.app_origins, page_url, message,
                                    std::move(reply));
  };
  // asset_server_ is created before the window, so it exists for every request.
  handlers.asset = [this](const std::string& path) { return asset_server_->serve(path); };
  handlers.resized = [this] {
    // Until create_window returns, window_ is null and the event is dropped.
    if (window_ == nullptr) return;
    const auto size = window_->inner_size();
    emit("window-resized", {{"width", size.width}, {"height", size.height}});
  };
  return handlers;
}

std::string Host::app_icon() const {
  // The asset is stored compressed; an absent icon gives an empty string.
  const auto* icon = asset_server_->find_exact(kAppIconPath);
  return icon != nullptr ? assets::decompress(*icon) : std::string();
}

void Host::bring_forward() {
  // Before the window exists there is nothing to raise.
  if (window_ == nullptr) return;
  window_->show();
  window_->unminimize();
  window_->focus();
}

std::optional<std::string> Host::emit(const std::string& event, const nlohmann::json& payload) {
  // This error text is what makes quit() end at once instead of waiting.
  if (window_ == nullptr) return "the main window does not exist yet";
  return window_->emit(event, payload.dump());
}

// The page holds work that must reach the service before the app ends (held deletions, unsaved
// text): quitting first hands it `before-quit`, and ends when the page answers `quit_ready` or
// when its time is up, whichever comes first. A page that cannot be told is not waited for.
void Host::quit() {
  // exchange makes any later quit a no-op, waiting on the same answer or timeout.
  if (state_.quitting.exchange(true)) return;
  // A non-empty result means the page could not be told, so the app ends at once.
  if (emit("before-quit", nullptr)) {
    end_quit();
    return;
  }
  // Both this timer and quit_ready call end_quit(); the one that runs second finds ended_ set.
  platform_.main_thread().post_after(kQuitGrace, [this] { end_quit(); });
}

void Host::end_quit() {
  // Stops the second of quit_ready and the timer from asking the loop to exit again.
  if (ended_) return;
  ended_ = true;
  platform_.application().exit(0);
}

}  // namespace tessel::startup
