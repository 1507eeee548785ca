#include "harness/harness_server.h"

#include <chrono>
#include <future>

#include <httplib.h>

namespace tessel::harness {
namespace {

constexpr auto kLongPoll = std::chrono::seconds(20);

void reply_json(httplib::Response& response, const nlohmann::json& body, int status = 200) {
  response.status = status;
  response.set_content(body.dump(), "application/json");
}

nlohmann::json parse_body(const httplib::Request& request) {
  return nlohmann::json::parse(request.body, nullptr, false);
}

}  // namespace

HarnessServer::HarnessServer(platform::fake::FakePlatform& platform)
    : platform_(platform), server_(std::make_unique<httplib::Server>()) {
  server_->set_keep_alive_timeout(1);
  routes();
}

HarnessServer::~HarnessServer() {
  stop();
}

int HarnessServer::bind(int port) {
  port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                    : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  return port_;
}

void HarnessServer::start() {
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

void HarnessServer::stop() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void HarnessServer::on_main(const std::function<void()>& task) {
  std::promise<void> finished;
  platform_.main.post([&] {
    task();
    finished.set_value();
  });
  finished.get_future().wait();
}

void HarnessServer::routes() {
  server_->Post("/invoke", [this](const httplib::Request& request, httplib::Response& response) {
    auto answer = std::make_shared<std::promise<platform::BridgeAnswer>>();
    auto result = answer->get_future();
    const auto origin = request.get_header_value("Origin");
    const auto page =
        origin.empty() ? "http://127.0.0.1:" + std::to_string(port_) + "/" : origin + "/";
    platform_.main.post([this, answer, page, body = request.body] {
      auto* window = platform_.window();
      if (window == nullptr) {
        answer->set_value(platform::BridgeAnswer::failure("the host has no window yet"));
        return;
      }
      window->handlers.bridge_message(page, body, [answer](platform::BridgeAnswer reply) {
        answer->set_value(std::move(reply));
      });
    });
    const auto reply = result.get();
    if (reply.ok) {
      reply_json(response, {{"ok", nlohmann::json::parse(reply.text)}});
    } else {
      reply_json(response, {{"error", reply.text}});
    }
  });

  server_->Get("/events", [this](const httplib::Request& request, httplib::Response& response) {
    const std::size_t after =
        request.has_param("after") ? std::stoul(request.get_param_value("after")) : 0;
    const auto deadline = std::chrono::steady_clock::now() + kLongPoll;
    nlohmann::json events = nlohmann::json::array();
    while (events.empty() && std::chrono::steady_clock::now() < deadline) {
      on_main([&] {
        auto* window = platform_.window();
        if (window == nullptr) return;
        for (std::size_t seq = after + 1; seq <= window->events.size(); ++seq) {
          const auto& event = window->events[seq - 1];
          events.push_back({{"seq", seq},
                            {"event", event.name},
                            {"payload", nlohmann::json::parse(event.payload)}});
        }
      });
      if (events.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    reply_json(response, events);
  });

  server_->Post(
      "/control/deep-links", [this](const httplib::Request& request, httplib::Response& response) {
        const auto body = parse_body(request);
        if (!body.is_object() || !body.contains("links") || !body["links"].is_array()) {
          reply_json(response, {{"error", "expected {\"links\": [...]}"}}, 400);
          return;
        }
        platform_.app.start_second_instance(body["links"].get<std::vector<std::string>>());
        on_main([] {});  // delivered before the answer
        reply_json(response, nullptr);
      });

  server_->Post("/control/page-load", [this](const httplib::Request&, httplib::Response& response) {
    on_main([this] {
      if (auto* window = platform_.window()) window->handlers.load_started();
    });
    reply_json(response, nullptr);
  });

  server_->Get("/control/opened", [this](const httplib::Request&, httplib::Response& response) {
    reply_json(response, platform_.link_opener.opened());
  });

  server_->Get("/control/window", [this](const httplib::Request&, httplib::Response& response) {
    nlohmann::json state;
    on_main([&] {
      const auto* window = platform_.window();
      if (window == nullptr) return;
      state = {{"visible", window->visible},
               {"maximized", window->maximized},
               {"minimized", window->minimized},
               {"focused", window->focused},
               {"fullscreen", window->fullscreen},
               {"closed", window->closed},
               {"calls", window->calls}};
    });
    reply_json(response, state);
  });

  // Everything else is the embedded client, answered exactly as the app's own scheme answers.
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    auto* window = platform_.window();
    if (window == nullptr) {
      response.status = 503;
      return;
    }
    const auto asset = window->handlers.asset(request.path.substr(1));
    response.status = asset.status;
    for (const auto& [name, value] : asset.headers) response.set_header(name, value);
    response.set_content(asset.body, asset.content_type);
  });
}

}  // namespace tessel::harness
