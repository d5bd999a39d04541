#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The behaviour tables of tests/behaviour, which the harnesses of every backend run: rows of
// "key: value" lines, each row headed by its name in brackets. The format is described at the
// top of each table.

// A box's name and the text typed into it or expected in it.
using TBoxText = std::pair<std::string, std::string>;

class TBehaviourRow {
public:
    std::string Name;
    // Every line of the row as key and value, in the file's order; values as written.
    std::vector<std::pair<std::string, std::string>> Lines;

    // The value of the row's first line with this key, escapes decoded; empty when it has none.
    std::string Value(std::string_view key) const;
    // The value of the key's first line as "M1=3; S1=" pairs, the texts decoded.
    std::vector<TBoxText> Boxes(std::string_view key) const;
    // Why the backend does not run the row, from its "not on BACKEND" line; empty when it does.
    std::string NotRunOn(std::string_view backend) const;
    // The name and the rule, as a failure names the row.
    std::string Title() const { return Name + ": " + Value("rule"); }

private:
    std::string_view Written(std::string_view key) const;
};

// What a table's rows may say: its keys besides "rule" and "not on BACKEND", and for the keys
// whose values are steps, the first words a harness knows.
struct TTableKeys {
    std::set<std::string> Keys;
    std::map<std::string, std::set<std::string>> Words;
};

// The file of the table of this name ("sheet", "windows") in the tests/behaviour folder the build
// gives as SUMAREL_BEHAVIOUR_TABLES, read through the prefix (a drive under Wine).
std::string BehaviourTableFile(const std::string& name, const std::string& prefix = "");

// The rows of the table in the file. Throws std::runtime_error, naming the file and line, on a
// file it cannot read, a line it cannot parse, a key or step word the table does not have, a
// row's name given twice, or a row without a rule.
std::vector<TBehaviourRow> ReadBehaviourTable(const std::string& fileName, const TTableKeys& keys);

// How many rows of the table in the file a backend runs: the rows headed in it less those it
// marks "not on BACKEND", counted from the file's lines alone, apart from the reader, so that a
// harness that loses or skips a row does not agree with it.
std::size_t RowsRunOn(const std::string& fileName, std::string_view backend);

// A cell's words split at blanks: "2 7 16", "menu Nápověda > Nápověda".
std::vector<std::string> Words(std::string_view cell);

// The text with \uXXXX, \; and \\ decoded into UTF-8.
std::string Unescaped(std::string_view text);
