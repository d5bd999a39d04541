#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "platform/Application.h"

int main(int /*argc*/, char* argv[]) {
    return RunProgram(argv, [] {
        Application->Initialize();
        Application->Title = "Sumarel";
        Application->CreateForm(Main);
        Application->CreateForm(About);
        Application->CreateForm(Help);
        Application->Run();
    });
}
