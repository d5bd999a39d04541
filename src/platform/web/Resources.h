#pragma once

#include <span>
#include <string_view>

// A file built into the program (from resources/) by its name; raises Exception for a name
// that is not there.
std::span<const unsigned char> BuiltInResource(std::string_view name);
