// The page's part of Sumarel's windowing layer: what the C++ side asks of the page through the
// object SumarelPage, and what the page does by itself as a desktop does: windows that move by
// their title bars and rise when clicked, the menu bar with its keys (Alt, F10, the arrows, Esc),
// Tab wrapping within a window, the modal About window, the error dialog, and the end.
"use strict";

var Module = {};

var SumarelPage = (() => {
    const desktop = () => document.getElementById("desktop");
    let topmost = 0;
    let menuReturn = null; // where the focus goes back to when the menu bar is left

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

    // The controls of a window's client area, each made whole in one call from the program: a
    // window has a hundred of them, and each call between the program and the page costs. A
    // control has its place, and its size when width and height are not below 0.
    function placeControl(client, tag, id, left, top, width, height) {
        const control = document.createElement(tag);
        control.id = id;
        control.className = "control";
        control.style.left = `${left}px`;
        control.style.top = `${top}px`;
        if (width >= 0) control.style.width = `${width}px`;
        if (height >= 0) control.style.height = `${height}px`;
        client.append(control);
        return control;
    }

    function addGroupBox(client, id, left, top, width, height, caption) {
        const box = placeControl(client, "fieldset", id, left, top, width, height);
        const legend = document.createElement("legend");
        legend.textContent = caption;
        box.append(legend);
        return box;
    }

    function addButton(client, id, left, top, width, height, caption) {
        const button = placeControl(client, "button", id, left, top, width, height);
        button.type = "button";
        button.textContent = caption;
        return button;
    }

    function addTextBox(client, id, left, top, width, height, longTextLength) {
        const box = placeControl(client, "input", id, left, top, width, height);
        box.longTextLength = longTextLength;
        box.type = "text";
        box.spellcheck = false;
        box.autocomplete = "off";
        return box;
    }

    // A check box or a radio button, of the given type, with its caption in one label; radio
    // buttons of one group share its name.
    function addToggle(client, id, left, top, width, height, type, group, caption) {
        const toggle = placeControl(client, "label", id, left, top, width, height);
        toggle.classList.add("toggle");
        const input = document.createElement("input");
        input.type = type;
        input.name = group;
        const text = document.createElement("span");
        text.textContent = caption;
        toggle.append(input, text);
        return toggle;
    }

    function addLabel(client, id, left, top, width, height, caption) {
        const label = placeControl(client, "span", id, left, top, width, height);
        label.classList.add("label");
        label.textContent = caption;
        return label;
    }

    function addCanvas(client, id, left, top, width, height) {
        const canvas = placeControl(client, "canvas", id, left, top, width, height);
        canvas.width = width;
        canvas.height = height;
        return canvas;
    }

    // CSS declarations ("name:value;" each) added to an element's own, later ones winning as in a
    // style sheet. Each is set by itself: adding to cssText would parse the element's whole style
    // anew, a hundred times at the start.
    function addStyle(element, declarations) {
        for (const declaration of declarations.split(";")) {
            const colon = declaration.indexOf(":");
            if (colon > 0) {
                const name = declaration.slice(0, colon);
                element.style.setProperty(name, declaration.slice(colon + 1));
            }
        }
    }

    function paint(canvas, pixels, width, height) {
        const image = new ImageData(new Uint8ClampedArray(pixels), width, height);
        canvas.getContext("2d").putImageData(image, 0, 0);
    }

    // The menu bar: menus open by a click, by Alt or F10 and the arrow keys; Esc goes back a step.
    function addMenuBar(win) {
        const bar = document.createElement("div");
        bar.className = "menubar";
        bar.setAttribute("role", "menubar");
        win.querySelector(".client").before(bar);
        return bar;
    }

    function addMenu(bar, caption) {
        const menu = document.createElement("div");
        menu.className = "menu";
        const title = document.createElement("button");
        title.type = "button";
        title.tabIndex = -1;
        title.textContent = caption;
        title.setAttribute("role", "menuitem");
        title.setAttribute("aria-haspopup", "menu");
        title.setAttribute("aria-expanded", "false");
        const list = document.createElement("div");
        list.className = "menu-list";
        list.setAttribute("role", "menu");
        list.setAttribute("aria-label", caption);
        list.hidden = true;
        menu.append(title, list);
        bar.append(menu);
        title.addEventListener("mousedown", (event) => {
            event.preventDefault();
            if (list.hidden) openMenu(title, false);
            else leaveMenuBar();
        });
        title.addEventListener("mouseenter", () => {
            if (bar.querySelector('[aria-expanded="true"]')) openMenu(title, false);
        });
        return list;
    }

    function addCommand(list, caption) {
        const command = document.createElement("button");
        command.type = "button";
        command.tabIndex = -1;
        command.textContent = caption;
        command.setAttribute("role", "menuitem");
        command.addEventListener("mouseenter", () => command.focus());
        list.append(command);
        return command;
    }

    const titles = (bar) => [...bar.querySelectorAll(".menu > button")];
    const listOf = (title) => title.nextElementSibling;

    function closeMenus() {
        for (const title of document.querySelectorAll('.menu > button[aria-expanded="true"]')) {
            title.setAttribute("aria-expanded", "false");
            listOf(title).hidden = true;
        }
    }

    function enterMenuBar(bar) {
        if (!menuReturn || !bar.contains(document.activeElement))
            menuReturn = document.activeElement;
    }

    function openMenu(title, focusFirst) {
        enterMenuBar(title.closest(".menubar"));
        closeMenus();
        title.setAttribute("aria-expanded", "true");
        listOf(title).hidden = false;
        const first = listOf(title).querySelector("button");
        (focusFirst && first ? first : title).focus();
    }

    function focusTitle(title) {
        enterMenuBar(title.closest(".menubar"));
        closeMenus();
        title.focus();
    }

    function leaveMenuBar() {
        closeMenus();
        const back = menuReturn;
        menuReturn = null;
        if (back && back.isConnected && back !== document.body) back.focus({ preventScroll: true });
        else if (activeWindow()) focusWindow(activeWindow());
    }

    function menuKeys(event) {
        const bar = event.target.closest && event.target.closest(".menubar");
        if (!bar) return false;
        const all = titles(bar);
        const title = event.target.closest(".menu").querySelector(":scope > button");
        const inList = event.target !== title;
        const step = (list, from, by) => list[(list.indexOf(from) + by + list.length) % list.length];
        const sideways = (by) => {
            const next = step(all, title, by);
            if (inList) openMenu(next, true);
            else focusTitle(next);
        };
        switch (event.key) {
        case "ArrowLeft": sideways(-1); break;
        case "ArrowRight": sideways(1); break;
        case "ArrowDown":
        case "ArrowUp":
            if (!inList) openMenu(title, true);
            else step([...listOf(title).children], event.target, event.key === "ArrowDown" ? 1 : -1).focus();
            break;
        case "Enter":
        case " ":
            if (inList) return false; // the command's own click
            openMenu(title, true);
            break;
        case "Escape":
            if (inList) focusTitle(title);
            else leaveMenuBar();
            break;
        case "Tab":
            break;
        default:
            return false;
        }
        event.preventDefault();
        return true;
    }

    // Alt pressed and released alone, or F10, toggles the menu bar of the active window.
    let altAlone = false;
    function toggleMenuBar() {
        const win = activeWindow();
        const bar = win && !win.inert && win.querySelector(".menubar");
        if (!bar) return;
        if (bar.contains(document.activeElement)) leaveMenuBar();
        else focusTitle(titles(bar)[0]);
    }
    document.addEventListener("keydown", (event) => {
        altAlone = event.key === "Alt" && !event.ctrlKey && !event.shiftKey && !event.metaKey;
        if (menuKeys(event)) return;
        if (event.key === "F10" && !event.altKey && !event.ctrlKey && !event.shiftKey) {
            event.preventDefault();
            toggleMenuBar();
        }
    });
    document.addEventListener("keyup", (event) => {
        if (event.key === "Alt" && altAlone) {
            event.preventDefault();
            toggleMenuBar();
        }
        altAlone = false;
    });
    document.addEventListener("mousedown", (event) => {
        if (!event.target.closest(".menubar")) closeMenus();
    }, true);
    document.addEventListener("focusin", (event) => {
        if (!event.target.closest(".menubar")) {
            closeMenus();
            menuReturn = null;
        }
    });

    // A click on an element of the program goes to its object. A menu command first closes its
    // menu and gives the focus back, as a desktop menu does before the command runs.
    // Clicks made by script reach inert elements too: behind a modal window or the error dialog
    // none of them runs a command.
    document.addEventListener("click", (event) => {
        const target = event.target.closest("[data-click]");
        if (!target || target.closest("[inert]") || document.getElementById("error").open) return;
        if (target.closest(".menubar")) leaveMenuBar();
        Module.SumarelClick(Number(target.dataset.click));
    });

    // The error dialog. The program gives a long message already shortened, and the spans of it,
    // by UTF-16 units, that are isolated so that right-to-left text in a quotation cannot turn the
    // rest of the message around: start and end of each in turn.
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
        dialog.returnFocus = document.activeElement;
        leaveSelection();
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
        closeMenus();
        for (const win of windows()) win.hidden = true;
        const ended = document.getElementById("ended");
        ended.hidden = false;
        document.getElementById("restart").focus();
    }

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
    // bytes given, as far as they hold whole characters: a box can hold megabytes.
    const encoder = new TextEncoder();
    const encodeTextInto = (text, from, bytes) =>
        encoder.encodeInto(from === 0 ? text : text.substring(from), bytes);

    return {
        createWindow, showWindow, hideWindow, showModal, endModal, orderTabStops, addGroupBox,
        addButton, addTextBox, addToggle, addLabel, addCanvas, addStyle, setText, paint,
        addMenuBar, addMenu, addCommand, showError, end, encodeTextInto,
    };
})();
