// The program's WebAssembly, asked for from the head of the page so that it comes while the rest
// of the page is read, and handed to the runtime as it starts (sumarel-page.js): one request in
// every engine, where a preload's copy is not always what the runtime's own fetch gets. On a
// first visit a copy goes to the service worker that is to keep the page (service-worker.js): in
// a browser that keeps no HTTP cache, such as WebKit's private session, it would fetch the file
// again.
"use strict";

var PageProgram = (() => {
    const response = fetch("sumarel.wasm", { credentials: "same-origin" });
    // Copied before the runtime reads it; offline.js registers the service worker once it is kept.
    const first = window.isSecureContext && "serviceWorker" in navigator && self.caches
        && !navigator.serviceWorker.controller;
    const handedOver = !first ? Promise.resolve()
        : response.then((answer) => {
            if (!answer.ok) return undefined;
            const copy = answer.clone();
            return caches.open("sumarel-page").then((cache) => cache.put("sumarel.wasm", copy));
        }).catch(() => {});

    // The runtime's imports, instantiated with the program; a server that does not call the file
    // WebAssembly has it compiled from its bytes, rather than fetched again.
    const instantiate = (imports) => response.then((answer) => {
        if (!answer.ok) throw new Error(`sumarel.wasm: ${answer.status} ${answer.statusText}`);
        return (answer.headers.get("Content-Type") || "").startsWith("application/wasm")
            ? WebAssembly.instantiateStreaming(answer, imports)
            : answer.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
    });
    return { instantiate, handedOver };
})();
