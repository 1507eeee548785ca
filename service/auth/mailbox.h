#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tessel::service {

// Where sign-in mail goes on this machine. There is no mail server: the last code per address is
// kept for the test API and, outside test runs, printed to the service's own terminal, which is
// how the person running the stand-in receives it.
class Mailbox {
 public:
  explicit Mailbox(bool print) : print_(print) {}

  void send_code(const std::string& email, const std::string& code);
  std::optional<std::string> last_code(const std::string& email) const;
  void clear();

 private:
  bool print_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> codes_;
};

}  // namespace tessel::service
