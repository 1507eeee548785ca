// The real libcurl client against a loopback server.

#include "platform/posix/curl_http_client.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <latch>
#include <mutex>
#include <thread>

#include <httplib.h>

namespace tessel::platform::posix {
namespace {

// One mebibyte, far above any body these routes send, so no request here is cut off by the size
// limit.
constexpr std::size_t kLimit = 1 << 20;

class CurlHttpClientTest : public ::testing::Test {
 protected:
  CurlHttpClientTest() {
    server_.set_keep_alive_timeout(1);
    server_.Get("/file", [](const httplib::Request&, httplib::Response& response) {
      // Seven bytes with a NUL in the middle, so the body check also proves the answer is not cut
      // at the first zero byte.
      response.set_content(std::string("bin\0ary", 7), "application/octet-stream");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/file");
    });
    // Counts down the latch so the test knows the request has reached the server, then holds its
    // answer until teardown sets release_.
    server_.Get("/stalled", [this](const httplib::Request&, httplib::Response& response) {
      stalled_.count_down();
      std::unique_lock lock(mutex_);
      released_.wait(lock, [this] { return release_; });
      response.set_content("late", "text/plain");
    });
    // Binding to a free loopback port before listening lets url() build addresses as soon as the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing to a loop that has not started yet, so let it start first.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~CurlHttpClientTest() override {
    {
      std::lock_guard lock(mutex_);
      // Releasing the stalled handler first lets its thread return before the server is stopped
      // and joined.
      release_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  CurlHttpClient client_;
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::latch stalled_{1};
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

TEST_F(CurlHttpClientTest, AnswersStatusAndBodyAndFollowsRedirects) {
  for (const auto* path : {"/file", "/moved"}) {
    // A default stop token can never be stopped, so these requests run to their end.
    const auto answer = client_.get(url(path), kLimit, {});
    const auto* response = std::get_if<HttpResponse>(&answer);
    ASSERT_NE(response, nullptr) << path;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, std::string("bin\0ary", 7));
  }
  // A 404 is still an HttpResponse: only failures of the transfer itself become HttpError.
  const auto missing = client_.get(url("/missing"), kLimit, {});
  ASSERT_TRUE(std::holds_alternative<HttpResponse>(missing));
  EXPECT_EQ(std::get<HttpResponse>(missing).status, 404);
}

TEST_F(CurlHttpClientTest, OnlyHttpAndHttpsAreSpoken) {
  // Each of these schemes lies outside the client's protocol list, so the request is refused
  // before anything is fetched.
  for (const auto* address : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
    const auto answer = client_.get(address, kLimit, {});
    ASSERT_TRUE(std::holds_alternative<HttpError>(answer)) << address;
  }
  // Port 1 on loopback is expected to have no listener, so the connection itself fails.
  const auto refused = client_.get("http://127.0.0.1:1/", kLimit, {});
  ASSERT_TRUE(std::holds_alternative<HttpError>(refused));
}

TEST_F(CurlHttpClientTest, AStopRequestEndsATransferThatIsWaitingForTheServer) {
  std::stop_source stop;
  std::variant<HttpResponse, HttpError> answer;
  std::thread request([&] { answer = client_.get(url("/stalled"), kLimit, stop.get_token()); });
  // Waiting on the latch makes sure the request is inside the server's handler, not still
  // connecting, when the stop arrives.
  stalled_.wait();
  stop.request_stop();
  request.join();  // without the stop this would wait for the server's release in teardown
  ASSERT_TRUE(std::holds_alternative<HttpError>(answer));
  EXPECT_EQ(std::get<HttpError>(answer).message, "the transfer was stopped");
}

}  // namespace
}  // namespace tessel::platform::posix
