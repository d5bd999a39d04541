#pragma once

#include "BehaviourDriver.h"

#include <memory>

// The behaviour tables' driver for the Windows build's windows, made in the test's thread, which
// runs the windows' message loop.
std::unique_ptr<TBehaviourDriver> MakeWindowsDriver();
