#include "Application.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QGuiApplication>

int main(int /*argc*/, char* argv[]) {
    return RunProgram(argv, [] {
        // Desktops find the installed desktop entry, and so the icon, by this name.
        QGuiApplication::setDesktopFileName("io.github.sumarel.Sumarel");
        Application->Initialize();
        Application->Title = "Sumarel";
        Application->CreateForm(Main);
        Application->CreateForm(About);
        Application->CreateForm(Help);
        Application->Run();
    });
}
