#include "Unit2.h"

TAbout* About = nullptr;

TAbout::TAbout()
    : TForm({"About", "O programu", {600, 147, 409, 232}, {13, false, clWhite}, clWindowFrame}) {}
