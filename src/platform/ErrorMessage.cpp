#include "platform/ErrorMessage.h"

#include "Exception.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace {

std::string ClassName(const std::exception& error) {
    const char* name = typeid(error).name();
#if __has_include(<cxxabi.h>)
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    if (status == 0)
        return readable.get();
#endif
    return name;
}

// The code address of the fault is not known to portable C++; the box shows where the exception
// object lies, which tells one failure from another just as well.
std::string Address(const void* address) {
    char digits[2 * sizeof(void*) + 1];
    std::snprintf(digits, sizeof(digits), "%0*jX", static_cast<int>(2 * sizeof(void*)),
                  static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(address)));
    return digits;
}

} // namespace

TErrorMessage ErrorMessage(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    const std::string_view text = own ? std::string_view(own->Message()) : error.what();
    return {text, !text.empty() && static_cast<unsigned char>(text.back()) > '.'};
}

std::string StartupFailureText(const std::exception* error, const std::string& module) {
    return "Exception " + (error ? ClassName(*error) : std::string("unknown")) + " in module " +
           module + " at " + Address(error) + ".\n" + (error ? error->what() : "");
}
