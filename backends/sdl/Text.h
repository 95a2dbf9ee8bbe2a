#pragma once
// Text with SDL2_ttf: a main font and fallbacks for the letters it lacks
// (the ornate brackets "﴾" and "﴿" come from an Arabic face), lines split
// at '\n', a soft dark outline so labels read on any background. Surfaces
// are straight-alpha ARGB8888.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace lr {

class Fonts {
 public:
  Fonts() = default;
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Opens the main font and its fallbacks (empty paths: the standard Debian
  // fonts). False with Error() when no main font could be opened.
  bool Open(const std::string& mainFile = "", const std::vector<std::string>& fallbackFiles = {});
  const std::string& Error() const { return error_; }
  const std::string& MainFile() const { return mainFile_; }

  // True when some open font has a glyph for the code point.
  bool Covers(char32_t cp) const;
  // Renders UTF-8 text (several lines at '\n', aligned left, centre or
  // right) at a pixel size; null for empty text or on failure.
  SDL_Surface* Render(const std::string& utf8, int pixelSize, SDL_Color colour, int lineAlign, bool outline);

  static std::vector<std::string> StandardMainFiles();
  static std::vector<std::string> StandardFallbackFiles();

 private:
  SDL_Surface* RenderLine(const std::u32string& line, int pixelSize, SDL_Color colour, int outline);
  int FontFor(char32_t cp) const;
  void SetSize(int pixelSize);

  std::vector<TTF_Font*> fonts_;  // [0] is the main font
  std::string mainFile_, error_;
  int size_ = 0;
  bool ttfInit_ = false;
};

std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);

}  // namespace lr
