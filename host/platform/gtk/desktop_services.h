#pragma once

#include "platform/desktop_integration.h"
#include "platform/posix/curl_http_client.h"
#include "platform/posix/executable_installer.h"

namespace tessel::platform::gtk {

// The default browser or mail program, through GIO's URI handlers.
class GioOpener final : public Opener {
 public:
  std::optional<std::string> open(const std::string& url) override;
};

// GtkMessageDialog, shown without blocking the main loop.
class GtkDialogs final : public Dialogs {
 public:
  void message(const std::string& title, const std::string& text,
               std::function<void()> done) override;
  void ask(const std::string& title, const std::string& text, const std::string& yes,
           const std::string& no, std::function<void(bool)> done) override;
};

class LinuxSystemInfo final : public SystemInfo {
 public:
  std::vector<std::string> preferred_languages() override;
  std::optional<bool> prefers_dark() override;
  std::string data_dir(const std::string& app_identifier) override;
  std::string log_dir(const std::string& app_identifier) override;
  std::optional<std::string> env(const std::string& name) override;
  std::string executable_path() override;
};

// Nothing in the app switches start at log-in on, so there is nothing to write.
class XdgAutostart final : public Autostart {
 public:
  void register_defaults(const std::string&) override {}
};

// Networking and installing need no window system; they live apart so that tests use them too.
using posix::CurlHttpClient;
using posix::ExecutableInstaller;

}  // namespace tessel::platform::gtk
