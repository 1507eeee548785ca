/*
 * Gathers one object per platform service and hands each out by reference through the Platform
 * interface. Members are built in declaration order, and the constructor depends on that order:
 * system_ comes first because the scheme registry, the tray and the installer take paths from it,
 * and main_thread_ and app_ come before windows_, which holds references to both. Windows are
 * created through the shell and live as long as it does.
 */
#pragma once

#include <list>
#include <memory>

#include "platform/gtk/desktop_services.h"
#include "platform/gtk/gtk_application.h"
#include "platform/gtk/keybinder_shortcut.h"
#include "platform/gtk/main_loop.h"
#include "platform/gtk/secret_store.h"
#include "platform/gtk/settings_file.h"
#include "platform/gtk/spdlog_log.h"
#include "platform/gtk/tray_icon.h"
#include "platform/gtk/web_window.h"
#include "platform/gtk/xdg_scheme_registry.h"
#include "platform/platform.h"

namespace tessel::platform::gtk {

class GtkWindowShell final : public WindowShell {
 public:
  GtkWindowShell(GtkApp& app, MainThread& main_thread) : app_(app), main_thread_(main_thread) {}
  void persist_window_state(const std::string& path) override { state_path_ = path; }
  Window& create_window(const WindowSpec& spec, WebViewHandlers handlers) override;

 private:
  GtkApp& app_;
  MainThread& main_thread_;
  // Empty until persist_window_state is called; each window gets the path that is current when it
  // is created.
  std::string state_path_;
  // Each window is held through a unique_ptr, so the reference that create_window returns stays
  // valid as more windows are added.
  std::list<std::unique_ptr<WebWindow>> windows_;
};

// The Linux desktop: GTK, WebKitGTK, the Secret Service, AppIndicator or XEmbed, X11.
class GtkPlatform final : public Platform {
 public:
  explicit GtkPlatform(const std::string& app_identifier);
  ~GtkPlatform() override;

  Application& application() override { return app_; }
  MainThread& main_thread() override { return main_thread_; }
  WindowShell& windows() override { return windows_; }
  KeyValueStore& settings() override { return settings_; }
  CredentialStore& credentials() override { return credentials_; }
  SchemeRegistry& schemes() override { return schemes_; }
  Autostart& autostart() override { return autostart_; }
  Tray& tray() override { return tray_; }
  GlobalShortcut& shortcut() override { return shortcut_; }
  Opener& opener() override { return opener_; }
  Dialogs& dialogs() override { return dialogs_; }
  SystemInfo& system() override { return system_; }
  HttpClient& http() override { return http_; }
  Installer& installer() override { return installer_; }
  LogService& log_service() override { return log_; }
  Log& log() override { return log_; }

 private:
  LinuxSystemInfo system_;
  SpdLog log_;
  GlibMainThread main_thread_;
  GtkApp app_;
  GtkWindowShell windows_;
  SettingsFile settings_;
  SecretStore credentials_;
  XdgSchemeRegistry schemes_;
  XdgAutostart autostart_;
  TrayIcon tray_;
  KeybinderShortcut shortcut_;
  GioOpener opener_;
  GtkDialogs dialogs_;
  CurlHttpClient http_;
  ExecutableInstaller installer_;
};

}  // namespace tessel::platform::gtk
