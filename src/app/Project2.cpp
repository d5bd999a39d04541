/*
 * Hands RunProgram a callback that creates the windows, then runs the application.
 */
#include "Program.h"
#include "platform/Application.h"

int main(int /*argc*/, char* argv[]) {
    return RunProgram(argv, [] {
        InitializeProgram();
        Application->Run();
    });
}
