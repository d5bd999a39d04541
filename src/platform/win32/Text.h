#pragma once

#include <string>
#include <string_view>

// The layer's UTF-8 texts as the UTF-16 of the system's W functions, and back.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);
