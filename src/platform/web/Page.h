#pragma once

#include <algorithm>
#include <cstddef>
#include <emscripten/val.h>
#include <string_view>
#include <utility>

// The bridge to the page's script (page/sumarel-page.js): the functions of its object
// SumarelPage that the program calls, each by its name, one word each. The other way, the page
// reports a click to Module.SumarelClick with the number of the object clicked
// (TClickListener::Dispatch). The program knows the page's elements only as these functions hand
// them over, never by the page's markup (its classes, attributes or children).
inline constexpr std::string_view PageFunctions =
    // Windows: made hidden at their designed bounds, their client area and close box, shown,
    // hidden, shown modally and left, and their tab stops ordered.
    "createWindow clientArea closeBox showWindow hideWindow showModal endModal orderTabStops "
    // Controls, each made whole in one call on a window's client area (a text box with the length
    // from which its text is long), styled and painted, the input of a check box or radio button,
    // a radio button given to the radio group of the group box it lies over, and an element
    // whose clicks the page reports by a number.
    "addGroupBox addButton addTextBox addToggle addLabel addCanvas addStyle paint toggleInput "
    "addToRadioGroup listenForClicks "
    // A text box's text, set whole and read as UTF-8 in pieces.
    "setText encodeTextInto "
    // The menu bar, its menus and their commands.
    "addMenuBar addMenu addCommand "
    // The error dialog, with the spans of its message to isolate, and the page that says the
    // program has ended.
    "showError end";

// The name of one of the functions above: a name that is not among them does not compile.
class TPageFunction {
public:
    consteval TPageFunction(const char* name)
        : FName(name) {
        const std::string_view word(name);
        for (std::size_t at = 0; at < PageFunctions.size();) {
            const std::size_t end = std::min(PageFunctions.find(' ', at), PageFunctions.size());
            if (PageFunctions.substr(at, end - at) == word)
                return;
            at = end + 1;
        }
        throw "not a function of the page's script listed in PageFunctions";
    }

    const char* Name() const { return FName; }

private:
    const char* FName;
};

// The page's script object.
const emscripten::val& Page();

template <class Result, class... Arguments>
Result CallPage(TPageFunction function, Arguments&&... arguments) {
    return Page().call<Result>(function.Name(), std::forward<Arguments>(arguments)...);
}

// Stops the program at its start, naming the function, when the page's script lacks one of the
// functions above or has one more: a name changed on one side only would otherwise fail at its
// first call, or leave a function that nothing calls.
void CheckPage();
