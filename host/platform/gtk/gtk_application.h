#pragma once

#include <gtk/gtk.h>

#include "platform/application.h"
#include "platform/gtk/gobject_ptr.h"

namespace tessel::platform::gtk {

// GtkApplication gives single instance with the command line handed over on the session bus.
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
  Arguments args_;
  std::function<void(const Arguments&)> on_second_instance_;
  std::function<void()> setup_;
  bool started_ = false;
  int status_ = 0;
};

}  // namespace tessel::platform::gtk
