#pragma once

#include "platform/desktop_integration.h"
#include "platform/http_client.h"
#include "platform/installer.h"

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

// libcurl with the system's certificate store; redirects followed.
class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  std::variant<HttpResponse, HttpError> get(const std::string& url) override;
};

// The downloaded artifact is the new executable: written beside the running one and swapped in
// with an atomic rename, then started again when asked.
class ExecutableInstaller final : public Installer {
 public:
  explicit ExecutableInstaller(std::string executable_path);
  std::optional<std::string> install(const std::string& bytes, bool restart) override;

 private:
  std::string executable_path_;
};

}  // namespace tessel::platform::gtk
