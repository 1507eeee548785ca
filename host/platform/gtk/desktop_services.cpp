/*
 * Puts GTK and GLib desktop facilities behind the platform's interfaces: opening links through
 * GIO, dialogs that answer through callbacks without blocking the main loop, and facts about the
 * user's system. Each dialog's callback lives on the heap, owned by its signal connection, so it
 * is freed with the dialog. System facts come from GLib's user folders and language list, the GTK
 * settings, the environment and /proc.
 */
#include "platform/gtk/desktop_services.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtk/gtk.h>

#include "platform/gtk/callback_guard.h"
#include "platform/gtk/gobject_ptr.h"

namespace tessel::platform::gtk {

std::optional<std::string> GioOpener::open(const std::string& url) {
  GError* raw = nullptr;
  // An empty optional means the link was handed to a program; otherwise the string gives the
  // reason it was not.
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw)) return std::nullopt;
  GErrorPtr error(raw);
  // GLib can report failure without setting an error; a generic reason is returned then.
  return std::string(error ? error->message : "no program opens this link");
}

namespace {

// The dialog has no parent, so keep-above holds it in front of other windows; the text goes
// through "%s", so percent signs in it are shown as written.
GtkWidget* new_dialog(const std::string& title, const std::string& text) {
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                             GTK_BUTTONS_NONE, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  return dialog;
}

// Runs `done` with the response once, then destroys the dialog.
void show_dialog(GtkWidget* dialog, std::function<void(int)> done) {
  // Owned by the signal connection: the destroy notify deletes it once the handler is
  // disconnected, which destroying the dialog does.
  auto* callback = new std::function<void(int)>(std::move(done));
  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkDialog* self, int response, gpointer data) {
        guarded("a dialog's answer",
                [&] { (*static_cast<std::function<void(int)>*>(data))(response); });
        // Runs even when the callback threw, because guarded stops the exception, so each dialog
        // answers once and then goes away.
        gtk_widget_destroy(GTK_WIDGET(self));
      }),
      callback,
      [](gpointer data, GClosure*) { delete static_cast<std::function<void(int)>*>(data); },
      G_CONNECT_DEFAULT);
  gtk_widget_show_all(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace

void GtkDialogs::message(const std::string& title, const std::string& text,
                         std::function<void()> done) {
  GtkWidget* dialog = new_dialog(title, text);
  // GTK's own translation of its OK button follows the desktop's language.
  gtk_dialog_add_button(GTK_DIALOG(dialog), g_dgettext("gtk30", "_OK"), GTK_RESPONSE_OK);
  show_dialog(dialog, [done = std::move(done)](int) { done(); });
}

void GtkDialogs::ask(const std::string& title, const std::string& text, const std::string& yes,
                     const std::string& no, std::function<void(bool)> done) {
  GtkWidget* dialog = new_dialog(title, text);
  gtk_dialog_add_button(GTK_DIALOG(dialog), no.c_str(), GTK_RESPONSE_NO);
  gtk_dialog_add_button(GTK_DIALOG(dialog), yes.c_str(), GTK_RESPONSE_YES);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
  show_dialog(dialog,
              [done = std::move(done)](int response) { done(response == GTK_RESPONSE_YES); });
}

std::vector<std::string> LinuxSystemInfo::preferred_languages() {
  // g_get_language_names() lists "ko_KR.UTF-8", "ko_KR", "ko", ..., "C": take the locales
  // without codeset or modifier as language tags.
  std::vector<std::string> languages;
  for (const char* const* name = g_get_language_names(); *name != nullptr; ++name) {
    std::string tag(*name);
    // From "ko_KR.UTF-8", "ko_KR", "ko", "C" only "ko_KR" and "ko" remain, which become "ko-KR"
    // and "ko".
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
  // Owns the copy of the theme name that g_object_get wrote out, freed on every return below.
  GCharPtr theme_name(theme);
  // A set prefer-dark flag decides; otherwise a theme name containing "dark" or "Dark", such as
  // "Adwaita-dark", counts as dark, and with no name the answer is unknown.
  if (prefer_dark) return true;
  if (theme_name == nullptr) return std::nullopt;
  const std::string name(theme_name.get());
  return name.find("dark") != std::string::npos || name.find("Dark") != std::string::npos;
}

std::string LinuxSystemInfo::data_dir(const std::string& app_identifier) {
  // A folder under GLib's user data folder, such as ~/.local/share/<identifier> by default;
  // log_dir puts "logs" inside it.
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
  // An empty path when /proc/self/exe cannot be read.
  return error ? std::string() : path.string();
}

}  // namespace tessel::platform::gtk
