// The web edition's page: picks the edition, loads that edition's content
// and the saved data folder (IndexedDB) into the game's file system, sizes
// the canvas, starts the game and offers window.letterrain to read it.
"use strict";
(function () {
  const VERSION = "@VERSION@";
  const params = new URLSearchParams(location.search);
  const asked = (params.get("edition") || "").toUpperCase();
  const edition = asked === "TUR" || asked === "ENG" ? asked
    : ((navigator.languages && navigator.languages[0]) || navigator.language || "").toLowerCase().startsWith("tr") ? "TUR" : "ENG";
  const turkish = edition === "TUR";
  document.title = turkish ? "Harf Yağmuru" : "Letter Rain";
  document.documentElement.lang = turkish ? "tr" : "en";
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = turkish ? "manifest-tr.webmanifest" : "manifest.webmanifest";
  document.head.appendChild(manifest);

  const canvas = document.getElementById("canvas");
  const message = document.getElementById("message");
  const say = text => { message.textContent = text; };

  // The files the game reads, fetched at once (alongside the game's own
  // download) and written into its file system under the same paths.
  const files = [
    "lr/scene/scene.json",
    `lr/content/${edition}/dictionary.json`, `lr/content/${edition}/levels.json`,
    `lr/content/${edition}/bonus.json`, `lr/content/${edition}/questions.json`,
    `lr/app/ayarlar/${edition}.conf`,
    "usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
    "usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf",
  ];
  // Each file joins the offline copy (the service worker's cache) as it
  // arrives, so a player downloads only the edition being played, once.
  const cache = "caches" in window && location.protocol !== "file:" ? caches.open(`letterrain-${VERSION}`).catch(() => null)
                                                                      : Promise.resolve(null);
  const get = f => fetch(f).then(r => {
    if (!r.ok) throw new Error(`${f}: HTTP ${r.status}`);
    const copy = r.clone();
    cache.then(c => c && c.put(f, copy)).catch(() => {});
    return r;
  });
  const loaded = Promise.all(files.map(f => get(f).then(r => r.arrayBuffer()).then(b => [f, new Uint8Array(b)])));
  const wasm = get("letterrain.wasm");

  // The canvas: the largest 9:16 rectangle in the window, drawn at the
  // device's pixel ratio (at most 1080 x 1920 pixels).
  function canvasSize() {
    const vw = window.innerWidth, vh = window.innerHeight;
    let cw = Math.min(vw, vh * 9 / 16), ch = cw * 16 / 9;
    cw = Math.floor(cw); ch = Math.floor(ch);
    const dpr = window.devicePixelRatio || 1;
    let pw = Math.round(cw * dpr), ph = Math.round(ch * dpr);
    if (pw > 1080) { pw = 1080; ph = 1920; }
    return {cw, ch, pw: pw & ~1, ph: ph & ~1};
  }
  function layout() {
    const s = canvasSize();
    canvas.style.width = s.cw + "px";
    canvas.style.height = s.ch + "px";
    return s;
  }
  let size = layout();

  let readyResolve;
  const ready = new Promise(r => { readyResolve = r; });
  let started = false, stopped = false, frames = 0;

  // Copies of the data folder to IndexedDB, one at a time; a write made while
  // one runs is copied by the next.
  let syncing = false, again = false;
  function syncOut() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, err => {
      syncing = false;
      if (err) console.error("letterrain: saving to the browser's storage failed", err);
      if (again) { again = false; syncOut(); }
    });
  }

  const Module = window.Module = {
    canvas,
    noInitialRun: true,
    print: t => console.log(t),
    printErr: t => console.warn(t),
    locateFile: p => p,
    // The game's code compiles while it downloads.
    instantiateWasm: (imports, done) => {
      wasm.then(r => WebAssembly.instantiateStreaming
        ? WebAssembly.instantiateStreaming(r, imports)
        : r.arrayBuffer().then(b => WebAssembly.instantiate(b, imports)))
        .then(out => { performance.mark("lr-code-ready"); done(out.instance, out.module); })
        .catch(err => {
          say((turkish ? "Oyun yüklenemedi: " : "The game could not be loaded: ") + err.message);
          console.error(err);
        });
      return {};
    },
    preRun: [() => {
      addRunDependency("letterrain-files");
      FS.mkdir("/data");
      FS.mount(IDBFS, {}, "/data");
      loaded.then(list => {
        performance.mark("lr-files-ready");
        for (const [path, bytes] of list) {
          const full = "/" + path;
          FS.mkdirTree(full.substring(0, full.lastIndexOf("/")));
          FS.writeFile(full, bytes);
        }
        FS.syncfs(true, err => {
          if (err) console.error("letterrain: the saved game could not be read from the browser's storage", err);
          removeRunDependency("letterrain-files");
        });
      }).catch(err => {
        say((turkish ? "Oyun yüklenemedi: " : "The game could not be loaded: ") + err.message);
        console.error(err);
      });
    }],
    onRuntimeInitialized: () => {
      size = layout();
      const args = ["--edition", edition, "--window", `${size.pw}x${size.ph}`];
      if (location.protocol === "http:" || location.protocol === "https:") args.push("--server", location.origin);
      if (params.has("verbose")) args.push("--verbose");
      // A level line to open first, as the desktop's --test-level (tests, benchmarks).
      if (params.get("test-level")) args.push("--test-level", params.get("test-level"));
      performance.mark("lr-main");
      Module.callMain(args);
    },
    lrFilesChanged: syncOut,
    // Whether the page's server answers (the game's reachability, with
    // navigator.onLine): a request that finds no network fails with a
    // TypeError, any reply at all means the way is open.
    lrNetworkDownAt: 0,
    lrProbeAt: 0,
    lrProbe: () => {
      if (!/^https?:$/.test(location.protocol)) return;
      Module.lrProbeAt = Date.now();
      fetch(location.origin + "/health", {cache: "no-store", redirect: "manual"}).then(
        () => { Module.lrNetworkDownAt = 0; },
        err => { if (err && err.name === "TypeError") Module.lrNetworkDownAt = Date.now(); });
    },
    lrStarted: () => {
      started = true;
      performance.mark("lr-started");
    },
    // After each frame until the menu is ready.
    lrFrame: isReady => {
      if (++frames === 1) performance.mark("lr-first-frame");
      if (isReady) {
        performance.mark("lr-menu-ready");
        readyResolve(true);
      }
    },
    lrStopped: () => { stopped = true; },
    // The menu's save buttons: the save file as a download, and a file the
    // player picks handed to the game, which takes it only when it is a
    // save it reads (it says why not otherwise).
    lrSaveExport: (bytes, name) => {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"}));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    },
    lrSaveImportPick: () => {
      const input = document.createElement("input");
      input.type = "file";
      input.accept = ".json,application/json,application/octet-stream";
      input.addEventListener("change", () => {
        const file = input.files && input.files[0];
        if (!file) return;
        // A file far larger than any save is read only as far as the game
        // needs to refuse it.
        file.slice(0, (1 << 21) + 1).arrayBuffer().then(b => new Uint8Array(b)).then(bytes => {
          const p = Module._malloc(Math.max(1, bytes.length));
          try {
            HEAPU8.set(bytes, p);
            const why = UTF8ToString(Module._lr_save_import(p, bytes.length));
            if (why) console.warn("letterrain: the save was not loaded: " + why);
            else console.log("letterrain: save loaded from " + file.name);
          } finally { Module._free(p); }
        }).catch(err => console.error("letterrain: the file could not be read", err));
      });
      input.click();
    },
  };

  Module.lrProbe();
  window.addEventListener("online", () => Module.lrProbe());

  window.addEventListener("resize", () => {
    const s = layout();
    if (started && (s.pw !== size.pw || s.ph !== size.ph)) Module._lr_resize(s.pw, s.ph);
    size = s;
  });
  // Sound may start only from a touch, a click or a key.
  const soundOn = () => {
    if (!started) return;
    Module._lr_sound_on();
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "suspended") ctx.resume();
  };
  for (const e of ["touchend", "mousedown", "keydown"]) window.addEventListener(e, soundOn, {capture: true, passive: true});
  // A hidden page is a paused game (which saves); the last writes reach
  // IndexedDB before the page goes away.
  document.addEventListener("visibilitychange", () => {
    if (!started) return;
    const hidden = document.visibilityState === "hidden";
    Module._lr_pause(hidden ? 1 : 0);
    if (hidden) syncOut();
  });

  // A rectangle from the game ("x,y,w,h" in canvas pixels) in page pixels.
  function pageRect(text) {
    if (!text) return null;
    const [x, y, w, h] = text.split(",").map(Number);
    const r = canvas.getBoundingClientRect();
    const sx = r.width / canvas.width, sy = r.height / canvas.height;
    return {x: r.left + x * sx, y: r.top + y * sy, width: w * sx, height: h * sy};
  }
  const str = p => UTF8ToString(p);
  window.letterrain = {
    edition,
    version: VERSION,
    ready,
    state: () => JSON.parse(str(Module._lr_state())),
    boxRect: n => pageRect(str(Module._lr_box_rect(n))),
    rect: name => {
      const p = allocateUTF8(String(name));
      try { return pageRect(str(Module._lr_rect(p))); } finally { Module._free(p); }
    },
    // The text the visible object of that name shows ("" when none).
    text: name => {
      const p = allocateUTF8(String(name));
      try { return str(Module._lr_text(p)); } finally { Module._free(p); }
    },
    // The names of the objects a touch can land on, topmost first.
    targets: () => JSON.parse(str(Module._lr_targets())),
    // The box numbers of the words still to find, and whether the board rests.
    words: () => JSON.parse(str(Module._lr_words())),
    settled: () => Module._lr_settled() === 1,
    // Main-thread milliseconds of the last frame.
    frameMs: () => Module._lr_frame_ms(),
    // The frames' main-thread milliseconds since the last call.
    frameTimes: () => JSON.parse(str(Module._lr_frame_times())),
    // [ms, pixels painted, whole window 0/1, pictures drawn, labels rendered] per frame since the last call.
    frameStats: () => JSON.parse(str(Module._lr_frame_stats())),
    // Whether a copy of the data folder to IndexedDB is running or due.
    saving: () => syncing || again,
  };

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(err => console.warn("letterrain: no offline copy:", err));
  }

  const script = document.createElement("script");
  script.src = "letterrain.js";
  script.onerror = () => say(turkish ? "Oyun yüklenemedi." : "The game could not be loaded.");
  document.body.appendChild(script);
})();
