#pragma once

#include <exception>
#include <string>
#include <utility>

// Root of the errors that commands raise; carries the text the error dialog shows.
// Catching and reporting is left to the windowing layer.
class Exception : public std::exception {
public:
    explicit Exception(std::string message)
        : FMessage(std::move(message)) {}

    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const noexcept { return FMessage; }

private:
    std::string FMessage;
};

// A box text that is not a whole number in the 32-bit range.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A result that would not fit a box.
class ERangeError : public Exception {
public:
    using Exception::Exception;
};

// Ends a command quietly: the error reporter drops it without a dialog.
class EAbort : public Exception {
public:
    using Exception::Exception;
};
