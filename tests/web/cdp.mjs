// SPDX-License-Identifier: GPL-3.0-or-later
// A small DevTools protocol client: Debian's Chromium, headless, spoken to over
// --remote-debugging-pipe (JSON messages ended by a zero byte on fds 3 and 4). bidi.mjs offers
// the same Browser and Tab interface for Firefox.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

export class StartFailure extends Error {}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The next message named `method` for which `match(params, sessionId)` holds, among those the
// driver `owner` hands to each of its `listeners`; both drivers wait for their events so.
export function nextEvent(owner, method, match, timeout) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => { done(); reject(new Error(`no ${method} within ${timeout} ms`)); }, timeout);
    const listener = (message) => {
      if (message.method === method && match(message.params, message.sessionId)) {
        done();
        resolve(message.params);
      }
    };
    const done = () => {
      clearTimeout(timer);
      owner.listeners = owner.listeners.filter((l) => l !== listener);
    };
    owner.listeners.push(listener);
  });
}

// The program's named keys: the browser's code and key code.
const KEYS = {
  Enter: ["Enter", 13], Escape: ["Escape", 27], Backspace: ["Backspace", 8], Tab: ["Tab", 9],
  ArrowUp: ["ArrowUp", 38], ArrowDown: ["ArrowDown", 40], ArrowLeft: ["ArrowLeft", 37], ArrowRight: ["ArrowRight", 39],
  Delete: ["Delete", 46], F1: ["F1", 112], F11: ["F11", 122],
};
const BUTTONS = { left: 1, right: 2 }; // the buttons' bits

export class Browser {
  static async launch(chromium = "/usr/bin/chromium") {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "varn-chromium-"));
    const args = [
      "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage", "--remote-debugging-pipe",
      `--user-data-dir=${profile}`, "--hide-scrollbars", "--mute-audio",
    ];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    if (!fs.existsSync(chromium)) throw new StartFailure(`${chromium} is not installed`);
    const child = spawn(chromium, [...args, "about:blank"], {
      stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"],
    });
    const browser = new Browser(child, profile);
    let stderr = "";
    child.stderr.on("data", (chunk) => { stderr = (stderr + chunk).slice(-2000); });
    const exited = new Promise((resolve) => child.on("exit", resolve));
    const version = browser.send("Browser.getVersion");
    const outcome = await Promise.race([version, exited.then(() => null), sleep(20000)]);
    if (!outcome) {
      await browser.close();
      throw new StartFailure(`Chromium did not start: ${stderr.trim().split("\n").pop() || "no answer"}`);
    }
    return browser;
  }

  constructor(child, profile) {
    this.name = "Chromium";
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = Buffer.alloc(0);
    child.stdio[4].on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0;) {
        const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
        buffer = buffer.subarray(end + 1);
        this.receive(message);
      }
    });
    child.stdio[3].on("error", () => {});
  }

  receive(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject, method } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
    } else if (message.method) {
      for (const listener of this.listeners) listener(message);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  // The next event named `method` (of `sessionId`, when given) for which `match` holds.
  waitForEvent(method, match = () => true, timeout = 10000) {
    return nextEvent(this, method, match, timeout);
  }

  // A new tab at `width` x `height` CSS pixels; `scripts` run in every document it loads,
  // before the page's own.
  async newPage(width, height, scripts = []) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const page = await this.attach(targetId);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    for (const source of scripts) await page.send("Page.addScriptToEvaluateOnNewDocument", { source });
    await page.resize(width, height, 1);
    return page;
  }

  async attach(targetId) {
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Tab(this, sessionId, targetId);
    this.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === "Runtime.exceptionThrown") {
        page.errors.push(message.params.exceptionDetails.exception?.description ?? message.params.exceptionDetails.text);
      } else if (message.method === "Runtime.consoleAPICalled" && ["error", "warning"].includes(message.params.type)) {
        page.errors.push(message.params.args.map((a) => a.value ?? a.description).join(" "));
      }
    });
    return page;
  }

  // The file `name` the browser saves when `action` has started a download.
  async download(name, action) {
    const folder = fs.mkdtempSync(path.join(this.profile, "downloads-"));
    await this.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder, eventsEnabled: true });
    const finished = this.waitForEvent("Browser.downloadProgress", (p) => p.state === "completed" || p.state === "canceled");
    await action();
    if ((await finished).state !== "completed") throw new Error(`the download of ${name} was cancelled`);
    return fs.readFileSync(path.join(folder, name));
  }

  async close() {
    if (this.child.exitCode === null && this.child.signalCode === null) {
      const exited = new Promise((resolve) => this.child.on("exit", resolve));
      this.send("Browser.close").catch(() => {});
      if (!(await Promise.race([exited.then(() => true), sleep(5000)]))) {
        this.child.kill("SIGKILL");
        await exited;
      }
    }
    // Helper processes may still be writing into the profile for a moment.
    for (let attempt = 0; attempt < 10; ++attempt) {
      try {
        fs.rmSync(this.profile, { recursive: true, force: true });
        return;
      } catch {
        await sleep(200);
      }
    }
  }
}

export class Tab {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = []; // the page's uncaught exceptions and console errors
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // The value of `expression` (awaited), as JSON carries it.
  async evaluate(expression, { userGesture = false } = {}) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate",
      { expression, awaitPromise: true, returnByValue: true, userGesture });
    if (exceptionDetails) {
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    }
    return result.value;
  }

  async waitFor(expression, what, timeout = 10000) {
    const end = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(expression)) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(10);
    }
  }

  async navigate(url) {
    const loaded = this.browser.waitForEvent("Page.loadEventFired", (_, s) => s === this.sessionId);
    await this.send("Page.navigate", { url });
    await loaded;
  }

  async reload() {
    const loaded = this.browser.waitForEvent("Page.loadEventFired", (_, s) => s === this.sessionId);
    await this.send("Page.reload", { ignoreCache: true });
    await loaded;
  }

  // The viewport in CSS pixels and device pixels per CSS pixel.
  async resize(width, height, ratio) {
    await this.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: ratio, mobile: false });
  }

  async mouse(type, point, button = "none", buttons = 0) {
    await this.send("Input.dispatchMouseEvent",
      { type, x: point.x, y: point.y, button, buttons, clickCount: button === "none" ? 0 : 1 });
  }

  // At a point in CSS pixels of the viewport.
  moveMouse(point) {
    return this.mouse("mouseMoved", point);
  }

  async clickMouse(point, button = "left") {
    await this.mouse("mouseMoved", point);
    await this.mouse("mousePressed", point, button, BUTTONS[button]);
    await this.mouse("mouseReleased", point, button, 0);
  }

  // A named key (Enter, Escape, F1, ...) or one character, pressed and released.
  async pressKey(key) {
    if (KEYS[key]) {
      const [code, keyCode] = KEYS[key];
      const event = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
      await this.send("Input.dispatchKeyEvent", { type: "rawKeyDown", ...event });
      await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...event });
    } else {
      await this.send("Input.dispatchKeyEvent", { type: "keyDown", key, text: key, unmodifiedText: key });
      await this.send("Input.dispatchKeyEvent", { type: "keyUp", key });
    }
  }

  // A PNG of the viewport's box in CSS pixels, in device pixels.
  async screenshot(clip) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png", clip: { ...clip, scale: 1 } });
    return Buffer.from(data, "base64");
  }

  // The file input `selector` given `files`, as if the user had chosen them.
  async setFiles(selector, files) {
    const { root } = await this.send("DOM.getDocument");
    const { nodeId } = await this.send("DOM.querySelector", { nodeId: root.nodeId, selector });
    await this.send("DOM.setFileInputFiles", { nodeId, files });
  }

  // The tab that `action` opens from this one, loaded, or null when none opens.
  async openedTab(action, timeout = 2000) {
    await this.browser.send("Target.setDiscoverTargets", { discover: true });
    const created = this.browser.waitForEvent("Target.targetCreated",
      (p) => p.targetInfo.type === "page" && p.targetInfo.openerId === this.targetId, timeout).catch(() => null);
    await action();
    const target = await created;
    if (!target) return null;
    const tab = await this.browser.attach(target.targetInfo.targetId);
    await tab.waitFor("location.href !== 'about:blank' && document.readyState === 'complete'", "the new tab loaded");
    return tab;
  }

  async close() {
    await this.browser.send("Target.closeTarget", { targetId: this.targetId }).catch(() => {});
  }
}
