// The page's windows, as a desktop has them: they open within the visible part of the page, move
// by their title bars and size by their grips, by mouse, pen or touch, rise when clicked, give the
// focus back to the control that last had it, wrap Tab within themselves, and one of them at a
// time may be modal, with the rest of the page inert behind it.
"use strict";

const PageWindows = (() => {
    const desktop = () => document.getElementById("desktop");
    let topmost = 0;

    const windows = () => [...desktop().querySelectorAll(".window")];
    const visibleWindows = () => windows().filter((w) => !w.hidden);
    const focusable = (element) =>
        element.matches("input, button") ? element : element.querySelector("input");

    // The key a keydown stands for. WebKitGTK names Shift+Tab (the keyboard's ISO_Left_Tab)
    // "Unidentified", though its code is Tab and the engine moves the focus as for Shift+Tab.
    const keyOf = (event) =>
        (event.key === "Unidentified" && event.code === "Tab" ? "Tab" : event.key);

    function activate(win) {
        for (const other of windows()) other.classList.toggle("active", other === win);
    }

    function raise(win) {
        win.style.zIndex = String(++topmost);
        activate(win);
    }

    // The focus given back where the control stands, as when a window is activated, leaves its
    // client area scrolled as the user left it; any other focus within a client area brings the
    // control into view there, as Tab does in Chromium, which Firefox and WebKit leave undone
    // for a control partly or wholly scrolled out of a client area (see createWindow).
    let focusingInPlace = false;
    function focusInPlace(element) {
        focusingInPlace = true;
        try {
            element.focus({ preventScroll: true });
        } finally {
            focusingInPlace = false;
        }
    }

    // Gives the focus to the control that had it when the window was last active, else to its
    // first tab stop, else to the window itself. A text box that gets the focus this way has its
    // text selected, as when Tab reaches it.
    function focusWindow(win) {
        const last = win.lastFocus;
        const target = last && win.contains(last) && last.isConnected ? last
            : win.querySelector("[data-tab-first]") || win;
        focusInPlace(target);
        if (target.matches("input[type=text]")) target.select();
    }

    // The control that has the focus, or the one that had it before the menu bar that has it
    // (menus.js): the control a modal window or the error dialog gives the focus back to.
    function focusOwner() {
        const focused = document.activeElement;
        const bar = focused && focused.closest(".menubar");
        return (bar && bar.returnFocus) || focused;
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

    // A drag that starts on handle with the primary button, a pen or a finger: start has the
    // drag's first point and returns what each move is given, the distance from that point.
    function dragBy(handle, start) {
        handle.addEventListener("pointerdown", (event) => {
            if (event.button !== 0 || event.target.closest(".close")) return;
            const move = start();
            const fromX = event.clientX;
            const fromY = event.clientY;
            handle.setPointerCapture(event.pointerId);
            const moved = (e) => move(e.clientX - fromX, e.clientY - fromY);
            const stop = () => {
                handle.removeEventListener("pointermove", moved);
                handle.removeEventListener("pointerup", stop);
                handle.removeEventListener("pointercancel", stop);
            };
            handle.addEventListener("pointermove", moved);
            handle.addEventListener("pointerup", stop);
            handle.addEventListener("pointercancel", stop);
        });
    }

    // Moving a window by its title bar; its title bar stays within reach.
    function dragByTitleBar(win, bar) {
        dragBy(bar, () => {
            const left = win.offsetLeft;
            const top = win.offsetTop;
            return (x, y) => {
                win.style.left = `${Math.max(left + x, 40 - win.offsetWidth)}px`;
                win.style.top = `${Math.max(top + y, 0)}px`;
            };
        });
    }

    // Sizing a window by the grip in its corner, down to the frame's smallest size (the style
    // sheet's); a client area smaller than its controls scrolls.
    function sizeByGrip(win, grip) {
        dragBy(grip, () => {
            const width = win.offsetWidth;
            const height = win.offsetHeight;
            return (x, y) => {
                win.style.width = `${width + x}px`;
                win.style.height = `${height + y}px`;
            };
        });
    }

    // The part of the desktop in view, in its own coordinates: all of the browser's window on a
    // large screen, less on a phone, a zoomed page or a page scrolled.
    function visibleArea() {
        const view = window.visualViewport;
        const origin = desktop().getBoundingClientRect();
        return view ? { left: view.offsetLeft - origin.left, top: view.offsetTop - origin.top,
            width: view.width, height: view.height }
            : { left: -origin.left, top: -origin.top, width: document.documentElement.clientWidth,
                height: document.documentElement.clientHeight };
    }

    // A window opens where it stands, moved in as far as it must to lie within the visible area,
    // its top left corner first so that its title bar is in view; a window larger than the area
    // shrinks to it, and its client area scrolls. A window within the browser's window of a page
    // never scrolled nor zoomed by pinch stands where it is, found from its style alone: the page
    // is not laid out for it before it is drawn (window.scrollX would lay it out). Else the area
    // is the one the window found: one that it made scroll as it opened would be a scroll bar
    // narrower.
    let viewMoved = false;
    addEventListener("scroll", () => { viewMoved = true; }, { passive: true });
    if (window.visualViewport)
        visualViewport.addEventListener("resize", () => { viewMoved = true; });
    const px = (length) => Number.parseFloat(length);
    function fitIntoView(win) {
        const { left, top, width, height } = win.style;
        if (!viewMoved && px(left) >= 0 && px(top) >= 0
            && px(left) + px(width) <= window.innerWidth
            && px(top) + px(height) <= window.innerHeight) {
            win.hidden = false;
            return;
        }
        const area = visibleArea();
        win.hidden = false;
        const fitWidth = Math.min(win.offsetWidth, Math.floor(area.width));
        const fitHeight = Math.min(win.offsetHeight, Math.floor(area.height));
        const fitLeft = Math.max(Math.min(win.offsetLeft, area.left + area.width - fitWidth),
            area.left);
        const fitTop = Math.max(Math.min(win.offsetTop, area.top + area.height - fitHeight),
            area.top);
        if (fitWidth !== win.offsetWidth) win.style.width = `${fitWidth}px`;
        if (fitHeight !== win.offsetHeight) win.style.height = `${fitHeight}px`;
        if (fitLeft !== win.offsetLeft) win.style.left = `${Math.round(fitLeft)}px`;
        if (fitTop !== win.offsetTop) win.style.top = `${Math.round(fitTop)}px`;
    }

    const clientArea = (win) => win.querySelector(".client");
    const closeBox = (win) => win.querySelector(".close");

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
        sizeByGrip(win, win.querySelector(".grip"));
        // In a window with nothing to focus, Tab reaches the close box and stays there, whence
        // Enter or Space closes the window: the frame is the page's own, and Alt+F4 is the
        // browser's. A window with tab stops of its own keeps Tab among them.
        const close = closeBox(win);
        win.addEventListener("keydown", (event) => {
            if (keyOf(event) === "Tab" && !win.querySelector("[data-tab-first]")) {
                event.preventDefault();
                close.focus();
            }
        });
        // Firefox at times scrolls a client area once more after Tab has moved the focus in it,
        // away from the control it focused: the control that came into view stays in view until
        // the user scrolls the area by wheel, pointer or finger.
        const client = clientArea(win);
        let keepInView = false;
        const reveal = () => {
            if (keepInView && client.contains(document.activeElement))
                document.activeElement.scrollIntoView({ block: "nearest", inline: "nearest" });
        };
        for (const type of ["wheel", "pointerdown"])
            client.addEventListener(type, () => { keepInView = false; }, { passive: true });
        client.addEventListener("scroll", reveal, { passive: true });
        win.addEventListener("focusin", (event) => {
            if (event.target !== close && !event.target.closest(".menubar"))
                win.lastFocus = event.target;
            raise(win);
            keepInView = !focusingInPlace && client.contains(event.target);
            reveal();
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
        fitIntoView(win);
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

    // The window has the focus before the rest goes inert: an inert page would first take the
    // focus from the control that has it, one more move for a screen reader to report.
    function showModal(win) {
        win.modalReturn = focusOwner();
        leaveSelection();
        win.setAttribute("aria-modal", "true");
        showWindow(win);
        for (const other of windows()) if (other !== win) other.inert = true;
    }

    function endModal(win) {
        win.hidden = true;
        win.removeAttribute("aria-modal");
        for (const other of windows()) other.inert = false;
        const back = win.modalReturn;
        const owner = back && back.closest && back.closest(".window");
        if (owner && !owner.hidden) {
            raise(owner);
            focusInPlace(back);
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
            if (keyOf(event) !== "Tab" || event.altKey || event.ctrlKey) return;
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
        keyOf, windows, focusInPlace, focusWindow, focusOwner, activeWindow, leaveSelection,
        createWindow, clientArea, closeBox, showWindow, hideWindow, showModal, endModal,
        orderTabStops,
    };
})();
