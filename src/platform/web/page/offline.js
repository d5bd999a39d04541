// Once visited, the page starts without a network (service-worker.js). Its service worker is
// registered when the page has loaded, the main window has been shown, the title bars' icon has
// come and the program's copy has been handed over (program.js): it takes nothing from the start,
// and it finds every file the visit fetched whole rather than fetching again one still on its way.
// A browser that does not allow one here (a page opened as a file, or from a server that is not
// secure) runs the page as it is.
"use strict";

if ("serviceWorker" in navigator && window.isSecureContext) {
    const loaded = new Promise((resolve) => addEventListener("load", resolve, { once: true }));
    const shown = new Promise((resolve) => {
        const observer = new PerformanceObserver((marks) => {
            if (marks.getEntriesByName("sumarel-interactive").length === 0) return;
            observer.disconnect();
            resolve();
        });
        observer.observe({ type: "mark" });
    });
    Promise.all([loaded, shown, PageProgram.handedOver])
        .then(() => Promise.all([...document.images]
            .map((image) => image.decode().catch(() => {}))))
        .then(() => navigator.serviceWorker.register("service-worker.js"))
        .catch(() => {});
}
