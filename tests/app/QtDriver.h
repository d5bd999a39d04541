#pragma once

#include "BehaviourDriver.h"

#include <memory>

// The behaviour tables' driver for the Qt build's windows on Qt's offscreen platform.
std::unique_ptr<TBehaviourDriver> MakeQtDriver();
