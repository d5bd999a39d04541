#pragma once

#include <exception>
#include <string>
#include <string_view>

// An error as the error dialog tells it: the exception's UTF-8 message, and whether the dialog
// appends a full stop to it. Each backend decodes it once into its own kind of string, with the
// stop, however long the message.
struct TErrorMessage {
    std::string_view Text; // valid as long as the exception it was taken from
    bool FullStop;
};

// The whole message, a NUL taken from a box's text included, for our own errors; what() for
// others. A full stop follows when the message is not empty and its last byte, compared unsigned,
// is greater than '.'.
TErrorMessage ErrorMessage(const std::exception& error);

// The "Application Error" box's text for an exception that left the program main, or for one
// that was no std::exception (nullptr); module is the program file's name.
std::string StartupFailureText(const std::exception* error, const std::string& module);
