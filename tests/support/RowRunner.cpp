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
    // Capping the start at the word count makes a step that is too short give an empty string
    // instead of an iterator past the end.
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
    // Wraps a driver method that takes one name into a "do" entry that passes it the step's second
    // word. The method pointer is captured by value, since the entries in the static map outlive
    // this call.
    const auto onName = [](void (D::*step)(const std::string&)) {
        return [step](D& driver, const TWords& words) { (driver.*step)(Argument(words, 1)); };
    };
    static const std::map<std::string, TDo> words{
        {"menu",
         [](D& driver, const TWords& words) {
             // Both names may have several words, so the '>' is what divides them: "menu File >
             // Save As" calls Choose("File", "Save As").
             const auto arrow = std::find(words.begin(), words.end(), ">");
             if (arrow == words.end())
                 throw std::runtime_error("no '>' between the menu and its command");
             driver.Choose(Joined(words.begin() + 1, arrow), Joined(arrow + 1, words.end()));
         }},
        {"type",
         [](D& driver, const TWords& words) { driver.Type(Argument(words, 1), Rest(words, 2)); }},
        {"click", onName(&D::Click)},
        {"press", onName(&D::Press)},
        {"activate", onName(&D::Activate)},
        {"close", onName(&D::Close)},
        {"minimise", onName(&D::Minimise)},
        {"maximise", onName(&D::Maximise)},
        {"restore", onName(&D::Restore)},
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

const char* const Forms[] = {"Main", "Help", "About"};

// The shown forms for which the driver's test holds, in the order the tables name them.
std::string FormsWhere(TBehaviourDriver& driver,
                       bool (TBehaviourDriver::*holds)(const std::string&)) {
    // The driver's test is asked only of forms that are shown. With Main and Help shown and
    // passing, the result is "Main Help", whatever order they were opened in, so a table must list
    // them in the order of Forms.
    std::string forms;
    for (const char* form : Forms)
        if (driver.Shown(form) && (driver.*holds)(form))
            forms += (forms.empty() ? "" : " ") + std::string(form);
    return forms;
}

// A "see" step: the state it expects, and how to read the state.
struct TCheck {
    std::string Expected;
    // Called again and again until it gives Expected or time runs out, so it must read the driver
    // afresh on each call.
    std::function<std::string()> State;
};

using TSee = std::function<TCheck(TBehaviourDriver&, const TWords&)>;

// What each "see" word reads of the driver.
const std::map<std::string, TSee>& SeeWords() {
    using D = TBehaviourDriver;
    const auto forms = [](bool (D::*holds)(const std::string&)) {
        return [holds](D& driver, const TWords& words) {
            return TCheck{Rest(words), [&driver, holds] { return FormsWhere(driver, holds); }};
        };
    };
    // The menu bar's state and the focus read as one, since a menu open takes the focus.
    const TSee menuState = [](D& driver, const TWords& words) {
        // Starting at word 0 keeps "focus", "menu" or "item" in the expected text, so the driver's
        // MenuState() has to begin with the same word to match.
        return TCheck{Rest(words, 0), [&driver] { return driver.MenuState(); }};
    };
    static const std::map<std::string, TSee> words{
        {"windows", forms(&D::Shown)},
        {"maximised", forms(&D::Maximised)},
        {"minimised", forms(&D::Minimised)},
        {"active",
         [](D& driver, const TWords& words) {
             return TCheck{Rest(words), [&driver] { return driver.ActiveForm(); }};
         }},
        {"modal",
         [](D& driver, const TWords& words) {
             // Holds only when the named form is shown and takes input while every other shown
             // form refuses it. For "modal Help", a Main that still takes input reads as "input to
             // Main", which can't equal "Help" and so tells in the failure which form was wrong.
             return TCheck{Rest(words), [&driver, modal = Rest(words)] {
                               for (const char* form : Forms)
                                   if (driver.Shown(form) &&
                                       driver.TakesInput(form) != (form == modal))
                                       return "input to " + std::string(form);
                               return driver.Shown(modal) ? modal : "no " + modal;
                           }};
         }},
        {"box",
         [](D& driver, const TWords& words) {
             // The box's name leads both sides, so "box M1 7" compares "M1 7" with the name and
             // the text read from the box.
             return TCheck{Rest(words), [&driver, box = Argument(words, 1)] {
                               return box + " " + driver.BoxText(box);
                           }};
         }},
        {"focus", menuState},
        {"menu", menuState},
        {"item", menuState},
    };
    return words;
}

// Waits a little for a check to hold: posted keys, a refused maximise and the menu bar's
// highlight are handled after the step that asked for them.
bool Eventually(TBehaviourDriver& driver, const std::function<bool()>& holds) {
    // The check is read before the clock, so one that already holds costs no wait, and what the
    // last Settle brought about still counts even if it ran past the five seconds.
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
    // The step words come from the same maps that carry the steps out, so a word added to
    // DoWords() or SeeWords() is known to the table reader without a second list to keep in step.
    static const std::map<std::string, TTableKeys> keys = [] {
        std::set<std::string> doWords;
        for (const auto& [word, _] : DoWords())
            doWords.insert(word);
        std::set<std::string> seeWords;
        for (const auto& [word, _] : SeeWords())
            seeWords.insert(word);
        return std::map<std::string, TTableKeys>{
            {"sheet",
             {{"typed", "unticked", "format", "action", "boxes", "ticks", "message", "shown",
               "dismiss"},
              {}}},
            {"windows", {{"do", "see"}, {{"do", doWords}, {"see", seeWords}}}},
            {"layout", {{"parent", "bounds", "font", "text", "ground"}, {}}},
        };
    }();
    const auto found = keys.find(table);
    if (found == keys.end())
        throw std::runtime_error("no table " + table);
    return found->second;
}

// A sheet row is a set of values with a fixed course, while other tables are lists of steps whose
// order in the row matters. Keys other than "do" and "see" are passed over here.
std::string TRowRunner::Run(const std::string& table, const TBehaviourRow& row) {
    if (table == "sheet")
        return RunSheetRow(row);
    TSteps steps;
    for (const auto& [key, value] : row.Lines)
        if (key == "do" || key == "see")
            steps.emplace_back(key, Words(Unescaped(value)));
    return RunSteps(steps, 0, steps.size());
}

// Enters the row's input, clicks its action and compares the whole sheet with what the row
// expects. Differences are collected rather than stopping at the first, except when an error box
// comes or stays away against expectation, since the rest would then say little.
std::string TRowRunner::RunSheetRow(const TBehaviourRow& row) {
    for (const auto& [box, text] : row.Boxes("typed"))
        FDriver.Type(box, text);
    for (const std::string& track : Words(row.Value("unticked")))
        FDriver.Untick(std::stoi(track));
    if (const std::string format = row.Value("format"); !format.empty())
        FDriver.Click(format);
    // Taken after the input and before the action, so that whatever the row does not mention is
    // expected to stay exactly as it was.
    const std::map<std::string, std::string> before = Boxes(FDriver);
    const std::string ticks = FDriver.Ticks();
    const std::string format = FDriver.SelectedFormat();

    const auto box = FDriver.ClickCatchingErrorBox(row.Value("action"));

    const std::string message = row.Value("message");
    // The two are equal in just the two wrong cases: a box came though the row has no message, or
    // none came though it has one.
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
        // The row's "shown" text replaces the message only for a driver that writes isolates, and
        // only where the row gives one.
        expect("the error box's text", FDriver.WritesIsolates() && !shown.empty() ? shown : message,
               box->Text);
        if (!box->Fault.empty())
            failures.push_back("the error box: " + box->Fault);
    }
    // Starts from the state before the click, then applies "*" to every box, then the named boxes.
    // Two passes make a named box win wherever it stands in the row: "*" as 0 and CM as 8 expect 8
    // in CM and 0 elsewhere, even if CM comes first.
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
    // A row without "ticks" expects them unchanged by the action. The format has no such key for
    // its result, so it must always survive the click.
    const std::string expectedTicks = row.Value("ticks");
    expect("the ticks", expectedTicks.empty() ? ticks : expectedTicks, FDriver.Ticks());
    expect("the format", format, FDriver.SelectedFormat());
    std::string joined;
    for (const std::string& failure : failures)
        joined += (joined.empty() ? "" : "\n") + failure;
    return joined;
}

// Runs steps in the range from first up to but not including end, and calls itself for those that
// belong inside a modal form or menu loop. It stops at the first failure, as later steps build on
// the state that earlier ones left.
std::string TRowRunner::RunSteps(const TSteps& steps, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
        const auto& [key, words] = steps[i];
        std::string failure;
        // Exceptions become the step's failure text. As the nested call does this too, a failing
        // inner step comes back as a string and does not unwind through the driver's WhileModal.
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
                // If nothing modal comes up and the second function is not called, next stays at i
                // + 1 and the following steps run in the ordinary way.
                FDriver.WhileModal([&] { Do(words); },
                                   [&](const std::string& modal) {
                                       // Looks for the "do close" of this very form; an empty
                                       // name, for a menu loop, matches none and takes all steps
                                       // to the end. With "menu" at 0, "see modal Help" at 1,
                                       // "close Help" at 2 and another step at 3, close is 2, step
                                       // 1 runs inside, and next becomes 3, so the close is not
                                       // done twice.
                                       std::size_t close = i + 1;
                                       while (close < end &&
                                              !(!modal.empty() && steps[close].first == "do" &&
                                                steps[close].second == TWords{"close", modal}))
                                           ++close;
                                       meanwhile = RunSteps(steps, i + 1, close);
                                       // Without a close in the range, close equals end, and the
                                       // cap keeps next from passing it.
                                       next = std::min(close + 1, end);
                                   });
                // The inner call has already put its own step in front of the failure, so it is
                // returned as it is, not blamed on the step that opened the form.
                if (!meanwhile.empty())
                    return meanwhile;
                // One less than next, because the loop adds one.
                i = next - 1;
            } else {
                Do(words);
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }
        // Gives the step as well as the reason, such as "see: active Help: expected 'Help', saw
        // 'Main'".
        if (!failure.empty())
            return key + ": " + Joined(words.begin(), words.end()) + ": " + failure;
    }
    return {};
}

// Settles after each step so that the next one meets the windows with this one's effects handled,
// as far as Settle gets; See waits for the rest.
void TRowRunner::Do(const std::vector<std::string>& words) {
    const auto step = DoWords().find(words.front());
    if (step == DoWords().end())
        throw std::runtime_error("no step " + words.front());
    step->second(FDriver, words);
    FDriver.Settle();
}

std::string TRowRunner::See(const std::vector<std::string>& words) {
    const auto see = SeeWords().find(words.front());
    if (see == SeeWords().end())
        throw std::runtime_error("no check " + words.front());
    // The check is built once and its State read repeatedly. seen keeps the latest reading, so the
    // failure shows the state at the moment the wait gave up.
    const TCheck check = see->second(FDriver, words);
    std::string seen;
    if (Eventually(FDriver, [&] { return (seen = check.State()) == check.Expected; }))
        return {};
    return "expected " + Quoted(check.Expected) + ", saw " + Quoted(seen);
}

const std::vector<TBehaviourRow>& BehaviourTable(const std::string& name,
                                                 const std::string& prefix) {
    // Adding a table to a std::map does not move the others, so references returned earlier, and
    // pointers to their rows, stay valid for the run. The prefix matters only on the first call
    // for a name.
    static std::map<std::string, std::vector<TBehaviourRow>> tables;
    const auto [table, added] = tables.try_emplace(name);
    if (added)
        table->second =
            ReadBehaviourTable(BehaviourTableFile(name, prefix), TRowRunner::Keys(name));
    return table->second;
}
