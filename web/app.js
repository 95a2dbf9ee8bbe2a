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

  const canvas = document.getElementById("canvas");
  const message = document.getElementById("message");
  const say = text => { message.textContent = text; };

  // Every file of the build: path -> [content hash, bytes, group]
  // (web/stamp_site.py). A file is asked for as path?h=hash, so no cache
  // ever hands this build another build's copy.
  const FILES = "@FILES@";
  const addr = f => FILES[f] ? `${f}?h=${FILES[f][0]}` : f;
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = addr(turkish ? "manifest-tr.webmanifest" : "manifest.webmanifest");
  document.head.appendChild(manifest);
  // The files the game reads: those of every edition and this edition's own,
  // written into its file system under the same paths.
  const files = Object.keys(FILES).filter(f => /^(lr|usr)\//.test(f) && (FILES[f][2] === "game" || FILES[f][2] === edition));
  // The dictionary is sent after what Play needs (the menu does not use
  // it; the first traced word does): until it arrives the game holds an
  // empty dictionary of the same compact form in its place.
  const dictionary = files.find(f => /dictionary\.dawg$/.test(f));
  const startFiles = files.filter(f => f !== dictionary);
  const gamePath = f => "/" + f.replace(/dictionary\.dawg$/, "dictionary.json");
  const EMPTY_DICTIONARY = new Uint8Array([76, 82, 68, 65, 87, 71, 49, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0]);

  // The loading bar of the page itself (index.html): the bytes that arrived
  // of all the game needs, until the game draws its first frame.
  const bar = document.getElementById("bar");
  const total = startFiles.concat(["letterrain.wasm", "letterrain.js"]).reduce((n, f) => n + (FILES[f] ? FILES[f][1] : 0), 0);
  let arrivedBytes = 0;
  const arrived = n => {
    if (arrivedBytes === 0 && n > 0) performance.mark("lr-first-bytes");
    arrivedBytes += n;
    if (bar && total > 0) bar.style.width = Math.min(100, 100 * arrivedBytes / total).toFixed(1) + "%";
  };
  // A reply whose body counts its bytes as they arrive.
  const counted = r => {
    if (!r.body || typeof ReadableStream === "undefined") {
      return r.clone().arrayBuffer().then(b => { arrived(b.byteLength); return r; });
    }
    const reader = r.body.getReader();
    const body = new ReadableStream({
      pull: ctl => reader.read().then(({done, value}) => {
        if (done) { ctl.close(); return; }
        arrived(value.length);
        ctl.enqueue(value);
      }),
      cancel: why => reader.cancel(why),
    });
    return Promise.resolve(new Response(body, {status: r.status, headers: {"Content-Type": r.headers.get("Content-Type") || ""}}));
  };

  // Each file joins the offline copy (the service worker's cache) as it
  // arrives, so a player downloads only the edition being played, once.
  const cache = "caches" in window && location.protocol !== "file:" ? caches.open(`letterrain-${VERSION}`).catch(() => null)
                                                                      : Promise.resolve(null);
  const get = f => fetch(addr(f)).then(r => {
    if (!r.ok) throw new Error(`${f}: HTTP ${r.status}`);
    const copy = r.clone();
    cache.then(c => c && c.put(addr(f), copy)).catch(() => {});
    return counted(r);
  });
  const loaded = Promise.all(startFiles.map(f => get(f).then(r => r.arrayBuffer()).then(b => [f, new Uint8Array(b)])));
  const wasm = get("letterrain.wasm");

  // The canvas fills the window (on a screen of another shape than 9:16 the
  // game's backdrop fills the bands beside its picture), drawn at the
  // device's pixels up to 1440 x 2560 pixels' worth (a larger screen is
  // drawn at fewer pixels and scaled up by the browser).
  const MAX_PIXELS = 1440 * 2560;
  function canvasSize() {
    const cw = Math.max(1, Math.floor(window.innerWidth)), ch = Math.max(1, Math.floor(window.innerHeight));
    let k = window.devicePixelRatio || 1;
    if (cw * ch * k * k > MAX_PIXELS) k = Math.sqrt(MAX_PIXELS / (cw * ch));
    return {cw, ch, pw: Math.max(16, Math.round(cw * k) & ~1), ph: Math.max(16, Math.round(ch * k) & ~1)};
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
        // The dictionary's compact form stands in for its JSON file (the
        // game tells the two apart by their first bytes).
        if (dictionary) list = list.concat([[dictionary, EMPTY_DICTIONARY]]);
        for (const [path, bytes] of list) {
          const full = gamePath(path);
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
      if (dictionary) fetchDictionary(1);
    },
    lrFilesChanged: syncOut,
    // Whether the page's server answers (the game's reachability, with
    // navigator.onLine): a request that finds no network fails with a
    // TypeError, any reply at all means the way is open.
    lrNetworkDownAt: 0,
    lrProbeAt: 0,
    // The check is quiet offline: no request at all while the browser knows
    // it has no network, and the service worker answers for a request that
    // found none (status 503 with X-Letterrain-Offline) instead of letting it
    // fail as an error in the console.
    lrProbe: () => {
      if (!/^https?:$/.test(location.protocol)) return;
      Module.lrProbeAt = Date.now();
      if (navigator.onLine === false) { Module.lrNetworkDownAt = Date.now(); return; }
      fetch(location.origin + "/health", {cache: "no-store", redirect: "manual"}).then(
        r => { Module.lrNetworkDownAt = r.headers.get("X-Letterrain-Offline") ? Date.now() : 0; },
        err => { if (err && err.name === "TypeError") Module.lrNetworkDownAt = Date.now(); });
    },
    lrStarted: () => {
      started = true;
      performance.mark("lr-started");
    },
    // After each frame until the menu is ready.
    lrFrame: isReady => {
      if (++frames === 1) {
        performance.mark("lr-first-frame");
        document.body.classList.add("drawn");  // the page's own loading screen goes
      }
      if (isReady) {
        performance.mark("lr-menu-ready");
        readyResolve(true);
      }
    },
    // The game stopped (it saved first): the page says so and a tap starts
    // it again, so the canvas is never left drawing nothing.
    lrStopped: () => {
      stopped = true;
      syncOut();
      showPaused();
    },
    // "Yes" to the quit question (the game saved and stays at its menu):
    // the page goes back past the game's own history entry to the page
    // before it. Where there is none (the game opened in its own tab or from
    // the home screen), the window closes if the browser lets a page close
    // it, else the page says the game is paused and a tap resumes it.
    lrLeave: () => {
      syncOut();
      leaving = true;
      const steps = history.state && history.state.lr ? 2 : 1;
      if (history.length > steps) history.go(-steps);
      setTimeout(() => {
        if (document.visibilityState === "hidden") return;  // on its way out
        leaving = false;
        try { window.close(); } catch (e) { /* not a window the page may close */ }
        setTimeout(() => { if (!window.closed) showPaused(); }, 200);
      }, 700);
    },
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

  // The dictionary, once the game runs; a failed download is tried again
  // (the game plays meanwhile, finding the board's words).
  function fetchDictionary(attempt) {
    get(dictionary).then(r => r.arrayBuffer()).then(b => {
      const full = gamePath(dictionary);
      FS.writeFile(full, new Uint8Array(b));
      if (!callStr(Module._lr_dictionary_arrived, full)) throw new Error("the game did not take it");
      performance.mark("lr-dictionary-ready");
      dictionaryReady = true;
    }).catch(err => {
      console.warn(`letterrain: the dictionary did not arrive (${err.message}); trying again`);
      if (attempt < 6) setTimeout(() => fetchDictionary(attempt + 1), 2000 * attempt);
    });
  }
  let dictionaryReady = !dictionary;

  Module.lrProbe();
  window.addEventListener("online", () => Module.lrProbe());
  window.addEventListener("offline", () => { Module.lrNetworkDownAt = Date.now(); });

  // The browser's back button and a phone's back gesture are the game's
  // back key: the page keeps an entry of its own on top of its history
  // (added again after each back, and at each touch, since browsers skip
  // entries no touch came with); going back to the page's first entry is
  // handed to the game, which closes its topmost panel, goes from the board
  // to the menu or, at the menu, asks before quitting.
  let leaving = false;
  const guard = () => {
    if (!leaving && !(history.state && history.state.lr)) history.pushState({lr: 1}, "");
  };
  window.addEventListener("popstate", () => {
    if (leaving) return;
    if (started && !stopped) Module._lr_back();
    guard();
  });
  for (const e of ["pointerdown", "touchend", "keydown"]) window.addEventListener(e, guard, {capture: true, passive: true});

  // The page's "paused" card: shown after the game stopped (reloading
  // starts it again) or when quitting could not leave the page (a tap
  // goes back to the game's menu).
  const paused = document.getElementById("paused");
  function showPaused() {
    if (!paused) return;
    paused.querySelector(".name").textContent = document.title;
    paused.querySelector(".hint").textContent = turkish ? "Oynamak için dokunun" : "Tap to play";
    paused.hidden = false;
    if (started && !stopped) Module._lr_pause(1);
  }
  if (paused) paused.addEventListener("click", () => {
    if (stopped) { location.reload(); return; }
    paused.hidden = true;
    Module._lr_pause(0);
    guard();
  });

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

  // Phone keyboards: a real input element lies, invisible, over each input
  // field the game shows, so tapping the field focuses it and the phone
  // raises its keyboard (of the field's kind: e-mail, password, text). What
  // the player types, pastes or composes there becomes the game's field's
  // text; Enter (the keyboard's Go) presses the form's button. Keys typed
  // there do not also reach the game's own keyboard handling.
  const fieldLayer = document.getElementById("fields");
  const inputs = new Map();  // field name -> input element
  const callStr = (fn, ...a) => {
    const ps = a.map(x => allocateUTF8(String(x)));
    try { return fn(...ps); } finally { ps.forEach(p => Module._free(p)); }
  };
  function fieldKind(f) {
    if (f.password) return {type: "password", mode: "text", auto: "current-password"};
    if (/mail/i.test(f.name)) return {type: "email", mode: "email", auto: "email"};
    return {type: "text", mode: "text", auto: "off"};
  }
  function pushField(el, name) {
    const t = str(callStr(Module._lr_field_set, name, el.value));
    if (!el.lrComposing && t !== el.value) el.value = t;
  }
  function makeInput(f) {
    const el = document.createElement("input");
    const k = fieldKind(f);
    el.type = k.type;
    el.inputMode = k.mode;
    el.autocomplete = k.auto;
    el.setAttribute("autocapitalize", "off");
    el.setAttribute("autocorrect", "off");
    el.spellcheck = false;
    el.enterKeyHint = "go";
    el.dataset.field = f.name;
    el.setAttribute("aria-label", f.name);
    el.addEventListener("focus", () => { callStr(n => Module._lr_field_focus(n, 1), f.name); keepVisible(); });
    el.addEventListener("blur", () => { callStr(n => Module._lr_field_focus(n, 0), f.name); keepVisible(); });
    el.addEventListener("compositionstart", () => { el.lrComposing = true; });
    el.addEventListener("compositionend", () => { el.lrComposing = false; pushField(el, f.name); });
    el.addEventListener("input", () => pushField(el, f.name));
    el.addEventListener("keydown", e => {
      if (e.key === "Escape") return;  // the game's back key, as everywhere
      e.stopPropagation();
      if (e.key === "Enter" && !e.isComposing) {
        e.preventDefault();
        pushField(el, f.name);
        callStr(Module._lr_field_enter, f.name);
      } else if (e.key === "Tab") {
        e.preventDefault();
        const all = [...inputs.values()];
        const next = all[(all.indexOf(el) + (e.shiftKey ? all.length - 1 : 1)) % all.length];
        if (next && next !== el) next.focus();
      }
    });
    for (const t of ["keyup", "keypress"]) el.addEventListener(t, e => { if (e.key !== "Escape") e.stopPropagation(); });
    return el;
  }
  function syncFields() {
    if (!started || stopped || !fieldLayer) return;
    const list = JSON.parse(str(Module._lr_fields()));
    const seen = new Set();
    for (const f of list) {
      seen.add(f.name);
      let el = inputs.get(f.name);
      if (!el) {
        el = makeInput(f);
        inputs.set(f.name, el);
        fieldLayer.appendChild(el);
      }
      const r = pageRect(f.rect);
      const st = el.style;
      st.left = r.x + "px"; st.top = r.y + "px"; st.width = r.width + "px"; st.height = r.height + "px";
      if (f.limit > 0) el.maxLength = f.limit;
      if (document.activeElement !== el && el.value !== f.text) el.value = f.text;
    }
    for (const [n, el] of inputs) {
      if (seen.has(n)) continue;
      if (document.activeElement === el) el.blur();
      el.remove();
      inputs.delete(n);
    }
  }
  setInterval(syncFields, 100);
  // The focused field stays above the phone's keyboard: the keyboard
  // shrinks the visual viewport, and the game's picture moves up as far as
  // the field needs.
  const stage = document.getElementById("stage") || canvas;
  function keepVisible() {
    const el = document.activeElement;
    const vv = window.visualViewport;
    let shift = 0;
    if (el && el.dataset && el.dataset.field && vv) {
      const current = parseFloat(stage.dataset.shift || "0");
      const bottom = el.getBoundingClientRect().bottom + current;
      const room = vv.offsetTop + vv.height - 12;
      if (bottom > room) shift = Math.min(bottom - room, canvas.getBoundingClientRect().height * 0.7);
    }
    stage.dataset.shift = String(shift);
    stage.style.transform = shift ? `translateY(${-shift}px)` : "";
    syncFields();
  }
  if (window.visualViewport) {
    window.visualViewport.addEventListener("resize", keepVisible);
    window.visualViewport.addEventListener("scroll", keepVisible);
  }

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
    // Bytes of the game's memory in use, and of the cached pictures in it.
    heapUsed: () => Module._lr_heap_used(),
    pictureBytes: () => Module._lr_picture_bytes(),
    // Main-thread milliseconds of the last frame.
    frameMs: () => Module._lr_frame_ms(),
    // The frames' main-thread milliseconds since the last call.
    frameTimes: () => JSON.parse(str(Module._lr_frame_times())),
    // [ms, pixels painted, whole window 0/1, pictures drawn, labels rendered] per frame since the last call.
    frameStats: () => JSON.parse(str(Module._lr_frame_stats())),
    // The input fields shown now ({name, rect, password, limit, text, focused}).
    fields: () => JSON.parse(str(Module._lr_fields())),
    // Whether the dictionary, sent after the menu, is the game's.
    dictionaryReady: () => dictionaryReady,
    // Whether a copy of the data folder to IndexedDB is running or due.
    saving: () => syncing || again,
  };

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(err => console.warn("letterrain: no offline copy:", err));
  }

  const script = document.createElement("script");
  script.src = addr("letterrain.js");
  script.onload = () => arrived(FILES["letterrain.js"] ? FILES["letterrain.js"][1] : 0);
  script.onerror = () => say(turkish ? "Oyun yüklenemedi." : "The game could not be loaded.");
  document.body.appendChild(script);
})();
