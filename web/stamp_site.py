#!/usr/bin/env python3
"""Names a built site's files by their content: every file the page loads
is asked for as NAME?h=HASH (the first 12 hex digits of its SHA-256), so a
browser's HTTP cache can never hand an old copy to a new build, and an
unchanged file keeps its address from build to build (the service worker
then copies it from the old offline copy instead of downloading it again).

Writes the page's app.js, index.html and sw.js into SITE from the templates
in WEBDIR with the build's name (@VERSION@, the hash of every file's hash)
and the list of files (@FILES@: path -> [hash, bytes, group]; group "page"
is kept at install, "game" by every edition, "ENG"/"TUR" by that edition).
Compressed siblings (.gz, .br) of the files it writes are removed (web.sh
compresses afterwards).  Usage: stamp_site.py SITE WEBDIR"""
import hashlib
import json
import os
import sys

WRITTEN = ("app.js", "index.html", "sw.js")
# The page's own small files, kept by the service worker when it installs.
PAGE = ("index.html", "app.js", "manifest.webmanifest", "manifest-tr.webmanifest", "icons/icon-192.png",
        "icons/icon-512.png", "icons/maskable-512.png")


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()[:12]


def group(rel):
    if rel in PAGE:
        return "page"
    for ed in ("ENG", "TUR"):
        if rel.startswith(f"lr/content/{ed}/") or rel == f"lr/app/ayarlar/{ed}.conf":
            return ed
    return "game"


def main():
    site, web = sys.argv[1], sys.argv[2]
    files = {}
    for root, _, names in os.walk(site):
        for n in names:
            full = os.path.join(root, n)
            rel = os.path.relpath(full, site).replace(os.sep, "/")
            if rel.endswith((".gz", ".br")) or rel in WRITTEN:
                continue
            files[rel] = [digest(full), os.path.getsize(full), group(rel)]
    # app.js's own entry: its text holds the list, so it is hashed after
    # the others are known.
    app = open(os.path.join(web, "app.js"), encoding="utf-8").read()
    listing = dict(sorted(files.items()))
    version = hashlib.sha256(json.dumps(listing, sort_keys=True).encode()).hexdigest()[:16]
    app = app.replace("@VERSION@", version).replace('"@FILES@"', json.dumps(listing, separators=(",", ":")))
    app_bytes = app.encode("utf-8")
    app_hash = hashlib.sha256(app_bytes).hexdigest()[:12]
    listing["app.js"] = [app_hash, len(app_bytes), "page"]
    index = open(os.path.join(web, "index.html"), encoding="utf-8").read().replace("app.js?h=@APPHASH@", f"app.js?h={app_hash}")
    index_bytes = index.encode("utf-8")
    listing["index.html"] = [hashlib.sha256(index_bytes).hexdigest()[:12], len(index_bytes), "page"]
    sw = open(os.path.join(web, "sw.js"), encoding="utf-8").read()
    sw = sw.replace("@VERSION@", version).replace('"@FILES@"', json.dumps(dict(sorted(listing.items())), separators=(",", ":")))
    for name, data in (("app.js", app_bytes), ("index.html", index_bytes), ("sw.js", sw.encode("utf-8"))):
        for ext in ("", ".gz", ".br"):
            try:
                os.remove(os.path.join(site, name + ext))
            except FileNotFoundError:
                pass
        with open(os.path.join(site, name), "wb") as f:
            f.write(data)
    print(version)


if __name__ == "__main__":
    main()
