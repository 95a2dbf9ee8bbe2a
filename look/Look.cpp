#include "look/Look.h"

#include "backends/sdl/Pictures.h"

namespace lr::look {

namespace {

class LetterrainLook final : public GameLook {
 public:
  void AddPictures(PictureBook& book) const override { AddGameArt(book); }
  // Without look:: the name would find this method and recurse.
  const SoundBook& Sounds() const override { return look::Sounds(); }
};

}  // namespace

const PictureBook& Book() {
  static const PictureBook book(&Letterrain());
  return book;
}

const GameLook& Letterrain() {
  // Built on the first call, thread-safely.
  static const LetterrainLook look;
  return look;
}

}  // namespace lr::look
