// The floor for start-up: a bare WebKitGTK window that serves the same embedded client from a
// custom scheme (no platform services, no bridge) and exits when the first load finishes.
// usage: minimal_webview [about:blank]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "assets/asset_server.h"

namespace {

// One server for the whole process, built on first use; its policy argument is empty.
tessel::assets::AssetServer& server() {
  static tessel::assets::AssetServer instance(tessel::assets::embedded_assets(), "");
  return instance;
}

void serve(WebKitURISchemeRequest* request, gpointer) {
  // WebKit hands over the path with its leading slash, but AssetServer::serve expects none, so
  // every leading slash is stripped first.
  std::string path = webkit_uri_scheme_request_get_path(request);
  while (!path.empty() && path.front() == '/') path.erase(0, 1);
  const auto response = server().serve(path);
  // g_bytes_new copies the body, so the stream stays valid after the local response goes away; the
  // references taken here are released once the request is finished.
  GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(response.body.size()),
                                   response.content_type.c_str());
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  // Only the exact argument about:blank picks the empty page; anything else loads the client.
  const bool blank = argc > 1 && std::string(argv[1]) == "about:blank";
  WebKitWebContext* context = webkit_web_context_new();
  // The scheme is registered on the context before any view uses it, and marked secure as well.
  webkit_web_context_register_uri_scheme(context, "tessel-app", serve, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(context), "tessel-app");
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 820);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  gtk_container_add(GTK_CONTAINER(window), view);
  // The unary plus turns the captureless lambda into a plain function pointer for G_CALLBACK; the
  // first finished load ends the main loop, so one run covers exactly one start-up.
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event) {
                     if (event == WEBKIT_LOAD_FINISHED) gtk_main_quit();
                   }),
                   nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), blank ? "about:blank" : "tessel-app://app/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
