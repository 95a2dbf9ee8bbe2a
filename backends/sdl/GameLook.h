#pragma once
// What a game gives the window backend to draw and play: its pictures, by
// the names its sprites and images carry, and its sound recipes, by the clip
// names its audio sources carry. The backend knows no game; the program
// hands it one look (UseGameLook) before it opens a window or a renderer.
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

// Makes `look` the one the backend draws and plays (it must outlive every
// window and renderer); kept beside the picture book (Pictures.cpp). The
// standard book gains its pictures at once if it is already made. Without a
// look, books made hold the backend's own pictures only and no clip sounds.
void UseGameLook(const GameLook* look);
const GameLook* CurrentGameLook();

}  // namespace lr
