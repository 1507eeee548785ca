// tessel-service: the local stand-in for the Tessel service.

#include <signal.h>

#include <iostream>
#include <thread>

#include "core/options.h"
#include "core/service.h"

int main(int argc, char** argv) {
  using namespace tessel::service;
  auto parsed = parse_options(argc, argv);
  if (auto* refused = std::get_if<OptionsRefused>(&parsed)) {
    (refused->is_error ? std::cerr : std::cout) << refused->message << '\n';
    return refused->is_error ? 2 : 0;
  }
  const auto& options = std::get<ServiceOptions>(parsed);

  // Stop signals are taken by a thread of our own, so shutting down runs outside a handler.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  try {
    Service service(options);
    if (!service.bind()) {
      std::cerr << "cannot listen on 127.0.0.1:" << options.port << '\n';
      return 1;
    }
    std::cout << service.prepare_demo();
    std::cout << "listening on 127.0.0.1:" << service.port() << std::endl;
    std::thread stopper([&] {
      int signal_number = 0;
      sigwait(&stop_signals, &signal_number);
      service.stop();
    });
    stopper.detach();
    service.run();
  } catch (const std::exception& error) {
    std::cerr << "tessel-service: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
