#pragma once
// The daily surprise envelope: after a few warm-up words it counts the words
// exploded today; at 15 it is ready and opens with a picture, a fun fact and
// a gift of coins or drops, which a rewarded video doubles. The game is
// reached only through the narrow interface it hands over (ZarfOyunu.h).
#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"
#include "extras/OdulPanel.h"
#include "extras/ZarfOyunu.h"

namespace lr {

class CicekKod;

class ZarfKod : public Behaviour {
 public:
  static constexpr int kGunSlotu = 320;    // day slots of the pictures and facts
  static constexpr int kBilgiCifti = 330;  // pairs of the fun-fact table
  static constexpr int kHazir = 15;        // words that make the envelope ready

  ZarfKod();
  const char* TypeName() const override { return "ZarfKod"; }
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  // The game the envelope sits in (it must outlive the envelope's use).
  void Bagla(ZarfOyunu* oyun) { oyun_ = oyun; }

  // Advances the counter when asked and refreshes everything that shows the
  // envelope's state.
  void ZarfGuncelle(bool arttirMi);
  void ZarfButon();
  void OdulButon();
  void Odul2XButon();
  // The first arriving piece of an exploded word: counts the word, or stokes
  // the fire while the envelope is not counting.
  void ParcaGeldi();

  SceneObject* panelZarf = nullptr;
  SceneObject* goZarfZemin = nullptr;
  SceneObject* goZarf = nullptr;
  SceneObject* goMenuZarf = nullptr;
  SceneObject* goKagit = nullptr;
  std::array<SceneObject*, 6> goZarfButonlar{};
  SceneObject* imResim = nullptr;
  SceneObject* txAciklama = nullptr;
  SceneObject* txSayac = nullptr;
  SceneObject* txMenuSayac = nullptr;
  std::vector<std::string> resim;  // picture of each day slot
  int32_t iGun = 0;
  int32_t iSayac = -10;
  std::vector<int32_t> iAciklamaIndex;  // fact pair of each day slot
  float fSay = 0;
  bool zarfPopupGosterildiMi = false;
  bool damlaOdulMu = false;
  CicekKod* cicekKod = nullptr;
  std::vector<std::string> aciklama;  // fun facts: Turkish at 2k, English at 2k + 1

 private:
  ZarfOyunu* oyun_ = nullptr;
  Task AcilisAdimlari();
  SceneObject* Bul(const char* ad);
};

// Appends the fun-fact table in pair order: Turkish, then English.
void BilgileriEkle(std::vector<std::string>& aciklama);

}  // namespace lr
