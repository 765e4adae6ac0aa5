#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The game's command line. Every option is optional; bad values produce an error message.
struct CommandLine {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string dataDir;               // empty: the user's data directory
    unsigned seed = 0;                 // 0: from the system clock
    bool seedGiven = false;
    std::string now;                   // local start time, "2026-12-23T10:00:00"
    float dt = 1.f / 60.f;             // headless frame step, seconds
    std::string bot = "none";          // none | perfect | good | random
    std::string mode;                  // classic | gravity; empty: as saved
    int runs = 0;                      // play this many runs, then quit (0: no limit)
    int botUntil = 50;                 // the bot stops tapping at this score
    bool soundCheck = false;           // play every clip of the sound table once, then quit
    bool verbose = false;              // print the detailed log (debug lines) too
    bool everyFrame = false;           // window: show every frame, slow motion too
    bool botContinue = false;          // after a loss the bot buys the continue with a rewarded ad
    bool listReminders = false;        // print the reminder schedule as JSON lines and quit
    bool deliverReminders = false;     // show the reminders whose time has come and quit
    float maxSeconds = 0;              // bound on simulated time (0: none)
    std::string trace;                 // file, or "-" for standard output
    std::string screenshot;            // PNG path
    std::string gallery;               // PNG path: write the art contact sheet and quit
    float screenshotAt = 1;            // simulated seconds
    int width = 540;                   // headless screen, pixels (--size WxH)
    int height = 960;
    std::string services = "embedded"; // embedded | off | URL
    std::string open;                  // a screen to open from the home screen once it is up
    bool share = false;                // with --open share: press Share once the popup is up
    int challengeKind = 0;             // --challenge KIND:LEVEL; 0: none
    int challengeLevel = 0;
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value

    // Parses argv; on failure returns nullopt and fills error.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};
