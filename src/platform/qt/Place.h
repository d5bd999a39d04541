#pragma once

#include "platform/qt/Graphics.h"

#include <QWidget>
#include <string>

// Gives a control its layout name and its designed bounds on its parent.
void Place(QWidget& control, const std::string& name, const TRect& bounds);
