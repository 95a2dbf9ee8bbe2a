#!/usr/bin/env python3
"""Changes how SDL2's emscripten video driver puts the window's pixels on the
canvas: only the rectangles SDL_UpdateWindowSurfaceRects names are copied
and drawn (SDL 2.26 copies and draws the whole window every time), which is
most of a frame's cost on a 1080 x 1920 canvas. Run on the unpacked SDL2
source; running it twice changes nothing."""
import re
import sys

MARK = "/* letterrain: only the named rectangles */"

BODY = MARK + r"""
    MAIN_THREAD_EM_ASM({
        var w = $0;
        var h = $1;
        var pixels = $2;
        var rects = $3;
        var count = $4;
        var pitch = $5;
        if (!Module['SDL2']) Module['SDL2'] = {};
        var SDL2 = Module['SDL2'];
        if (SDL2.ctxCanvas !== Module['canvas']) {
            SDL2.ctx = Module['createContext'](Module['canvas'], false, true);
            SDL2.ctxCanvas = Module['canvas'];
        }
        if (SDL2.w !== w || SDL2.h !== h || SDL2.imageCtx !== SDL2.ctx) {
            SDL2.image = SDL2.ctx.createImageData(w, h);
            SDL2.w = w;
            SDL2.h = h;
            SDL2.imageCtx = SDL2.ctx;
            SDL2.image32 = new Uint32Array(SDL2.image.data.buffer);
            count = 0;
        }
        var out = SDL2.image32;
        var stride = pitch >> 2;
        var base = pixels >> 2;
        var n = count > 0 ? count : 1;
        for (var r = 0; r < n; r++) {
            var x = 0;
            var y = 0;
            var rw = w;
            var rh = h;
            if (count > 0) {
                var p = (rects >> 2) + r * 4;
                x = HEAP32[p]; y = HEAP32[p + 1]; rw = HEAP32[p + 2]; rh = HEAP32[p + 3];
            }
            if (x < 0) { rw += x; x = 0; }
            if (y < 0) { rh += y; y = 0; }
            if (x + rw > w) rw = w - x;
            if (y + rh > h) rh = h - y;
            if (rw <= 0 || rh <= 0) continue;
            for (var row = y; row < y + rh; row++) {
                var s = base + row * stride + x;
                var d = row * w + x;
                var e = d + rw;
                while (d < e) out[d++] = HEAPU32[s++] | 0xff000000;
            }
            SDL2.ctx.putImageData(SDL2.image, 0, 0, x, y, rw, rh);
        }
    }, surface->w, surface->h, surface->pixels, rects, numrects, surface->pitch);
"""


def main():
    path = sys.argv[1] + "/src/video/emscripten/SDL_emscriptenframebuffer.c"
    text = open(path).read()
    if MARK in text:
        return
    start = text.index("    MAIN_THREAD_EM_ASM({", text.index("int Emscripten_UpdateWindowFramebuffer"))
    end_pat = re.compile(r"\}, surface->w, surface->h, surface->pixels\);\n")
    m = end_pat.search(text, start)
    if not m:
        sys.exit("sdl_framebuffer.py: the framebuffer code is not the one expected")
    text = text[:start] + BODY + text[m.end():]
    open(path, "w").write(text)


if __name__ == "__main__":
    main()
