/*
 * Readies the application object before handing it the globals Main, About and Help, initially
 * null.
 */
#include "Program.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "platform/Application.h"

void InitializeProgram() {
    Application->Initialize();
    Application->Title = "Sumarel";
    Application->CreateForm(Main);
    Application->CreateForm(About);
    Application->CreateForm(Help);
}
