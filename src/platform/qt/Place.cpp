/*
 * Converts a name and bounds to Qt's types for a widget.
 */
#include "platform/qt/Place.h"

#include "platform/qt/Text.h"

void Place(QWidget& control, const std::string& name, const TRect& bounds) {
    control.setObjectName(ToQString(name));
    control.setGeometry(ToQRect(bounds));
}
