/*
 * Runs the real service binary as a child process and checks that a SIGKILL in the middle of a
 * bulk write loses no committed change and leaves no half-applied bulk. ServiceProcess spawns the
 * binary with its stdout piped back, reads the port from its listening line, and kills it on
 * request or in its destructor. The test seeds 400 drops, commits one bulk, stalls the next with a
 * fault, and kills the process. It then restarts on the same data folder and inspects the drops.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>

#include "service_fixture.h"

extern char** environ;

namespace tessel::service::testing {
namespace {

using nlohmann::json;

// The real tessel-service program on a free port, killed without warning when asked.
class ServiceProcess {
 public:
  explicit ServiceProcess(const std::filesystem::path& data) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end, and the child's copy of the read end is
    // closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string data_arg = data.string();
    // Port 0 lets the service take a free port, which it then prints on stdout.
    std::vector<char*> argv = {const_cast<char*>(TESSEL_SERVICE_BINARY),
                               const_cast<char*>("--port"),
                               const_cast<char*>("0"),
                               const_cast<char*>("--data"),
                               data_arg.data(),
                               const_cast<char*>("--test-api"),
                               nullptr};
    int spawned =
        posix_spawn(&pid_, TESSEL_SERVICE_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end, so fgets reaches end of file if the child exits without
    // printing a port.
    close(out[1]);
    if (spawned != 0) throw std::runtime_error("cannot start " TESSEL_SERVICE_BINARY);
    output_ = fdopen(out[0], "r");
    char line[256];
    // Reads lines until one matches the listening format; sscanf leaves port_ at 0 for any other
    // line.
    while (port_ == 0 && std::fgets(line, sizeof line, output_)) {
      std::sscanf(line, "listening on 127.0.0.1:%d", &port_);
    }
    if (port_ == 0) throw std::runtime_error("the service did not start");
  }
  ~ServiceProcess() {
    kill_now();
    if (output_) std::fclose(output_);
  }
  void kill_now() {
    // pid_ is -1 before a spawn and after a kill, so a repeated call and the destructor do
    // nothing.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    // Waiting reaps the killed child before pid_ is cleared.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  int port_ = 0;
};

std::vector<std::string> tags_of(const json& drop) {
  return drop["tags"].get<std::vector<std::string>>();
}

TEST(CrashTest, KillingTheProcessMidBulkLosesNoCommittedChangeAndKeepsNoHalfBulk) {
  TempFolder folder;
  std::string token;
  json ids;
  std::string last_change;
  {
    ServiceProcess first(folder.path());
    ServiceClient client(first.port());
    json drops = json::array();
    for (int i = 0; i < 400; ++i) drops.push_back({{"title", "drop " + std::to_string(i)}});
    json seeded =
        client.seed({{"users", {{{"email", "crash@example.com"}, {"signIn", true}}}},
                     {"workspaces", {{{"personalOf", "crash@example.com"}, {"drops", drops}}}}});
    token = seeded["users"][0]["token"];
    ids = seeded["workspaces"][0]["dropIds"];
    Caller me{token, ""};

    Answer committed = client.post("/api/tessel/drops/bulk",
                                   {{"ids", ids}, {"patch", {{"addTags", {"committed"}}}}}, me);
    ASSERT_EQ(committed.status, 200);
    // Keeps the time of the last committed change, to compare with a write made after the restart.
    last_change = committed.body["drops"][0]["updatedAt"];

    // The next bulk write stops halfway through its transaction; the process dies there.
    ASSERT_EQ(client
                  .post("/__test/faults",
                        {{"faults", {{{"route", "^/api/tessel/drops/bulk$"}, {"stallMs", 20000}}}}})
                  .status,
              204);
    // Sent on another thread because the stalled request does not answer.
    auto torn = std::async(std::launch::async, [&] {
      return client.post("/api/tessel/drops/bulk",
                         {{"ids", ids}, {"patch", {{"addTags", {"torn"}}}}}, me);
    });
    // Still unanswered after 1.5 seconds shows the write is held inside its 20-second stall.
    ASSERT_EQ(torn.wait_for(std::chrono::milliseconds(1500)), std::future_status::timeout);
    first.kill_now();
    // The request never gets an HTTP answer, so its status reads 0.
    EXPECT_EQ(torn.get().status, 0);
  }

  ServiceProcess second(folder.path());
  ServiceClient client(second.port());
  Caller me{token, ""};
  json listed = client.get("/api/tessel/drops", me).body;
  // All 400 drops remain, and each carries only committed, so nothing of the torn bulk was kept.
  ASSERT_EQ(listed["drops"].size(), 400u);
  for (const auto& drop : listed["drops"]) {
    EXPECT_EQ(tags_of(drop), std::vector<std::string>{"committed"}) << drop["id"];
  }
  // The change clock survives the restart: a new write sorts after every earlier one.
  json after = client
                   .send("PATCH", "/api/tessel/drops/" + ids[0].get<std::string>(),
                         json{{"favorite", true}}, me)
                   .body;
  EXPECT_GT(after["updatedAt"].get<std::string>(), last_change);
}

}  // namespace
}  // namespace tessel::service::testing
