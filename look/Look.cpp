/*
 * Forwards GameLook calls to this namespace's free functions.
 */
#include "look/Look.h"

namespace lr::look {

namespace {

class LetterrainLook final : public GameLook {
 public:
  void AddPictures(PictureBook& book) const override { AddGameArt(book); }
  // Without look:: the name would find this method and recurse.
  const SoundBook& Sounds() const override { return look::Sounds(); }
};

}  // namespace

const GameLook& Letterrain() {
  // Built on the first call, thread-safely.
  static const LetterrainLook look;
  return look;
}

}  // namespace lr::look
