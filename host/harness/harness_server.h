#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/fake/fake_platform.h"

namespace httplib {
class Server;
}

namespace tessel::harness {

// Serves the host's commands, events and control hooks over loopback HTTP, so that browser
// tests drive the real command dispatcher. Every call into the host runs on its main thread.
class HarnessServer {
 public:
  explicit HarnessServer(platform::fake::FakePlatform& platform);
  ~HarnessServer();

  // Binds 127.0.0.1:`port` (0 picks a free one); answers the port, or -1.
  int bind(int port);
  void start();
  void stop();

 private:
  void routes();
  // Runs `task` on the host's main thread and waits for it.
  void on_main(const std::function<void()>& task);

  platform::fake::FakePlatform& platform_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace tessel::harness
