// Reads Main's controls from the layout table.
#include "LayoutTable.h"

#include "RowRunner.h"

#include <cstdint>
#include <map>
#include <stdexcept>

namespace {

// An empty value gives no colour at all, which differs from clBtnText, whose result has System set
// and leaves Color at its default. Other names must be in the map or have the form '#' plus six
// digits; anything else throws.
std::optional<TDesignedColor> ColorNamed(const std::string& name) {
    if (name.empty())
        return {};
    if (name == "clBtnText")
        return TDesignedColor{true, {}};
    const std::map<std::string, TColor> layer{{"clWhite", clWhite},
                                              {"clWindowFrame", clWindowFrame},
                                              {"clMenuHighlight", clMenuHighlight}};
    if (const auto found = layer.find(name); found != layer.end())
        return TDesignedColor{false, found->second};
    if (name.size() != 7 || name.front() != '#')
        throw std::runtime_error("no colour " + name);
    // Reads two hexadecimal digits from the given position. "#1A2B3C" gives part(1) = 26, part(3)
    // = 43 and part(5) = 60, passed on in that order.
    const auto part = [&](std::size_t at) {
        return static_cast<std::uint8_t>(std::stoi(name.substr(at, 2), nullptr, 16));
    };
    return TDesignedColor{false, {part(1), part(3), part(5)}};
}

// Turns one row into a control. made holds the rows already read, so a parent's place in Main is
// final when its children add to it: a group box at 10 20 with a child at 5 8 puts the child at 15
// 28 in Main.
TDesignedControl Designed(const TBehaviourRow& row,
                          const std::map<std::string, TDesignedControl>& made) {
    TDesignedControl control;
    control.Row = &row;
    control.Name = row.Name;
    control.Parent = row.Value("parent");
    const std::vector<std::string> bounds = Words(row.Value("bounds"));
    const std::vector<std::string> font = Words(row.Value("font"));
    if ((bounds.size() != 2 && bounds.size() != 4) || font.size() != 2 ||
        (font[1] != "bold" && font[1] != "normal"))
        throw std::runtime_error(row.Name + ": bounds or font not as the table says");
    control.Left = std::stoi(bounds[0]);
    control.Top = std::stoi(bounds[1]);
    if (bounds.size() == 4) {
        control.Width = std::stoi(bounds[2]);
        control.Height = std::stoi(bounds[3]);
    }
    control.MainLeft = control.Left;
    control.MainTop = control.Top;
    if (control.Parent != "Main") {
        const auto parent = made.find(control.Parent);
        if (parent == made.end())
            throw std::runtime_error(row.Name + ": its parent " + control.Parent +
                                     " is not a row before it");
        control.MainLeft += parent->second.MainLeft;
        control.MainTop += parent->second.MainTop;
    }
    control.FontHeight = std::stoi(font[0]);
    control.Bold = font[1] == "bold";
    control.Text = ColorNamed(row.Value("text"));
    control.Ground = ColorNamed(row.Value("ground"));
    return control;
}

} // namespace

const std::vector<TDesignedControl>& DesignedLayout(const std::string& prefix) {
    // Filled on the first call, so the prefix of a later call has no effect. The Row pointers stay
    // good because BehaviourTable keeps its rows in static storage.
    static const std::vector<TDesignedControl> layout = [&] {
        std::vector<TDesignedControl> controls;
        std::map<std::string, TDesignedControl> made;
        // The right side of the assignment is evaluated first, so a row is not yet in made while
        // it is read, and one that names itself as parent is refused.
        for (const TBehaviourRow& row : BehaviourTable("layout", prefix))
            controls.push_back(made[row.Name] = Designed(row, made));
        return controls;
    }();
    return layout;
}
