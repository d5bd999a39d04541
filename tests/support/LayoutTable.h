#pragma once

#include "BehaviourTable.h"
#include "platform/Graphics.h"

#include <optional>
#include <string>
#include <vector>

// Main's controls as the layout table designs them, which the harness of every backend checks.

// A colour of the table: one of the layer's, or the system's own where the layer leaves it.
struct TDesignedColor {
    bool System = false;
    TColor Color{};
};

struct TDesignedControl {
    const TBehaviourRow* Row = nullptr;
    std::string Name;
    std::string Parent; // "Main" or a group box
    // In the parent's client area at 96 DPI.
    int Left = 0;
    int Top = 0;
    // In Main's client area, the parents' places added.
    int MainLeft = 0;
    int MainTop = 0;
    // Both 0 for a text sized to itself.
    int Width = 0;
    int Height = 0;
    int FontHeight = 0;
    bool Bold = false;
    std::optional<TDesignedColor> Text;
    std::optional<TDesignedColor> Ground;
};

// The rows of the layout table read through the prefix (a drive under Wine), once for the run.
// Throws std::runtime_error naming the row of a value it cannot read.
const std::vector<TDesignedControl>& DesignedLayout(const std::string& prefix = "");
