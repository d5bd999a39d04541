#pragma once

#include <map>
#include <string>
#include <windows.h>

// Main's controls as the tests of the Windows build reach them: by name, through the messages any
// other program could send.

using TBoxTexts = std::map<std::string, std::wstring>;

class TMenuItem;

HWND Control(const std::string& name);
void Type(const std::string& box, const std::wstring& text);
void Click(const std::string& button);
bool Checked(const std::string& button);
void ChooseMenu(const TMenuItem* item);
TBoxTexts ReadBoxes();
