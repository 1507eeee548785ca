/*
 * Runs the app as a GtkApplication that handles command lines: the first copy registers on the
 * session bus, and later copies pass their arguments to it and step aside. claim_single_instance
 * must be called before run, because it stores the arguments that run passes on. When registering
 * fails or there is no bus connection, a SocketSingleInstance in the user's runtime folder decides
 * which copy is first.
 */
#include "platform/gtk/gtk_application.h"

#include <vector>

#include "platform/gtk/callback_guard.h"

namespace tessel::platform::gtk {
namespace {

// argv for GApplication: a program name followed by the arguments.
std::vector<char*> make_argv(Arguments& args, std::string& program) {
  // The vector points into args and program, so both must outlive it and the g_application_run
  // call.
  std::vector<char*> argv{program.data()};
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

GtkApp::GtkApp(const std::string& identifier)
    : app_(gtk_application_new(identifier.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE)),
      identifier_(identifier) {
  g_signal_connect(app_.get(), "command-line", G_CALLBACK(&GtkApp::on_command_line), this);
}

bool GtkApp::claim_single_instance(const Arguments& args,
                                   std::function<void(const Arguments&)> on_second_instance) {
  args_ = args;
  on_second_instance_ = std::move(on_second_instance);
  GError* raw_error = nullptr;
  const bool registered = g_application_register(G_APPLICATION(app_.get()), nullptr, &raw_error);
  GErrorPtr error(raw_error);
  if (!registered || g_application_get_dbus_connection(G_APPLICATION(app_.get())) == nullptr) {
    // Without a bus every copy would count as the first: our own lock and socket decide.
    without_bus_ = std::make_unique<SocketSingleInstance>(std::string(g_get_user_runtime_dir()) +
                                                          "/" + identifier_);
    return without_bus_->claim(args_,
                               [this](const Arguments& later) { on_second_instance_(later); });
  }
  // Registered locally, so this copy is the primary and goes on to run().
  if (!g_application_get_is_remote(G_APPLICATION(app_.get()))) return true;
  // A copy is already running: hand it our command line and step aside.
  std::string program = "tessel";
  auto argv = make_argv(args_, program);
  // Running as a remote sends argv to the primary's command-line handler and returns; argc leaves
  // out the trailing null.
  g_application_run(G_APPLICATION(app_.get()), static_cast<int>(argv.size() - 1), argv.data());
  return false;
}

int GtkApp::on_command_line(GApplication*, GApplicationCommandLine* command_line, gpointer self) {
  auto& app = *static_cast<GtkApp*>(self);
  // The primary's own command line comes first, once run starts, and it triggers setup; every
  // later one carries another copy's arguments.
  if (!app.started_) {
    app.started_ = true;
    guarded("setting up", app.setup_);
    return 0;
  }
  int argc = 0;
  gchar** argv = g_application_command_line_get_arguments(command_line, &argc);
  Arguments args;
  // Starts at 1 to skip the program name that make_argv put first.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  g_strfreev(argv);
  guarded("a second copy's arguments", [&] { app.on_second_instance_(args); });
  return 0;
}

int GtkApp::run(std::function<void()> setup) {
  setup_ = std::move(setup);
  std::string program = "tessel";
  auto argv = make_argv(args_, program);
  const int status =
      g_application_run(G_APPLICATION(app_.get()), static_cast<int>(argv.size() - 1), argv.data());
  // A status set through exit wins over the value the main loop returned.
  return status_ != 0 ? status_ : status;
}

void GtkApp::exit(int status) {
  status_ = status;
  g_application_quit(G_APPLICATION(app_.get()));
}

}  // namespace tessel::platform::gtk
