/*
 * Serves a generated SVG picture for a demo name: the name's std::hash picks a two-colour diagonal
 * gradient, and the name's first 24 characters, HTML-escaped, are written over it. The route only
 * matches lowercase letters, digits and hyphens.
 */
#include "seed/demo_media_routes.h"

#include <array>
#include <functional>

#include "core/text.h"

namespace tessel::service {
namespace {

Reply picture(Call& call) {
  static constexpr std::array<std::string_view, 8> kColours = {
      "#2383e2", "#448361", "#9065b0", "#dd2e44", "#d9730d", "#0f7b6c", "#cb912f", "#ad1a72"};
  std::string name = call.path_part(1);
  std::size_t hash = std::hash<std::string>{}(name);
  // The two colours come from the two lowest base-8 digits of the hash. For a hash of 83, from is
  // index 83 % 8 = 3 (#dd2e44) and to is index (83 / 8) % 8 = 2 (#9065b0).
  std::string from{kColours[hash % kColours.size()]};
  std::string to{kColours[(hash / kColours.size()) % kColours.size()]};
  std::string label = html_escape(name.substr(0, 24));
  Reply reply;
  reply.content_type = "image/svg+xml";
  reply.body =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"400\" viewBox=\"0 0 640 "
      "400\">"
      "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0\" "
      "stop-color=\"" +
      from + "\"/><stop offset=\"1\" stop-color=\"" + to +
      "\"/></linearGradient></defs><rect width=\"640\" height=\"400\" fill=\"url(#g)\"/>"
      "<text x=\"32\" y=\"368\" font-family=\"sans-serif\" font-size=\"28\" fill=\"#fff\" "
      "fill-opacity=\"0.85\">" +
      label + "</text></svg>";
  reply.headers.emplace_back("cache-control", "public, max-age=86400");
  return reply;
}

}  // namespace

void add_demo_media_routes(Router& router) {
  router.get(R"(/media/demo/([a-z0-9-]+)\.svg)", Access::Page, picture);
}

}  // namespace tessel::service
