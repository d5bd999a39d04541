// The menu bar of a window and its menus: they open by a click, by Alt or F10 and the arrow
// keys, and Esc goes back a step.
"use strict";

const PageMenus = (() => {
    function addMenuBar(win) {
        const bar = document.createElement("div");
        bar.className = "menubar";
        bar.setAttribute("role", "menubar");
        bar.setAttribute("aria-label", "Nabídka");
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
        // The pointer highlights a command as it moves onto it, as on the desktop; a menu that
        // opens by keys under a pointer at rest (Firefox reports an enter then) keeps its first.
        command.addEventListener("mousemove", () => {
            if (document.activeElement !== command) command.focus();
        });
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

    // The bar keeps the control that had the focus before it, where the focus goes back when
    // the menu bar is left (PageWindows.focusOwner).
    function enterMenuBar(bar) {
        if (!bar.returnFocus || !bar.contains(document.activeElement))
            bar.returnFocus = document.activeElement;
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
        const back = PageWindows.focusOwner();
        forgetReturns();
        const win = PageWindows.activeWindow();
        if (back && back.isConnected && back !== document.body) PageWindows.focusInPlace(back);
        else if (win) PageWindows.focusWindow(win);
    }

    function forgetReturns() {
        for (const bar of document.querySelectorAll(".menubar")) bar.returnFocus = null;
    }

    // A command runs with its menu still open, so that the focus moves once: where the command
    // puts it (Help, About), or back to the control that had it before the menu bar when the
    // command puts it nowhere. Two moves in one task, back and then on, Firefox reports to
    // screen readers in the wrong order.
    function runCommand(command) {
        try {
            command();
        } finally {
            if (document.activeElement.closest(".menubar")) leaveMenuBar();
            else closeMenus();
        }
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
        switch (PageWindows.keyOf(event)) {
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
        const win = PageWindows.activeWindow();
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
            forgetReturns();
        }
    });

    return { addMenuBar, addMenu, addCommand, closeMenus, runCommand };
})();
