#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/asset_server.h"
#include "commands/dispatcher.h"
#include "config/desktop_config.h"
#include "platform/platform.h"
#include "startup/build_identity.h"
#include "startup/host_state.h"
#include "text/native_texts.h"
#include "update/clock.h"
#include "update/updater.h"

namespace tessel::startup {

// Ways a program built from the core differs from the shipped app at run time.
struct HostOptions {
  // Replace the configured origins (validated as the configuration's are).
  std::optional<std::string> api_url;
  std::optional<std::string> web_url;
  // Further origins the client's pages are served from, besides the asset scheme's.
  std::vector<std::string> extra_app_origins;
  // The periodic update checker's time; none for real time.
  update::Clock* update_clock = nullptr;
};

// The desktop host: start-up in its fixed order, the main window and everything hanging off it.
class Host {
 public:
  Host(platform::Platform& platform, const BuildIdentity& identity,
       std::span<const assets::EmbeddedAsset> assets, HostOptions options = {});
  ~Host();

  // Runs start-up and the event loop; answers the process's exit status.
  int run(const platform::Arguments& args);

  HostState& state() { return state_; }
  const commands::Dispatcher& dispatcher() const { return dispatcher_; }
  platform::Window* main_window() { return window_; }
  bool tray_installed() const { return tray_installed_; }
  // Exists once start-up has read the configuration.
  update::Updater* updater() { return updater_.get(); }

  // Shows, un-minimises and focuses the main window.
  void bring_forward();
  // Sends an event to the main window; an error text when it cannot be delivered.
  std::optional<std::string> emit(const std::string& event, const nlohmann::json& payload);

 private:
  void register_services(const platform::Arguments& args);
  void create_updater(const config::DesktopConfig& configuration);
  void register_commands();
  void setup();
  void finish_setup();
  void create_main_window();
  platform::WebViewHandlers window_handlers();
  // Quits once the page has run its before-close tasks (or has had its time for them).
  void quit();
  void end_quit();
  std::string app_icon() const;

  platform::Platform& platform_;
  const BuildIdentity& identity_;
  std::span<const assets::EmbeddedAsset> assets_;
  HostOptions options_;
  HostState state_;
  update::SteadyClock steady_clock_;
  // After the state it uses, so that its threads stop first.
  std::unique_ptr<update::Updater> updater_;
  commands::Dispatcher dispatcher_;
  std::optional<text::NativeTexts> texts_;
  std::unique_ptr<assets::AssetServer> asset_server_;
  platform::Window* window_ = nullptr;
  platform::Arguments launch_links_;
  bool smoke_ = false;
  bool smoke_finished_ = false;
  bool tray_installed_ = false;
  bool set_up_ = false;  // finish_setup() has run
  bool ended_ = false;   // the quit has asked the event loop to end
};

}  // namespace tessel::startup
