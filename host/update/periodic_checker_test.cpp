// The checker's timing with a clock driven by hand, and the real clock and worker pool stopping
// at once when asked, so that quitting never waits an hour or for a download.

#include "update/periodic_checker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>

#include "update/update_test_support.h"
#include "update/worker_pool.h"

namespace tessel::update {
namespace {

using namespace std::chrono_literals;

TEST(PeriodicChecker, FirstCheckAfterFiveSecondsThenEveryHour) {
  testing::ManualClock clock;
  std::atomic<int> started = 0;
  PeriodicChecker checker(clock, [&] { ++started; });

  ASSERT_TRUE(clock.await_waits(1));
  clock.advance(4s);
  EXPECT_EQ(started, 0);  // the wait cannot end before its five seconds
  clock.advance(1s);
  ASSERT_TRUE(clock.await_waits(2));
  EXPECT_EQ(started, 1);
  clock.advance(3599s);
  EXPECT_EQ(started, 1);
  clock.advance(1s);
  ASSERT_TRUE(clock.await_waits(3));
  EXPECT_EQ(started, 2);
  EXPECT_EQ(clock.waits(), (std::vector<std::chrono::seconds>{5s, 3600s, 3600s}));
}

TEST(PeriodicChecker, StoppingEndsTheWaitWithoutACheck) {
  testing::ManualClock clock;
  std::atomic<int> started = 0;
  {
    PeriodicChecker checker(clock, [&] { ++started; });
    ASSERT_TRUE(clock.await_waits(1));
  }
  clock.advance(3600s);
  EXPECT_EQ(started, 0);
}

TEST(SteadyClock, AStopRequestEndsAWaitEarly) {
  SteadyClock clock;
  std::stop_source stopped;
  stopped.request_stop();
  EXPECT_FALSE(clock.wait(3600s, stopped.get_token()));

  std::atomic<bool> waited = true;
  std::jthread waiter([&](std::stop_token stop) { waited = clock.wait(3600s, stop); });
  waiter.request_stop();
  waiter.join();
  EXPECT_FALSE(waited);
}

TEST(WorkerPool, StopAsksRunningTasksToEndAndDropsTheRest) {
  WorkerPool pool(1);
  std::latch running(1);
  std::atomic<bool> saw_stop = false;
  std::atomic<int> later_ran = 0;
  pool.post([&](std::stop_token stop) {
    running.count_down();
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    never.wait(lock, stop, [] { return false; });
    saw_stop = stop.stop_requested();
  });
  pool.post([&](std::stop_token) { ++later_ran; });
  running.wait();
  pool.stop();
  EXPECT_TRUE(saw_stop);
  EXPECT_EQ(later_ran, 0);
  pool.post([&](std::stop_token) { ++later_ran; });
  EXPECT_EQ(later_ran, 0);
}

}  // namespace
}  // namespace tessel::update
