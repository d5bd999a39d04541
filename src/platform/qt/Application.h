#pragma once

#include <QString>
#include <exception>
#include <string>
#include <string_view>

// The program's application object: its title, the forms it owns (the first created is the main
// form), the message loop and the error dialog. The Qt application underneath must exist first.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();
    // Creates a form, hidden, and stores it in its reference until the form is destroyed.
    template <class TFormClass> void CreateForm(TFormClass*& reference);
    // Shows the main form as the show command asks and runs the message loop until Terminate.
    void Run();
    void Terminate();
    void ShowException(const std::exception& error);

    TForm* MainForm() const;

    std::string Title;
    int ShowCommand = StartupShowCommand();

private:
    TOwnedForms FForms;
};

template <class TFormClass> void TApplication::CreateForm(TFormClass*& reference) {
    FForms.Create(reference);
}

// The error dialog's text for a UTF-8 message, with the full stop TakesFullStop asks for.
QString AppendFullStop(std::string_view message);
