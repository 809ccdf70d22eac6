// A small DevTools protocol client: Debian's Chromium, headless, spoken to over
// --remote-debugging-pipe (JSON messages ended by a zero byte on fds 3 and 4).
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

export class StartFailure extends Error {}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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
        this.listeners = this.listeners.filter((l) => l !== listener);
      };
      this.listeners.push(listener);
    });
  }

  async newPage(width, height) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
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
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Emulation.setDeviceMetricsOverride",
      { width, height, deviceScaleFactor: 1, mobile: false });
    return page;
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

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate",
      { expression, awaitPromise: true, returnByValue: true });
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

  async navigate(url, reload = false) {
    const loaded = this.browser.waitForEvent("Page.loadEventFired", (_, s) => s === this.sessionId);
    if (reload) await this.send("Page.reload", { ignoreCache: true });
    else await this.send("Page.navigate", { url });
    await loaded;
  }
}
