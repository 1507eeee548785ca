#pragma once

#include <httplib.h>

#include <memory>

#include "core/backend.h"
#include "core/options.h"

namespace tessel::service {

// The stand-in service: its storage, its routes and the HTTP server on 127.0.0.1.
class Service {
 public:
  explicit Service(ServiceOptions options);

  // Binds 127.0.0.1 on the configured port (any free port for 0). False when it cannot.
  bool bind();
  int port() const { return port_; }
  // Lays the demo data when asked for and not there yet; returns the lines telling how to sign in.
  std::string prepare_demo();
  // Serves until stop() is called.
  void run();
  void stop();

 private:
  void add_routes();

  Backend backend_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
};

}  // namespace tessel::service
