#pragma once
// What a game gives the window backend to draw and play: its pictures, by
// the names its sprites and images carry, and its sound recipes, by the clip
// names its audio sources carry. The backend knows no game and keeps no look
// of its own: the program makes a picture book with its look
// (PictureBook(look)) and hands it, with the look's sounds, to each window
// (WindowOptions::pictures, ::sounds) or renderer it makes.
// How a particle effect looks is data of the scene (ParticleEffect::style).
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lr {

class PictureBook;

// A clip's samples, made on demand (mono, sfx::kSampleRate).
using SoundRecipe = std::function<std::vector<float>()>;
using SoundBook = std::map<std::string, SoundRecipe>;

class GameLook {
 public:
  virtual ~GameLook() = default;
  // Adds the game's pictures to a book that holds the backend's own.
  virtual void AddPictures(PictureBook& book) const = 0;
  // The game's sounds by clip name; the same name always sounds the same.
  virtual const SoundBook& Sounds() const = 0;
};

}  // namespace lr
