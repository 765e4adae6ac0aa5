/*
 * Turns the argument list into a CommandLine, or into an error text and no result. Parse walks the
 * arguments once: bare flags are set directly, while options with a value are looked up in a table
 * whose handlers convert, check and store the next argument. Rules that combine options or need
 * the list of screens are checked after the loop, so options may come in any order. A repeated
 * option overwrites its earlier value, except --set, which collects its pairs.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "screens/ScreenOpener.h"
#include "screens/Screens.h"

namespace {

// The whole text must be one decimal number that fits an int: "12x", " 12", "+12" and an empty
// string all fail. out may already have changed on failure, as "12x" stores 12 before returning
// false.
bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// stof throws when there is no number or it is out of range, which the catch turns into false. The
// used count rejects trailing text such as "1.5s", and isfinite rejects "inf" and "nan", which
// stof accepts.
bool ParseFloat(const std::string& text, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// "WxH", each side 90 to 8192 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    // Parsed into locals so that a bad size leaves width and height alone. "540x960" splits at the
    // first x into 540 and 960; "540x960x2" fails because "960x2" is not a number.
    int w = 0, h = 0;
    if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
    if (w < 90 || h < 90 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

bool OneOf(const std::string& value, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed) {
        if (value == a) return true;
    }
    return false;
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine line;
    using Handler = std::function<bool(const std::string&)>;
    // Each handler stores into line and returns false for an unacceptable value. Some store before
    // checking, which does no harm because Parse then discards the whole line.
    const std::map<std::string, Handler> valued = {
        {"--data-dir", [&](const std::string& v) { line.dataDir = v; return !v.empty(); }},
        {"--seed",
         [&](const std::string& v) {
             int seed = 0;
             // "--seed -5" parses, but the sign test leaves seedGiven false and the option is
             // refused, so the cast to unsigned never yields a seed that gets used.
             line.seedGiven = ParseInt(v, seed) && seed >= 0;
             line.seed = static_cast<unsigned>(seed);
             return line.seedGiven;
         }},
        {"--now", [&](const std::string& v) { line.now = v; return !v.empty(); }},
        {"--dt", [&](const std::string& v) { return ParseFloat(v, line.dt) && line.dt > 0 && line.dt <= 0.1f; }},
        {"--bot", [&](const std::string& v) { line.bot = v; return OneOf(v, {"none", "perfect", "good", "random"}); }},
        {"--mode", [&](const std::string& v) { line.mode = v; return OneOf(v, {"classic", "gravity"}); }},
        {"--runs", [&](const std::string& v) { return ParseInt(v, line.runs) && line.runs >= 0; }},
        {"--bot-until", [&](const std::string& v) { return ParseInt(v, line.botUntil) && line.botUntil >= 0; }},
        {"--max-seconds", [&](const std::string& v) { return ParseFloat(v, line.maxSeconds) && line.maxSeconds >= 0; }},
        {"--trace", [&](const std::string& v) { line.trace = v; return !v.empty(); }},
        {"--screenshot", [&](const std::string& v) { line.screenshot = v; return !v.empty(); }},
        {"--gallery", [&](const std::string& v) { line.gallery = v; return !v.empty(); }},
        {"--at", [&](const std::string& v) { return ParseFloat(v, line.screenshotAt) && line.screenshotAt >= 0; }},
        {"--size", [&](const std::string& v) { return ParseSize(v, line.width, line.height); }},
        {"--services", [&](const std::string& v) { line.services = v; return !v.empty(); }},
        {"--open", [&](const std::string& v) { line.open = v; return !v.empty(); }},
        {"--challenge",
         [&](const std::string& v) {
             // "2:5" gives kind 2 and level 5, while "5:1" fails on the kind. Only the lower bound
             // of the level is checked here; whether it exists and is unlocked is decided in
             // App::CheckChallenge, once the saved progress is available.
             auto colon = v.find(':');
             if (colon == std::string::npos) return false;
             return ParseInt(v.substr(0, colon), line.challengeKind) && line.challengeKind >= 1 &&
                    line.challengeKind <= 4 && ParseInt(v.substr(colon + 1), line.challengeLevel) &&
                    line.challengeLevel >= 1;
         }},
        {"--set",
         [&](const std::string& v) {
             // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". The value may be
             // empty but the key may not.
             auto eq = v.find('=');
             if (eq == std::string::npos || eq == 0) return false;
             line.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
             return true;
         }},
    };
    // Parsing does not stop at --help or --version, so a bad option after them still makes the
    // whole line fail.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") line.headless = true;
        else if (arg == "--help" || arg == "-h") line.help = true;
        else if (arg == "--version") line.version = true;
        else if (arg == "--bot-continue") line.botContinue = true;
        else if (arg == "--list-reminders") line.listReminders = true;
        else if (arg == "--share") line.share = true;
        else if (arg == "--deliver-reminders") line.deliverReminders = true;
        else if (arg == "--verbose") line.verbose = true;
        else if (arg == "--every-frame") line.everyFrame = true;
        else if (arg == "--sound-check") line.soundCheck = true;
        else if (auto found = valued.find(arg); found != valued.end()) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as the value whatever it looks like: "--trace --headless"
            // names a trace file "--headless" and does not set the flag.
            const std::string& value = args[++i];
            if (!found->second(value)) {
                error = "bad value for " + arg + ": '" + value + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return std::nullopt;
        }
    }
    if (!line.open.empty()) {
        for (const std::string& name : ScreenOpener::Split(line.open)) {
            // CheckOpenable returns the reason for refusing a screen, or an empty string, so error
            // is empty again once every name has passed.
            error = Screens::CheckOpenable(name);
            if (!error.empty()) return std::nullopt;
        }
    }
    // The comparison is with the whole --open text, so a list such as "share,share" is refused
    // too.
    if (line.share && line.open != "share") {
        error = "--share presses the share popup's button: use it with --open share";
        return std::nullopt;
    }
    return line;
}

std::string CommandLine::Usage() {
    // The raw text is split in two so that the screen names come from Screens. The defaults quoted
    // in it are plain text and must be kept in step with the initializers in CommandLine.h.
    return std::string(R"(usage: tofuhop [options]
  --headless               no window; fixed time step, as fast as the CPU allows
  --data-dir DIR           preferences, notifications and the shared image live here
  --seed N                 random seed (default: from the clock)
  --now 2026-12-23T10:00:00  local wall clock at start; it then advances with game time
  --dt SECONDS             headless frame step (default 0.016667)
  --bot none|perfect|good|random   taps for the player
  --mode classic|gravity   play mode
  --runs N                 play N runs back to back, then quit
  --bot-until SCORE        the bot stops tapping at this score (default 50)
  --bot-continue           after a loss the bot buys the one continue with a rewarded ad
  --max-seconds S          bound on simulated time
  --trace FILE|-           one JSON object per line for what matters
  --screenshot FILE --at SECONDS   render that frame offscreen and write a PNG
  --size WxH               headless screen size in pixels (default 540x960)
  --services embedded|off|URL      online services (default: embedded on loopback)
  --set key=value          any scene setting
  --verbose                the detailed log: every ad step, request and save
  --every-frame            in the window, show every frame as drawn (by default a frame whose only
                           change is slow motion, under a pixel, waits for the next one, and a draw
                           that drifted by less than a quarter pixel stays where it was shown)
  --sound-check            play every clip of the sound table once (a `sound` trace line each), then quit
  --gallery FILE.png       write a contact sheet of every skin, icon and flag, and quit
  --challenge KIND:LEVEL   start a challenge from the home screen as its button would (kinds: 1 space,
                           2 crows, 3 ghosts, 4 spikes; levels from 1); a locked level is refused
  --open SCREEN            open a screen from the home screen once it is up, as its door would:
                           )") + Screens::Names() + "\n" + R"(                           (several, comma-separated: 3 s on home, 3 s on the screen, closed, the next)
  --version                print the version and quit
  --share                  with --open share: press Share once the popup is up (the card is drawn,
                           captured and handed to the share sheet)
  --list-reminders         print the scheduled reminders as JSON lines and quit
  --deliver-reminders      show the reminders whose time has come on the desktop and quit
                           (for a timer or cron entry; the game also does it when it starts)
)";
}
