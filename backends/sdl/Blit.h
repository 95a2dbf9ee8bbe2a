#pragma once
// Compositing the renderer's pictures and labels onto the window's surface.
// SDL's own blitters swap channels and apply an alpha modulation one pixel
// at a time through general code, which is most of a frame's cost in a
// browser; this one handles the renderer's case directly.
#include <SDL.h>

#include <cstdint>

namespace lr {

// Draws `src` (ARGB8888, straight alpha) "over" `dst` at `dstRect` (the
// part `srcRect` of it), within `clip`, its alpha multiplied by `alpha`
// (0..255). The target is a 32-bit surface in ARGB or ABGR order (with or
// without alpha); false when either surface is of another kind, and the
// caller draws with SDL instead.
bool BlendOver(const SDL_Surface* src, SDL_Rect srcRect, SDL_Surface* dst, SDL_Rect dstRect, const SDL_Rect& clip,
               uint8_t alpha);

}  // namespace lr
