/*
 * Runs an event handler and keeps its exceptions from leaving.
 */
#include "Exception.h"
#include "platform/Application.h"

#include <stdexcept>

void CallHandler(const TNotifyEvent& handler, TObject* sender) noexcept {
    // Calling an empty std::function would throw std::bad_function_call.
    if (!handler)
        return;
    // EAbort must be caught first, being a std::exception itself.
    try {
        handler(sender);
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        Application->ShowException(error);
    } catch (...) {
        Application->ShowException(std::runtime_error("Unknown error"));
    }
}
