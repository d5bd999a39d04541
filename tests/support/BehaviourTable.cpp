// Reads the behaviour tables that every backend's harness runs.
#include "BehaviourTable.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

namespace {

// Each byte after the first carries six bits under the mark 0x80, and the first byte's high bits
// tell the length. U+00E1 becomes C3 A1: 0xC0 | 3, then 0x80 | 0x21.
void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Strips the carriage return too, so a table with CRLF line ends reads the same. The result is a
// view into the argument and lives no longer than its characters.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

// Decodes in one pass from the left, so what an escape yields is not decoded again: two
// backslashes before u0041 give one backslash and the plain text u0041.
std::string Unescaped(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and stays as written.
        if (text[i] != '\\' || i + 1 == text.size()) {
            decoded += text[i];
        } else if (text[i + 1] == 'u' && i + 6 <= text.size()) {
            AppendUtf8(decoded, static_cast<char32_t>(
                                    std::stoul(std::string(text.substr(i + 2, 4)), nullptr, 16)));
            // The escape is six characters long; the loop's own step takes the sixth.
            i += 5;
        } else if (text[i + 1] == ';' || text[i + 1] == '\\') {
            decoded += text[++i];
        } else {
            throw std::runtime_error("unknown escape in " + std::string(text));
        }
    }
    return decoded;
}

// The first line with the key wins. A missing key and an empty value look the same to the caller,
// and the view points into Lines.
std::string_view TBehaviourRow::Written(std::string_view key) const {
    for (const auto& [lineKey, value] : Lines)
        if (lineKey == key)
            return value;
    return {};
}

std::string TBehaviourRow::Value(std::string_view key) const {
    return Unescaped(Written(key));
}

std::string TBehaviourRow::NotRunOn(std::string_view backend) const {
    return Value("not on " + std::string(backend));
}

std::string BehaviourTableFile(const std::string& name, const std::string& prefix) {
    // The macro must be a string literal, as it is joined with "/" at compile time.
    return prefix + SUMAREL_BEHAVIOUR_TABLES "/" + name + ".rows";
}

namespace {

// A "not on" key for a name outside this list is refused as unknown, which catches a misspelt
// backend.
const char* const Backends[] = {"qt", "win32", "web"};

bool IsKey(const TTableKeys& keys, const std::string& key) {
    if (key == "rule" || keys.Keys.contains(key))
        return true;
    for (const char* backend : Backends)
        if (key == std::string("not on ") + backend)
            return true;
    return false;
}

// Why the line's key or step word is not the table's, or nothing when it is.
std::string Unknown(const TTableKeys& keys, const std::string& key, std::string_view value) {
    if (!IsKey(keys, key))
        return "unknown key '" + key + "'";
    // Keys without a word list take free text; for the others only the first word is checked, and
    // an empty value fails.
    const auto words = keys.Words.find(key);
    if (words == keys.Words.end())
        return {};
    const std::vector<std::string> step = Words(value);
    if (step.empty() || !words->second.contains(step.front()))
        return "no harness knows the step '" + key + ": " + std::string(value) + "'";
    return {};
}

} // namespace

std::vector<TBehaviourRow> ReadBehaviourTable(const std::string& fileName, const TTableKeys& keys) {
    std::ifstream file(fileName);
    if (!file)
        throw std::runtime_error("cannot read " + fileName);
    std::vector<TBehaviourRow> rows;
    // The line number of each row's heading, for the messages about a repeated name and a missing
    // rule.
    std::map<std::string, int> headed;
    // Throws on every call, so the code after a failed check can rely on it, as rows.back() does
    // below.
    const auto fail = [&](int number, const std::string& why) {
        throw std::runtime_error(fileName + ":" + std::to_string(number) + ": " + why);
    };
    const auto ruled = [&] {
        if (!rows.empty() && rows.back().Value("rule").empty())
            fail(headed[rows.back().Name], "row '" + rows.back().Name + "' has no rule");
    };
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string_view text = Trimmed(line);
        if (text.empty() || text.front() == '#')
            continue;
        if (text.front() == '[' && text.back() == ']') {
            // Must come before the new row is added, since it looks at the last one.
            ruled();
            const std::string name(text.substr(1, text.size() - 2));
            if (const auto [first, added] = headed.try_emplace(name, number); !added)
                fail(number, "row '" + name + "' named twice, first on line " +
                                 std::to_string(first->second));
            rows.push_back({name, {}});
            continue;
        }
        // Splits at the first colon, so the value may hold more of them.
        const auto colon = text.find(':');
        if (rows.empty() || colon == std::string_view::npos)
            fail(number, "not a row's line");
        std::string key(Trimmed(text.substr(0, colon)));
        const std::string_view value = Trimmed(text.substr(colon + 1));
        if (const std::string why = Unknown(keys, key, value); !why.empty())
            fail(number, why);
        // Copies the value, because the view points into line, which the next getline overwrites.
        rows.back().Lines.emplace_back(std::move(key), std::string(value));
    }
    // The last row has no heading after it to set off the check.
    ruled();
    return rows;
}

std::size_t RowsRunOn(const std::string& fileName, std::string_view backend) {
    std::ifstream file(fileName);
    if (!file)
        throw std::runtime_error("cannot read " + fileName);
    // The colon keeps a backend from matching a longer name that begins with its own.
    const std::string marked = "not on " + std::string(backend) + ":";
    std::size_t rows = 0;
    std::size_t notRun = 0;
    std::string line;
    while (std::getline(file, line)) {
        const std::string_view text = Trimmed(line);
        // A bool adds 0 or 1: ten headings and two marks give 8.
        rows += text.starts_with('[');
        notRun += text.starts_with(marked);
    }
    return rows - notRun;
}

std::vector<TBoxText> TBehaviourRow::Boxes(std::string_view key) const {
    // Takes the value undecoded, so that an escaped semicolon can still be told from one that ends
    // a pair.
    std::string_view cell = Written(key);
    std::vector<TBoxText> texts;
    while (!Trimmed(cell).empty()) {
        std::size_t end = 0;
        // Steps over a backslash together with the character after it: in "M1=a\;b; S1=" the first
        // pair ends at index 7 and its text is "a;b", and S1 gets an empty text.
        while (end < cell.size() && cell[end] != ';')
            end += cell[end] == '\\' ? 2 : 1;
        const std::string_view pair = Trimmed(cell.substr(0, end));
        const auto equals = pair.find('=');
        if (equals == std::string_view::npos)
            throw std::runtime_error("not BOX=TEXT: " + std::string(pair));
        texts.emplace_back(std::string(pair.substr(0, equals)), Unescaped(pair.substr(equals + 1)));
        // For the last pair end + 1 lies past the cell, and remove_prefix must not be given more
        // than its size.
        cell.remove_prefix(std::min(end + 1, cell.size()));
    }
    return texts;
}

std::vector<std::string> Words(std::string_view cell) {
    std::vector<std::string> words;
    for (std::size_t start = cell.find_first_not_of(' '); start != std::string_view::npos;) {
        // For the last word end is npos: substr then stops at the cell's end, and the next search
        // returns npos, which ends the loop. Runs of blanks give no empty words.
        const auto end = cell.find(' ', start);
        words.emplace_back(cell.substr(start, end - start));
        start = cell.find_first_not_of(' ', end);
    }
    return words;
}
