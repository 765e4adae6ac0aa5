#pragma once
#include <string>
#include <string_view>
#include <vector>

struct ScreenContext;
class BasePanel;
class HomeScreenPanel;
class UIController;

// One screen of the interface as the home screen and the command line know it.
struct ScreenEntry {
    const char* name;                     // the --open name
    void (*door)(HomeScreenPanel&);       // taps the home door; null: the screen has no door
    BasePanel* (*panel)(UIController&);   // where the interface controller keeps the panel
    void (*build)(ScreenContext&);        // builds it; null: not in the game yet
};

// The table of screens: what the interface builder builds, what the home doors and --open reach.
class Screens {
public:
    static const std::vector<ScreenEntry>& All();
    // The entry of an --open name, or null.
    static const ScreenEntry* Find(std::string_view name);
    // Empty when name can be opened, else why not (unknown, or not in the game yet).
    static std::string CheckOpenable(std::string_view name);
    // Every --open name, comma-separated; the ones not in the game yet are marked.
    static std::string Names();

    // Builds every screen that is in the game.
    static void BuildAll(ScreenContext& context);
    // Opens a screen as a tap on its door would (a doorless screen is shown directly); false when
    // it cannot be opened in the current scene.
    static bool Open(std::string_view name);
};
