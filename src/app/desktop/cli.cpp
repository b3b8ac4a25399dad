/*
 * Turns the command line into one request, refuses combinations that make no sense together, then
 * runs the single mode that is left. The steps depend on their order: options are first read one
 * at a time with their values checked, then compared with one another, and then the content folder
 * is resolved and the language tested against it. The request carries everything between these
 * steps. Refusals travel back as an optional exit code, where an empty one means carry on, and
 * exceptions that escape a mode end as a message and exit code 1.
 */
#include "app/desktop/cli.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/desktop/desktop.h"
#include "app/desktop/run_link.h"
#include "app/desktop/run_saver.h"
#include "app/game.h"
#include "app/headless.h"
#include "app/replay.h"
#include "app/run_file.h"
#include "app/scenario_runner.h"
#include "app/screen_option.h"
#include "content/content.h"
#include "content/level_data.h"
#include "content/string_table.h"
#include "platform/adsdk/ad_network.h"
#include "platform/engine/content_folder.h"
#include "platform/sqlite/sqlite_store.h"

namespace app {

namespace {
// This text is a printf format: its one %s takes the language list, so a literal percent sign
// added here must be written twice.
const char* kHelp =
    "quorvel " QUORVEL_VERSION
    " - a train-driving game\n"
    "\n"
    "usage: quorvel [options]\n"
    "  --help                 this text\n"
    "  --version              the version\n"
    "  --data-dir DIR         where progress and preferences live (default $XDG_DATA_HOME/quorvel\n"
    "                         or ~/.local/share/quorvel)\n"
    "  --content DIR          the game's data files (default $QUORVEL_CONTENT_DIR, else content/\n"
    "                         beside the binary, else the source tree's)\n"
    "  --headless             no window and no sound; fixed 1/60 s frames as fast as the CPU allows,\n"
    "                         until interrupted unless --seconds is given\n"
    "  --seconds S            with --headless alone: stop after S seconds of frame time\n"
    "  --show-progress        print every stored key as key=value, as stored, changing no file; stderr says\n"
    "                         where it looked and what it found; exit 1 when there is no readable store\n"
    "  --scenario FILE        run a scenario headless (see docs/scenarios.md); exit 0 when every\n"
    "                         expectation holds, 1 when one does not, 2 when the file is malformed;\n"
    "                         a step {\"layout\": \"FILE\"} writes what is on screen then as JSON\n"
    "  --screenshot FILE      open the window, run (the --scenario steps first, if given) until --at\n"
    "                         seconds of frame time, save that frame as a PNG to FILE and exit\n"
    "  --at S                 with --screenshot: when to take it (default 3)\n"
    "  --screenshot FILE --replay RUN  the same while a recorded run (a file or a link) plays in the\n"
    "                         window as a shared one does; --at counts the run's seconds\n"
    "  --screen WxH[@R][,touch][,safe=L:T:R:B]  the screen the UI lays out for, headless or in a\n"
    "                         window (which opens at that size and stays resizable): W x H logical\n"
    "                         pixels, R device pixels per logical one (default 1), touch when a finger\n"
    "                         is the pointer, safe the insets of a notch, rounded corners or system bars\n"
    "                         from the left, top, right and bottom in logical pixels (default 0:0:0:0)\n"
    "                         (e.g. 873x393@2.75,touch,safe=44:0:44:21); default 1280x720\n"
    "  --render-scale S|auto  the 3D view's resolution as a share of the window's, 0.25 to 1 (the UI\n"
    "                         stays sharp); auto adapts it to hold 60 frames a second (the window's\n"
    "                         default; a screenshot is taken at 1 unless told)\n"
    "  --ads MODE             the simulated ad network: fill, slow, nofill, initfail, offline\n"
    "  --lang CODE            the language of the game's texts %s; kept as the settings keep\n"
    "                         it (default: the one chosen there, else the system's, else en)\n"
    "  --text-size SIZE       small, normal or large (kept as the settings keep it)\n"
    "  --left-handed          the driving panel mirrored: throttle and top speed on the left (kept)\n"
    "  --ghost                a see-through ghost of each level's best run drives beside the train,\n"
    "                         where that run's train was at the same time (kept; off by default)\n"
    "  --bot LEVELS           play levels headless with the autopilot (e.g. 1-100 or 1,5,7-9); one JSON\n"
    "                         line per level, then \"N passed, M failed\"; exit 0 when all finished\n"
    "  --bot-wrong-junction   the autopilot throws every junction the wrong way\n"
    "  --bot-ignore-signals   the autopilot never waits at a red signal; with either, exit 0 when every\n"
    "                         level they touch failed and every other one finished (default levels: the\n"
    "                         ones they touch)\n"
    "  --record DIR           keep every level driven (with --bot, --scenario or in the window) as its\n"
    "                         inputs in DIR/level-N.qrun, the last run of each level (docs/replays.md)\n"
    "  --replay FILE          play a recorded run back headless; one JSON line {\"level\", \"result\",\n"
    "                         \"game_seconds\", \"stars\", \"reproduced\"}; exit 0 when the result and the\n"
    "                         end state reproduce exactly, 1 when they diverge, 2 when the file is\n"
    "                         damaged, cut, empty or of another version; FILE may also be a run's link\n"
    "                         (an address or its #run=1.... fragment), then 2 when the link is not one;\n"
    "                         with --screen it plays on that screen as the game plays a shared run\n"
    "                         there (the UI laid out for the run's own)\n"
    "  --trace-digests        with --replay, --bot or --scenario: the digest of the scene after each frame\n"
    "                         of a run, printed as the run ends (compare two builds' traces of one run)\n"
    "  --share-link FILE      print the link fragment (#run=1....) that carries a recorded run, for\n"
    "                         the page's address: opened there, it plays the run (docs/replays.md)\n"
    "An option given twice, or one that the chosen mode would ignore, is refused with exit 2.\n";

// The languages of the content folder, "(en, de, es, ru)"; empty when it cannot be read.
std::string languageList(const std::filesystem::path& dir) {
  try {
    // languageCodes() takes no folder, so the folder has to be set before it is asked.
    content::setContentDir(dir);
    // Built by appending: g++ 12 warns falsely (-Wrestrict) on "(" + text.
    std::string out = "(";
    out += content::languageCodes();
    out += ')';
    return out;
  } catch (const std::exception&) {
    // With an empty result --help still prints its text, and runCli words its refusal of --lang
    // differently.
    return {};
  }
}

// The system's language as the C library's categories name it, most specific first.
std::string systemLocale() {
  // A variable that is set but empty counts as unset: with LC_ALL="" and LANG=de_DE.UTF-8 the
  // result is "de_DE.UTF-8", passed on uncut.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return {};
}

// Returns the exit code 2 itself, so that a caller can report and leave in one statement.
int usageError(const std::string& msg) {
  std::fprintf(stderr, "quorvel: %s\n(try --help)\n", msg.c_str());
  return 2;
}

// What the command line asked for.
struct CliRequest {
  // Settings handed on to whichever mode runs; the other fields choose that mode or belong to one
  // of them.
  LaunchOptions opts;
  // Kept apart from opts.contentDir, which is filled from it once all options have been accepted.
  std::optional<std::string> contentArg;
  std::optional<double> seconds;
  std::optional<std::string> scenario;
  std::optional<std::string> replay;
  std::optional<std::string> shareLink;
  bool showProgress = false;
  std::optional<std::string> screenshot;
  std::optional<double> shotAt;
  // Its level list may still be empty after parsing; runMode then fills it.
  AutopilotOptions bot;
  bool botRun = false;
  std::string botOption;  // the first option that asked for the autopilot, for messages
  // Option names as typed, starting with two dashes. They reveal a repeated option, and
  // refuseMixedModes looks here to learn whether --ads was typed.
  std::set<std::string> given;
};

// Reads the option at args[i] (and its value, moving i past it) into `r`; returns the exit code when
// the run ends here (help, version, a refused option).
std::optional<int> readOption(const std::vector<std::string>& args, size_t& i, CliRequest& r) {
  const std::string& a = args[i];
  // Two values for one option: which one was meant is a guess.
  if (a.starts_with("--") && !r.given.insert(a).second) return usageError(a + " is given twice");
  // Moves the caller's index onto the value, so the loop in runCli goes on behind it. The next
  // argument is taken whatever it looks like, even with leading dashes; nullopt means that the
  // command line ended.
  auto value = [&]() -> std::optional<std::string> {
    if (i + 1 >= args.size()) return std::nullopt;
    return args[++i];
  };
  LaunchOptions& opts = r.opts;
  if (a == "--help" || a == "-h") {
    // No --content has been applied at this point, so the languages shown are those of the default
    // folder. Help ends the parsing at once, and options after it are not looked at.
    std::printf(kHelp, languageList(engine::resolveContentDir(std::nullopt)).c_str());
    return 0;
  } else if (a == "--version") {
    std::printf("quorvel %s\n", QUORVEL_VERSION);
    return 0;
  } else if (a == "--data-dir") {
    auto v = value();
    if (!v) return usageError("--data-dir needs a folder");
    // An empty name would fall through to the player's own progress.
    if (v->empty()) return usageError("--data-dir needs a folder, not an empty name");
    opts.dataDir = *v;
  } else if (a == "--content") {
    auto v = value();
    if (!v) return usageError("--content needs a folder");
    r.contentArg = *v;
  } else if (a == "--headless") {
    opts.headless = true;
  } else if (a == "--seconds") {
    auto v = value();
    char* end = nullptr;
    // strtod leaves end at the first character it could not use: "10s" stops at the "s" and is
    // refused by the *end test. A missing value becomes -1, and the finite test turns away "inf"
    // and "nan", which strtod accepts.
    double s = v ? std::strtod(v->c_str(), &end) : -1;
    if (!v || !end || *end || !std::isfinite(s) || s < 0) return usageError("--seconds needs a number of seconds");
    r.seconds = s;
  } else if (a == "--show-progress") {
    r.showProgress = true;
  } else if (a == "--scenario") {
    auto v = value();
    if (!v) return usageError("--scenario needs a file");
    r.scenario = *v;
  } else if (a == "--ads") {
    auto v = value();
    if (!v) return usageError("--ads needs a mode");
    // Checked here so that a misspelt mode is refused before anything starts; the text itself is
    // what the options keep.
    if (!adsdk::parseNetworkMode(*v))
      return usageError("unknown --ads mode '" + *v + "' (known modes: " + adsdk::knownModes() + ")");
    opts.adsMode = *v;
  } else if (a == "--lang") {
    auto v = value();
    if (!v) return usageError("--lang needs a language code");
    opts.language = *v;  // checked against the content folder's languages once it is known
  } else if (a == "--text-size") {
    auto v = value();
    if (!v || (*v != "small" && *v != "normal" && *v != "large"))
      return usageError("--text-size needs small, normal or large");
    // The sizes are stored as 0, 1 and 2, from small to large.
    opts.textSize = *v == "small" ? 0 : *v == "normal" ? 1 : 2;
  } else if (a == "--left-handed") {
    opts.leftHanded = true;
  } else if (a == "--ghost") {
    opts.ghost = true;
  } else if (a == "--bot") {
    auto v = value();
    // A missing value and a list that cannot be parsed both end as nullopt and share one message.
    auto list = v ? parseLevelList(*v) : std::nullopt;
    if (!list) return usageError("--bot needs levels such as 1-100 or 1,5,7-9");
    r.bot.levels = *list;
    r.botRun = true;
    // The first autopilot option stays: "--bot 1-5 --bot-ignore-signals" is called --bot in later
    // messages.
    if (r.botOption.empty()) r.botOption = a;
  } else if (a == "--bot-wrong-junction" || a == "--bot-ignore-signals") {
    (a == "--bot-wrong-junction" ? r.bot.wrongJunction : r.bot.ignoreSignals) = true;
    // Either flag starts the autopilot without --bot; the levels are then chosen in runMode by
    // what the flag touches.
    r.botRun = true;
    if (r.botOption.empty()) r.botOption = a;
  } else if (a == "--record") {
    auto v = value();
    if (!v || v->empty()) return usageError("--record needs a folder");
    opts.recordDir = *v;
  } else if (a == "--replay") {
    auto v = value();
    if (!v || v->empty()) return usageError("--replay needs a recorded run's file");
    r.replay = *v;
  } else if (a == "--trace-digests") {
    opts.traceDigests = true;
  } else if (a == "--share-link") {
    auto v = value();
    if (!v || v->empty()) return usageError("--share-link needs a recorded run's file");
    r.shareLink = *v;
  } else if (a == "--screenshot") {
    auto v = value();
    if (!v) return usageError("--screenshot needs a PNG file");
    r.screenshot = *v;
  } else if (a == "--screen") {
    auto v = value();
    // Size, ratio, touch and insets are parsed as one value, so a mistake in one part refuses the
    // whole option.
    auto screen = v ? parseScreen(*v) : std::nullopt;
    if (!screen) return usageError("--screen needs WxH[@RATIO][,touch], e.g. 844x390@3,touch (at least 160x160)");
    opts.screen = *screen;
  } else if (a == "--render-scale") {
    auto v = value();
    char* end = nullptr;
    // "auto" skips the number parsing and is kept as 0, which lies outside the accepted shares and
    // so cannot be mistaken for one. The range test is written as a negation so that a NaN, which
    // fails both comparisons, is refused too.
    const double s = v && *v != "auto" ? std::strtod(v->c_str(), &end) : 0;
    if (!v || (*v != "auto" && (!end || *end || !(s >= 0.25 && s <= 1))))
      return usageError("--render-scale needs a share from 0.25 to 1, or auto");
    opts.renderScale = static_cast<float>(s);
  } else if (a == "--at") {
    auto v = value();
    char* end = nullptr;
    double s = v ? std::strtod(v->c_str(), &end) : -1;
    if (!v || !end || *end || s < 0) return usageError("--at needs a number of seconds");
    r.shotAt = s;
  } else {
    // Words without dashes also end here, since values have already been consumed by their
    // options.
    return usageError("unknown option '" + a + "'");
  }
  return std::nullopt;
}

// Options that would be ignored, or modes that exclude each other, are refused: a run that silently
// does something else than asked is worse than none. Returns the exit code of a refusal.
std::optional<int> refuseMixedModes(const CliRequest& r) {
  const LaunchOptions& opts = r.opts;
  // Collects the options that each claim the whole run. Two entries are a conflict, and the first
  // two are named: "--bot 1-3 --replay a.qrun" gives "--bot and --replay cannot be used together".
  // An empty list means the window or plain headless frames.
  std::vector<std::string> modes;
  if (r.showProgress) modes.push_back("--show-progress");
  if (r.screenshot)
    modes.push_back("--screenshot");
  else if (r.scenario)
    modes.push_back("--scenario");  // with --screenshot its steps run first: one mode
  if (r.botRun) modes.push_back(r.botOption);
  if (r.replay && !r.screenshot) modes.push_back("--replay");  // with --screenshot it is what plays
  if (r.shareLink) modes.push_back("--share-link");
  if (modes.size() > 1) return usageError(modes[0] + " and " + modes[1] + " cannot be used together");
  // The count above lets this trio through, because both --scenario and --replay are folded into
  // --screenshot.
  if (r.screenshot && r.replay && r.scenario)
    return usageError("--replay and --scenario cannot be used together (with --screenshot one of them plays)");
  if (opts.headless && r.screenshot)
    return usageError("--headless and --screenshot cannot be used together (a screenshot needs the window)");
  if (opts.headless && r.showProgress)
    return usageError("--headless and --show-progress cannot be used together (listing runs no game)");
  if (r.showProgress && r.given.count("--ads"))
    return usageError("--ads and --show-progress cannot be used together (listing runs no game)");
  // The two tests on --seconds work as a pair: this one demands --headless, and the next refuses
  // "--headless --seconds 5 --bot 1", where the mode has its own end.
  if (r.seconds && !opts.headless) return usageError("--seconds works only with --headless");
  if (r.seconds && !modes.empty())
    return usageError("--seconds and " + modes[0] + " cannot be used together (" + modes[0] + " decides when it ends)");
  if (r.shotAt && !r.screenshot) return usageError("--at works only with --screenshot");
  // The last condition is plain headless running, recognised by --headless with no mode collected.
  if (opts.recordDir && (r.showProgress || r.replay || (opts.headless && modes.empty())))
    return usageError(
        "--record works only with --bot, --scenario, --screenshot or in the window (nothing else drives)");
  // The scenario field is tested directly, not the mode list, so a scenario that runs before a
  // screenshot may be traced as well.
  if (opts.traceDigests && !r.replay && !r.botRun && !r.scenario)
    return usageError("--trace-digests works only with --replay, --bot or --scenario (what runs a level)");
  if (r.shareLink && (opts.dataDir || opts.screen || opts.headless || opts.recordDir || r.given.count("--ads")))
    return usageError("--share-link only reads a run's file (it runs no game)");
  // Holds for a replay shown in a screenshot too. --screen is left out on purpose of the list, as
  // a replay may be laid out for another screen.
  if (r.replay && (opts.dataDir || opts.headless || r.given.count("--ads")))
    return usageError("--replay takes its progress and ads from the run (give none of --data-dir, --headless, --ads)");
  // A screenshot counts as a mode, so it has to be exempted by name; with an empty list and no
  // --headless the window runs, which also draws.
  if (opts.renderScale && (opts.headless || !modes.empty()) && !r.screenshot)
    return usageError("--render-scale works only in the window or with --screenshot (nothing else draws)");
  return std::nullopt;
}

// Only the store, read as it is: listing progress changes nothing, starts no scene and no ad network.
int showProgress(const LaunchOptions& opts) {
  // The message goes to stderr and the pairs to stdout, so the output can be piped as plain
  // key=value lines. A store that is readable but empty prints no pairs and still gives 0.
  const engine::ProgressListing listed = engine::listProgress(engine::resolveDataDir(opts.dataDir));
  std::fprintf(stderr, "quorvel: %s\n", listed.message.c_str());
  for (auto& [k, v] : listed.stored) std::printf("%s=%s\n", k.c_str(), v.c_str());
  return listed.readable ? 0 : 1;
}

// The link of a run's file; the file is checked as a replay would read it first.
int printShareLink(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    // A file that could not be opened has its fail bit set without the end-of-file bit, which
    // tells it apart from one that was read to its end.
    if (!in && !in.eof()) throw RunFileError("cannot be read");
    // Called for its exception alone; the decoded run is dropped. It has to come before the
    // printing, so that a damaged file yields a message and no link.
    decodeRun(bytes);
    std::printf("%s\n", runLinkFragment(bytes).c_str());
  } catch (const RunFileError& ex) {
    std::fprintf(stderr, "quorvel: %s: %s\n", file.string().c_str(), ex.what());
    return 2;
  }
  return 0;
}

// The run's file a --replay argument names (a file, or a link), checked as a replay reads it; the exit
// code of a refusal (2), or 0.
int readReplay(const std::string& arg, std::string& bytes) {
  const bool link = looksLikeRunLink(arg);
  // Messages name a link by this phrase instead of repeating its whole text.
  const std::string name = link ? "the run link" : arg;
  try {
    if (link) {
      bytes = runFileOfLink(arg);
    } else {
      std::ifstream in(arg, std::ios::binary);
      if (!in) throw RunFileError("cannot be read");
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Both sources meet here, so bytes taken from a link pass the same check as a file's. On a
    // refusal bytes may already be filled; callers go by the returned code.
    decodeRun(bytes);
  } catch (const RunFileError& ex) {
    std::fprintf(stderr, "quorvel: %s: %s\n", name.c_str(), ex.what());
    return 2;
  }
  return 0;
}

// Runs the one mode the request names: a listing, a screenshot, a scenario, the autopilot, headless
// frames, or the window.
int runMode(CliRequest& r) {
  // refuseMixedModes has left one mode at most, so the order below matters just where options
  // combine: a screenshot is tested before the replay or scenario it may carry.
  if (r.showProgress) return showProgress(r.opts);
  // Must precede the plain screenshot, whose call passes no replay and would drop the run.
  if (r.screenshot && r.replay) {
    std::string bytes;
    // Any code other than 0 is a refusal already reported on stderr.
    if (const int refused = readReplay(*r.replay, bytes)) return refused;
    return runScreenshot(r.opts, *r.screenshot, r.shotAt.value_or(3.0), std::nullopt, bytes);
  }
  if (r.screenshot) return runScreenshot(r.opts, *r.screenshot, r.shotAt.value_or(3.0), r.scenario);
  if (r.shareLink) return printShareLink(*r.shareLink);
  // A link is unpacked here and handed over as bytes; a file's path goes on to runReplayFile,
  // which is given the name.
  if (r.replay && looksLikeRunLink(*r.replay)) {
    std::string bytes;
    if (const int refused = readReplay(*r.replay, bytes)) return refused;
    return runReplayBytes("the run link", bytes, r.opts);
  }
  if (r.replay) return runReplayFile(*r.replay, r.opts);
  if (r.scenario) return runScenarioFile(*r.scenario, r.opts);
  if (r.botRun) {
    // Reached with no levels when a --bot-... flag came without --bot. Levels count from 1 up to
    // and including the catalogue's total, and those the flags affect are added.
    if (r.bot.levels.empty())
      for (int n = 1; n <= content::levelCatalogue().total(); ++n)
        if (touches(r.bot, n)) r.bot.levels.push_back(n);
    return runAutopilot(r.opts, r.bot);
  }
  if (r.opts.headless) {
    if (!r.seconds)
      std::fputs("quorvel: running headless until interrupted (Ctrl+C); --seconds S stops after S seconds\n", stderr);
    return runHeadless(r.opts, r.seconds);
  }
  // What remains when no mode and no --headless was given: ordinary play.
  return runDesktop(r.opts);
}
}  // namespace

int runCli(int argc, char** argv) {
  CliRequest request;
  // Set before parsing, so each mode that receives these options has a way to save a shared run.
  request.opts.shareRun = saveSharedRun;
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The index is passed by reference: for "--seconds 5" readOption leaves it on the 5, and the
  // loop's own step moves to the next option.
  for (size_t i = 0; i < args.size(); ++i)
    if (auto code = readOption(args, i, request)) return *code;
  // Comes before the content folder is touched, so a refused combination costs no reading of
  // files.
  if (auto code = refuseMixedModes(request)) return *code;

  request.opts.contentDir = engine::resolveContentDir(request.contentArg);
  if (const auto& lang = request.opts.language) {
    const std::string known = languageList(request.opts.contentDir);
    // The code is searched for as text within a list like "(en, de)", so the length test is
    // needed: without it "e" or "en, de" would be found as well.
    if (lang->size() != 2 || known.find(*lang) == std::string::npos)
      return usageError("unknown --lang '" + *lang + "' " +
                        (known.empty() ? "(no languages in the content folder)" : known));
  }
  // A run that tests or shows something is the same on every machine: only the player's own window and
  // plain headless runs follow the system's language.
  if (!request.scenario && !request.screenshot && !request.botRun) request.opts.locale = systemLocale();
  // The game's own pages (the privacy policy) ship in the content folder and open from there.
  request.opts.localPages = true;
  // Failures thrown by a mode end here with code 1. Unusable run files that readReplay or
  // printShareLink meet are caught there and give 2.
  try {
    return runMode(request);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvel: %s\n", e.what());
    return 1;
  }
}

}  // namespace app
