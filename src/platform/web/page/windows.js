// The page's windows, as a desktop has them: they move by their title bars, rise when clicked,
// give the focus back to the control that last had it, wrap Tab within themselves, and one of
// them at a time may be modal, with the rest of the page inert behind it.
"use strict";

const PageWindows = (() => {
    const desktop = () => document.getElementById("desktop");
    let topmost = 0;

    const windows = () => [...desktop().querySelectorAll(".window")];
    const visibleWindows = () => windows().filter((w) => !w.hidden);
    const focusable = (element) =>
        element.matches("input, button") ? element : element.querySelector("input");

    function activate(win) {
        for (const other of windows()) other.classList.toggle("active", other === win);
    }

    function raise(win) {
        win.style.zIndex = String(++topmost);
        activate(win);
    }

    // Gives the focus to the control that had it when the window was last active, else to its
    // first tab stop, else to the window itself. A text box that gets the focus this way has its
    // text selected, as when Tab reaches it.
    function focusWindow(win) {
        const last = win.lastFocus;
        const target = last && win.contains(last) && last.isConnected ? last
            : win.querySelector("[data-tab-first]") || win;
        target.focus({ preventScroll: true });
        if (target.matches("input[type=text]")) target.select();
    }

    function topWindow() {
        const shown = visibleWindows().filter((w) => !w.inert);
        shown.sort((a, b) => Number(b.style.zIndex) - Number(a.style.zIndex));
        return shown[0] || null;
    }

    function activeWindow() {
        const focused = document.activeElement && document.activeElement.closest(".window");
        return focused || topWindow();
    }

    // Moving a window by its title bar; its title bar stays within reach.
    function dragByTitleBar(win, bar) {
        bar.addEventListener("pointerdown", (event) => {
            if (event.button !== 0 || event.target.closest(".close")) return;
            const startX = event.clientX - win.offsetLeft;
            const startY = event.clientY - win.offsetTop;
            bar.setPointerCapture(event.pointerId);
            const move = (e) => {
                win.style.left = `${Math.max(e.clientX - startX, 40 - win.offsetWidth)}px`;
                win.style.top = `${Math.max(e.clientY - startY, 0)}px`;
            };
            const stop = () => {
                bar.removeEventListener("pointermove", move);
                bar.removeEventListener("pointerup", stop);
            };
            bar.addEventListener("pointermove", move);
            bar.addEventListener("pointerup", stop);
        });
    }

    function createWindow(id, caption, left, top, width, height) {
        const win = document.createElement("div");
        win.className = "window";
        win.id = id;
        win.hidden = true;
        win.tabIndex = -1;
        win.setAttribute("role", "dialog");
        win.setAttribute("aria-labelledby", `${id}-caption`);
        Object.assign(win.style, {
            left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px`,
        });
        win.append(document.getElementById("window-frame").content.cloneNode(true));
        const label = win.querySelector(".caption");
        label.id = `${id}-caption`;
        label.textContent = caption;
        dragByTitleBar(win, win.querySelector(".titlebar"));
        // In a window with nothing to focus, Tab moves nothing.
        win.addEventListener("keydown", (event) => {
            if (event.key === "Tab" && !win.querySelector("[data-tab-first]")) event.preventDefault();
        });
        win.addEventListener("focusin", (event) => {
            win.lastFocus = event.target;
            raise(win);
        });
        // A click on the ground of an inactive window activates it as it was; a click on the
        // ground of the active one leaves the focus where it is.
        win.addEventListener("mousedown", (event) => {
            raise(win);
            if (event.target.closest("input, button, label, .menubar")) return;
            event.preventDefault();
            if (!win.contains(document.activeElement)) focusWindow(win);
        });
        desktop().append(win);
        return win;
    }

    // The first window shown is the main window: from then on the program answers the user,
    // which the page marks for its measurements (benchmarks/startup-web).
    function showWindow(win) {
        win.hidden = false;
        raise(win);
        focusWindow(win);
        if (performance.getEntriesByName("sumarel-interactive").length === 0)
            performance.mark("sumarel-interactive");
    }

    function hideWindow(win) {
        win.hidden = true;
        const next = topWindow();
        if (next) {
            raise(next);
            focusWindow(next);
        }
    }

    // Before the page behind a modal window goes inert, the page's selection leaves it; a box
    // keeps its own, and gets it back with the focus. Chromium would otherwise look for a place
    // for the cursor in the inert page a character at a time, back through the whole text of the
    // box the selection was in: half a second for ten megabytes.
    function leaveSelection() {
        document.getSelection().removeAllRanges();
    }

    function showModal(win) {
        win.modalReturn = document.activeElement;
        leaveSelection();
        for (const other of windows()) if (other !== win) other.inert = true;
        win.setAttribute("aria-modal", "true");
        showWindow(win);
    }

    function endModal(win) {
        win.hidden = true;
        win.removeAttribute("aria-modal");
        for (const other of windows()) other.inert = false;
        const back = win.modalReturn;
        const owner = back && back.closest && back.closest(".window");
        if (owner && !owner.hidden) {
            raise(owner);
            back.focus({ preventScroll: true });
        } else {
            hideWindow(win);
        }
    }

    // The tab stops in the given order: the page's order of the elements is Tab's order, and Tab
    // from the last goes back to the first, and Shift+Tab the other way.
    function orderTabStops(controls) {
        if (controls.length === 0) return;
        for (const control of controls) control.parentElement.append(control);
        const first = focusable(controls[0]);
        const last = focusable(controls[controls.length - 1]);
        first.dataset.tabFirst = "";
        last.dataset.tabLast = "";
        const win = first.closest(".window");
        win.addEventListener("keydown", (event) => {
            if (event.key !== "Tab" || event.altKey || event.ctrlKey) return;
            const wrapTo = event.shiftKey ? (event.target === first ? last : null)
                : (event.target === last ? first : null);
            if (wrapTo) {
                event.preventDefault();
                wrapTo.focus();
                if (wrapTo.select) wrapTo.select();
            }
        });
    }

    return {
        windows, focusWindow, activeWindow, leaveSelection, createWindow, showWindow, hideWindow,
        showModal, endModal, orderTabStops,
    };
})();
