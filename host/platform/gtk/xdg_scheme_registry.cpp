#include "platform/gtk/xdg_scheme_registry.h"

#include <filesystem>
#include <fstream>

#include <gio/gdesktopappinfo.h>

#include "platform/gtk/gobject_ptr.h"

namespace tessel::platform::gtk {
namespace {

// Quotes a path for an Exec key: inside double quotes, ", `, $ and \ are escaped.
std::string quoted_exec_argument(const std::string& path) {
  std::string out = "\"";
  for (const char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

XdgSchemeRegistry::XdgSchemeRegistry(std::string executable_path)
    : executable_path_(std::move(executable_path)) {}

std::optional<std::string> XdgSchemeRegistry::register_scheme(const std::string& scheme,
                                                              const std::string& app_identifier) {
  namespace fs = std::filesystem;
  if (executable_path_.empty()) return "the running program's path is unknown";
  const fs::path folder = fs::path(g_get_user_data_dir()) / "applications";
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return "cannot create " + folder.string() + ": " + error.message();
  const auto file = folder / (app_identifier + ".desktop");
  const auto mime = "x-scheme-handler/" + scheme;
  {
    std::ofstream entry(file, std::ios::trunc);
    // Exec escapes a literal % as %%; %u is the link.
    std::string exec = quoted_exec_argument(executable_path_);
    for (std::size_t at = exec.find('%'); at != std::string::npos; at = exec.find('%', at + 2)) {
      exec.insert(at, "%");
    }
    entry << "[Desktop Entry]\nType=Application\nName=Tessel\n"
          << "Exec=" << exec << " %u\nTerminal=false\nNoDisplay=true\n"
          << "MimeType=" << mime << ";\n";
    if (!entry) return "cannot write " + file.string();
  }
  GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(file.c_str()));
  if (!info) return file.string() + " is not a valid desktop entry";
  GError* raw = nullptr;
  if (!g_app_info_set_as_default_for_type(G_APP_INFO(info.get()), mime.c_str(), &raw)) {
    GErrorPtr failure(raw);
    return std::string("cannot make it the default handler: ") +
           (failure ? failure->message : "unknown error");
  }
  return std::nullopt;
}

}  // namespace tessel::platform::gtk
