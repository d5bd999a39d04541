#pragma once

#include <QObject>
#include <chrono>

class QTimer;

// How long the cursor of a box blinks after the last input in a box; then it stays on, as it does
// on desktops such as GNOME, and an idle program sleeps.
inline constexpr std::chrono::milliseconds CaretBlinkTimeout{10000};

// Lets the cursor of the focused box blink at the desktop's rate for a while after the last input
// in a box, then keeps it on, as desktops do: a program left alone stays asleep.
class TCaretBlink : public QObject {
public:
    static TCaretBlink& Instance();

    // After input in a box, the cursor blinks on for a while; the cursor of a box that draws it
    // steadily stops blinking at once.
    void AfterInput(bool blinking);

private:
    explicit TCaretBlink(QObject* parent);

    void Stop();

    QTimer* FTimeout;
    int FFlashTime = 0; // the desktop's, while the blinking is stopped
    bool FStopped = false;
};
