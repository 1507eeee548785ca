/*
 * Deleters that let unique_ptr release what GLib hands out: one GObject reference, one GError, or
 * memory from GLib's allocator such as returned strings.
 */
#pragma once

#include <memory>

#include <glib-object.h>
#include <glib.h>

namespace tessel::platform::gtk {

// Owns one reference of a GObject.
struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object != nullptr) g_object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

}  // namespace tessel::platform::gtk
