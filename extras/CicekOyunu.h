#pragma once
// What the flower garden needs of the game it sits in. The game hands one to
// the garden (CicekKod::Bagla) when it wakes; the garden reads the game's
// state and asks for the game's operations only through it, never through
// the game manager's fields. The flowers' drops and the stored drops are
// kept in the save record the game hands over (progress/Veri.h).
#include <cstddef>
#include <string>

namespace lr {

class SceneObject;
struct Veri;

class CicekOyunu {
 public:
  virtual ~CicekOyunu() = default;

  // The save record, and its writing (false when the file was not written).
  virtual Veri& Kayit() = 0;
  virtual bool KayitYaz() = 0;
  virtual void JetonYazisiniGuncelle() = 0;  // the coin counters show the record's coins

  // What the garden reads.
  virtual bool TurkceMi() const = 0;
  virtual bool MenudeMi() const = 0;           // the menu is up
  virtual bool OynaniyorMu() const = 0;        // a level is played
  virtual bool KelimeKaldiMi() const = 0;      // words of the level are left to find
  virtual bool UcanVarMi() const = 0;          // coins or drops are still flying
  virtual bool DokunmaKapaliMi() const = 0;    // touches are blocked
  virtual bool OyunEkraniAcikMi() const = 0;   // the game screen is shown
  virtual bool SeviyeninSonBolumuMu() const = 0;  // the level just won ends a rank
  virtual const std::string& Yazi(size_t n) const = 0;  // the edition's text n

  // The game's objects the garden shows: the celebration panel, its two
  // captions (new rank, new flower), the fireworks, a particle effect slot.
  virtual SceneObject* Kutlama() const = 0;
  virtual SceneObject* YeniSeviyeGecisi() const = 0;
  virtual SceneObject* YeniCicekGecisi() const = 0;
  virtual SceneObject* HavaiFisek() const = 0;
  virtual SceneObject* PatlamaEfekti(size_t n) const = 0;

  // What the garden asks of the game.
  virtual void DokunmayiKapat(bool kapali) = 0;
  virtual void BilgiEkrani(bool acik) = 0;     // an information screen is over the board
  virtual void SeviyeGecisindeCiftOdul() = 0;  // the rank's change pays double
  virtual void SesCal(const std::string& klip) = 0;
  virtual void PopupGoster(int mod, const std::string& baslik, const std::string& yazi, const std::string& buton) = 0;
  virtual void OdulVideosuIste(int tur) = 0;
  virtual void BolumSonuMuKontrol() = 0;
  virtual void PlayButon() = 0;
};

}  // namespace lr
