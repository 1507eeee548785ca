/*
 * Builds a fixed demo scenario document with users, a personal workspace and a team workspace,
 * each holding projects and generated drops. `DemoWriter` draws every varying value from one
 * `std::mt19937` with a constant seed, picking entries from the tables below and random numbers in
 * set ranges. `drops` rolls a kind for each drop, calls that kind's builder, then adds save time,
 * tags, flags, project and author fields shared by all kinds. All draws come from the same engine
 * in call order, so any change to the order or count of draws shifts every value after it,
 * including those of later workspaces. The output repeats exactly for the same inputs, given the
 * same standard library, since the distributions' algorithms are left to the library.
 */
#include "seed/demo_data.h"

#include <array>
#include <random>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace tessel::service {
namespace {

using nlohmann::json;

// A sample author; `handle` goes into the avatar picture name and into social post URLs.
struct Person {
  std::string_view name;
  std::string_view handle;
};

// A title and a text pair reused across tables: for notes `summary` is the note body, and for
// repositories `title` is the owner/name path put into the GitHub URL.
struct Item {
  std::string_view title;
  std::string_view summary;
};

constexpr std::array<Person, 12> kAuthors = {{{"Ada Park", "adapark"},
                                              {"Marco Bellini", "marcob"},
                                              {"Sun-hee Lim", "sunhee.lim"},
                                              {"Jonas Weber", "jweber"},
                                              {"Priya Raman", "priyaraman"},
                                              {"Tom Okafor", "tomokafor"},
                                              {"Lena Novak", "lenanovak"},
                                              {"Hiro Tanaka", "hirotanaka"},
                                              {"Chloe Martin", "chloem"},
                                              {"Diego Alvarez", "diegoa"},
                                              {"Yuna Choi", "yunachoi"},
                                              {"Sam Fischer", "samfischer"}}};

constexpr std::array<Item, 24> kArticles = {{
    {"How SQLite handles concurrent writers",
     "A tour of WAL mode, busy timeouts and why one writer at a time is usually enough."},
    {"The quiet power of boring technology",
     "An argument for choosing well-understood tools and spending novelty where it matters."},
    {"Designing calm interfaces",
     "Notes on reducing noise in product design: fewer badges, softer motion, clearer defaults."},
    {"A field guide to Korean street food",
     "From tteokbokki to hotteok, what to eat at Seoul's night markets and where to find it."},
    {"Why your team's documentation rots",
     "Docs decay when nobody owns them; the fix is small habits, not a new wiki."},
    {"Understanding CSS container queries",
     "Components that respond to their container instead of the viewport, with practical "
     "examples."},
    {"The economics of open source maintenance",
     "Who pays for the libraries everyone depends on, and what happens when nobody does."},
    {"Sourdough without the stress",
     "A forgiving schedule for weekday bread, with timings that fit around work."},
    {"What makes a great code review",
     "Review for understanding first, style last; keep changes small enough to read in one "
     "sitting."},
    {"Typography basics for developers",
     "Line length, scale and rhythm: the handful of rules that make text pleasant to read."},
    {"The case for writing things down",
     "Why teams that write decisions down move faster and argue less."},
    {"Inside the Kyoto machiya revival",
     "How old townhouses are being restored as homes, cafes and small hotels."},
    {"A gentle introduction to vector search",
     "Embeddings, nearest neighbours and when plain keyword search is still the better choice."},
    {"Rust ownership explained with boxes",
     "A visual way to think about moves, borrows and lifetimes."},
    {"Remote work rituals that actually help",
     "Async updates, focus blocks and the one meeting worth keeping."},
    {"The hidden cost of dark patterns",
     "Short-term conversion gains that quietly erode trust and retention."},
    {"Cooking with seasonal vegetables in autumn",
     "Squash, mushrooms and chestnuts: simple recipes for the colder months."},
    {"How to plan a product launch checklist",
     "Everything from release notes to support macros, in the order you need it."},
    {"Notes on building a personal knowledge base",
     "Capture quickly, organise later, and review on a schedule you will keep."},
    {"The architecture of modern web browsers",
     "Processes, sandboxes and the rendering pipeline from HTML to pixels."},
    {"Climate-friendly building materials",
     "Mass timber, hempcrete and recycled steel compared on cost and carbon."},
    {"A beginner's guide to film photography",
     "Choosing a camera, picking film stocks and getting your first roll developed."},
    {"Pricing pages that convert",
     "Anchor plans, clear limits and honest comparisons beat clever copy."},
    {"Accessibility wins you can ship this week",
     "Focus styles, labels, contrast and other fixes that take minutes."},
}};

// The video titles and summaries for YouTube links; their URLs get a random 11-character code
// rather than anything derived from the title.
constexpr std::array<Item, 10> kVideos = {{
    {"Building a keyboard from scratch",
     "Soldering, switches and keycaps: a full custom keyboard build in one sitting."},
    {"The making of a Japanese chef's knife",
     "A blacksmith in Sakai forges, grinds and sharpens a gyuto."},
    {"Database indexing in 12 minutes", "B-trees, covering indexes and how to read a query plan."},
    {"A walk through Seoul in the rain",
     "Ambient footage of Bukchon and Ikseon-dong on a rainy afternoon."},
    {"Design systems at scale",
     "A conference talk on tokens, components and keeping many teams consistent."},
    {"How jet engines work", "An animated explanation of compressors, combustion and thrust."},
    {"Perfect pan pizza at home", "A cast iron method with a crisp base and an airy crust."},
    {"The history of the typewriter", "From the Sholes and Glidden to the IBM Selectric."},
    {"Intro to generative art with code",
     "Noise fields, particles and colour palettes in a short live session."},
    {"Minimalist desk setup tour", "Cable management, lighting and a standing desk on a budget."},
}};

constexpr std::array<Item, 8> kRepositories = {{
    {"sqlite/sqlite", "The SQLite source tree: a small, fast, self-contained SQL database engine."},
    {"nlohmann/json", "JSON for Modern C++: a single-header library with an intuitive syntax."},
    {"yhirose/cpp-httplib", "A C++ header-only HTTP and HTTPS server and client library."},
    {"tailwindlabs/tailwindcss", "A utility-first CSS framework for rapid UI development."},
    {"facebook/react", "The library for web and native user interfaces."},
    {"microsoft/playwright", "A framework for web testing and automation across browsers."},
    {"rust-lang/rust", "Empowering everyone to build reliable and efficient software."},
    {"excalidraw/excalidraw", "A virtual whiteboard for sketching hand-drawn diagrams."},
}};

// Post texts used as the body of social links and Instagram images.
constexpr std::array<std::string_view, 14> kPosts = {
    "Shipping small changes every day beats one big release a month. Our incident count halved.",
    "Hot take: most dashboards should be a weekly email.",
    "Finally finished the ceramics course. Three bowls, one of which actually holds soup.",
    "If your onboarding needs a video, your product needs a better first screen.",
    "Spent the weekend in Gyeongju. The tumuli at sunset are unreal.",
    "A reminder that 'later' is not a project plan.",
    "We replaced a 40-step deploy doc with one script and a checklist of three items.",
    "Best advice I got as a new manager: protect your team's focus like it's the budget.",
    "New espresso grinder day. Dialled in at 14 clicks, 18g in, 36g out, 28 seconds.",
    "The best feature we launched this year was deleting three settings nobody understood.",
    "Reading list for the flight: two novels, one book on urban design, zero work docs.",
    "Our design critique rule: describe what you see before you say what you think.",
    "Tiny habit that works: write tomorrow's first task before closing the laptop.",
    "Trying a no-meeting Wednesday. Week one: wrote more code than the previous two weeks.",
};

// Note titles with bodies in `summary`; `note_drop` stores the body under `note`.
constexpr std::array<Item, 10> kNotes = {{
    {"Ideas for the team offsite",
     "- Morning: retro on the last quarter\n- Afternoon: hike or cooking class\n- Evening: dinner "
     "near the river\n\nBook the venue before the 15th."},
    {"Groceries for the week",
     "- Rice, kimchi, tofu\n- Spinach and mushrooms\n- Eggs, milk\n- Coffee beans (medium roast)"},
    {"Questions for the landlord",
     "1. Can we paint the bedroom?\n2. Who fixes the boiler?\n3. Is there storage in the "
     "basement?"},
    {"Book notes: The Design of Everyday Things",
     "Affordances tell you what is possible; signifiers tell you where to act. Good feedback is "
     "immediate and informative."},
    {"Launch day runbook",
     "## Before\n- Freeze merges at noon\n- Check status page\n\n## After\n- Watch error rates for "
     "2 hours\n- Post in #announcements"},
    {"Gift ideas",
     "Mum: a ceramic teapot. Jae: film camera strap. Lena: that cookbook from the market."},
    {"Kyoto itinerary draft",
     "Day 1: Fushimi Inari early, Nishiki market.\nDay 2: Arashiyama, bamboo grove, river "
     "walk.\nDay 3: Philosopher's Path, Ginkaku-ji."},
    {"Interview questions for designers",
     "- Walk me through a project you would redo\n- How do you handle feedback you disagree "
     "with?\n- What do you read?"},
    {"Meeting notes: pricing review",
     "Decision: keep the free plan, raise storage to 5 GB. Follow-up: draft the announcement by "
     "Friday."},
    {"Podcast episode ideas",
     "1. Tools we stopped using\n2. Writing in public\n3. The cost of context switching"},
}};

// One uploadable file; `file_class` decides whether the drop gets extracted text and whether it
// gets a thumbnail, and `size` is copied as is.
struct FileSpec {
  std::string_view name;
  std::string_view mime;
  std::string_view file_class;
  int size;
};

// Every name here has an extension after its last dot, which `file_drop` splits off as `ext`.
constexpr std::array<FileSpec, 12> kFiles = {{
    {"Q3 roadmap.pdf", "application/pdf", "document", 1843211},
    {"Brand guidelines.pdf", "application/pdf", "document", 5520371},
    {"Budget 2025.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
     "spreadsheet", 88231},
    {"Investor update.pptx",
     "application/vnd.openxmlformats-officedocument.presentationml.presentation", "presentation",
     3211450},
    {"Contract draft.docx",
     "application/vnd.openxmlformats-officedocument.wordprocessingml.document", "document", 45120},
    {"Team photo.jpg", "image/jpeg", "image", 2342199},
    {"Product demo.mp4", "video/mp4", "video", 48211923},
    {"Interview recording.m4a", "audio/mp4", "audio", 12011843},
    {"Design assets.zip", "application/zip", "archive", 23110442},
    {"Meeting notes.md", "text/markdown", "document", 4211},
    {"Survey results.csv", "text/csv", "spreadsheet", 120331},
    {"config.json", "application/json", "code", 2210},
}};

// Used both for drop tags and for the titles of Pinterest moodboards.
constexpr std::array<std::string_view, 20> kTags = {
    "design",    "engineering",  "cooking", "travel",  "productivity", "ai",     "photography",
    "startup",   "reading-list", "music",   "climate", "history",      "ux",     "css",
    "databases", "health",       "finance", "korea",   "architecture", "writing"};

// Hosts for article URLs, both in web links and in links shared through messaging sources.
constexpr std::array<std::string_view, 6> kWebSites = {"medium.com",      "nytimes.com",
                                                       "theverge.com",    "smashingmagazine.com",
                                                       "arstechnica.com", "seriouseats.com"};

// Platforms for `message_drop`; `linkedin` is written out as `web` there, and only `slack` and
// `agent` get extra fields.
constexpr std::array<std::string_view, 11> kMessageSources = {
    "slack", "email",   "telegram", "whatsapp", "kakao",   "messenger",
    "teams", "discord", "capture",  "agent",    "linkedin"};

// Draws everything from one seeded engine, so the document is the same on every run.
class DemoWriter {
 public:
  // The seed is a member initializer, so every writer starts the same sequence; `now` anchors
  // every timestamp it writes.
  DemoWriter(std::string media_base, Millis now) : media_base_(std::move(media_base)), now_(now) {}

  // Returns `count` drop objects; `members` feeds `addedBy` and `projects` holds project names to
  // attach.
  json drops(int count, const std::vector<std::string>& members,
             const std::vector<std::string>& projects);

 private:
  template <typename T, std::size_t N>
  const T& pick(const std::array<T, N>& items) {
    // Uniform over all N entries; N must be at least 1, since N - 1 would otherwise wrap.
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random_)];
  }
  // Both bounds are inclusive, as with `std::uniform_int_distribution`.
  int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // Draws 1 to 100 and succeeds when the draw is at most `percent`, so 0 never succeeds and 100
  // always does; a draw is taken either way.
  bool chance(int percent) { return number(1, 100) <= percent; }
  std::string digits(int count);
  std::string code(int count);
  std::string picture(const std::string& seed) const;
  json author(const Person& person) const;
  json tags();
  json categories(std::string_view main);
  json link_drop();
  json image_drop();
  json file_drop();
  json note_drop();
  json message_drop();

  // One engine for the whole writer, so both workspaces' drops come from a single continuing
  // sequence.
  std::mt19937 random_{20240501};
  std::string media_base_;
  Millis now_;
  // Counts images across every `drops` call, so picture names stay distinct across both
  // workspaces.
  int serial_ = 0;
};

// The first digit is drawn from 1 to 9 and the rest from 0 to 9, so the result never starts with
// zero; `digits(3)` gives a value from 100 to 999.
std::string DemoWriter::digits(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>('0' + number(i == 0 ? 1 : 0, 9)));
  return out;
}

// Each character is a uniform draw over the 62 letters and digits of `kAlphabet`, one draw per
// character.
std::string DemoWriter::code(int count) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string out;
  for (int i = 0; i < count; ++i) {
    out.push_back(kAlphabet[static_cast<std::size_t>(number(0, kAlphabet.size() - 1))]);
  }
  return out;
}

// Pictures are SVGs under the service's demo media path; the seed goes through `slugify`, so a
// seed such as `avatar-adapark` yields `<media_base>/media/demo/<slug>.svg`.
std::string DemoWriter::picture(const std::string& seed) const {
  return media_base_ + "/media/demo/" + slugify(seed) + ".svg";
}

// The avatar seed is `avatar-` plus the handle, so each author always gets the same avatar URL.
json DemoWriter::author(const Person& person) const {
  return {{"name", person.name},
          {"handle", person.handle},
          {"avatarUrl", picture(std::string{"avatar-"} + std::string{person.handle})}};
}

// Draws 0 to 3 tags and drops repeats, so the array holds that many distinct tags or fewer; two
// draws of `ux` give one `ux`.
json DemoWriter::tags() {
  json out = json::array();
  int count = number(0, 3);
  for (int i = 0; i < count; ++i) {
    std::string tag{pick(kTags)};
    if (std::find(out.begin(), out.end(), tag) == out.end()) out.push_back(tag);
  }
  return out;
}

// The main category always comes first; one time in five a second is added, `tools` after
// `inspiration` and `inspiration` after anything else.
json DemoWriter::categories(std::string_view main) {
  json out = json::array({main});
  if (chance(20)) out.push_back(main == "inspiration" ? "tools" : "inspiration");
  return out;
}

// A roll of 0 to 9 picks the shape: 0 to 3 an article (40%), 4 and 5 a YouTube video (20%), 6 a
// GitHub repository (10%), 7 to 9 a social post (30%).
json DemoWriter::link_drop() {
  json drop;
  int shape = number(0, 9);
  if (shape <= 3) {
    const Item& item = pick(kArticles);
    std::string site{pick(kWebSites)};
    // Only articles get a `text` longer than their summary; one in six or seven is filed under
    // `recipes` instead of `articles`.
    drop = {
        {"kind", "link"},
        {"platform", "web"},
        {"url", "https://" + site + "/" + slugify(item.title)},
        {"title", item.title},
        {"summary", item.summary},
        {"text", std::string{item.summary} + "\n\nThe full article goes into the details, "
                                             "with examples and a short list of further reading."},
        {"categories", categories(chance(15) ? "recipes" : "articles")},
        {"thumbnailUrl", picture(std::string{"article-"} + std::string{item.title})}};
  } else if (shape <= 5) {
    // Videos carry an author and full stats with likes, views and comments.
    const Item& item = pick(kVideos);
    drop = {{"kind", "link"},
            {"platform", "youtube"},
            {"url", "https://www.youtube.com/watch?v=" + code(11)},
            {"title", item.title},
            {"summary", item.summary},
            {"author", author(pick(kAuthors))},
            {"stats",
             {{"likes", number(10, 90000)},
              {"views", number(1000, 4000000)},
              {"comments", number(0, 3000)}}},
            {"categories", categories("videos")},
            {"thumbnailUrl", picture(std::string{"video-"} + std::string{item.title})}};
  } else if (shape == 6) {
    // Repositories set `text` equal to `summary`, and their stats have only likes, with views and
    // comments null.
    const Item& item = pick(kRepositories);
    drop = {{"kind", "link"},
            {"platform", "github"},
            {"url", "https://github.com/" + std::string{item.title}},
            {"title", item.title},
            {"summary", item.summary},
            {"text", item.summary},
            {"categories", categories("tools")},
            {"stats", {{"likes", number(100, 90000)}, {"views", nullptr}, {"comments", nullptr}}}};
  } else {
    // The social platform decides the URL shape below; each uses the author's handle except
    // Reddit, which uses a random post code under one subreddit.
    static constexpr std::array<std::string_view, 7> kSocial = {
        "x", "threads", "reddit", "linkedin", "bluesky", "facebook", "tiktok"};
    std::string platform{pick(kSocial)};
    const Person& person = pick(kAuthors);
    std::string handle{person.handle};
    // The nested conditional picks by platform, and TikTok is the fallback for any name not
    // matched before it.
    std::string url =
        platform == "x"         ? "https://x.com/" + handle + "/status/" + digits(19)
        : platform == "threads" ? "https://www.threads.net/@" + handle + "/post/" + code(11)
        : platform == "reddit"  ? "https://www.reddit.com/r/productivity/comments/" + code(7) + "/"
        : platform == "linkedin"
            ? "https://www.linkedin.com/posts/" + handle + "_activity-" + digits(19)
        : platform == "bluesky"
            ? "https://bsky.app/profile/" + handle + ".bsky.social/post/" + code(13)
        : platform == "facebook" ? "https://www.facebook.com/" + handle + "/posts/" + digits(16)
                                 : "https://www.tiktok.com/@" + handle + "/video/" + digits(19);
    // Social posts have no title by default; their text is a random post and their stats leave
    // views null.
    drop = {
        {"kind", "link"},
        {"platform", platform},
        {"url", url},
        {"text", pick(kPosts)},
        {"author", author(person)},
        {"stats", {{"likes", number(0, 12000)}, {"views", nullptr}, {"comments", number(0, 400)}}},
        {"categories", categories("inspiration")}};
    // Only Reddit posts get a title, borrowed from a random article.
    if (platform == "reddit") drop["title"] = std::string{pick(kArticles).title};
  }
  // Publication lies 2 to 900 whole days before `now`; a draw of 30 puts it 30 × 86,400,000 ms
  // earlier. Notes, images, files and messages have no `publishedAt`.
  drop["publishedAt"] = format_timestamp(now_ - number(2, 900) * 86400000LL);
  return drop;
}

// Images come from Instagram, Pinterest or a direct upload, one third each.
json DemoWriter::image_drop() {
  static constexpr std::array<std::string_view, 3> kSources = {"instagram", "pinterest", "upload"};
  std::string platform{pick(kSources)};
  // The serial is incremented before use, so the first image is `photo-1`; the media item and the
  // thumbnail share one picture URL.
  std::string name = "photo-" + std::to_string(++serial_);
  // Width stays at 1200 while height varies from 800 to 1600.
  json media = json::array({{{"type", "image"},
                             {"url", picture(name)},
                             {"width", 1200},
                             {"height", number(800, 1600)}}});
  json drop = {
      {"kind", "image"},
      {"platform", platform},
      {"media", media},
      {"thumbnailUrl", picture(name)},
      {"categories", categories("inspiration")},
      {"summary", "A photo saved for later: colours, composition and light worth keeping."}};
  // Instagram images get a URL, an author and post text; Pinterest ones get a pin URL and a
  // moodboard title; uploads get only a `.jpg` title and no URL.
  if (platform == "instagram") {
    const Person& person = pick(kAuthors);
    drop["url"] = "https://www.instagram.com/p/" + code(11) + "/";
    drop["author"] = author(person);
    drop["text"] = std::string{pick(kPosts)};
  } else if (platform == "pinterest") {
    drop["url"] = "https://www.pinterest.com/pin/" + digits(18) + "/";
    drop["title"] = "Moodboard: " + std::string{pick(kTags)};
  } else {
    drop["title"] = name + ".jpg";
  }
  return drop;
}

// Builds an uploaded file drop from one of the fixed file specs.
json DemoWriter::file_drop() {
  const FileSpec& spec = pick(kFiles);
  std::string name{spec.name};
  // Takes the text after the last dot, lowercased; a name without a dot would give the whole name,
  // since `npos + 1` wraps to 0.
  std::string ext = to_lower(name.substr(name.rfind('.') + 1));
  // Documents, spreadsheets, presentations and code count as having text, which sets `textStatus`,
  // the summary and the extracted `text`.
  bool has_text = spec.file_class == "document" || spec.file_class == "spreadsheet" ||
                  spec.file_class == "presentation" || spec.file_class == "code";
  // Takes one raw value from the engine for the file id, which also advances the same sequence the
  // distributions use.
  std::mt19937::result_type id_seed = random_();
  json file = {{"id", "file_" + std::to_string(id_seed)},
               {"name", name},
               {"ext", ext},
               {"mime", spec.mime},
               {"size", spec.size},
               {"class", spec.file_class},
               {"state", "ready"},
               {"textStatus", has_text ? "ready" : "none"},
               {"version", number(1, 3)}};
  // Files get no categories, and their summary is null when the class has no text.
  json drop = {
      {"kind", "file"},
      {"platform", "upload"},
      {"title", name},
      {"file", file},
      {"summary", has_text ? json("Shared file with the team's latest numbers and decisions.")
                           : json(nullptr)},
      {"categories", json::array()}};
  if (has_text) drop["text"] = "Extracted text of " + name + ".";
  // Only image and video files get a thumbnail; in `kFiles` that is the photo and the demo video.
  if (spec.file_class == "image" || spec.file_class == "video") {
    drop["thumbnailUrl"] = picture(name);
  }
  return drop;
}

// Notes use no randomness beyond the table pick, so the same notes recur when there are more notes
// than table entries.
json DemoWriter::note_drop() {
  const Item& item = pick(kNotes);
  return {{"kind", "note"},
          {"platform", "web"},
          {"title", item.title},
          {"note", item.summary},
          {"categories", json::array()}};
}

// A shared article arriving through a messaging source: stored as a link whose platform is the
// source name.
json DemoWriter::message_drop() {
  std::string platform{pick(kMessageSources)};
  const Item& item = pick(kArticles);
  std::string site{pick(kWebSites)};
  json drop = {{"kind", "link"},
               {"platform", platform},
               {"url", "https://" + site + "/" + slugify(item.title)},
               {"title", item.title},
               {"summary", item.summary},
               {"categories", categories("articles")}};
  // Slack drops get a channel id with a random 4-character suffix and a permalink ending in a
  // random 10-digit stamp.
  if (platform == "slack") {
    std::string ts = digits(10);
    drop["slack"] = {{"channelId", "C04DEMO" + code(4)},
                     {"permalink", "https://northwind.slack.com/archives/C04DEMO/p" + ts}};
  } else if (platform == "agent") {
    drop["slack"] = {{"channelId", "agent"}, {"permalink", nullptr}};
    drop["via"] = "Research assistant";
  } else if (platform == "linkedin") {
    // LinkedIn shares are stored under the `web` platform, so they look like plain web links.
    drop["platform"] = "web";
  }
  return drop;
}

// Each drop first gets a kind roll of 1 to 100, then the kind's own draws, then the shared fields,
// all in this fixed order per drop.
json DemoWriter::drops(int count, const std::vector<std::string>& members,
                       const std::vector<std::string>& projects) {
  json out = json::array();
  for (int i = 0; i < count; ++i) {
    // Kind weights: links 55%, images 13%, files 12%, notes 10%, messages 10%.
    int kind = number(1, 100);
    json drop = kind <= 55   ? link_drop()
                : kind <= 68 ? image_drop()
                : kind <= 80 ? file_drop()
                : kind <= 90 ? note_drop()
                             : message_drop();
    // Spread over about a year, newest first, a few hours apart.
    Millis saved =
        now_ - static_cast<Millis>(i) * 3600000LL * number(3, 30) - number(0, 3599) * 1000LL;
    drop["savedAt"] = format_timestamp(saved);
    // No builder sets `tags`, so every drop gets freshly drawn tags here.
    if (!drop.contains("tags")) drop["tags"] = tags();
    // AI tags and categories, when present, copy the user's values exactly.
    if (chance(40)) drop["aiTags"] = drop["tags"];
    if (chance(50)) drop["aiCategories"] = drop["categories"];
    drop["favorite"] = chance(12);
    drop["archived"] = chance(10);
    // Pins, reviews and deletions are stamped a minute, an hour and a day after saving; a
    // `deletedAt` puts about one drop in twenty in the Trash.
    if (chance(3)) drop["pinnedAt"] = format_timestamp(saved + 60000);
    if (chance(60)) drop["reviewedAt"] = format_timestamp(saved + 3600000);
    if (chance(5)) drop["deletedAt"] = format_timestamp(saved + 86400000);
    // The short circuit means no draw is taken when there are no projects; otherwise a quarter of
    // drops get exactly one project, named by its project name.
    if (!projects.empty() && chance(25)) {
      drop["projects"] =
          json::array({projects[static_cast<std::size_t>(number(0, projects.size() - 1))]});
    }
    // A personal workspace passes only its owner, so `addedBy` is set only in workspaces with two
    // or more members.
    if (members.size() > 1) {
      drop["addedBy"] = members[static_cast<std::size_t>(number(0, members.size() - 1))];
    }
    // The fourth drop of each call is marked failed when it is a link, so each workspace has at
    // most one failed drop.
    if (i == 3 && drop["kind"] == "link") {
      drop["status"] = "failed";
      drop["error"] = "socialcrawl_failed";
    }
    out.push_back(std::move(drop));
  }
  return out;
}

}  // namespace

// Builds the user list and both workspaces from one writer; the personal drops are drawn before
// the studio's, so the studio drops depend on how many personal drops came first.
json demo_scenario(const std::string& email, const std::string& media_base, Millis now) {
  const std::vector<std::pair<std::string, std::string>> teammates = {
      {"mina@tessel.local", "Mina Seo"},
      {"jonas@tessel.local", "Jonas Weber"},
      {"priya@tessel.local", "Priya Raman"},
  };
  // The demo account always comes first, with the three teammates after it; `team` keeps the same
  // order for `addedBy`.
  json users = json::array({{{"email", email}, {"name", "Demo User"}}});
  std::vector<std::string> team = {email};
  for (const auto& [address, name] : teammates) {
    users.push_back({{"email", address}, {"name", name}});
    team.push_back(address);
  }

  DemoWriter writer(media_base, now);
  // Icons are either prefixed icon names or an emoji, and colours are either names or a hex value.
  json personal_projects = json::array({
      {{"name", "Kyoto trip"}, {"icon", "ph:airplane-tilt"}, {"color", "teal"}},
      {{"name", "Home renovation"}, {"icon", "ph:house"}, {"color", "orange"}},
      {{"name", "Side project"}, {"icon", "ph:rocket-launch"}, {"color", "purple"}},
      {{"name", "Reading list"}, {"icon", "📚"}, {"color", "#2f6fde"}},
  });
  json team_projects = json::array({
      {{"name", "Q3 launch"}, {"icon", "ph:flag"}, {"color", "red"}},
      {{"name", "Brand refresh"}, {"icon", "ph:palette"}, {"color", "pink"}},
      {{"name", "Competitor research"}, {"icon", "lucide:search"}, {"color", "gray"}},
  });
  // Drops refer to projects by name, so the names are pulled out of each project list to pass to
  // `drops`.
  auto names = [](const json& projects) {
    std::vector<std::string> out;
    for (const auto& project : projects) out.push_back(project["name"].get<std::string>());
    return out;
  };
  // 260 personal drops, each added by the owner alone, so none gets `addedBy`.
  json personal = {{"personalOf", email},
                   {"projects", personal_projects},
                   {"drops", writer.drops(260, {email}, names(personal_projects))}};
  // The owner is the demo account and is left out of `members`; the first teammate is admin, the
  // others plain members. Its 120 drops pick `addedBy` among all four people.
  json studio = {{"name", "Northwind Studio"},
                 {"owner", email},
                 {"members", json::array({{{"email", teammates[0].first}, {"role", "admin"}},
                                          {{"email", teammates[1].first}, {"role", "member"}},
                                          {{"email", teammates[2].first}, {"role", "member"}}})},
                 {"projects", team_projects},
                 {"drops", writer.drops(120, team, names(team_projects))}};
  return {{"users", users}, {"workspaces", json::array({personal, studio})}};
}

}  // namespace tessel::service
