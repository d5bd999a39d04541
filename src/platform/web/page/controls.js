// The controls of a window's client area, each made whole in one call from the program: a window
// has a hundred of them, and each call between the program and the page costs. A control has its
// place, and its size when width and height are not below 0.
"use strict";

const PageControls = (() => {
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

    // Radio buttons laid over a group box, not inside it, are in its radio group for assistive
    // technology: the box owns them and is named by its legend, and the layout stays as it is.
    function addToRadioGroup(box, toggle) {
        const legend = box.querySelector("legend");
        legend.id = `${box.id}-caption`;
        box.setAttribute("role", "radiogroup");
        box.setAttribute("aria-labelledby", legend.id);
        const owned = box.getAttribute("aria-owns");
        box.setAttribute("aria-owns", owned ? `${owned} ${toggle.id}` : toggle.id);
    }

    const toggleInput = (toggle) => toggle.querySelector("input");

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

    return {
        addGroupBox, addButton, addTextBox, addToggle, toggleInput, addToRadioGroup, addLabel,
        addCanvas, addStyle, paint,
    };
})();
