// Installing a new executable for real, in temporary folders, and starting it again after the
// installing process has ended.

#include "platform/posix/executable_installer.h"

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "update/update_test_support.h"

namespace tessel::platform::posix {
namespace {

namespace fs = std::filesystem;
using update::testing::read_file;
using update::testing::TempDir;
using update::testing::write_file;

// Names of everything in the folder, used to show that no staged update file is left behind.
std::vector<std::string> folder_entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(ExecutableInstaller, NamesItsDownloadForThisSystem) {
  const auto target = ExecutableInstaller("/x").target();
  EXPECT_EQ(target.os, "linux");
  EXPECT_EQ(target.arch, "x86_64");
  EXPECT_EQ(target.bundle_type, "executable");
}

TEST(ExecutableInstaller, ReplacesTheProgramKeepingItsPermissions) {
  TempDir folder;
  const auto program = folder.path() / "tessel";
  write_file(program, "old version");
  // A mode other than the installer's 0755 fallback, so the later check proves the old program's
  // permissions were carried over.
  fs::permissions(program, fs::perms(0750));
  // Starts like an ELF file and runs past a megabyte of NUL bytes, so the whole content, zeros
  // included, must reach the file.
  const std::string bytes =
      "\x7f"
      "ELF" +
      std::string(1'000'000, '\0') + "end";

  ASSERT_EQ(ExecutableInstaller(program.string()).install(bytes, false), std::nullopt);
  EXPECT_EQ(read_file(program), bytes);
  EXPECT_EQ(fs::status(program).permissions(), fs::perms(0750));
  EXPECT_EQ(folder_entries(folder.path()), std::vector<std::string>{"tessel"});  // nothing staged
}

TEST(ExecutableInstaller, RefusesWithoutChangingAnything) {
  TempDir folder;
  const auto owned_by_other = folder.path() / "other";
  fs::create_directory(owned_by_other);
  auto program = owned_by_other / "tessel";
  write_file(program, "old version");
  // As root the folder can be given to another user's id; otherwise a root-owned folder gives the
  // same refusal without chown.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(owned_by_other.c_str(), 65534, 65534), 0);
  } else {
    program = "/tessel-not-here";  // the root folder belongs to root
  }
  // Each case is refused at a different check: folder ownership, a folder that cannot be read, and
  // an empty path.
  const struct {
    std::string path;
    std::string error_start;
  } cases[] = {
      {program.string(), program.parent_path().string() + " belongs to another user"},
      {(folder.path() / "missing" / "tessel").string(),
       "cannot read " + (folder.path() / "missing").string()},
      {"", "the running program's path is unknown"},
  };
  for (const auto& [path, error_start] : cases) {
    const auto error = ExecutableInstaller(path).install("new version", false);
    ASSERT_TRUE(error.has_value()) << path;
    EXPECT_TRUE(error->starts_with(error_start)) << *error;
  }
  // Only as root does the refused program sit in a folder this test made, so only then is its
  // untouched content checked.
  if (::geteuid() == 0) {
    EXPECT_EQ(read_file(program), "old version");
    EXPECT_EQ(folder_entries(owned_by_other), std::vector<std::string>{"tessel"});
  }
}

// Reads `fd` to its end, giving up after 30 s of silence.
std::string read_to_end(int fd) {
  std::string text;
  char buffer[256];
  pollfd poll_fd{fd, POLLIN, 0};
  // A poll that returns zero after 30 s of silence, or fails, ends the loop, as does end of file.
  while (::poll(&poll_fd, 1, 30'000) > 0) {
    const auto count = ::read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

TEST(ExecutableInstaller, RestartsTheNewVersionOnlyOnceTheInstallingProcessHasEnded) {
  TempDir folder;
  const auto program = folder.path() / "tessel";
  write_file(program, "old version");
  fs::permissions(program, fs::perms(0755));

  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  // The install runs in a child so that its exit, not the test's, is what releases the restarted
  // program.
  const pid_t installing = ::fork();
  ASSERT_GE(installing, 0);
  if (installing == 0) {
    // The installing process: its output, and so the new version's, goes into the pipe.
    ::dup2(output[1], STDOUT_FILENO);
    ::close(output[0]);
    ::close(output[1]);
    // The new version is a shell script that prints one line, so its output shows that it was
    // started.
    const auto error =
        ExecutableInstaller(program.string()).install("#!/bin/sh\necho restarted\n", true);
    // This line is written before _exit, and the restarted copy runs only once this process is
    // gone, so its words come second.
    const std::string said = error ? "failed: " + *error + "\n" : "exiting\n";
    [[maybe_unused]] auto written = ::write(STDOUT_FILENO, said.data(), said.size());
    ::_exit(0);
  }
  ::close(output[1]);
  // The read ends only when every writer has closed, including the stdout that the restarted
  // program inherits, so both lines are collected.
  const auto said = read_to_end(output[0]);
  ::close(output[0]);
  int status = 0;
  ::waitpid(installing, &status, 0);
  EXPECT_EQ(said, "exiting\nrestarted\n");
}

}  // namespace
}  // namespace tessel::platform::posix
