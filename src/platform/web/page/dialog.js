// The error dialog, modal to the whole page as the system's message box is to the program, and
// the page that says Sumarel has ended.
"use strict";

const PageDialog = (() => {
    // The program gives a long message already shortened, and the spans of it, by UTF-16 units,
    // that are isolated so that right-to-left text in a quotation cannot turn the rest of the
    // message around: start and end of each in turn.
    function showError(caption, text, isolates) {
        const dialog = document.getElementById("error");
        const message = document.getElementById("error-message");
        document.getElementById("error-caption").textContent = caption;
        const parts = [];
        let at = 0;
        for (let i = 0; i < isolates.length; i += 2) {
            const isolate = document.createElement("bdi");
            isolate.textContent = text.slice(isolates[i], isolates[i + 1]);
            parts.push(text.slice(at, isolates[i]), isolate);
            at = isolates[i + 1];
        }
        message.replaceChildren(...parts, text.slice(at));
        dialog.returnFocus = PageWindows.focusOwner();
        PageWindows.leaveSelection();
        dialog.showModal();
        message.scrollTop = 0;
        document.getElementById("error-ok").focus();
    }
    document.addEventListener("DOMContentLoaded", () => {
        const dialog = document.getElementById("error");
        dialog.addEventListener("close", () => {
            const back = dialog.returnFocus;
            dialog.returnFocus = null;
            if (back && back.isConnected) PageWindows.focusInPlace(back);
        });
        // Enter closes the dialog wherever its focus is, as the system's message box does, and
        // Tab and Shift+Tab stay on OK: a modal dialog of the page lets Tab go on to the
        // browser's own bars, whence neither key comes back to it.
        dialog.addEventListener("keydown", (event) => {
            const key = PageWindows.keyOf(event);
            if (key === "Enter") {
                event.preventDefault();
                dialog.close("ok");
            } else if (key === "Tab") {
                event.preventDefault();
                document.getElementById("error-ok").focus();
            }
        });
        document.getElementById("restart").addEventListener("click", () => location.reload());
    });

    function end() {
        PageMenus.closeMenus();
        for (const win of PageWindows.windows()) win.hidden = true;
        const ended = document.getElementById("ended");
        ended.hidden = false;
        document.getElementById("restart").focus();
    }

    return { showError, end };
})();
