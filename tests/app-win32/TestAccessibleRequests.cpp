#include "Programs.h"

#include <algorithm>
#include <doctest/doctest.h>
#include <oleacc.h>
#include <set>
#include <string>
#include <vector>

// Screen readers' requests for the boxes' objects as another program makes them, through
// WM_GETOBJECT and AccessibleObjectFromWindow, from outside the program's process.

namespace {

std::vector<HWND> Boxes(HWND main) {
    std::vector<HWND> boxes;
    for (HWND box = FindWindowExW(main, nullptr, L"Edit", nullptr); box;
         box = FindWindowExW(main, box, L"Edit", nullptr))
        boxes.push_back(box);
    return boxes;
}

// The name a screen reader reads for a window, or why it could not.
std::string AccessibleName(HWND window) {
    IAccessible* object = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&object));
    if (FAILED(found) || !object)
        return "error " + std::to_string(found);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    VARIANT role{};
    std::string read = "no name";
    if (object->get_accName(self, &name) == S_OK && name &&
        object->get_accRole(self, &role) == S_OK && role.vt == VT_I4 &&
        role.lVal == ROLE_SYSTEM_TEXT) {
        const std::wstring wide(name, SysStringLen(name));
        read.assign(
            WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr) - 1,
            '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, read.data(),
                            static_cast<int>(read.size()) + 1, nullptr, nullptr);
    }
    SysFreeString(name);
    object->Release();
    return read;
}

// The names sorted, one a line, as a failed check shows them.
std::string Listed(const std::set<std::string>& names) {
    std::string listed;
    for (const std::string& name : names)
        listed += name + "\n";
    return listed;
}

std::string BoxNames() {
    std::set<std::string> names;
    for (int track = 1; track <= 16; ++track)
        for (const char* unit : {" min", " sec"})
            names.insert("Track " + std::to_string(track) + unit);
    for (const char* unit : {" hod", " min", " sec"})
        names.insert(std::string("Celková délka") + unit);
    return Listed(names);
}

std::string ReadBoxNames(HWND main) {
    std::set<std::string> names;
    for (HWND box : Boxes(main))
        names.insert(AccessibleName(box));
    return Listed(names);
}

} // namespace

TEST_CASE("A screen reader in another process reads each box by its own name") {
    const TComScope com;
    const TSumarelProcess program;
    CHECK(ReadBoxNames(program.Main()) == BoxNames());
    CHECK(program.Close() == 0);
}

TEST_CASE("Requests nobody collects leave the session's atoms to other programs") {
    const TComScope com;
    const TSumarelProcess program;
    const std::vector<HWND> boxes = Boxes(program.Main());
    REQUIRE(boxes.size() == 35);
    // As AccessibleObjectFromWindow asks, without ever taking the answer.
    for (int request = 0; request < 20000; ++request) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(boxes[request % boxes.size()], WM_GETOBJECT, 0xFFFFFFFF, OBJID_CLIENT,
                            SMTO_ABORTIFHUNG, 5000, &answer);
    }
    REQUIRE(program.Answers());

    // Another program registers a class and a message, and opens its windows.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"SumarelTestAfterRequests";
    CHECK(RegisterClassW(&windowClass) != 0);
    CHECK(RegisterWindowMessageW(L"SumarelTestAfterRequests") != 0);
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
    const TSumarelProcess another;
    CHECK(another.Close() == 0);

    // The boxes still answer, by their names.
    CHECK(ReadBoxNames(program.Main()) == BoxNames());
    CHECK(program.Close() == 0);
}
