// The web edition's service worker: the site's files kept in a cache named
// after the build, served from there first, so the game starts and plays
// with the network off once it has been opened.
//
// Every file is asked for as path?h=HASH (web/stamp_site.py), so a cached
// answer always holds the bytes the build names. A first visit keeps the
// page's small files at install and the page adds the files of the edition
// it plays as it loads them. A new build installs completely before it takes
// over: the page's files, and the game's and every edition's files this
// browser already kept (copied from the old cache when unchanged, else
// fetched past the browser's HTTP cache); only then is the old cache
// dropped. Until then the old build keeps working, online and off.
"use strict";
const VERSION = "@VERSION@";
const CACHE = `letterrain-${VERSION}`;
const FILES = "@FILES@";  // path -> [hash, bytes, group]
const BASE = new URL("./", self.location).href;
const BASE_PATH = new URL(BASE).pathname;
const address = p => new URL(`${p}?h=${FILES[p][0]}`, BASE).href;

// The editions whose content an older cache of ours holds.
async function keptEditions(names) {
  const found = new Set();
  for (const name of names) {
    const keys = await (await caches.open(name)).keys();
    for (const r of keys) {
      const m = /\/lr\/content\/(ENG|TUR)\//.exec(r.url);
      if (m) found.add(m[1]);
    }
  }
  return found;
}

async function install() {
  const cache = await caches.open(CACHE);
  const old = (await caches.keys()).filter(k => k.startsWith("letterrain-") && k !== CACHE);
  const editions = await keptEditions(old);
  const wanted = Object.keys(FILES).filter(p => {
    const g = FILES[p][2];
    return g === "page" || (editions.size > 0 && (g === "game" || editions.has(g)));
  });
  await Promise.all(wanted.map(async p => {
    const url = address(p);
    if (await cache.match(url)) return;
    const same = await caches.match(url);  // the same bytes kept by an older build
    if (same) return cache.put(url, same);
    const r = await fetch(url, {cache: "reload"});
    if (!r.ok) throw new Error(`${p}: HTTP ${r.status}`);
    return cache.put(url, r);
  }));
}

// Caches of other builds (an old page still open may have added to one
// after this build took over).
async function dropOthers() {
  const keys = await caches.keys();
  await Promise.all(keys.filter(k => k.startsWith("letterrain-") && k !== CACHE).map(k => caches.delete(k)));
}

self.addEventListener("install", event => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
  event.waitUntil(dropOthers().then(() => self.clients.claim()));
});

// The page's check that its server answers: a request that finds no network
// is answered here (503, X-Letterrain-Offline) instead of failing in the
// page's console.
function health(req) {
  return fetch(req).catch(() => new Response("", {status: 503, headers: {"X-Letterrain-Offline": "1", "Cache-Control": "no-store"}}));
}

// A file of the build; asked for without its hash (the manifest's icons,
// the page's icon links), this build's copy.
async function fromCache(req, path) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(req) || await cache.match(address(path));
  if (hit) return hit;
  const r = await fetch(req);
  if (r.ok && new URL(req.url).search === `?h=${FILES[path][0]}`) cache.put(req, r.clone()).catch(() => {});
  return r;
}

async function page(req) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(address("index.html"));
  return hit || fetch(req);
}

self.addEventListener("fetch", event => {
  const req = event.request;
  if (req.method !== "GET") return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  if (url.pathname === "/health") {
    event.respondWith(health(req));
    return;
  }
  if (req.mode === "navigate") {
    event.respondWith(page(req));
    event.waitUntil(dropOthers());
    return;
  }
  if (!url.pathname.startsWith(BASE_PATH)) return;
  const path = decodeURIComponent(url.pathname.slice(BASE_PATH.length));
  if (!FILES[path]) return;
  event.respondWith(fromCache(req, path));
});
