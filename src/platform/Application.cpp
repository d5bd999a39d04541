#include "platform/Application.h"

#include "Exception.h"

#include <stdexcept>

void CallHandler(const TNotifyEvent& handler, TObject* sender) noexcept {
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        Application->ShowException(error);
    } catch (...) {
        Application->ShowException(std::runtime_error("Unknown error"));
    }
}

std::string AppendFullStop(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

void CreateLabels(TWinControl* parent, std::span<const TLabelDesign> designs) {
    for (const TLabelDesign& design : designs) {
        auto* label = new TLabel(parent, design.Name, design.Caption, design.Position);
        SetFont(*label, design.Font);
    }
}
