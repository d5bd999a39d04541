// startwatch for Windows: launches a program and times its start-up as the system's window
// manager sees it: when its window of the given title is first visible, and when that window and
// its controls have no part left to paint. Then, after a settling time, it reads the program's
// working set and ends the program. It prints one line of key=value figures.
//   startwatch.exe SETTLE_MS TITLE PROGRAM

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
// psapi.h needs windows.h before it.
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

namespace {

using Clock = std::chrono::steady_clock;

struct TSearch {
    DWORD Process;
    const wchar_t* Title;
    HWND Found;
};

BOOL CALLBACK FindWindowOfProcess(HWND window, LPARAM search) {
    auto* wanted = reinterpret_cast<TSearch*>(search);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t title[64]{};
    GetWindowTextW(window, title, 64);
    if (process == wanted->Process && IsWindowVisible(window) &&
        std::wstring_view(title) == wanted->Title) {
        wanted->Found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK NoteUnpainted(HWND child, LPARAM unpainted) {
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE))
        *reinterpret_cast<bool*>(unpainted) = true;
    return TRUE;
}

bool Painted(HWND window) {
    bool unpainted = GetUpdateRect(window, nullptr, FALSE) != FALSE;
    EnumChildWindows(window, &NoteUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fputs("usage: startwatch.exe SETTLE_MS TITLE PROGRAM\n", stderr);
        return 2;
    }
    const int settle = std::stoi(argv[1]);
    std::wstring command = L"\"" + std::wstring(argv[3]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const Clock::time_point start = Clock::now();
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start %ls\n", argv[3]);
        return 1;
    }
    TSearch search{process.dwProcessId, argv[2], nullptr};
    double visible = -1;
    double painted = -1;
    while (painted < 0 && Since(start) < 30000) {
        if (!search.Found)
            EnumWindows(&FindWindowOfProcess, reinterpret_cast<LPARAM>(&search));
        if (search.Found && visible < 0)
            visible = Since(start);
        if (search.Found && Painted(search.Found))
            painted = Since(start);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settle));
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(process.hProcess, &memory, sizeof(memory));
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (painted < 0) {
        std::fputs("the window was not shown and painted in time\n", stderr);
        return 1;
    }
    std::printf("visible_ms=%.2f painted_ms=%.2f working_set_kib=%.0f\n", visible, painted,
                memory.WorkingSetSize / 1024.0);
    return 0;
}
