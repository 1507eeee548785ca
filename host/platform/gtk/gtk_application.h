#pragma once

#include <memory>

#include <gtk/gtk.h>

#include "platform/application.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/socket_single_instance.h"

namespace tessel::platform::gtk {

// GtkApplication gives single instance with the command line handed over on the session bus;
// without a bus, a lock and a socket in the user's runtime folder do.
class GtkApp final : public Application {
 public:
  explicit GtkApp(const std::string& identifier);

  bool claim_single_instance(const Arguments& args,
                             std::function<void(const Arguments&)> on_second_instance) override;
  int run(std::function<void()> setup) override;
  void exit(int status) override;

  GtkApplication* native() const { return app_.get(); }

 private:
  static int on_command_line(GApplication* app, GApplicationCommandLine* command_line,
                             gpointer self);

  GObjectPtr<GtkApplication> app_;
  std::string identifier_;
  Arguments args_;
  std::function<void(const Arguments&)> on_second_instance_;
  std::function<void()> setup_;
  bool started_ = false;
  int status_ = 0;
  // Declared last: it calls back into the members above until it is gone.
  std::unique_ptr<SocketSingleInstance> without_bus_;
};

}  // namespace tessel::platform::gtk
