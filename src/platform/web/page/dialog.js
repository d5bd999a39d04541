// The error dialog, modal to the whole page as the system's message box is to the program, and
// the page that says Sumarel has ended.
"use strict";

const PageDialog = (() => {
    // The message's quotation, from its first apostrophe to its last, is isolated, so that
    // right-to-left text in it cannot turn the rest of the message around. The program gives a
    // long message already shortened.
    function showError(caption, text) {
        const dialog = document.getElementById("error");
        const message = document.getElementById("error-message");
        document.getElementById("error-caption").textContent = caption;
        const open = text.indexOf("'");
        const close = text.lastIndexOf("'");
        if (open >= 0 && close > open) {
            const quote = document.createElement("bdi");
            quote.textContent = text.slice(open + 1, close);
            message.replaceChildren(text.slice(0, open + 1), quote, text.slice(close));
        } else {
            message.replaceChildren(text);
        }
        dialog.returnFocus = document.activeElement;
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
            if (back && back.isConnected) back.focus({ preventScroll: true });
        });
        // Enter closes the dialog wherever its focus is, as the system's message box does.
        dialog.addEventListener("keydown", (event) => {
            if (event.key === "Enter") {
                event.preventDefault();
                dialog.close("ok");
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
