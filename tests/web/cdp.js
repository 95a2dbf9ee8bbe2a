// A small client of the Chrome DevTools Protocol with node's own modules:
// chromium is started with --remote-debugging-pipe and reads the protocol
// on its file descriptor 3 and writes on 4, each message one JSON text
// ended by a NUL byte. Sessions (flat mode) reach a page or a service
// worker; Page wraps the few things the browser test and the web benchmark
// do with a page (evaluate, wait, navigate, touch, screenshots, offline).
"use strict";
const {spawn} = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const sleep = ms => new Promise(r => setTimeout(r, ms));

class Session {
  constructor(browser, id) {
    this.browser = browser;
    this.id = id;
    this.handlers = new Map();
  }
  send(method, params = {}) { return this.browser.send(method, params, this.id); }
  on(event, fn) {
    if (!this.handlers.has(event)) this.handlers.set(event, []);
    this.handlers.get(event).push(fn);
    return () => this.off(event, fn);
  }
  off(event, fn) {
    const list = this.handlers.get(event) || [];
    const i = list.indexOf(fn);
    if (i >= 0) list.splice(i, 1);
  }
  // The next `event` whose parameters pass `pred`, within `timeout` ms.
  waitFor(event, pred = () => true, timeout = 30000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => { off(); reject(new Error(`no ${event} within ${timeout / 1000} s`)); }, timeout);
      const off = this.on(event, p => {
        if (!pred(p)) return;
        clearTimeout(timer);
        off();
        resolve(p);
      });
    });
  }
  emit(method, params) {
    for (const fn of (this.handlers.get(method) || []).slice()) {
      try { fn(params); } catch (e) { console.error(`cdp: a handler of ${method} failed: ${e.stack || e}`); }
    }
  }
}

class Browser {
  // Starts chromium headless with a fresh profile. `flags` are added.
  static async launch({executable = "/usr/bin/chromium", flags = [], timeout = 60000} = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lr-chromium-"));
    const args = ["--headless=new", "--remote-debugging-pipe", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
                  "--disable-features=Translate,MediaRouter", "--mute-audio", `--user-data-dir=${profile}`, ...flags];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    args.push("about:blank");
    const child = spawn(executable, args, {stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"]});
    const b = new Browser(child, profile, timeout);
    try {
      await b.send("Target.setDiscoverTargets", {discover: true});
    } catch (e) {
      await b.close();
      throw new Error(`chromium did not answer on its DevTools pipe: ${e.message}${b.stderrTail()}`);
    }
    return b;
  }

  constructor(child, profile, timeout) {
    this.child = child;
    this.profile = profile;
    this.timeout = timeout;
    this.nextId = 1;
    this.pending = new Map();
    this.sessions = new Map();
    this.root = new Session(this, undefined);
    this.targets = new Map();  // targetId -> targetInfo
    this.stderr = "";
    this.exited = false;
    let buffer = Buffer.alloc(0);
    child.stdio[4].on("data", chunk => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const text = buffer.subarray(0, end).toString("utf8");
        buffer = buffer.subarray(end + 1);
        this.dispatch(JSON.parse(text));
      }
    });
    child.stderr.on("data", d => { this.stderr = (this.stderr + d.toString()).slice(-4000); });
    child.stdio[3].on("error", () => {});
    child.on("exit", code => {
      this.exited = true;
      for (const [, p] of this.pending) p.reject(new Error(`chromium ended (${code})${this.stderrTail()}`));
      this.pending.clear();
    });
    this.root.on("Target.targetCreated", e => this.targets.set(e.targetInfo.targetId, e.targetInfo));
    this.root.on("Target.targetInfoChanged", e => this.targets.set(e.targetInfo.targetId, e.targetInfo));
    this.root.on("Target.targetDestroyed", e => this.targets.delete(e.targetId));
  }

  stderrTail() {
    const lines = this.stderr.trim().split("\n").filter(Boolean).slice(-3);
    return lines.length ? ` (chromium: ${lines.join(" | ")})` : "";
  }

  send(method, params = {}, sessionId) {
    if (this.exited) return Promise.reject(new Error(`chromium has ended; ${method} not sent`));
    const id = this.nextId++;
    const msg = {id, method, params};
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer within ${this.timeout / 1000} s`));
      }, this.timeout);
      this.pending.set(id, {
        resolve: v => { clearTimeout(timer); resolve(v); },
        reject: e => { clearTimeout(timer); reject(e); },
        method,
      });
      this.child.stdio[3].write(JSON.stringify(msg) + "\0");
    });
  }

  dispatch(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}${msg.error.data ? " " + msg.error.data : ""}`));
      else p.resolve(msg.result);
      return;
    }
    const s = msg.sessionId ? this.sessions.get(msg.sessionId) : this.root;
    if (s) s.emit(msg.method, msg.params);
    if (msg.method === "Target.detachedFromTarget") this.sessions.delete(msg.params.sessionId);
  }

  async attach(targetId) {
    const {sessionId} = await this.root.send("Target.attachToTarget", {targetId, flatten: true});
    const s = new Session(this, sessionId);
    this.sessions.set(sessionId, s);
    return s;
  }

  // A new tab (a page of its own, with history starting at about:blank
  // unless `url` says otherwise).
  async newPage(url = "about:blank") {
    const {targetId} = await this.root.send("Target.createTarget", {url});
    const page = new Page(this, await this.attach(targetId), targetId);
    await page.init();
    return page;
  }

  // The first target passing `pred` (its targetInfo), within `timeout` ms.
  async waitForTarget(pred, timeout = 10000) {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      const {targetInfos} = await this.root.send("Target.getTargets");
      const t = targetInfos.find(pred);
      if (t) return t;
      await sleep(100);
    }
    return null;
  }

  async userAgent() { return (await this.root.send("Browser.getVersion")).userAgent; }

  async close() {
    if (!this.exited) {
      this.send("Browser.close").catch(() => {});
      for (let i = 0; i < 50 && !this.exited; i++) await sleep(100);
      if (!this.exited) this.child.kill("SIGKILL");
      for (let i = 0; i < 20 && !this.exited; i++) await sleep(100);
    }
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

// A JavaScript expression calling `fn` with `arg` (JSON) in the page.
const call = (fn, arg) => typeof fn === "string" ? fn : `(${fn.toString()})(${arg === undefined ? "" : JSON.stringify(arg)})`;

class Page {
  constructor(browser, session, targetId) {
    this.browser = browser;
    this.session = session;
    this.targetId = targetId;
    this.logs = [];  // "type: text" of the console, script errors and the browser's own log
  }

  async init() {
    const s = this.session;
    s.on("Runtime.consoleAPICalled", e => this.logs.push(`${e.type}: ${e.args.map(a => a.value !== undefined ? a.value : a.description).join(" ")}`));
    s.on("Runtime.exceptionThrown", e => {
      const d = e.exceptionDetails;
      this.logs.push(`page error: ${(d.exception && d.exception.description) || d.text}`);
    });
    s.on("Log.entryAdded", e => this.logs.push(`browser ${e.entry.level}: ${e.entry.text}${e.entry.url ? " " + e.entry.url : ""}`));
    await Promise.all([s.send("Page.enable"), s.send("Runtime.enable"), s.send("Log.enable"), s.send("Network.enable")]);
  }

  send(method, params) { return this.session.send(method, params); }
  on(event, fn) { return this.session.on(event, fn); }

  // A phone: CSS size, device pixel ratio, touch and a mobile user agent.
  async emulate({width, height, dpr, mobile = true, touch = true, landscape = false}) {
    await this.send("Emulation.setDeviceMetricsOverride", {width, height, deviceScaleFactor: dpr, mobile,
      screenOrientation: landscape ? {type: "landscapePrimary", angle: 90} : {type: "portraitPrimary", angle: 0}});
    await this.send("Emulation.setTouchEmulationEnabled", {enabled: touch, maxTouchPoints: touch ? 5 : 1});
    const ua = (await this.browser.userAgent()).replace("Headless", "");
    await this.send("Emulation.setUserAgentOverride", {userAgent: mobile && !ua.includes("Mobile") ? ua + " Mobile" : ua});
  }

  // The value `fn(arg)` gives in the page (awaited when it is a promise).
  async evaluate(fn, arg) {
    const r = await this.send("Runtime.evaluate", {expression: call(fn, arg), awaitPromise: true, returnByValue: true,
                                                   userGesture: true});
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error((d.exception && d.exception.description) || d.text);
    }
    return r.result.value;
  }

  // Waits until `fn(arg)` is truthy in the page (errors count as not yet,
  // e.g. while a page loads); its value, or throws after `timeout` ms.
  async waitFor(fn, arg, timeout = 20000, every = 50) {
    const end = Date.now() + timeout;
    let last = null;
    for (;;) {
      try {
        const v = await this.evaluate(fn, arg);
        if (v) return v;
      } catch (e) { last = e; }
      if (Date.now() > end) throw new Error(`waited ${timeout / 1000} s${last ? " (" + last.message.split("\n")[0] + ")" : ""}`);
      await sleep(every);
    }
  }

  // Navigates and waits for the page's load event.
  async goto(url, timeout = 30000) {
    const loaded = this.session.waitFor("Page.loadEventFired", () => true, timeout);
    const r = await this.send("Page.navigate", {url});
    if (r.errorText) { loaded.catch(() => {}); throw new Error(`${url}: ${r.errorText}`); }
    await loaded;
  }

  async reload(timeout = 30000) {
    const loaded = this.session.waitFor("Page.loadEventFired", () => true, timeout);
    await this.send("Page.reload", {ignoreCache: false});
    await loaded;
  }

  // The browser's back button: the previous entry of the tab's history.
  async back() {
    const {currentIndex, entries} = await this.send("Page.getNavigationHistory");
    if (currentIndex < 1) return false;
    await this.send("Page.navigateToHistoryEntry", {entryId: entries[currentIndex - 1].id});
    return true;
  }

  async history() { return this.send("Page.getNavigationHistory"); }

  async screenshot(file) {
    const {data} = await this.send("Page.captureScreenshot", {format: "png"});
    fs.writeFileSync(file, Buffer.from(data, "base64"));
  }

  // No network for the page (its own requests; a service worker has its own
  // session for that).
  async setOffline(offline) {
    await this.send("Network.emulateNetworkConditions", {offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  }

  async close() { await this.browser.root.send("Target.closeTarget", {targetId: this.targetId}).catch(() => {}); }
}

// Network conditions on any session (a page's or a service worker's).
async function networkConditions(session, {offline = false, latency = 0, down = -1, up = -1} = {}) {
  await session.send("Network.enable");
  await session.send("Network.emulateNetworkConditions", {offline, latency, downloadThroughput: down, uploadThroughput: up});
}

module.exports = {Browser, Page, Session, sleep, networkConditions};
