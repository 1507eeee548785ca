/*
 * Makes the running program the user's default handler of a URL scheme. It writes a hidden desktop
 * entry named after the app identifier into the applications folder under the user data directory,
 * with an Exec line that passes the URL as %u. It then loads that entry back as a GDesktopAppInfo
 * and sets it as the default for x-scheme-handler/<scheme>. Each failing step returns an error
 * text, and nullopt means success.
 */
#include "platform/gtk/xdg_scheme_registry.h"

#include <filesystem>

#include <gio/gdesktopappinfo.h>

#include "platform/gtk/gobject_ptr.h"

namespace tessel::platform::gtk {
namespace {

// The program as one argument of an Exec key: quoted, with ", `, $ and \ escaped inside the
// quotes and a literal % doubled, since % starts a field code. The key file escapes it once more
// as a string value.
std::string exec_argument(const std::string& path) {
  // For /opt/my app/run$1 the result is "/opt/my app/run\$1", and a path ending 50% ends 50%%
  // inside the quotes.
  std::string out = "\"";
  for (const char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

struct KeyFileFree {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

}  // namespace

XdgSchemeRegistry::XdgSchemeRegistry(std::string executable_path)
    : executable_path_(std::move(executable_path)) {}

std::optional<std::string> XdgSchemeRegistry::register_scheme(const std::string& scheme,
                                                              const std::string& app_identifier) {
  namespace fs = std::filesystem;
  // An empty path would give an Exec line with no program in it.
  if (executable_path_.empty()) return "the running program's path is unknown";
  const fs::path folder = fs::path(g_get_user_data_dir()) / "applications";
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return "cannot create " + folder.string() + ": " + error.message();
  const auto file = folder / (app_identifier + ".desktop");
  const auto mime = "x-scheme-handler/" + scheme;

  // KeyFileFree frees the key file on every return path.
  std::unique_ptr<GKeyFile, KeyFileFree> entry(g_key_file_new());
  const char* group = G_KEY_FILE_DESKTOP_GROUP;
  g_key_file_set_string(entry.get(), group, G_KEY_FILE_DESKTOP_KEY_TYPE, "Application");
  g_key_file_set_string(entry.get(), group, G_KEY_FILE_DESKTOP_KEY_NAME, "Tessel");
  g_key_file_set_string(entry.get(), group, G_KEY_FILE_DESKTOP_KEY_EXEC,
                        (exec_argument(executable_path_) + " %u").c_str());
  g_key_file_set_boolean(entry.get(), group, G_KEY_FILE_DESKTOP_KEY_TERMINAL, FALSE);
  g_key_file_set_boolean(entry.get(), group, G_KEY_FILE_DESKTOP_KEY_NO_DISPLAY, TRUE);
  // The MimeType key holds a list, hence the trailing semicolon.
  g_key_file_set_string(entry.get(), group, G_KEY_FILE_DESKTOP_KEY_MIME_TYPE, (mime + ";").c_str());
  GError* raw = nullptr;
  if (!g_key_file_save_to_file(entry.get(), file.c_str(), &raw)) {
    GErrorPtr failure(raw);
    return "cannot write " + file.string() + ": " + failure->message;
  }

  GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(file.c_str()));
  if (!info) return file.string() + " is not a valid desktop entry";
  // `raw` can be reused here because the save succeeded and left it null.
  if (!g_app_info_set_as_default_for_type(G_APP_INFO(info.get()), mime.c_str(), &raw)) {
    GErrorPtr failure(raw);
    return std::string("cannot make it the default handler: ") + failure->message;
  }
  return std::nullopt;
}

}  // namespace tessel::platform::gtk
