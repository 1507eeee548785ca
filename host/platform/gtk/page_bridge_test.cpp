/*
 * Checks that event_script encodes the event name as a JSON string, so that quotes and code inside
 * a name stay within the string literal.
 */
#include "platform/gtk/page_bridge.h"

#include <gtest/gtest.h>

namespace tessel::platform::gtk {
namespace {

TEST(PageBridge, EventScriptsQuoteTheEventName) {
  EXPECT_EQ(event_script("deep-link", R"("tessel://x")"),
            R"(window.__tesselHostEmit && window.__tesselHostEmit("deep-link", "tessel://x");)");
  EXPECT_EQ(event_script("a\");alert(1);//", "null"),
            R"(window.__tesselHostEmit && window.__tesselHostEmit("a\");alert(1);//", null);)");
}

}  // namespace
}  // namespace tessel::platform::gtk
