// Where the web edition's main thread spends its time while a player traces
// words on a 7 x 8 board: opens the page as a phone in Debian's chromium,
// plays to the board, samples the main thread with the DevTools profiler
// while tracing four words by touch, and prints the frame times and the
// functions with the most time of their own. Build the site with
// LR_WEB_PROFILE=ON (bash scripts/web.sh) to see the game's function names.
//
//   node profile.js --url http://127.0.0.1:PORT/ [--chromium PATH] [--words N] [--top N] [--start 1] [--edition TUR]
// --start 1 also profiles a reload up to the menu; --edition TUR times and
// profiles only the Turkish edition's start.
"use strict";
const {Browser} = require("../../tests/web/cdp.js");
const {sleep, centre, trace} = require("../../tests/web/finger.js");

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const base = args.url;
const chromium = args.chromium || "/usr/bin/chromium";
const wordCount = +(args.words || 4);
if (!base) {
  console.error("usage: node profile.js --url URL [--chromium PATH] [--words N]");
  process.exit(2);
}
const BOARD =
  "0*78ANIMALS*ELEPHANT0706050403020100*KANGAROO1514131211100908*HEDGEHOG2322212019181716" +
  "*SQUIRREL3130292827262524*ANTELOPE3938373635343332*REINDEER4746454443424140*FLAMINGO5554535251504948";
const BUTTONS = ["btnNasilKapat", "btnDestekHayir", "btnPaylasHayir", "btnKarsilamaHayir", "btnCihazKayitHayir",
  "btnEMailKayitKapat", "btnDuzeltmeHayir", "btnMesajKapat", "btnOnayKabul", "btnZarfOdul", "btnCiceklerimKapat",
  "btnSeviyeOyna", "btnMarketKapat", "goPopupKapatBtn", "goPlayButon"];

// Prints the functions with the most time of their own in a profile.
function report(profile, seconds) {
  const byId = new Map(profile.nodes.map(n => [n.id, n]));
  const self = new Map();
  const dt = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; i++) {
    const n = byId.get(profile.samples[i]);
    const name = n.callFrame.functionName || `(${n.callFrame.url.split("/").pop() || "anonymous"})`;
    self.set(name, (self.get(name) || 0) + (dt[i + 1] || 0) / 1000);
  }
  const busy = [...self].filter(([n]) => n !== "(idle)" && n !== "(program)" && n !== "(garbage collector)")
                        .reduce((s, [, v]) => s + v, 0);
  console.log(`main thread busy ${busy.toFixed(0)} ms of ${(seconds * 1000).toFixed(0)} ms; most time of their own:`);
  for (const [n, ms] of [...self].sort((a, b) => b[1] - a[1]).slice(0, +(args.top || 30)))
    console.log(`${ms.toFixed(1).padStart(9)} ms  ${n.length > 160 ? n.slice(0, 157) + "..." : n}`);
}

(async () => {
  const browser = await Browser.launch({executable: chromium});
  try {
    const page = await browser.newPage();
    await page.emulate({width: 360, height: 640, dpr: 3});
    const cdp = page;
    // The game's own account of its start (with ?verbose).
    page.on("Runtime.consoleAPICalled", e => {
      const text = e.args.map(a => a.value !== undefined ? a.value : a.description).join(" ");
      if (text.startsWith("web: started")) console.log(text);
    });
    const edition = args.edition === "TUR" ? "TUR" : "ENG";
    // The Turkish edition is only timed from the start to the menu.
    const level = edition === "ENG" ? `&test-level=${encodeURIComponent(BOARD)}` : "";
    // The menu is ready once the page's window.letterrain.ready resolves.
    const ready = () => page.waitFor(() => !!window.letterrain && window.letterrain.ready.then(() => true), undefined, 30000);
    await page.goto(`${base}?edition=${edition}&verbose=1${level}`);
    await ready();
    const marks = async () => (await page.evaluate(() => performance.getEntriesByType("mark").map(m => `${m.name} ${Math.round(m.startTime)}`))).join(", ");
    console.log(`start (ms after navigation): ${await marks()}`);
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", {interval: 100});
    if (args.start) await cdp.send("Profiler.start");
    const r0 = Date.now();
    await page.reload();
    await ready();
    console.log(`reload: ${await marks()}`);
    if (args.start) {
      console.log("from the reload to the menu:");
      report((await cdp.send("Profiler.stop")).profile, (Date.now() - r0) / 1000);
    }
    if (edition !== "ENG") return;
    const end = Date.now() + 40000;
    for (;;) {
      if (Date.now() > end) throw new Error("the board did not open");
      const st = await page.evaluate(() => window.letterrain.state());
      if (st.oyunModu === 1 && !st.bilgiEkraniMi && st.kalanKelimeler.length > 0 &&
          await page.evaluate(() => window.letterrain.settled())) break;
      const name = await page.evaluate(names => names.find(n => window.letterrain.rect(n)), BUTTONS);
      if (name) {
        await sleep(700);  // panels open with an animation
        const r = await page.evaluate(n => window.letterrain.rect(n), name);
        if (r) await trace(cdp, [centre(r)]);
      }
      await sleep(300);
    }
    await sleep(500);
    await page.evaluate(() => window.letterrain.frameTimes());
    await page.evaluate(() => window.letterrain.frameStats());
    await cdp.send("Profiler.start");
    const t0 = Date.now();
    const words = await page.evaluate(() => window.letterrain.words());
    for (const boxes of words.slice(0, wordCount)) {
      const rects = await page.evaluate(b => b.map(n => window.letterrain.boxRect(n)), boxes);
      if (rects.some(r => !r)) break;
      await trace(cdp, rects.map(centre));
      await sleep(300);
    }
    const {profile} = await cdp.send("Profiler.stop");
    const seconds = (Date.now() - t0) / 1000;
    const times = (await page.evaluate(() => window.letterrain.frameTimes())).sort((a, b) => a - b);
    const stats = await page.evaluate(() => window.letterrain.frameStats());
    console.log("slowest frames [ms, pixels painted, whole window, pictures drawn, labels rendered]:");
    for (const f of stats.sort((a, b) => b[0] - a[0]).slice(0, 12)) console.log("  " + JSON.stringify(f));
    const pick = q => times[Math.min(times.length - 1, Math.floor(q * times.length))];
    console.log(`frames ${times.length} (${(times.length / seconds).toFixed(1)}/s): median ${pick(0.5).toFixed(2)} ms, ` +
                `p90 ${pick(0.9).toFixed(2)} ms, max ${times[times.length - 1].toFixed(2)} ms`);
    report(profile, seconds);
  } finally {
    await browser.close();
  }
})().catch(e => { console.error(e.stack || e); process.exit(1); });
