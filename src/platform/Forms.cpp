/*
 * Picks what closing a form does; modality is tested first, so even a modal main form only ends
 * its modal state.
 */
#include "platform/Forms.h"

#include "platform/Application.h"

TClosing Closing(const TForm& form, bool modal) {
    if (modal)
        return TClosing::EndModal;
    if (Application && Application->MainForm() == &form)
        return TClosing::EndProgram;
    return TClosing::Hide;
}
