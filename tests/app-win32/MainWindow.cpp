// Main's controls as the tests of the Windows build reach them.
#include "MainWindow.h"

#include "Programs.h"
#include "Sheet.h"
#include "Unit1.h"

#include <doctest/doctest.h>

// Finds a direct child of Main by its control's name and drives it with sent messages, which
// return only once the window has handled them. An unknown name ends the test case at FAIL, so no
// message goes to a null window.
HWND Control(const std::string& name) {
    for (HWND child = GetWindow(Main->Handle(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        if (const TControl* control = TControl::FromHandle(child);
            control && control->Name() == name)
            return child;
    FAIL("no control " << name);
    return nullptr;
}

void Type(const std::string& box, const std::wstring& text) {
    SendMessageW(Control(box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Click(const std::string& button) {
    SendMessageW(Control(button), BM_CLICK, 0, 0);
}

bool Checked(const std::string& button) {
    return SendMessageW(Control(button), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ChooseMenu(const TMenuItem* item) {
    // A zero high word and a zero lParam mark the command as a menu choice, not a control's
    // notification.
    SendMessageW(Main->Handle(), WM_COMMAND, item->Command(), 0);
}

TBoxTexts ReadBoxes() {
    TBoxTexts boxes;
    for (const std::string& name : SheetBoxNames())
        boxes[name] = WindowText(Control(name));
    return boxes;
}
