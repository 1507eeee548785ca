/*
 * Keeps the latest code per address under the mutex for last_code to read back, and also prints it
 * when made with print on.
 */
#include "auth/mailbox.h"

#include <iostream>

namespace tessel::service {

void Mailbox::send_code(const std::string& email, const std::string& code) {
  {
    std::lock_guard lock(mutex_);
    // A new code replaces the address's earlier one.
    codes_[email] = code;
  }
  if (print_) {
    std::cout << "mail to " << email << ": your Tessel sign-in code is " << code << std::endl;
  }
}

std::optional<std::string> Mailbox::last_code(const std::string& email) const {
  std::lock_guard lock(mutex_);
  auto found = codes_.find(email);
  if (found == codes_.end()) return std::nullopt;
  return found->second;
}

void Mailbox::clear() {
  std::lock_guard lock(mutex_);
  codes_.clear();
}

}  // namespace tessel::service
