#pragma once

#include <mutex>

#include "auth/mailbox.h"
#include "core/clock.h"
#include "core/options.h"
#include "db/database.h"
#include "http/cors.h"
#include "testapi/faults.h"
#include "testapi/status_overrides.h"

namespace tessel::service {

// Everything a route can reach. Requests touch the database one at a time, under `lock`.
struct Backend {
  explicit Backend(ServiceOptions service_options);

  ServiceOptions options;
  Clock clock;
  Database db;
  Mailbox mailbox;
  Faults faults;
  StatusOverrides status_overrides;
  CorsPolicy cors;
  std::mutex lock;
};

}  // namespace tessel::service
