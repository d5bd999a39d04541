#pragma once

#include "BehaviourDriver.h"
#include "BehaviourTable.h"

#include <string>
#include <utility>
#include <vector>

// Runs the rows of the behaviour tables over a backend's driver: what each key and step word
// means, the steps split at a modal form's close, and what a sheet row expects of the boxes.
class TRowRunner {
public:
    explicit TRowRunner(TBehaviourDriver& driver)
        : FDriver(driver) {}

    // The keys and step words of the table ("sheet", "windows") that the runner knows.
    static const TTableKeys& Keys(const std::string& table);

    // Runs the row of the table on the windows as they are; its failures, one a line, or
    // nothing when it holds.
    std::string Run(const std::string& table, const TBehaviourRow& row);

private:
    using TSteps = std::vector<std::pair<std::string, std::vector<std::string>>>;

    TBehaviourDriver& FDriver;

    std::string RunSheetRow(const TBehaviourRow& row);
    // Runs the steps from first to end; the first failure, or nothing.
    std::string RunSteps(const TSteps& steps, std::size_t first, std::size_t end);
    void Do(const std::vector<std::string>& words);
    std::string See(const std::vector<std::string>& words);
};

// The table of this name, read through the prefix (a drive under Wine) and checked against the
// runner's keys once for the test run.
const std::vector<TBehaviourRow>& BehaviourTable(const std::string& name,
                                                 const std::string& prefix = "");
