#pragma once

// The program main's start-up before its message loop: the application object initialised and
// titled "Sumarel", and the windows Main, About and Help created, hidden, in that order. The
// tests start the program's windows through it too.
void InitializeProgram();
