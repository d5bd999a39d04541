// Once visited, the page starts without a network (service-worker.js). Its service worker is
// registered when the page has loaded, so that it takes nothing from the start; a browser that
// does not allow one here (a page opened as a file, or from a server that is not secure) runs
// the page as it is.
"use strict";

if ("serviceWorker" in navigator && window.isSecureContext) {
    addEventListener("load", () => {
        navigator.serviceWorker.register("service-worker.js").catch(() => {});
    });
}
