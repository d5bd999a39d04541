#include "Exception.h"
#include "Programs.h"
#include "platform/win32/Text.h"

#include <algorithm>
#include <doctest/doctest.h>
#include <string>
#include <thread>
#include <vector>

// A message of more lines than the work area holds, as the error box shows it: its first lines
// and its last, and one line of an ellipsis between them for those left out, as many lines in all
// as the box's area holds.

namespace {

std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines(1);
    for (const wchar_t c : text)
        if (c == L'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    return lines;
}

} // namespace

TEST_CASE("A message taller than the work area shows its first and last lines around one …") {
    const TProgram program;
    // Lines short enough that none is broken, so that the message's own lines are the box's.
    std::wstring typed;
    for (int i = 1; i <= 400; ++i)
        typed += std::to_wstring(i) + (i < 400 ? L"\n" : L"");
    const std::vector<std::wstring> message =
        Lines(L"'" + typed + L"' is not a valid integer value.");
    const std::size_t cap = MessageBoxArea(Application->Handle()).Lines;
    REQUIRE(message.size() > cap);

    std::wstring shownText;
    const DWORD thread = GetCurrentThreadId();
    std::thread watcher([&] {
        HWND box = nullptr;
        WaitUntil([&] { return (box = MessageBoxOf(thread)) != nullptr; });
        shownText = MessageBoxText(box);
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    });
    Application->ShowException(
        EConvertError(Narrow(L"'" + typed + L"' is not a valid integer value")));
    watcher.join();

    const std::vector<std::wstring> shown = Lines(shownText);
    CHECK(shown.size() == cap);
    const auto ellipsis = std::find(shown.begin(), shown.end(), L"\u2026");
    REQUIRE(ellipsis != shown.end());
    CHECK(std::count(shown.begin(), shown.end(), L"\u2026") == 1);
    const auto head = static_cast<std::size_t>(ellipsis - shown.begin());
    const std::size_t tail = shown.size() - head - 1;
    // About half before the ellipsis and half after it.
    CHECK(head + 1 >= tail);
    CHECK(tail + 1 >= head);
    CHECK(std::equal(shown.begin(), ellipsis, message.begin()));
    CHECK(std::equal(ellipsis + 1, shown.end(), message.end() - static_cast<std::ptrdiff_t>(tail)));
}
