#pragma once

#include <httplib.h>

namespace tessel::service {

// Shuts the connection of a request without an answer, as a network failure would: the client
// sees the connection end before any status line.
void drop_connection(const httplib::Request& request);

}  // namespace tessel::service
