#pragma once

#include <QTest>

// Adds a row to a _data() table: its name, which says the rule the row checks, then one value for
// each column in order.
template <class... TValues> void AddRow(const char* rule, const TValues&... values) {
    (QTest::newRow(rule) << ... << values);
}
