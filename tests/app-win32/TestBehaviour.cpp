// The rows of the shared behaviour tables run against the Windows build's windows.
#include "Programs.h"
#include "RowRunner.h"
#include "WindowsDriver.h"

#include <doctest/doctest.h>
#include <string>
#include <vector>

namespace {

// The source tree as Wine sees it, through its drive Z:.
const std::string Drive = "Z:";

// Runs each row of the table that this backend runs, on the program's windows made afresh, and
// checks that every such row ran to its end.
void RunRows(const std::string& table) {
    const std::vector<TBehaviourRow>* rows = nullptr;
    try {
        rows = &BehaviourTable(table, Drive);
    } catch (const std::exception& error) {
        FAIL(error.what());
    }
    std::size_t ran = 0;
    for (const TBehaviourRow& row : *rows) {
        CAPTURE(row.Title());
        if (const std::string why = row.NotRunOn("win32"); !why.empty()) {
            MESSAGE("not run: " << why);
            continue;
        }
        const TProgram program;
        const std::unique_ptr<TBehaviourDriver> driver = MakeWindowsDriver();
        const std::string failure = TRowRunner(*driver).Run(table, row);
        CHECK_MESSAGE(failure.empty(), failure);
        ran += failure.empty();
    }
    const std::size_t expected = RowsRunOn(BehaviourTableFile(table, Drive), "win32");
    MESSAGE(table << ": " << ran << " rows run of the " << expected << " that Windows runs");
    CHECK(ran == expected);
}

} // namespace

TEST_CASE("The sheet's rows: the buttons total, carry and command it, or bring the error box") {
    RunRows("sheet");
}

TEST_CASE("The windows' rows: Help, About, the menu bar and the window manager's requests") {
    RunRows("windows");
}
