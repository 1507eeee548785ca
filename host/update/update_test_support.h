#pragma once
// What the update tests share: a loopback update server, keys and signatures made by Debian's
// minisign, a clock driven by hand, and temporary folders.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <sodium.h>

#include "update/clock.h"

extern char** environ;

namespace tessel::update::testing {

// A fresh folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tessel-update-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string base64(const std::string& bytes) {
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating zero
  return text;
}

// Runs a program found on PATH with no input and no output; answers its exit status.
inline int run_program(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    throw std::runtime_error(args[0] + " cannot be started (scripts/install-deps installs it)");
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A key pair made by Debian's minisign, the tool that signs releases, and signatures made with it.
class MinisignKeys {
 public:
  explicit MinisignKeys(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    if (run_program({"minisign", "-G", "-W", "-p", public_path(), "-s", secret_path()}) != 0) {
      throw std::runtime_error("minisign could not make a key pair");
    }
  }

  // The public key file's text, and that text in base64 as the configuration carries it.
  std::string public_key_text() const { return read_file(public_path()); }
  std::string public_key_config() const { return base64(public_key_text()); }

  // The signature file's text for `bytes`: prehashed as minisign does by default, or legacy.
  // `comment` is the trusted comment, which must name the version the file is offered as.
  std::string sign(const std::string& bytes, const std::string& comment = "tessel 3.7.0",
                   bool legacy = false) {
    const auto file = folder_ / ("signed-" + std::to_string(++signed_));
    write_file(file, bytes);
    std::vector<std::string> args{"minisign", "-S",          "-s", secret_path(),
                                  "-m",       file.string(), "-t", comment};
    if (legacy) args.push_back("-l");
    if (run_program(args) != 0) throw std::runtime_error("minisign could not sign");
    return read_file(file.string() + ".minisig");
  }

 private:
  std::string public_path() const { return (folder_ / "key.pub").string(); }
  std::string secret_path() const { return (folder_ / "key.sec").string(); }

  std::filesystem::path folder_;
  int signed_ = 0;
};

// A self-signed certificate for 127.0.0.1, made by Debian's openssl, for an https server that a
// client told to trust it (and nothing else) can reach.
class LoopbackCertificate {
 public:
  explicit LoopbackCertificate(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    if (run_program({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                     key_path(), "-out", certificate_path(), "-days", "2", "-subj", "/CN=127.0.0.1",
                     "-addext", "subjectAltName=IP:127.0.0.1"}) != 0) {
      throw std::runtime_error("openssl could not make a certificate");
    }
  }
  std::string certificate_path() const { return (folder_ / "certificate.pem").string(); }
  std::string key_path() const { return (folder_ / "key.pem").string(); }

 private:
  std::filesystem::path folder_;
};

// The update server on loopback, over http or, given a certificate, https: every path answers
// what was last set for it, else 404.
class LoopbackServer {
 public:
  explicit LoopbackServer(const LoopbackCertificate* tls = nullptr)
      : server_(tls == nullptr ? std::make_unique<httplib::Server>()
                               : std::make_unique<httplib::SSLServer>(
                                     tls->certificate_path().c_str(), tls->key_path().c_str())),
        scheme_(tls == nullptr ? "http" : "https") {
    server_->set_keep_alive_timeout(1);
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      requests_.push_back(request.path);
      const auto found = routes_.find(request.path);
      if (found == routes_.end()) {
        response.status = 404;
        return;
      }
      const auto& route = found->second;
      if (!route.redirect.empty()) {
        response.set_redirect(route.redirect);
      } else if (route.unannounced) {
        // Sent in chunks, with no length announced beforehand.
        response.set_chunked_content_provider(
            "application/octet-stream", [body = route.body](std::size_t, httplib::DataSink& sink) {
              for (std::size_t at = 0; at < body.size(); at += 4096) {
                if (!sink.write(body.data() + at, std::min<std::size_t>(4096, body.size() - at)))
                  return false;
              }
              sink.done();
              return true;
            });
      } else {
        response.status = route.status;
        response.set_content(route.body, "application/octet-stream");
      }
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ < 0) throw std::runtime_error("cannot listen on loopback");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing to a loop that has not started yet, so let it start first.
    while (!server_->is_running()) std::this_thread::yield();
  }
  ~LoopbackServer() {
    server_->stop();
    thread_.join();
  }

  std::string url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  void serve(const std::string& path, std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    routes_[path] = {status, std::move(body)};
  }
  void serve_unannounced(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    routes_[path] = {200, std::move(body), {}, true};
  }
  void redirect(const std::string& path, std::string target) {
    std::lock_guard lock(mutex_);
    routes_[path] = {302, {}, std::move(target)};
  }
  std::vector<std::string> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  struct Route {
    int status = 200;
    std::string body;
    std::string redirect;
    bool unannounced = false;
  };
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<std::string> requests_;
};

// Time that passes only when a test says so.
class ManualClock final : public Clock {
 public:
  bool wait(std::chrono::seconds duration, std::stop_token stop) override {
    std::unique_lock lock(mutex_);
    waits_.push_back(duration);
    changed_.notify_all();
    const auto deadline = now_ + duration;
    return changed_.wait(lock, stop, [&] { return now_ >= deadline; });
  }

  void advance(std::chrono::seconds by) {
    std::lock_guard lock(mutex_);
    now_ += by;
    changed_.notify_all();
  }

  // Blocks until `count` waits have begun; false if that takes implausibly long, so that a
  // broken checker fails its test rather than hanging it.
  bool await_waits(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30),
                             [&] { return waits_.size() >= count; });
  }

  std::vector<std::chrono::seconds> waits() {
    std::lock_guard lock(mutex_);
    return waits_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::chrono::seconds now_{0};
  std::vector<std::chrono::seconds> waits_;
};

}  // namespace tessel::update::testing
