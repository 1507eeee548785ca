#include "platform/gtk/desktop_services.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <curl/curl.h>
#include <gtk/gtk.h>

#include "platform/gtk/gobject_ptr.h"

namespace tessel::platform::gtk {

std::optional<std::string> GioOpener::open(const std::string& url) {
  GError* raw = nullptr;
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw)) return std::nullopt;
  GErrorPtr error(raw);
  return std::string(error ? error->message : "no program opens this link");
}

namespace {

GtkWidget* new_dialog(const std::string& title, const std::string& text) {
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                             GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  return dialog;
}

// Runs `done` with the response once, then destroys the dialog.
void show_dialog(GtkWidget* dialog, std::function<void(int)> done) {
  auto* callback = new std::function<void(int)>(std::move(done));
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkDialog* self, int response, gpointer data) {
        (*static_cast<std::function<void(int)>*>(data))(response);
        gtk_widget_destroy(GTK_WIDGET(self));
      }),
      callback, [](gpointer data, GClosure*) { delete static_cast<std::function<void(int)>*>(data); },
      G_CONNECT_DEFAULT);
  gtk_widget_show_all(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace

void GtkDialogs::message(const std::string& title, const std::string& text,
                         std::function<void()> done) {
  GtkWidget* dialog = new_dialog(title, text);
  gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
  show_dialog(dialog, [done = std::move(done)](int) { done(); });
}

void GtkDialogs::ask(const std::string& title, const std::string& text, const std::string& yes,
                     const std::string& no, std::function<void(bool)> done) {
  GtkWidget* dialog = new_dialog(title, text);
  gtk_dialog_add_button(GTK_DIALOG(dialog), no.c_str(), GTK_RESPONSE_NO);
  gtk_dialog_add_button(GTK_DIALOG(dialog), yes.c_str(), GTK_RESPONSE_YES);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
  show_dialog(dialog, [done = std::move(done)](int response) {
    done(response == GTK_RESPONSE_YES);
  });
}

std::vector<std::string> LinuxSystemInfo::preferred_languages() {
  // g_get_language_names() lists "ko_KR.UTF-8", "ko_KR", "ko", ..., "C": take the locales
  // without codeset or modifier as language tags.
  std::vector<std::string> languages;
  for (const char* const* name = g_get_language_names(); *name != nullptr; ++name) {
    std::string tag(*name);
    if (tag == "C" || tag == "POSIX" || tag.find_first_of(".@") != std::string::npos) continue;
    std::replace(tag.begin(), tag.end(), '_', '-');
    languages.push_back(tag);
  }
  return languages;
}

std::optional<bool> LinuxSystemInfo::prefers_dark() {
  auto* settings = gtk_settings_get_default();
  if (settings == nullptr) return std::nullopt;
  gboolean prefer_dark = FALSE;
  gchar* theme = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
               &theme, nullptr);
  GCharPtr theme_name(theme);
  if (prefer_dark) return true;
  if (theme_name == nullptr) return std::nullopt;
  const std::string name(theme_name.get());
  return name.find("dark") != std::string::npos || name.find("Dark") != std::string::npos;
}

std::string LinuxSystemInfo::data_dir(const std::string& app_identifier) {
  return std::string(g_get_user_data_dir()) + "/" + app_identifier;
}

std::string LinuxSystemInfo::log_dir(const std::string& app_identifier) {
  return data_dir(app_identifier) + "/logs";
}

std::optional<std::string> LinuxSystemInfo::env(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string LinuxSystemInfo::executable_path() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

CurlHttpClient::CurlHttpClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }
CurlHttpClient::~CurlHttpClient() { curl_global_cleanup(); }

std::variant<HttpResponse, HttpError> CurlHttpClient::get(const std::string& url) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return HttpError{"cannot start an HTTP request"};
  HttpResponse response;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "Tessel desktop");
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION,
                   +[](char* data, size_t size, size_t count, void* body) -> size_t {
                     static_cast<std::string*>(body)->append(data, size * count);
                     return size * count;
                   });
  const auto code = curl_easy_perform(curl.get());
  if (code != CURLE_OK) return HttpError{curl_easy_strerror(code)};
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
  return response;
}

ExecutableInstaller::ExecutableInstaller(std::string executable_path)
    : executable_path_(std::move(executable_path)) {}

std::optional<std::string> ExecutableInstaller::install(const std::string& bytes, bool restart) {
  namespace fs = std::filesystem;
  if (executable_path_.empty()) return "the running program's path is unknown";
  const auto staged = executable_path_ + ".update";
  {
    std::ofstream file(staged, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    if (!file) return "cannot write " + staged + ": " + std::strerror(errno);
  }
  std::error_code error;
  fs::permissions(staged,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  error);
  if (!error) fs::rename(staged, executable_path_, error);
  if (error) {
    fs::remove(staged);
    return "cannot install " + executable_path_ + ": " + error.message();
  }
  if (restart) {
    // The new copy must not find this one still running, or it would hand over and step aside:
    // a child waits for this process to end, then starts the new version.
    const pid_t parent = getpid();
    if (fork() == 0) {
      setsid();
      while (getppid() == parent) usleep(50'000);
      execl(executable_path_.c_str(), executable_path_.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  return std::nullopt;
}

}  // namespace tessel::platform::gtk
