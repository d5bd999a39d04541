#pragma once

#include <exception>
#include <string>
#include <string_view>

// The program's application object: its title, the forms it owns (the first created is the main
// form) and the error dialog. The page's own event loop is the message loop: Run shows the main
// form and returns, and the program lives on in the handlers the page calls.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize() {}
    // Creates a form, hidden, and stores it in its reference until the form is destroyed.
    template <class TFormClass> void CreateForm(TFormClass*& reference);
    // Gives the page its title and shows the main form.
    void Run();
    // The windows go at once and the page says that Sumarel has ended; the forms are destroyed
    // once the handler that asked for it has returned.
    void Terminate();
    void ShowException(const std::exception& error);

    TForm* MainForm() const { return FForms.Main(); }

    std::string Title;
    int ShowCommand = StartupShowCommand();

private:
    static void DestroyForms(void* application);

    TOwnedForms FForms;
    bool FTerminated = false;
};

template <class TFormClass> void TApplication::CreateForm(TFormClass*& reference) {
    FForms.Create(reference);
}

// The error dialog's text for a UTF-8 message, with the full stop TakesFullStop asks for.
std::string AppendFullStop(std::string_view message);

// The error dialog of the page: caption, stop sign, message and OK, modal to the whole page.
void ShowErrorBox(const std::string& caption, const std::string& text);
