// The web edition's service worker: the site's files kept in a cache named
// after the build, served from there first, so the game starts and plays
// with the network off once it has been opened. The page adds the files of
// the edition it plays (content, fonts, the game's code) as it loads them;
// the small files of the page itself are kept here at install.
"use strict";
const VERSION = "@VERSION@";
const CACHE = `letterrain-${VERSION}`;
const SHELL = ["./", "index.html", "app.js", "letterrain.js", "manifest.webmanifest", "manifest-tr.webmanifest",
               "icons/icon-192.png", "icons/icon-512.png"];

self.addEventListener("install", event => {
  event.waitUntil(caches.open(CACHE).then(c => c.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith("letterrain-") && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", event => {
  const req = event.request;
  if (req.method !== "GET") return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  // The page itself whatever its query (?edition=TUR); other files exactly.
  const page = req.mode === "navigate";
  event.respondWith(caches.open(CACHE).then(c =>
    c.match(page ? "index.html" : req, {ignoreSearch: page}).then(hit => hit || fetch(req))));
});
