#include "backends/sdl/Blit.h"

#include <algorithm>

namespace lr {

namespace {

// a * b / 255, rounded, for bytes.
inline uint32_t MulByte(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

template <bool kSwap, bool kDstAlpha>
void BlendRows(const uint8_t* srcRow, int srcPitch, uint8_t* dstRow, int dstPitch, int w, int h, uint32_t mod) {
  for (int y = 0; y < h; ++y, srcRow += srcPitch, dstRow += dstPitch) {
    const uint32_t* s = reinterpret_cast<const uint32_t*>(srcRow);
    uint32_t* d = reinterpret_cast<uint32_t*>(dstRow);
    for (int x = 0; x < w; ++x) {
      uint32_t p = s[x];
      uint32_t a = p >> 24;
      if (mod != 255) a = MulByte(a, mod);
      if (a == 0) continue;
      if (kSwap) p = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
      if (a == 255) {
        d[x] = p | 0xff000000u;
        continue;
      }
      uint32_t q = d[x];
      uint32_t srb = p & 0xff00ffu, sg = p & 0xff00u;
      uint32_t drb = q & 0xff00ffu, dg = q & 0xff00u;
      // Both channels of a pair at once; the masks drop what borrows leave.
      drb = (drb + (((srb - drb) * a) >> 8)) & 0xff00ffu;
      dg = (dg + (((sg - dg) * a) >> 8)) & 0xff00u;
      uint32_t da = kDstAlpha ? a + MulByte(q >> 24, 255 - a) : 255;
      d[x] = drb | dg | (da << 24);
    }
  }
}

}  // namespace

bool BlendOver(const SDL_Surface* src, SDL_Rect srcRect, SDL_Surface* dst, SDL_Rect dstRect, const SDL_Rect& clip,
               uint8_t alpha) {
  if (!src || !dst || src->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(src) || SDL_MUSTLOCK(dst))
    return false;
  SDL_BlendMode mode;
  if (SDL_GetSurfaceBlendMode(const_cast<SDL_Surface*>(src), &mode) != 0 || mode != SDL_BLENDMODE_BLEND) return false;
  Uint32 f = dst->format->format;
  bool swap, dstAlpha;
  if (f == SDL_PIXELFORMAT_RGB888) swap = false, dstAlpha = false;
  else if (f == SDL_PIXELFORMAT_ARGB8888) swap = false, dstAlpha = true;
  else if (f == SDL_PIXELFORMAT_BGR888) swap = true, dstAlpha = false;
  else if (f == SDL_PIXELFORMAT_ABGR8888) swap = true, dstAlpha = true;
  else return false;
  // The part of the destination inside the clip, the surface and the source.
  int w = std::min(srcRect.w, dstRect.w), h = std::min(srcRect.h, dstRect.h);
  int x0 = std::max({dstRect.x, clip.x, 0}), y0 = std::max({dstRect.y, clip.y, 0});
  int x1 = std::min({dstRect.x + w, clip.x + clip.w, dst->w}), y1 = std::min({dstRect.y + h, clip.y + clip.h, dst->h});
  int sx = srcRect.x + (x0 - dstRect.x), sy = srcRect.y + (y0 - dstRect.y);
  if (sx < 0) x0 -= sx, sx = 0;
  if (sy < 0) y0 -= sy, sy = 0;
  x1 = std::min(x1, x0 + (src->w - sx));
  y1 = std::min(y1, y0 + (src->h - sy));
  if (x1 <= x0 || y1 <= y0) return true;
  const uint8_t* s = static_cast<const uint8_t*>(src->pixels) + static_cast<ptrdiff_t>(sy) * src->pitch + sx * 4;
  uint8_t* d = static_cast<uint8_t*>(dst->pixels) + static_cast<ptrdiff_t>(y0) * dst->pitch + x0 * 4;
  int cw = x1 - x0, ch = y1 - y0;
  if (swap && dstAlpha) BlendRows<true, true>(s, src->pitch, d, dst->pitch, cw, ch, alpha);
  else if (swap) BlendRows<true, false>(s, src->pitch, d, dst->pitch, cw, ch, alpha);
  else if (dstAlpha) BlendRows<false, true>(s, src->pitch, d, dst->pitch, cw, ch, alpha);
  else BlendRows<false, false>(s, src->pitch, d, dst->pitch, cw, ch, alpha);
  return true;
}

}  // namespace lr
