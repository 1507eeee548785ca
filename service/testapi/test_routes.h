#pragma once

#include "http/router.h"

namespace tessel::service {

// The test API under /__test (only with --test-api): mailbox, reset, seed, faults, clock and
// status.
void add_test_routes(Router& router);

}  // namespace tessel::service
