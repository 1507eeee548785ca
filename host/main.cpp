// The desktop app: the host core on the Linux desktop.
#include "assets/asset_table.h"
#include "platform/gtk/gtk_platform.h"
#include "startup/build_identity.h"
#include "startup/host.h"

int main(int argc, char** argv) {
  const auto& identity = tessel::build_identity();
  tessel::platform::gtk::GtkPlatform platform{std::string(identity.identifier)};
  tessel::startup::Host host(platform, identity, tessel::assets::embedded_assets());
  return host.run(tessel::platform::Arguments(argv + 1, argv + argc));
}
