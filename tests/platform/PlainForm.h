#pragma once

#include "platform/Application.h"

#include <QTest>
#include <optional>

// A bare form of the given width to hold the boxes under test.
template <int Width> class TPlainForm : public TForm {
public:
    TPlainForm()
        : TForm({"Plain", "Plain", {100, 100, Width, 200}, {13, false, clWhite}, clWindowFrame}) {}

    // Shows the form in a fresh application, which nothing an earlier test left behind reaches;
    // false when its window never appears.
    static bool ShowIn(std::optional<TApplication>& application, TPlainForm*& form) {
        application.emplace();
        Application->Initialize();
        Application->CreateForm(form);
        form->Show();
        return QTest::qWaitForWindowExposed(form);
    }
};
