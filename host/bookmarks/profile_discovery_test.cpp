/*
 * Tests how user folders come from the environment, the order of store roots built from them, and
 * profile discovery over a copy of a test home folder. The environment comes from a fake system,
 * so no real folders are consulted.
 */
#include "bookmarks/profile_discovery.h"

#include <gtest/gtest.h>

#include "bookmarks/bookmarks_fixtures.h"
#include "platform/fake/fake_platform.h"

namespace tessel::bookmarks {
namespace {

namespace fs = std::filesystem;

const fs::path kHome = fs::path(TESSEL_SOURCE_DIR) / "host/bookmarks/testdata/home";

// user_folders sees only the given variables.
UserFolders folders_for(std::map<std::string, std::string> environment) {
  platform::fake::FakeSystemInfo system;
  system.environment = std::move(environment);
  return user_folders(system);
}

// A non-empty override gives both Windows folders under it and no Linux ones, whatever HOME says,
// while an empty override is ignored. A relative XDG_CONFIG_HOME falls back to HOME/.config, and
// an empty environment gives no folders at all.
TEST(UserFolders, TheOverrideReplacesEveryUserFolder) {
  const struct {
    std::map<std::string, std::string> environment;
    UserFolders folders;
  } cases[] = {
      {{{"TESSEL_BOOKMARKS_HOME", "/t"}, {"LOCALAPPDATA", "/l"}, {"HOME", "/h"}},
       {"/t/LocalAppData", "/t/AppData", std::nullopt, std::nullopt}},
      {{{"TESSEL_BOOKMARKS_HOME", ""}, {"LOCALAPPDATA", "/l"}, {"APPDATA", "/a"}},
       {"/l", "/a", std::nullopt, std::nullopt}},
      {{{"HOME", "/h"}}, {std::nullopt, std::nullopt, "/h", "/h/.config"}},
      {{{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/x"}}, {std::nullopt, std::nullopt, "/h", "/x"}},
      {{{"HOME", "/h"}, {"XDG_CONFIG_HOME", "relative"}},
       {std::nullopt, std::nullopt, "/h", "/h/.config"}},
      {{}, {}},
  };
  for (const auto& [environment, folders] : cases) {
    EXPECT_EQ(folders_for(environment), folders) << environment.size();
  }
}

// Only the local folder exists on disk: the other roots are listed without checking that they
// exist. Arc packages are found by listing Packages, so "Other.App" is skipped and the two Arc
// packages come out sorted by name.
TEST(StoreRoots, BrowsersInTheirOrderWindowsFoldersBeforeLinuxOnesArcPackagesByName) {
  const fixtures::ScratchFolder scratch;
  const auto local = scratch.path() / "local";
  for (const auto* package : {"TheBrowserCompany.Arc_b", "Other.App", "TheBrowserCompany.Arc_a"}) {
    fs::create_directories(local / "Packages" / package);
  }
  const auto roots =
      store_roots({local, fs::path("/roaming"), fs::path("/home/u"), fs::path("/home/u/.config")});

  std::vector<std::string> seen;
  for (const auto& root : roots) seen.push_back(root.browser + " " + root.folder.string());
  const auto arc = [&](const char* package) {
    return "arc " + (local / "Packages" / package / "LocalCache/Local/Arc/User Data").string();
  };
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "chrome " + (local / "Google/Chrome/User Data").string(),
                      "chrome /home/u/.config/google-chrome",
                      "chrome /home/u/.var/app/com.google.Chrome/config/google-chrome",
                      "edge " + (local / "Microsoft/Edge/User Data").string(),
                      "edge /home/u/.config/microsoft-edge",
                      "edge /home/u/.var/app/com.microsoft.Edge/config/microsoft-edge",
                      "brave " + (local / "BraveSoftware/Brave-Browser/User Data").string(),
                      "brave /home/u/.config/BraveSoftware/Brave-Browser",
                      "brave /home/u/.var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser",
                      "brave /home/u/snap/brave/current/.config/BraveSoftware/Brave-Browser",
                      arc("TheBrowserCompany.Arc_a"),
                      arc("TheBrowserCompany.Arc_b"),
                      "firefox /roaming/Mozilla/Firefox/Profiles",
                      "firefox /home/u/.mozilla/firefox",
                      "firefox /home/u/.config/mozilla/firefox",
                      "firefox /home/u/snap/firefox/common/.mozilla/firefox",
                      "firefox /home/u/.var/app/org.mozilla.firefox/.mozilla/firefox",
                  }));
  // No user folders means no roots, not even Arc ones.
  EXPECT_TRUE(store_roots({}).empty());
}

// "no-store" has no places.sqlite and is left out. The Firefox profiles come in byte order of
// their folder names, which differs from the order they were created in.
TEST(ProfileDiscovery, FindsProfilesWithAStoreNamedAsTheUserNamedThem) {
  const fixtures::ScratchFolder scratch;
  fs::copy(kHome, scratch.path(), fs::copy_options::recursive);
  const auto firefox = scratch.path() / "AppData/Mozilla/Firefox/Profiles";
  for (const auto* folder : {"xyz.default", "plain", "k3j2h1g0.default-release", "no-store"}) {
    fs::create_directories(firefox / folder);
    if (std::string_view(folder) != "no-store")
      fixtures::write_file(firefox / folder / "places.sqlite", "");
  }
  const auto roots = store_roots(folders_for({{"TESSEL_BOOKMARKS_HOME", scratch.path().string()}}));
  const auto local = scratch.path() / "LocalAppData";
  const auto chromium = [](std::string browser, std::string name, const fs::path& store) {
    return Profile{std::move(browser), std::move(name), StoreKind::chromium, store / "Bookmarks"};
  };
  const auto gecko = [&](std::string name, const char* folder) {
    return Profile{"firefox", std::move(name), StoreKind::firefox,
                   firefox / folder / "places.sqlite"};
  };
  const std::vector<Profile> everything{
      chromium("chrome", "Person 1", local / "Google/Chrome/User Data/Default"),
      chromium("chrome", "Work", local / "Google/Chrome/User Data/Profile 1"),
      chromium("edge", "Default", local / "Microsoft/Edge/User Data/Default"),
      chromium("brave", "Profile 1", local / "BraveSoftware/Brave-Browser/User Data/Profile 1"),
      chromium("arc", "Arc Home",
               local / "Packages/TheBrowserCompany.Arc_ttt1ap7aakyb4/LocalCache/Local/Arc/"
                       "User Data/Default"),
      gecko("default-release", "k3j2h1g0.default-release"),
      gecko("plain", "plain"),
      gecko("default", "xyz.default"),
  };
  EXPECT_EQ(discover_profiles(roots, std::nullopt), everything);

  // The Firefox profiles are the last three, because the Firefox roots come last in the root
  // order.
  const std::vector<Profile> only_firefox(everything.end() - 3, everything.end());
  EXPECT_EQ(discover_profiles(roots, std::vector<std::string>{"firefox"}), only_firefox);
  // Matching is exact, so "Chrome" does not match "chrome".
  EXPECT_TRUE(discover_profiles(roots, std::vector<std::string>{"Chrome", "safari"}).empty());
  EXPECT_TRUE(discover_profiles(roots, std::vector<std::string>{}).empty());
}

// Only a Local State whose info_cache holds a non-blank string name for the folder renames the
// profile, trimmed. A missing file, bad JSON, a blank or non-string name, or a wrong shape keeps
// the folder name.
TEST(ProfileDiscovery, WithoutAUsableLocalStateChromiumProfilesCarryTheirFolderNames) {
  const struct {
    std::optional<std::string> local_state;
    std::string name;
  } cases[] = {
      {R"({"profile": {"info_cache": {"Profile 1": {"name": " Work "}}}})", "Work"},
      {std::nullopt, "Profile 1"},
      {"{not json", "Profile 1"},
      {R"({"profile": {"info_cache": {"Profile 1": {"name": "   "}}}})", "Profile 1"},
      {R"({"profile": {"info_cache": {"Profile 1": {"name": 7}}}})", "Profile 1"},
      {R"({"profile": {"info_cache": ["Profile 1"]}})", "Profile 1"},
      {R"({"profile": []})", "Profile 1"},
  };
  for (const auto& [local_state, name] : cases) {
    const fixtures::ScratchFolder root;
    fixtures::write_file(root.path() / "Profile 1" / "Bookmarks", "{}");
    if (local_state) fixtures::write_file(root.path() / "Local State", *local_state);
    const auto profiles =
        discover_profiles({{"chrome", StoreKind::chromium, root.path()}}, std::nullopt);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].name, name) << local_state.value_or("no Local State");
  }
}

TEST(ProfileDiscovery, FirefoxProfileNamesAreWhatFollowsTheFirstDot) {
  const struct {
    std::string folder;
    std::string name;
  } cases[] = {
      {"x1y2z3w4.default-release", "default-release"},
      {"xyz.default", "default"},
      {"plain", "plain"},
      {"a.b.c", "b.c"},
      {".hidden", "hidden"},
      {"trailing.", "trailing."},
  };
  for (const auto& [folder, name] : cases) EXPECT_EQ(firefox_profile_name(folder), name);
}

}  // namespace
}  // namespace tessel::bookmarks
