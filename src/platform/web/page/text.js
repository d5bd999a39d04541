// The texts of the text boxes: set by the program, and read by it in pieces as UTF-8, since a box
// can hold megabytes.
"use strict";

const PageText = (() => {
    // The cursor of a box holding a long text stays on instead of blinking, as the desktop box's
    // does: each blink has Chromium paint the box's whole line anew, about a second of its time
    // for ten megabytes. The C++ side gives each box the length from which a text is long.
    function followLength(box) {
        box.classList.toggle("steady-caret", box.value.length > box.longTextLength);
    }
    function setText(box, text) {
        box.value = text;
        followLength(box);
    }
    document.addEventListener("input", (event) => {
        if (event.target.matches("input[type=text]")) followLength(event.target);
    });

    // A text box's text from the UTF-16 unit at from on, encoded as UTF-8 by the browser into the
    // bytes given, as far as they hold whole characters.
    const encoder = new TextEncoder();
    const encodeTextInto = (text, from, bytes) =>
        encoder.encodeInto(from === 0 ? text : text.substring(from), bytes);

    return { setText, encodeTextInto };
})();
