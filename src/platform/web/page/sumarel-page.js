// The bridge between the program and the page: the object SumarelPage, whose functions the
// program calls by the names in ../Page.h, and the clicks the page reports to the program. What
// the page does by itself lives in its files by role: windows.js, controls.js, menus.js,
// text.js and dialog.js, each written inline before this one.
"use strict";

// The runtime takes the program that the head of the page asked for (program.js).
var Module = {
    instantiateWasm: (imports, receive) => {
        PageProgram.instantiate(imports)
            .then((result) => receive(result.instance, result.module))
            .catch((reason) => console.error(`Sumarel cannot start: ${reason}`));
        return {};
    },
};

var SumarelPage = (() => {
    // A click on an element of the program goes to its object; a menu command runs through its
    // menu bar (menus.js). Clicks made by script reach inert elements too: behind a modal window
    // or the error dialog none of them runs a command.
    document.addEventListener("click", (event) => {
        const target = event.target.closest("[data-click]");
        if (!target || target.closest("[inert]") || document.getElementById("error").open) return;
        const click = () => Module.SumarelClick(Number(target.dataset.click));
        if (target.closest(".menubar")) PageMenus.runCommand(click);
        else click();
    });

    // The page reports the clicks on the element to the object of that number.
    function listenForClicks(element, number) {
        element.dataset.click = String(number);
    }

    const {
        createWindow, clientArea, closeBox, showWindow, hideWindow, showModal, endModal,
        orderTabStops,
    } = PageWindows;
    const {
        addGroupBox, addButton, addTextBox, addToggle, toggleInput, addToRadioGroup, addLabel,
        addCanvas, addStyle, paint,
    } = PageControls;
    const { addMenuBar, addMenu, addCommand } = PageMenus;
    const { setText, encodeTextInto } = PageText;
    const { showError, end } = PageDialog;
    return {
        createWindow, clientArea, closeBox, showWindow, hideWindow, showModal, endModal,
        orderTabStops, addGroupBox, addButton, addTextBox, addToggle, toggleInput, addToRadioGroup,
        addLabel, addCanvas, addStyle, setText, paint, listenForClicks, addMenuBar, addMenu,
        addCommand, showError, end, encodeTextInto,
    };
})();
