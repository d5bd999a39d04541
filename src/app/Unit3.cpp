#include "Unit3.h"

THelp* Help = nullptr;

THelp::THelp()
    : TForm({"Help", "Nápověda", {529, 172, 649, 367}, {11, false, clWhite}, clWindowFrame}) {}
