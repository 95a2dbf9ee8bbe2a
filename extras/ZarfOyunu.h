#pragma once
// What the daily envelope needs of the game it sits in. The game hands one
// to the envelope (ZarfKod::Bagla) when it wakes; the envelope reads the
// game's state and asks for the game's operations only through it, never
// through the game manager's fields, so the envelope depends on nothing
// above it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace lr {

class SceneObject;

class ZarfOyunu {
 public:
  virtual ~ZarfOyunu() = default;

  // What the envelope reads.
  virtual bool BolumSonuMu() const = 0;      // the level-end panel is up
  virtual bool LabirentBolumMu() const = 0;  // the level is a maze
  virtual bool KelimeKaldiMi() const = 0;    // words of the level are left to find
  virtual bool UcanVarMi() const = 0;        // coins or drops are still flying
  virtual bool TurkceMi() const = 0;         // the Turkish edition
  virtual int64_t Jeton() const = 0;         // the player's coins
  virtual const std::string& Yazi(size_t n) const = 0;  // the edition's text n

  // The board's effects the envelope plays: the fire, the extra words'
  // fire, the fireworks, the particle effect of slot `n` (null when there is
  // none), and the pieces of exploded words (the first `enCok` are hidden).
  virtual SceneObject* Ates() const = 0;
  virtual SceneObject* EkstraAtes() const = 0;
  virtual SceneObject* HavaiFisek() const = 0;
  virtual SceneObject* PatlamaEfekti(size_t n) const = 0;
  virtual void ParcalariGizle(size_t enCok) = 0;

  // What the envelope asks of the game.
  virtual void SesCal(const std::string& klip) = 0;
  virtual void BalonMesaj(int konum, float sure, const std::string& mesaj) = 0;
  virtual void PopupGoster(int mod, const std::string& baslik, const std::string& yazi, const std::string& buton) = 0;
  virtual void JetonKazandir(int artis) = 0;    // coins given with their flight to the counter
  virtual void OdulVideosuIste(int tur) = 0;   // a rewarded video for gift `tur`
};

}  // namespace lr
