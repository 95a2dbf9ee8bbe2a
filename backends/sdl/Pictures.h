#pragma once
// The picture book: every picture name a sprite or image part may use, with
// its size on the design canvas (at scale 1) and the code that draws it at
// any pixel size. The art is the project's own, drawn from shapes; later
// screens add their pictures with Add().
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backends/sdl/Raster.h"

namespace lr {

// How an image part's `fill` below 1 cuts the picture.
enum class FillMethod { Horizontal, Vertical, Radial };

struct Picture {
  float width = 100, height = 100;  // design-canvas units at scale 1
  FillMethod fill = FillMethod::Horizontal;
  // Draws the whole picture into the raster, whatever its pixel size.
  std::function<void(gfx::Raster&)> draw;
  // Where the object's position falls on the picture, as fractions of its
  // width from the left and of its height from the bottom (the centre unless
  // told). A box collider of an object showing such a sprite follows it.
  float pivotX = 0.5f, pivotY = 0.5f;
};

class GameLook;

class PictureBook {
 public:
  // A book holding the standard pictures (boxes, board, coins, ranks,
  // particles...) and, when given one, a game look's (see GameLook.h).
  explicit PictureBook(const GameLook* look = nullptr);
  void Add(const std::string& name, Picture p);
  const Picture* Find(const std::string& name) const;
  std::vector<std::string> Names() const;

  // The backend's own pictures, made once (no game's): what the window draws
  // unless the program hands it a book with its game's look.
  static const PictureBook& Standard();

 private:
  std::map<std::string, Picture> pictures_;
};

// The window's backdrop behind every object: a soft sky gradient.
void DrawBackdrop(gfx::Raster& r);

}  // namespace lr
