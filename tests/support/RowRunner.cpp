// Runs the rows of the behaviour tables over a backend's driver.
#include "RowRunner.h"

#include "Sheet.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>

namespace {

using TWords = std::vector<std::string>;

std::string Joined(TWords::const_iterator first, TWords::const_iterator last) {
    std::string joined;
    for (auto word = first; word != last; ++word)
        joined += (word == first ? "" : " ") + *word;
    return joined;
}

// The words after the step's first, joined again.
std::string Rest(const TWords& words, std::size_t from = 1) {
    return Joined(words.begin() + static_cast<std::ptrdiff_t>(std::min(from, words.size())),
                  words.end());
}

const std::string& Argument(const TWords& words, std::size_t index) {
    if (index >= words.size())
        throw std::runtime_error("the step wants more words");
    return words[index];
}

using TDo = std::function<void(TBehaviourDriver&, const TWords&)>;

// What each "do" word asks of the driver.
const std::map<std::string, TDo>& DoWords() {
    using D = TBehaviourDriver;
    const auto onForm = [](void (D::*step)(const std::string&)) {
        return [step](D& driver, const TWords& words) { (driver.*step)(Argument(words, 1)); };
    };
    static const std::map<std::string, TDo> words{
        {"menu",
         [](D& driver, const TWords& words) {
             const auto arrow = std::find(words.begin(), words.end(), ">");
             if (arrow == words.end())
                 throw std::runtime_error("no '>' between the menu and its command");
             driver.Choose(Joined(words.begin() + 1, arrow), Joined(arrow + 1, words.end()));
         }},
        {"type",
         [](D& driver, const TWords& words) { driver.Type(Argument(words, 1), Rest(words, 2)); }},
        {"click", onForm(&D::Click)},
        {"press", onForm(&D::Press)},
        {"activate", onForm(&D::Activate)},
        {"close", onForm(&D::Close)},
        {"minimise", onForm(&D::Minimise)},
        {"maximise", onForm(&D::Maximise)},
        {"restore", onForm(&D::Restore)},
        {"start",
         [](D& driver, const TWords& words) {
             if (Argument(words, 1) != "maximised")
                 throw std::runtime_error("no way to start " + words[1]);
             driver.StartMaximised(Argument(words, 2));
         }},
    };
    return words;
}

// The steps that may bring a modal form or a menu loop, which run the steps after them.
bool MayBringModal(const std::string& word) {
    return word == "menu" || word == "press";
}

// The "see" words, each the state it reads, with the state the step expects.
const std::set<std::string> SeeWords{"windows", "active", "modal",     "focus",    "menu",
                                     "item",    "box",    "maximised", "minimised"};

const char* const Forms[] = {"Main", "Help", "About"};

// Waits a little for a check to hold: posted keys, a refused maximise and the menu bar's
// highlight are handled after the step that asked for them.
bool Eventually(TBehaviourDriver& driver, const std::function<bool()>& holds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        driver.Settle();
    }
    return true;
}

std::map<std::string, std::string> Boxes(TBehaviourDriver& driver) {
    std::map<std::string, std::string> boxes;
    for (const std::string& name : SheetBoxNames())
        boxes[name] = driver.BoxText(name);
    return boxes;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

} // namespace

const TTableKeys& TRowRunner::Keys(const std::string& table) {
    static const std::map<std::string, TTableKeys> keys = [] {
        std::set<std::string> doWords;
        for (const auto& [word, _] : DoWords())
            doWords.insert(word);
        return std::map<std::string, TTableKeys>{
            {"sheet",
             {{"typed", "unticked", "format", "action", "boxes", "ticks", "message", "shown",
               "dismiss"},
              {}}},
            {"windows", {{"do", "see"}, {{"do", doWords}, {"see", SeeWords}}}},
            {"layout", {{"parent", "bounds", "font", "text", "ground"}, {}}},
        };
    }();
    const auto found = keys.find(table);
    if (found == keys.end())
        throw std::runtime_error("no table " + table);
    return found->second;
}

std::string TRowRunner::Run(const std::string& table, const TBehaviourRow& row) {
    if (table == "sheet")
        return RunSheetRow(row);
    TSteps steps;
    for (const auto& [key, value] : row.Lines)
        if (key == "do" || key == "see")
            steps.emplace_back(key, Words(Unescaped(value)));
    return RunSteps(steps, 0, steps.size());
}

std::string TRowRunner::RunSheetRow(const TBehaviourRow& row) {
    for (const auto& [box, text] : row.Boxes("typed"))
        FDriver.Type(box, text);
    for (const std::string& track : Words(row.Value("unticked")))
        FDriver.Untick(std::stoi(track));
    if (const std::string format = row.Value("format"); !format.empty())
        FDriver.Click(format);
    const std::map<std::string, std::string> before = Boxes(FDriver);
    const std::string ticks = FDriver.Ticks();
    const std::string format = FDriver.SelectedFormat();

    const auto box = FDriver.ClickCatchingErrorBox(row.Value("action"));

    const std::string message = row.Value("message");
    if (box.has_value() == message.empty())
        return box ? "an error box came: " + Quoted(box->Text) : "no error box came";
    std::vector<std::string> failures;
    const auto expect = [&](const std::string& what, const std::string& expected,
                            const std::string& seen) {
        if (seen != expected)
            failures.push_back(what + ": expected " + Quoted(expected) + ", saw " + Quoted(seen));
    };
    if (box) {
        expect("the error box's caption", "Sumarel", box->Caption);
        const std::string shown = row.Value("shown");
        expect("the error box's text", FDriver.WritesIsolates() && !shown.empty() ? shown : message,
               box->Text);
        if (!box->Fault.empty())
            failures.push_back("the error box: " + box->Fault);
    }
    std::map<std::string, std::string> expected = before;
    const std::vector<TBoxText> boxes = row.Boxes("boxes");
    for (const auto& [name, text] : boxes)
        if (name == "*")
            for (auto& [_, value] : expected)
                value = text;
    for (const auto& [name, text] : boxes)
        if (name != "*")
            expected[name] = text;
    const std::map<std::string, std::string> after = Boxes(FDriver);
    for (const std::string& name : SheetBoxNames())
        expect(name, expected[name], after.at(name));
    const std::string expectedTicks = row.Value("ticks");
    expect("the ticks", expectedTicks.empty() ? ticks : expectedTicks, FDriver.Ticks());
    expect("the format", format, FDriver.SelectedFormat());
    std::string joined;
    for (const std::string& failure : failures)
        joined += (joined.empty() ? "" : "\n") + failure;
    return joined;
}

std::string TRowRunner::RunSteps(const TSteps& steps, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
        const auto& [key, words] = steps[i];
        std::string failure;
        try {
            if (words.empty())
                throw std::runtime_error("an empty step");
            if (key == "see") {
                failure = See(words);
            } else if (MayBringModal(words.front())) {
                // The steps up to the modal form's close run while it is up, and a menu loop's to
                // the end; the driver makes the close.
                std::size_t next = i + 1;
                std::string meanwhile;
                FDriver.WhileModal([&] { Do(words); },
                                   [&](const std::string& modal) {
                                       std::size_t close = i + 1;
                                       while (close < end &&
                                              !(!modal.empty() && steps[close].first == "do" &&
                                                steps[close].second == TWords{"close", modal}))
                                           ++close;
                                       meanwhile = RunSteps(steps, i + 1, close);
                                       next = std::min(close + 1, end);
                                   });
                if (!meanwhile.empty())
                    return meanwhile;
                i = next - 1;
            } else {
                Do(words);
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (!failure.empty())
            return key + ": " + Joined(words.begin(), words.end()) + ": " + failure;
    }
    return {};
}

void TRowRunner::Do(const std::vector<std::string>& words) {
    const auto step = DoWords().find(words.front());
    if (step == DoWords().end())
        throw std::runtime_error("no step " + words.front());
    step->second(FDriver, words);
    FDriver.Settle();
}

std::string TRowRunner::FormsWhere(bool (TBehaviourDriver::*holds)(const std::string&)) {
    std::string forms;
    for (const char* form : Forms)
        if (FDriver.Shown(form) && (FDriver.*holds)(form))
            forms += (forms.empty() ? "" : " ") + std::string(form);
    return forms;
}

std::string TRowRunner::See(const std::vector<std::string>& words) {
    const std::string& what = words.front();
    std::string expected = Rest(words);
    std::function<std::string()> state;
    if (what == "windows") {
        state = [this] { return FormsWhere(&TBehaviourDriver::Shown); };
    } else if (what == "maximised") {
        state = [this] { return FormsWhere(&TBehaviourDriver::Maximised); };
    } else if (what == "minimised") {
        state = [this] { return FormsWhere(&TBehaviourDriver::Minimised); };
    } else if (what == "active") {
        state = [this] { return FDriver.ActiveForm(); };
    } else if (what == "modal") {
        state = [this, expected] {
            for (const char* form : Forms)
                if (FDriver.Shown(form) && FDriver.TakesInput(form) != (form == expected))
                    return "input to " + std::string(form);
            return FDriver.Shown(expected) ? expected : "no " + expected;
        };
    } else if (what == "box") {
        state = [this, box = Argument(words, 1)] { return box + " " + FDriver.BoxText(box); };
    } else if (what == "focus" || what == "menu" || what == "item") {
        expected = what + " " + expected;
        state = [this] { return FDriver.MenuState(); };
    } else {
        throw std::runtime_error("no check " + what);
    }
    std::string seen;
    if (Eventually(FDriver, [&] { return (seen = state()) == expected; }))
        return {};
    return "expected " + Quoted(expected) + ", saw " + Quoted(seen);
}

const std::vector<TBehaviourRow>& BehaviourTable(const std::string& name,
                                                 const std::string& prefix) {
    static std::map<std::string, std::vector<TBehaviourRow>> tables;
    const auto [table, added] = tables.try_emplace(name);
    if (added)
        table->second =
            ReadBehaviourTable(BehaviourTableFile(name, prefix), TRowRunner::Keys(name));
    return table->second;
}
