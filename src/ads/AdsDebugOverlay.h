#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"

class AdsController;

// The developers' overlay on test devices: the controller's counters, flags and moments, and
// buttons for the debuggers, the collapsible ad and (before initialisation) a manual start.
class AdsDebugOverlay {
public:
    static constexpr float X = 10;
    static constexpr float Y = 10;
    static constexpr float Width = 1000;
    static constexpr float Height = 700;
    static constexpr float FontSize = 17;
    static constexpr float ButtonHeight = 40;
    static constexpr float InitializeButtonHeight = 80;

    struct Control {
        enum class Kind { Button, Toggle };
        Kind kind;
        std::string label;
        float height;
    };

    // The labels, one a line, with their values filled in; empty when not a test device.
    static std::vector<std::string> Lines(const AdsController& controller);
    // The buttons and the toggle, in drawing order; empty when not a test device.
    static std::vector<Control> Controls(const AdsController& controller);
    // What pressing the control labelled label does.
    static void Press(AdsController& controller, const std::string& label);

    // Asks the interface's immediate-mode pass to draw the overlay. pending stays set until the
    // pass ran, so frames that are never drawn (headless) do not pile up requests.
    static void Request(engine::Ref<AdsController> controller, std::shared_ptr<bool> pending);
    // The Dear ImGui calls of one pass (between NewFrame and Render).
    static void Build(AdsController& controller);

    // The label without its rich-text tags, as ImGui draws it.
    static std::string PlainText(const std::string& label);
};
