/*
 * Gathers every operating-system facility the host uses behind one abstract interface, each
 * reached through an accessor that returns a reference rather than ownership. Whoever keeps a
 * reference returned here relies on the Platform object outliving it.
 */
#pragma once

#include "platform/application.h"
#include "platform/credential_store.h"
#include "platform/desktop_integration.h"
#include "platform/http_client.h"
#include "platform/installer.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/window_shell.h"

namespace tessel::platform {

// Every facility of the operating system that the host relies on. The core sees only this.
class Platform {
 public:
  // Virtual so that a concrete platform can be destroyed through a Platform pointer.
  virtual ~Platform() = default;
  virtual Application& application() = 0;
  virtual MainThread& main_thread() = 0;
  virtual WindowShell& windows() = 0;
  virtual KeyValueStore& settings() = 0;
  virtual CredentialStore& credentials() = 0;
  virtual SchemeRegistry& schemes() = 0;
  virtual Autostart& autostart() = 0;
  virtual Tray& tray() = 0;
  virtual GlobalShortcut& shortcut() = 0;
  virtual Opener& opener() = 0;
  virtual Dialogs& dialogs() = 0;
  virtual SystemInfo& system() = 0;
  virtual HttpClient& http() = 0;
  virtual Installer& installer() = 0;
  virtual LogService& log_service() = 0;
  virtual Log& log() = 0;
};

}  // namespace tessel::platform
