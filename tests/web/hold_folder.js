// SPDX-License-Identifier: GPL-3.0-or-later
// Run before the page's own scripts: holds back the answer to the page's opening of its
// IndexedDB database until window.varnReleaseFolder() is called, so that the folder is still
// being read in when the program already runs. window.varnFolderHeld counts the answers held.
(() => {
  const open = IDBFactory.prototype.open;
  const held = [];
  let holding = true;
  window.varnFolderHeld = 0;
  window.varnReleaseFolder = () => {
    holding = false;
    for (const answer of held.splice(0)) answer();
  };
  IDBFactory.prototype.open = function (...args) {
    const request = open.apply(this, args);
    let handler = null;
    // The page's handler is kept here instead of on the request, and called when released.
    Object.defineProperty(request, "onsuccess", { configurable: true, get: () => handler, set: (h) => { handler = h; } });
    request.addEventListener("success", (event) => {
      const answer = () => handler?.call(request, event);
      if (holding) {
        held.push(answer);
        window.varnFolderHeld++;
      } else {
        answer();
      }
    });
    return request;
  };
})();
