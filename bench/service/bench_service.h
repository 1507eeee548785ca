#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "core/service.h"

namespace tessel::service {

// One stand-in service over real HTTP with one account per library size: each workspace holds
// `size` drops, 10 of them changed after its cursor.
class BenchService {
 public:
  static constexpr int kChanges = 10;

  BenchService();
  ~BenchService();

  struct Workspace {
    std::string token;
    std::string cursor;
  };
  const Workspace& workspace(int size);
  // The token of a new signed-in user with an empty workspace.
  std::string new_user(const std::string& email);
  int port() const { return service_->port(); }
  nlohmann::json post(const std::string& path, const nlohmann::json& body,
                      const std::string& token);

  std::string get_text(const std::string& path, const std::string& token);
  // Times a streamed answer: seconds to its first line and to its end.
  struct StreamTimes {
    double first_line = 0;
    double whole = 0;
  };
  StreamTimes stream(const std::string& path, const std::string& token);

 private:
  std::filesystem::path folder_;
  std::unique_ptr<Service> service_;
  std::thread thread_;
  std::unique_ptr<httplib::Client> client_;
  std::map<int, Workspace> workspaces_;
};

// The one service all benchmarks of the program share.
BenchService& bench_service();

}  // namespace tessel::service
