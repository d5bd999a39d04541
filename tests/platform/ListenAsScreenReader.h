#pragma once

#include <QAccessible>
#include <functional>

// Runs the actions while a screen reader listens, handing it every accessibility event: Qt reports
// changes to screen readers only while one is active. False when the platform has no screen
// reader interface to play one through.
bool ListenAsScreenReader(QAccessible::UpdateHandler hear, const std::function<void()>& actions);
