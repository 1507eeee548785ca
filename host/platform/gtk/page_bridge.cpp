/*
 * Installs the two scripts and the message handler that can reply, which together link a page to
 * the host, and builds the scripts that push events into the page. A call made through
 * tesselHost.invoke travels as a numbered event to the bridge's world. That world posts it to the
 * handler and turns the reply or the error into an answer event, which settles the waiting promise
 * that has the same number. An event from the host runs __tesselHostEmit, which calls every
 * listener registered under its name.
 */
#include "platform/gtk/page_bridge.h"

#include <nlohmann/json.hpp>

namespace tessel::platform::gtk {
namespace {

// The page's world: the API the client calls. Calls go to the bridge's world as
// "tessel-host-invoke" events and come back as "tessel-host-answer" events, both carrying JSON
// text (text crosses worlds as it is).
constexpr std::string_view kPageScript = R"js((() => {
  if (window.tesselHost) return;
  const listeners = new Map();
  const waiting = new Map();
  let lastCall = 0;
  document.addEventListener('tessel-host-answer', (event) => {
    const { id, ok, text } = JSON.parse(event.detail);
    const call = waiting.get(id);
    if (!call) return;
    waiting.delete(id);
    if (!ok) {
      call.reject(text);
      return;
    }
    try { call.resolve(JSON.parse(text)); } catch (error) { call.reject(String(error)); }
  });
  Object.defineProperty(window, '__tesselHostEmit', {
    value: (event, payload) => {
      for (const handler of [...(listeners.get(event) ?? [])]) {
        try { handler(payload); } catch (error) { console.error(error); }
      }
    },
  });
  const host = {
    invoke(command, args = {}) {
      return new Promise((resolve, reject) => {
        const id = ++lastCall;
        waiting.set(id, { resolve, reject });
        const message = JSON.stringify({ command, args });
        document.dispatchEvent(
          new CustomEvent('tessel-host-invoke', { detail: JSON.stringify({ id, message }) }));
      });
    },
    listen(event, handler) {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event).add(handler);
      return () => { listeners.get(event)?.delete(handler); };
    },
  };
  Object.defineProperty(window, 'tesselHost', { value: Object.freeze(host) });
})();)js";

// The bridge's world: the only script that can reach the message handler.
constexpr std::string_view kChannelScript = R"js((() => {
  const channel = window.webkit.messageHandlers.tessel;
  const answer = (id, ok, text) => document.dispatchEvent(
    new CustomEvent('tessel-host-answer', { detail: JSON.stringify({ id, ok, text }) }));
  document.addEventListener('tessel-host-invoke', (event) => {
    if (typeof event.detail !== 'string') return;
    const { id, message } = JSON.parse(event.detail);
    channel.postMessage(String(message)).then(
      (text) => answer(id, true, text),
      (error) => answer(id, false, error instanceof Error ? error.message : String(error)));
  });
})();)js";

// A null world injects the script into the page's own world; in both cases the manager takes its
// own reference, so this one is released here.
void add_script(WebKitUserContentManager* content, std::string_view source, const char* world) {
  // Copied because a string_view need not end in a null character.
  const std::string text(source);
  WebKitUserScript* script =
      world == nullptr
          ? webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)
          : webkit_user_script_new_for_world(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                             nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace

void install_page_bridge(WebKitUserContentManager* content) {
  add_script(content, kChannelScript, kBridgeWorld);
  add_script(content, kPageScript, nullptr);
  // Registered only in the bridge's world, so the page's world has no
  // window.webkit.messageHandlers.tessel to post to.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kMessageHandler,
                                                                         kBridgeWorld);
}

// For example, ("ready", "{}") gives window.__tesselHostEmit && window.__tesselHostEmit("ready",
// {}); which does nothing if the page script has not defined the function.
std::string event_script(std::string_view event, std::string_view payload_json) {
  // The event name is JSON-encoded so that it becomes one quoted string; the payload is inserted
  // as given, so it must already be valid JSON.
  return "window.__tesselHostEmit && window.__tesselHostEmit(" +
         nlohmann::json(std::string(event)).dump() + ", " + std::string(payload_json) + ");";
}

}  // namespace tessel::platform::gtk
