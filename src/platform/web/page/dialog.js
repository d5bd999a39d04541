// The error dialog, modal to the whole page as the system's message box is to the program, and
// the page that says Sumarel has ended.
"use strict";

const PageDialog = (() => {
    // The program gives a long message already shortened, and the spans of it, by UTF-16 units,
    // that are isolated so that right-to-left text in a quotation cannot turn the rest of the
    // message around: start and end of each in turn.
    //
    // The dialog is modal by the page's own means: the windows behind it inert, Tab kept on OK,
    // and OK, Enter and Esc closing it. The browser's modal dialog (showModal) keeps screen
    // readers from hearing it: Firefox takes the page out of its tree before the dialog has the
    // focus, and Chromium gives the focus back, as it closes, to a control not yet back in its
    // tree, which Orca then leaves unsaid. OK is a plain button, not a form's: WebKit puts the
    // form between OK and the dialog, and Orca reads the dialog's caption and message only when
    // OK is its direct child.
    const dialog = () => document.getElementById("error");
    const ok = () => document.getElementById("error-ok");
    const desktop = () => document.getElementById("desktop");

    function showError(caption, text, isolates) {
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
        dialog().returnFocus = PageWindows.focusOwner();
        PageWindows.leaveSelection();
        dialog().show();
        // The windows behind are inactive while the dialog is up, as behind the system's box;
        // the control the focus goes back to activates its window again.
        for (const win of PageWindows.windows()) win.classList.remove("active");
        message.scrollTop = 0;
        ok().focus();
        desktop().inert = true;
    }

    // The focus goes back to the control that had it, as the system's message box gives it back.
    function closeError() {
        const back = dialog().returnFocus;
        dialog().returnFocus = null;
        dialog().close();
        desktop().inert = false;
        if (back && back.isConnected) PageWindows.focusInPlace(back);
    }

    document.addEventListener("DOMContentLoaded", () => {
        // Enter and Esc close the dialog wherever its focus is, as the system's message box
        // does, and Tab and Shift+Tab stay on OK.
        dialog().addEventListener("keydown", (event) => {
            const key = PageWindows.keyOf(event);
            if (key === "Enter" || key === "Escape") {
                event.preventDefault();
                closeError();
            } else if (key === "Tab") {
                event.preventDefault();
                ok().focus();
            }
        });
        ok().addEventListener("click", closeError);
        // A click beside the dialog leaves the focus on OK.
        document.addEventListener("mousedown", (event) => {
            if (dialog().open && !dialog().contains(event.target)) event.preventDefault();
        }, true);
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
