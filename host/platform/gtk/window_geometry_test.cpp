/*
 * Replays configure and state events in several orders on a fresh tracker, then settles and
 * compares every saved field. It also checks the change flags that configured and state_changed
 * return.
 */
#include "platform/gtk/window_geometry.h"

#include <gtest/gtest.h>

namespace tessel::platform::gtk {
namespace {

// What the window system reports, in the orders it reports it, and what is then saved.
TEST(GeometryTracker, SavesTheNormalSizeBesideTheMaximisedAndFullScreenFlags) {
  const WindowGeometry restored{1280, 820, 10, 20, false, false};
  struct Case {
    const char* name;
    void (*events)(GeometryTracker&);
    WindowGeometry saved;
  };
  const Case cases[] = {
      {"a resize and a move",
       [](GeometryTracker& t) { t.configured(1000, 700, 50, 60); },
       {1000, 700, 50, 60, false, false}},
      {"maximised, the size reported first",
       [](GeometryTracker& t) {
         t.configured(1400, 900, 0, 0);
         // The maximised state drops the 1400×900 report, so the restored 1280×820 at 10,20 is
         // kept and only the flag changes.
         t.state_changed(true, false);
       },
       {1280, 820, 10, 20, true, false}},
      {"maximised, the state reported first",
       [](GeometryTracker& t) {
         t.state_changed(true, false);
         // Here the report arrives after the state, so reported_ holds 1400×900. Settle still
         // skips it because saved_ is already maximised.
         t.configured(1400, 900, 0, 0);
       },
       {1280, 820, 10, 20, true, false}},
      {"full screen",
       [](GeometryTracker& t) {
         t.configured(1400, 900, 0, 0);
         t.state_changed(false, true);
       },
       {1280, 820, 10, 20, false, true}},
      {"maximised and restored to a new size",
       [](GeometryTracker& t) {
         t.configured(1400, 900, 0, 0);
         t.state_changed(true, false);
         // This settle takes nothing, since reported_ was dropped. The 1100×750 report survives
         // the return to the normal state and is taken by the final settle.
         t.settle();
         t.configured(1100, 750, 30, 40);
         t.state_changed(false, false);
       },
       {1100, 750, 30, 40, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GeometryTracker tracker(restored);
    c.events(tracker);
    const auto saved = tracker.settle();
    EXPECT_EQ(saved.width, c.saved.width);
    EXPECT_EQ(saved.height, c.saved.height);
    EXPECT_EQ(saved.x, c.saved.x);
    EXPECT_EQ(saved.y, c.saved.y);
    EXPECT_EQ(saved.maximized, c.saved.maximized);
    EXPECT_EQ(saved.fullscreen, c.saved.fullscreen);
  }
}

TEST(GeometryTracker, SaysWhenTheSizeOrTheStateChanged) {
  GeometryTracker tracker({1280, 820, {}, {}, false, false});
  EXPECT_TRUE(tracker.configured(1280, 820, 0, 0));   // the first report
  EXPECT_FALSE(tracker.configured(1280, 820, 5, 5));  // a move only
  EXPECT_TRUE(tracker.configured(1000, 820, 5, 5));
  // True because the tracker starts not maximised; the identical call after it returns false.
  EXPECT_TRUE(tracker.state_changed(true, false));
  EXPECT_FALSE(tracker.state_changed(true, false));
}

}  // namespace
}  // namespace tessel::platform::gtk
