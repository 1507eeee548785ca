/*
 * Registers bookmarks_read. The browsers argument is checked for strings, and the user folders and
 * filter are taken on the calling thread. The read then runs on a worker owned by the handler,
 * which replies with the entries' JSON or with a failure message.
 */
#include "bookmarks/bookmarks_commands.h"

#include <exception>
#include <memory>

#include "bookmarks/blocking_workers.h"
#include "bookmarks/bookmarks_reader.h"
#include "bookmarks/private_folder.h"

namespace tessel::bookmarks {
namespace {

std::optional<std::string> only_strings(const nlohmann::json& browsers) {
  for (const auto& browser : browsers) {
    // A message here refuses the whole call. The test expects the dispatcher to prefix it with the
    // command and key.
    if (!browser.is_string()) return "every browser name must be a string";
  }
  return std::nullopt;
}

BrowserFilter browser_filter(const nlohmann::json& args) {
  const auto browsers = args.find("browsers");
  // An absent key and a null key both give nullopt, which the test shows reads every browser: 13
  // entries either way.
  if (browsers == args.end() || browsers->is_null()) return std::nullopt;
  return browsers->get<std::vector<std::string>>();
}

}  // namespace

void register_bookmarks_commands(commands::Dispatcher& dispatcher, platform::SystemInfo& system,
                                 platform::Log& log) {
  // Owned by the command, so that the dispatcher's end waits for reads still in flight.
  auto workers = std::make_shared<BlockingWorkers>();
  dispatcher.add(
      "bookmarks_read", {{"browsers", commands::ArgType::array_or_null, only_strings}},
      [workers, &system, &log](const nlohmann::json& args, platform::BridgeReply reply) {
        // The reply is moved into the job, so it is called from the worker thread, not the
        // caller's. The log is captured by reference and must outlive the job.
        workers->run([folders = user_folders(system), browsers = browser_filter(args), &log,
                      reply = std::move(reply)] {
          platform::BridgeAnswer answer;
          try {
            const auto entries = read_bookmarks(folders, browsers, system_temp_folder(), log);
            answer = platform::BridgeAnswer::value(entries_json(entries));
          } catch (const std::exception& error) {
            // Only a fault of the reader itself gets here; the page must still get its answer.
            log.error(platform::target::bookmarks, std::string("bookmarks: ") + error.what());
            // The failure carries the same text as the log line, so the page sees why no entries
            // came.
            answer = platform::BridgeAnswer::failure(std::string("bookmarks: ") + error.what());
          }
          reply(std::move(answer));
        });
      });
}

}  // namespace tessel::bookmarks
