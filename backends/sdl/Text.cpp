#include "backends/sdl/Text.h"

#include <algorithm>

#include "engine/Files.h"

namespace lr {

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {  // a stray byte: show a replacement mark
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 2) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? len : 1;
  }
  return out;
}

std::string EncodeUtf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<std::string> Fonts::StandardMainFiles() {
  return {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
}

std::vector<std::string> Fonts::StandardFallbackFiles() {
  return {"/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf",
          "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Bold.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

Fonts::~Fonts() {
  for (TTF_Font* f : fonts_) TTF_CloseFont(f);
  if (ttfInit_) TTF_Quit();
}

bool Fonts::Open(const std::string& mainFile, const std::vector<std::string>& fallbackFiles) {
  if (!ttfInit_) {
    if (TTF_Init() != 0) {
      error_ = std::string("cannot start the font library: ") + TTF_GetError();
      return false;
    }
    ttfInit_ = true;
  }
  std::vector<std::string> mains = mainFile.empty() ? StandardMainFiles() : std::vector<std::string>{mainFile};
  for (const std::string& f : mains) {
    if (!files::Exists(f)) continue;
    if (TTF_Font* font = TTF_OpenFont(f.c_str(), 48)) {
      fonts_.push_back(font);
      mainFile_ = f;
      break;
    }
  }
  if (fonts_.empty()) {
    error_ = "no font could be opened (tried " + mains.front() + "; install fonts-noto-core)";
    return false;
  }
  for (const std::string& f : fallbackFiles.empty() ? StandardFallbackFiles() : fallbackFiles) {
    if (f == mainFile_ || !files::Exists(f)) continue;
    if (TTF_Font* font = TTF_OpenFont(f.c_str(), 48)) fonts_.push_back(font);
  }
  size_ = 48;
  return true;
}

int Fonts::FontFor(char32_t cp) const {
  if (cp == '\n' || cp == ' ') return 0;
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (TTF_GlyphIsProvided32(fonts_[i], static_cast<Uint32>(cp))) return static_cast<int>(i);
  return 0;  // the main font's missing-glyph box
}

bool Fonts::Covers(char32_t cp) const {
  for (TTF_Font* f : fonts_)
    if (TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) return true;
  return false;
}

void Fonts::SetSize(int px) {
  if (px == size_) return;
  for (TTF_Font* f : fonts_) TTF_SetFontSize(f, px);
  size_ = px;
}

SDL_Surface* Fonts::RenderLine(const std::u32string& line, int /*pixelSize*/, SDL_Color colour, int o) {
  struct Run {
    int font;
    std::string text;
  };
  std::vector<Run> runs;
  for (char32_t c : line) {
    int f = FontFor(c);
    if (runs.empty() || runs.back().font != f) runs.push_back({f, ""});
    runs.back().text += EncodeUtf8(std::u32string(1, c));
  }
  int asc = TTF_FontAscent(fonts_[0]), desc = -TTF_FontDescent(fonts_[0]);
  for (const Run& r : runs) {
    asc = std::max(asc, TTF_FontAscent(fonts_[static_cast<size_t>(r.font)]));
    desc = std::max(desc, -TTF_FontDescent(fonts_[static_cast<size_t>(r.font)]));
  }
  struct Piece {
    SDL_Surface* fill;
    SDL_Surface* edge;
    int y;
  };
  std::vector<Piece> pieces;
  int width = 0;
  // A deep edge of the text's own hue: light letters read on light
  // backgrounds and dark ones look bolder.
  SDL_Color edgeColour{static_cast<Uint8>(colour.r / 10 + 10), static_cast<Uint8>(colour.g / 10 + 8),
                       static_cast<Uint8>(colour.b / 10 + 28), static_cast<Uint8>(colour.a * 9 / 10)};
  for (const Run& r : runs) {
    TTF_Font* f = fonts_[static_cast<size_t>(r.font)];
    SDL_Surface* fill = TTF_RenderUTF8_Blended(f, r.text.c_str(), colour);
    if (!fill) continue;
    SDL_Surface* edge = nullptr;
    if (o > 0) {
      TTF_SetFontOutline(f, o);
      edge = TTF_RenderUTF8_Blended(f, r.text.c_str(), edgeColour);
      TTF_SetFontOutline(f, 0);
    }
    pieces.push_back({fill, edge, asc - TTF_FontAscent(f)});
    width += fill->w;
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(width + 2 * o, 1), asc + desc + 2 * o, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
  if (out) {
    SDL_FillRect(out, nullptr, 0);
    int x = 0;
    for (const Piece& p : pieces) {
      if (p.edge) {
        SDL_SetSurfaceBlendMode(p.edge, SDL_BLENDMODE_BLEND);
        SDL_Rect d{x, p.y, 0, 0};
        SDL_BlitSurface(p.edge, nullptr, out, &d);
      }
      SDL_SetSurfaceBlendMode(p.fill, o > 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_Rect d{x + o, p.y + o, 0, 0};
      SDL_BlitSurface(p.fill, nullptr, out, &d);
      x += p.fill->w;
    }
  }
  for (const Piece& p : pieces) {
    SDL_FreeSurface(p.fill);
    if (p.edge) SDL_FreeSurface(p.edge);
  }
  return out;
}

SDL_Surface* Fonts::Render(const std::string& utf8, int px, SDL_Color colour, int lineAlign, bool outline) {
  if (fonts_.empty() || utf8.empty() || px < 2) return nullptr;
  px = std::min(px, 1000);
  SetSize(px);
  int o = outline ? std::max(1, px / 14) : 0;
  std::u32string all = DecodeUtf8(utf8);
  std::vector<SDL_Surface*> lines;
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(U'\n', start);
    if (end == std::u32string::npos) end = all.size();
    std::u32string line = all.substr(start, end - start);
    if (!line.empty() && line.back() == U'\r') line.pop_back();
    lines.push_back(RenderLine(line.empty() ? U" " : line, px, colour, o));
    start = end + 1;
  }
  int w = 1, h = 0, skip = TTF_FontLineSkip(fonts_[0]);
  for (SDL_Surface* l : lines)
    if (l) w = std::max(w, l->w);
  h = skip * static_cast<int>(lines.size() - 1) + (lines.back() ? lines.back()->h : skip);
  SDL_Surface* out = nullptr;
  if (lines.size() == 1) {
    out = lines[0];
  } else {
    out = SDL_CreateRGBSurfaceWithFormat(0, w, std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) SDL_FillRect(out, nullptr, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
      SDL_Surface* l = lines[i];
      if (!l) continue;
      if (out) {
        int x = lineAlign == 0 ? 0 : lineAlign == 2 ? w - l->w : (w - l->w) / 2;
        SDL_Rect d{x, static_cast<int>(i) * skip, 0, 0};
        SDL_SetSurfaceBlendMode(l, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(l, nullptr, out, &d);
      }
      SDL_FreeSurface(l);
    }
  }
  if (out) SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
  return out;
}

}  // namespace lr
