#include "platform/win32/MessageText.h"

#include "platform/win32/Text.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr wchar_t Ellipsis = L'\u2026';
// The box's lines are at most this many average characters wide.
constexpr int MessageLineAverageCharacters = 40;

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// UTF-16 units of the character at index: 2 for a surrogate pair, else 1.
std::size_t CharacterLength(std::wstring_view text, std::size_t index) {
    return IsHighSurrogate(text[index]) && index + 1 < text.size() &&
                   IsLowSurrogate(text[index + 1])
               ? 2
               : 1;
}

// Where the box breaks lines of its own.
bool IsLineBreak(wchar_t c) {
    return c == L'\n' || c == L'\r';
}

std::vector<std::wstring_view> SplitLines(std::wstring_view text) {
    std::vector<std::wstring_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (IsLineBreak(text[i])) {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            start = i + 1;
        }
    lines.push_back(text.substr(start));
    return lines;
}

// Breaks one line into pieces no wider than the area; true in broken when a piece had to end
// within a word.
void BreakLine(std::wstring_view line, const TMessageArea& area,
               std::vector<std::wstring_view>& pieces, bool& broken) {
    std::size_t start = 0;
    while (true) {
        int width = 0;
        std::size_t end = line.size();
        std::size_t afterBlank = start;
        for (std::size_t i = start; i < line.size();) {
            const std::size_t length = CharacterLength(line, i);
            const wchar_t c = line[i];
            width += c == L'\t' ? area.TabWidth - width % area.TabWidth
                                : area.CharWidth(line.substr(i, length));
            // Blanks may hang past the edge, as the box lets them.
            if (c != L' ' && width > area.Width && i > start) {
                if (afterBlank > start) {
                    end = afterBlank;
                } else {
                    end = i;
                    broken = true;
                }
                break;
            }
            if (c == L' ')
                afterBlank = i + 1;
            i += length;
        }
        pieces.push_back(line.substr(start, end - start));
        if (end == line.size())
            return;
        start = end;
    }
}

// The system's message font on a screen context, with the widths of the characters it measured.
class TMessageFont {
public:
    TMessageFont() {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        FFont = CreateFontIndirectW(&metrics.lfMessageFont);
        FContext = GetDC(nullptr);
        FPrevious = SelectObject(FContext, FFont);
        GetTextMetricsW(FContext, &FMetrics);
    }
    ~TMessageFont() {
        SelectObject(FContext, FPrevious);
        ReleaseDC(nullptr, FContext);
        DeleteObject(FFont);
    }
    TMessageFont(const TMessageFont&) = delete;
    TMessageFont& operator=(const TMessageFont&) = delete;

    const TEXTMETRICW& Metrics() const { return FMetrics; }

    int Width(std::wstring_view character) {
        const char32_t code = character.size() == 2 ? 0x10000 + ((character[0] - 0xD800) << 10) +
                                                          (character[1] - 0xDC00)
                                                    : character[0];
        const auto [cached, added] = FWidths.try_emplace(code, 0);
        if (added) {
            SIZE size{};
            GetTextExtentPoint32W(FContext, character.data(), static_cast<int>(character.size()),
                                  &size);
            cached->second = size.cx;
        }
        return cached->second;
    }

private:
    HFONT FFont;
    HDC FContext;
    HGDIOBJ FPrevious;
    TEXTMETRICW FMetrics{};
    std::unordered_map<char32_t, int> FWidths;
};

} // namespace

std::wstring FittedMessage(const std::wstring& message, TTextSpan isolated,
                           const TMessageArea& area) {
    std::vector<std::wstring_view> lines;
    bool broken = false;
    for (const std::wstring_view line : SplitLines(message))
        BreakLine(line, area, lines, broken);
    if (!broken && lines.size() <= area.Lines)
        return IsolatedText(std::wstring_view(message), isolated);

    const std::size_t lineLimit = std::max<std::size_t>(area.Lines, 3);
    const std::size_t head = lines.size() <= lineLimit ? lines.size() : (lineLimit - 1) / 2;
    const std::size_t tail = lines.size() <= lineLimit ? 0 : lineLimit - 1 - head;
    std::wstring fitted;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i >= head && i < lines.size() - tail) {
            fitted += Ellipsis;
            fitted += L'\n';
            i = lines.size() - tail - 1;
            continue;
        }
        const auto offset = static_cast<std::size_t>(lines[i].data() - message.data());
        fitted += IsolatedText(lines[i], isolated.Within(offset, lines[i].size()));
        fitted += L'\n';
    }
    fitted.pop_back();
    return fitted;
}

TMessageArea MessageBoxArea(HWND owner) {
    auto font = std::make_shared<TMessageFont>();
    const TEXTMETRICW& metrics = font->Metrics();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : GetActiveWindow(), MONITOR_DEFAULTTOPRIMARY),
                    &monitor);
    const RECT& work = monitor.rcWork;
    // Besides its text the box has a title bar, its frame, the margins, the icon and OK.
    const int lineHeight = std::max<int>(metrics.tmHeight, 1);
    const int besideText = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME) +
                           4 * lineHeight + 48;
    const int lines = (work.bottom - work.top - besideText) / lineHeight;
    // No wider than the narrowest line a system message box breaks its text at, so that the box
    // breaks no line of its own; far less than the work area's width.
    const int width = std::min<int>(MessageLineAverageCharacters * metrics.tmAveCharWidth,
                                    (work.right - work.left) / 2);
    return {width, static_cast<std::size_t>(std::max(lines, 3)), 8 * metrics.tmAveCharWidth,
            [font](std::wstring_view character) { return font->Width(character); }};
}

std::wstring ShownMessage(const TErrorMessage& message, HWND owner) {
    const TErrorMessage shown = message.Shortened();
    std::wstring text = Widen(shown.Text());
    if (shown.FullStop())
        text += L'.';
    return FittedMessage(text, shown.Isolated(), MessageBoxArea(owner));
}
