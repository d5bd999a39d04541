#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <utility>

// Where a message quotes a text the user typed: bytes Start to Start + Length of the message. The
// error dialog draws that part apart from the rest, since the text may run right to left.
struct TQuotedRange {
    std::size_t Start = 0;
    std::size_t Length = 0;
};

// Root of the errors that commands raise; carries the text the error dialog shows and what of it
// is quoted. Catching and reporting is left to the windowing layer.
class Exception : public std::exception {
public:
    explicit Exception(std::string message, TQuotedRange quoted = {})
        : FMessage(std::move(message))
        , FQuoted(quoted) {}

    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const noexcept { return FMessage; }
    const TQuotedRange& Quoted() const noexcept { return FQuoted; }

private:
    std::string FMessage;
    TQuotedRange FQuoted;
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
