// The web edition in Debian's chromium, headless, driven over the DevTools
// protocol with touch emulation as a phone: for each edition it opens the
// page in a fresh profile, waits for the menu, taps Play, traces the first
// word of level 1 with touch events and sees it gone from the game's state,
// reloads and finds the progress kept, goes offline and reloads (the service
// worker serves the site), and takes screenshots. It measures the budgets:
// the bytes a first visit transfers, navigation to the first frame and to the
// menu, and main-thread milliseconds per frame while tracing on a 7 x 8
// board at 1080 x 1920 canvas pixels.
//
// It also exports the save from the menu's button (the download holds the
// bytes IndexedDB keeps), imports a save of level 42 (--save42, a file
// written by letterrain-save) and a file that is no save (refused on
// screen, the level unchanged).
//
//   node web_test.js --url http://127.0.0.1:PORT/ --out DIR [--chromium PATH] [--edition ENG|TUR] [--save42 FILE]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const {sleep, centre, trace} = require("./finger.js");

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const base = args.url;
const out = args.out || ".";
const chromium = args.chromium || "/usr/bin/chromium";
const editions = args.edition ? [args.edition] : ["ENG", "TUR"];
const save42 = args.save42;
if (!base) {
  console.error("usage: node web_test.js --url URL --out DIR [--chromium PATH] [--edition ENG|TUR]");
  process.exit(2);
}
fs.mkdirSync(out, {recursive: true});

// The 7 x 8 board of the frame benchmark: seven words, one per column pair.
const BIG_BOARD =
  "0*78ANIMALS*ELEPHANT0706050403020100*KANGAROO1514131211100908*HEDGEHOG2322212019181716" +
  "*SQUIRREL3130292827262524*ANTELOPE3938373635343332*REINDEER4746454443424140*FLAMINGO5554535251504948";

const failures = [];
const figures = {};
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

async function until(page, fn, arg, what, timeout = 20000) {
  try {
    await page.waitForFunction(fn, {timeout, polling: 50}, arg);
    return true;
  } catch (e) {
    check(false, `${what} (waited ${timeout / 1000} s)`);
    return false;
  }
}

const state = page => page.evaluate(() => window.letterrain.state());


async function tap(cdp, p) { await trace(cdp, [p]); }

// The named object's rectangle once it stands still (two looks 150 ms
// apart agree), or null.
async function stableRect(page, name) {
  for (let i = 0; i < 40; i++) {
    const a = await page.evaluate(n => window.letterrain.rect(n), name);
    await sleep(150);
    const b = await page.evaluate(n => window.letterrain.rect(n), name);
    if (a && b && Math.abs(a.x - b.x) < 0.5 && Math.abs(a.y - b.y) < 0.5 && Math.abs(a.width - b.width) < 0.5) return b;
  }
  return null;
}

// Taps the named button once it shows and stands still (panels open with
// an animation that moves and grows their buttons).
async function press(page, cdp, name, timeout = 15000) {
  const shown = await until(page, n => window.letterrain && window.letterrain.rect(n) !== null, name, `${name} shows`, timeout);
  if (!shown) return false;
  let r = null;
  for (let i = 0; i < 40; i++) {
    const a = await page.evaluate(n => window.letterrain.rect(n), name);
    await sleep(150);
    const b = await page.evaluate(n => window.letterrain.rect(n), name);
    if (a && b && Math.abs(a.x - b.x) < 0.5 && Math.abs(a.y - b.y) < 0.5 && Math.abs(a.width - b.width) < 0.5 && b.width > 8) {
      r = b;
      break;
    }
  }
  if (!check(r !== null, `${name} stands still to be tapped`)) return false;
  await tap(cdp, centre(r));
  return true;
}

// Buttons a player taps to answer the panels that come between levels (as
// the desktop's autoplay answers them).
const PANEL_BUTTONS = ["btnNasilKapat", "btnDestekHayir", "btnPaylasHayir", "btnKarsilamaHayir", "btnCihazKayitHayir",
  "btnEMailKayitKapat", "btnDuzeltmeHayir", "btnMesajKapat", "btnOnayKabul", "btnZarfOdul", "btnCiceklerimKapat",
  "btnSeviyeOyna", "btnMarketKapat"];

// Plays by touch as a player would until the game is at `level`: answers
// panels, taps Play on the menu, traces the first word still to find.
async function playUntilLevel(page, cdp, edition, level, seconds = 150) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const st = await state(page);
    if (st.level >= level) return true;
    if (st.oyunModu === 1 && !st.bilgiEkraniMi && st.kalanKelimeler.length > 0 &&
        await page.evaluate(() => window.letterrain.settled())) {
      await traceFirstWord(page, cdp, edition);
      continue;
    }
    if (!await answerStep(page, cdp)) await sleep(300);
  }
  return check(false, `${edition}: level ${level} reached by playing (${seconds} s)`);
}

// One step of a player answering what stands in the way of the board: a
// panel's button, the pop-up over the menu, Play (not with menuOnly). True
// when it tapped.
async function answerStep(page, cdp, menuOnly = false) {
  const st = await state(page);
  const shown = await page.evaluate(names => {
    const t = window.letterrain.targets();
    return names.find(n => t.includes(n) && window.letterrain.rect(n)) || null;
  }, PANEL_BUTTONS);
  if (shown) { await press(page, cdp, shown, 3000); await sleep(400); return true; }
  if (await page.evaluate(() => window.letterrain.rect("goPopupKapatBtn") !== null)) {
    // The pop-up's close button can stand outside the canvas; the player
    // then taps its button and closes the panels that follow.
    // Its close button lies on the canvas, and tapping it closes the pop-up.
    const r = await stableRect(page, "goPopupKapatBtn");
    if (!r) return true;  // it went away meanwhile
    const c = await page.evaluate(() => { const b = document.getElementById("canvas").getBoundingClientRect();
                                          return {x: b.left, y: b.top, width: b.width, height: b.height}; });
    check(r.x >= c.x && r.y >= c.y && r.x + r.width <= c.x + c.width && r.y + r.height <= c.y + c.height,
          `the pop-up's close button lies on the canvas (${[r.x, r.y, r.width, r.height].map(Math.round)} in ${[c.x, c.y, c.width, c.height].map(Math.round)})`);
    await tap(cdp, centre(r));
    await until(page, () => window.letterrain.rect("goPopupKapatBtn") === null, null, "tapping the pop-up's close button closes it", 5000);
    await sleep(400);
    return true;
  }
  if (st.bilgiEkraniMi) {
    const close = await page.evaluate(() => window.letterrain.targets().find(n => /Kapat/.test(n) &&
      (r => r && r.x >= 0 && r.x + r.width <= window.innerWidth && r.y >= 0)(window.letterrain.rect(n))));
    if (close) { await press(page, cdp, close, 3000); await sleep(400); return true; }
  }
  if (!menuOnly && st.oyunModu === 0 && !st.bilgiEkraniMi && await page.evaluate(() => window.letterrain.rect("goPlayButon") !== null)) {
    // Play pulses, and a panel may take the menu away meanwhile.
    const r = await stableRect(page, "goPlayButon");
    if (r) await tap(cdp, centre(r));
    await sleep(800);
    return true;
  }
  return false;
}

// Play from the menu to a board that takes touches.
async function openBoard(page, cdp, edition, seconds = 40) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const st = await state(page);
    if (st.oyunModu === 1 && !st.bilgiEkraniMi && st.kalanKelimeler.length > 0 &&
        await page.evaluate(() => window.letterrain.settled())) return true;
    if (!await answerStep(page, cdp)) await sleep(300);
  }
  return check(false, `${edition}: the board opens and rests (${seconds} s)`);
}

// Traces the first word still to find; its text, once it is gone.
async function traceFirstWord(page, cdp, edition) {
  const before = await state(page);
  const word = before.kalanKelimeler[0];
  const boxes = (await page.evaluate(() => window.letterrain.words()))[0];
  const rects = await page.evaluate(b => b.map(n => window.letterrain.boxRect(n)), boxes);
  if (!check(rects.every(r => r && r.width > 4), `${edition}: the boxes of "${word}" are on the page`)) return null;
  await sleep(400);
  await trace(cdp, rects.map(centre));
  await until(page, w => !window.letterrain.state().kalanKelimeler.includes(w), word,
              `${edition}: "${word}" is gone after tracing it`, 8000);
  return word;
}

async function shot(page, name) {
  const file = path.join(out, `${name}.png`);
  await page.screenshot({path: file});
  console.log(`     picture: ${file}`);
}

// The bytes of a file of the data folder as IndexedDB keeps them (the
// store emscripten's IDBFS writes), or null.
function storedFile(page, name) {
  return page.evaluate(name => new Promise((resolve, reject) => {
    const open = indexedDB.open("/data");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/" + name);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
    };
  }), name);
}

// Taps the import button and picks `file` in the file chooser it opens.
async function importFile(page, cdp, file) {
  const chooser = page.waitForFileChooser({timeout: 10000});
  if (!await press(page, cdp, "btnKayitYukle")) return false;
  (await chooser).accept([file]);
  return true;
}

// The menu's save buttons: export, then import a level-42 save and a file
// that is no save.
async function saveFiles(page, cdp, browser, edition, logs) {
  const name = edition === "TUR" ? "hyveri01.json" : "lrveri01.json";
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "lr-downloads-"));
  try {
    const bcdp = await browser.target().createCDPSession();
    await bcdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: dir});
    if (!await press(page, cdp, "btnKayitIndir")) return;
    const file = path.join(dir, name);
    for (let i = 0; i < 100 && !(fs.existsSync(file) && fs.readdirSync(dir).length === 1); i++) await sleep(100);
    if (!check(fs.existsSync(file), `${edition}: exporting downloads ${name}`)) return;
    await until(page, () => !window.letterrain.saving(), null, `${edition}: the save reaches the browser's storage`);
    const stored = await storedFile(page, name);
    const got = fs.readFileSync(file);
    check(stored !== null && got.length > 100 && Buffer.from(stored).equals(got),
          `${edition}: the exported file holds the save's bytes in IndexedDB (${got.length} bytes)`);

    if (!check(!!save42 && fs.existsSync(save42), `${edition}: a level-42 save to import (--save42)`)) return;
    if (!await importFile(page, cdp, save42)) return;
    await until(page, () => window.letterrain.state().level === 42, null, `${edition}: importing a level-42 save puts the game at level 42`, 10000);
    await until(page, () => !window.letterrain.saving(), null, `${edition}: the imported save reaches the browser's storage`);
    const imported = await storedFile(page, name);
    check(imported !== null && Buffer.from(imported).equals(fs.readFileSync(save42)),
          `${edition}: IndexedDB holds the imported save's bytes`);
    await shot(page, `${edition}-imported`);

    // Wait for the balloon of the import to go, so the refusal's is its own.
    await until(page, () => window.letterrain.rect("goExtraBalon") === null, null, `${edition}: the import's balloon goes`, 12000);
    const garbage = path.join(dir, "not-a-save.json");
    fs.writeFileSync(garbage, JSON.stringify({level: 99, coins: 5}));
    const warned = logs.length;
    if (!await importFile(page, cdp, garbage)) return;
    await until(page, () => window.letterrain.rect("goExtraBalon") !== null, null, `${edition}: a refusal shows on screen`, 8000);
    const refusal = logs.slice(warned).find(l => l.includes("the save was not loaded"));
    if (!check(!!refusal, `${edition}: the page reports the refusal (${refusal || "none"})`)) console.log(logs.slice(-15).join("\n"));
    await shot(page, `${edition}-import-refused`);
    const after = await state(page);
    check(after.level === 42, `${edition}: after the refused file the game is still at level 42 (state says ${after.level})`);
    const kept = await storedFile(page, name);
    check(kept !== null && Buffer.from(kept).equals(fs.readFileSync(save42)), `${edition}: the refused file changed no stored byte`);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

async function timings(page) {
  return page.evaluate(() => {
    const at = n => { const e = performance.getEntriesByName(n)[0]; return e ? Math.round(e.startTime) : null; };
    return {firstFrameMs: at("lr-first-frame"), menuReadyMs: at("lr-menu-ready")};
  });
}

async function playEdition(edition) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lr-chromium-"));
  const flags = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, args: flags, ignoreDefaultArgs: ["--headless"],
                                          protocolTimeout: 60000});
  const fig = figures[edition] = {};
  try {
    const page = await browser.newPage();
    // A phone: 360 x 640 CSS pixels at 3 device pixels each (a 1080 x 1920 canvas).
    await page.emulate({viewport: {width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
                        userAgent: (await browser.userAgent()).replace("Headless", "") + " Mobile"});
    const logs = [];
    page.on("console", m => logs.push(`${m.type()}: ${m.text()}`));
    page.on("pageerror", e => logs.push(`page error: ${e.message}`));
    const cdp = await page.target().createCDPSession();
    await cdp.send("Network.enable");
    let bytes = 0;
    const urls = new Map();
    const sizes = {};
    cdp.on("Network.requestWillBeSent", e => urls.set(e.requestId, e.request.url));
    cdp.on("Network.loadingFinished", e => {
      bytes += e.encodedDataLength;
      const u = (urls.get(e.requestId) || "?").replace(base, "/");
      sizes[u] = (sizes[u] || 0) + e.encodedDataLength;
    });
    const url = `${base}?edition=${edition}`;

    // First visit.
    await page.goto(url, {waitUntil: "load"});
    const ready = await until(page, () => window.letterrain && window.letterrain.state && window.Module &&
                              window.Module._lr_ready && window.Module._lr_ready() === 1, null, `${edition}: the menu is ready`, 30000);
    if (!ready) { console.log(logs.join("\n")); return; }
    await page.evaluate(() => window.letterrain.ready);
    Object.assign(fig, await timings(page));
    // What a first visit transfers (compressed, headers included) until the menu is ready.
    fig.firstVisitBytes = bytes;
    fig.largestTransfers = Object.entries(sizes).sort((a, b) => b[1] - a[1]).slice(0, 6).map(([u, n]) => `${u} ${n}`);
    const st = await state(page);
    check(st.edition === edition, `${edition}: the game plays the ${edition} edition (state says ${st.edition})`);
    check(st.levels > 0 && st.dictionary > 0, `${edition}: its content is loaded (${st.levels} levels, ${st.dictionary} words)`);
    const canvas = await page.evaluate(() => { const c = document.getElementById("canvas"); return [c.width, c.height]; });
    check(canvas[0] === 1080 && canvas[1] === 1920, `${edition}: the canvas is drawn at the device's pixels (${canvas})`);
    const manifest = await page.evaluate(() => fetch(document.querySelector("link[rel=manifest]").href).then(r => r.json()));
    check(manifest.icons.some(i => i.sizes === "512x512") && manifest.start_url.includes(edition),
          `${edition}: the manifest names the edition and has icons`);
    await shot(page, `${edition}-menu`);

    if (!await openBoard(page, cdp, edition)) { console.log(logs.join("\n")); return; }
    await shot(page, `${edition}-board`);
    const word = await traceFirstWord(page, cdp, edition);
    if (!word) { console.log(logs.join("\n")); return; }
    await shot(page, `${edition}-word-found`);
    // The rest of level 1 and level 2 (the game keeps its record from level 3 on).
    await playUntilLevel(page, cdp, edition, 3);
    await shot(page, `${edition}-at-level-3`);
    console.log("     data folder: " + await page.evaluate(() => JSON.stringify(FS.readdir("/data").map(f => [f, f.startsWith(".") ? 0 : FS.stat("/data/" + f).size]))));
    // The save reaches IndexedDB, then the page is opened again.
    await sleep(1500);
    await until(page, () => !window.letterrain.saving(), null, `${edition}: the save reaches the browser's storage`);
    fig.bytesAfterPlaying = bytes;

    await page.reload({waitUntil: "load"});
    await until(page, () => window.Module && window.Module._lr_ready && window.Module._lr_ready() === 1, null,
                `${edition}: the menu is ready after a reload`, 30000);
    await page.evaluate(() => window.letterrain.ready);
    Object.assign(fig, Object.fromEntries(Object.entries(await timings(page)).map(([k, v]) => ["reload" + k[0].toUpperCase() + k.slice(1), v])));
    const kept = await state(page);
    console.log("     data folder after reload: " + await page.evaluate(() => JSON.stringify(FS.readdir("/data").map(f => [f, f.startsWith(".") ? 0 : FS.stat("/data/" + f).size]))));
    check(kept.level === 3, `${edition}: after a reload the game is at level 3 (state says ${kept.level})`);
    await shot(page, `${edition}-after-reload`);
    await saveFiles(page, cdp, browser, edition, logs);

    // Offline: the service worker serves the site.
    const controlled = await page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller));
    check(controlled, `${edition}: a service worker controls the page`);
    // The network goes away for the page and for its service worker (which
    // fetches on its own behalf what it does not keep).
    const worker = await browser.waitForTarget(t => t.type() === "service_worker", {timeout: 10000}).catch(() => null);
    const workerCdp = worker ? await worker.createCDPSession() : null;
    const workerOffline = async on => {
      if (!workerCdp) return;
      await workerCdp.send("Network.enable");
      await workerCdp.send("Network.emulateNetworkConditions", {offline: on, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    };
    check(!!workerCdp, `${edition}: the service worker is reachable over the DevTools protocol`);
    await workerOffline(true);
    await page.setOfflineMode(true);
    await page.reload({waitUntil: "load"});
    const offReady = await until(page, () => window.Module && window.Module._lr_ready && window.Module._lr_ready() === 1, null,
                                 `${edition}: the menu is ready offline`, 30000);
    if (offReady) {
      const off = await state(page);
      check(off.edition === edition && off.levels > 0, `${edition}: offline the game starts with its content`);
      check(off.level === 42, `${edition}: offline the imported save is kept (state says level ${off.level})`);
      await shot(page, `${edition}-offline`);
      // Online features say there is no connection, as on a device without
      // network: the board's free-coins (or free-drops) video offer.
      if (await openBoard(page, cdp, `${edition} offline`)) {
        const offer = await page.evaluate(() => ["btnBedavaJeton", "btnBedavaDamla"].find(n => window.letterrain.rect(n)));
        if (check(!!offer, `${edition}: a video offer shows on the board at level 42 offline`)) {
          const said = edition === "TUR" ? "İNTERNET YOK" : "NO CONNECTION";
          await press(page, cdp, offer);
          if (await until(page, t => window.letterrain.state().extraBalon === t, said, `${edition}: offline, ${offer} says "${said}"`, 6000))
            check(true, `${edition}: offline, ${offer} says "${said}"`);
          await shot(page, `${edition}-offline-no-connection`);
        }
      }
    } else {
      console.log(logs.join("\n"));
    }
    await page.setOfflineMode(false);
    await workerOffline(false);

    // The frame budget: tracing on a 7 x 8 board at 1080 x 1920 canvas pixels.
    if (edition === "ENG") await frameBudget(page, cdp, fig);
    const errors = logs.filter(l => l.startsWith("page error"));
    check(errors.length === 0, `${edition}: no script errors${errors.length ? ": " + errors.join("; ") : ""}`);
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

async function frameBudget(page, cdp, fig) {
  await page.goto(`${base}?edition=ENG&test-level=${encodeURIComponent(BIG_BOARD)}`, {waitUntil: "load"});
  await until(page, () => window.Module && window.Module._lr_ready && window.Module._lr_ready() === 1, null,
              "ENG: the menu is ready for the 7 x 8 board", 30000);
  if (!await openBoard(page, cdp, "ENG 7 x 8")) return;
  const st = await state(page);
  check(st.ebatX * st.ebatY === 56, `the test board is 7 x 8 (${st.ebatX} x ${st.ebatY})`);
  await shot(page, "ENG-7x8-board");
  await page.evaluate(() => window.letterrain.frameTimes());
  const t0 = Date.now();
  let traced = 0;
  const words = await page.evaluate(() => window.letterrain.words());
  for (const boxes of words.slice(0, 4)) {
    const rects = await page.evaluate(b => b.map(n => window.letterrain.boxRect(n)), boxes);
    if (rects.some(r => !r)) break;
    await trace(cdp, rects.map(centre));
    traced++;
    await sleep(300);
  }
  const seconds = (Date.now() - t0) / 1000;
  const times = await page.evaluate(() => window.letterrain.frameTimes());
  await shot(page, "ENG-7x8-traced");
  times.sort((a, b) => a - b);
  const pick = q => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  fig.tracing = {words: traced, frames: times.length, framesPerSecond: +(times.length / seconds).toFixed(1),
                 medianMs: +pick(0.5).toFixed(2), p90Ms: +pick(0.9).toFixed(2), maxMs: +times[times.length - 1].toFixed(2)};
  check(times.length > 0, `frames were measured while tracing (${times.length})`);
}

(async () => {
  for (const ed of editions) {
    console.log(`== ${ed}`);
    try {
      await playEdition(ed);
    } catch (e) {
      check(false, `${ed}: ${e.stack || e}`);
    }
  }
  fs.writeFileSync(path.join(out, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
  console.log("figures: " + JSON.stringify(figures, null, 2));
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log("all web checks passed");
})();
