#pragma once
// KutuKod: one letter box of the board. It shows a letter, knows its column
// and rows, and runs its own small state machine: coming into view (9),
// falling to its target row (2), idle (0), selected (1), blank screwed (3).
// Touches on its collider start, extend and end the player's selection.
#include <cstdint>

#include "core/Durumlar.h"
#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;

class KutuKod : public Behaviour {
 public:
  const char* TypeName() const override { return "KutuKod"; }
  // The game manager numbers the box when it builds its grids.
  void Hazirla(int no, OyunYK* oyun);
  void FixedUpdate() override;

  void RenkVer(int bMod);
  // A refused selection: the letter shakes from side to side for a moment
  // and the box blushes (the letter's own flash is RenkVer's).
  void Salla();
  void NormalOl();
  void VidaliOl(bool bosMu);
  void SeciliOl();

  // Touch events of the collider.
  void Basildi();
  void Girildi();
  void Birakildi();

  // The letter shown ("" for none, " " for a blank box).
  const std::string& Harf() const;
  void HarfYaz(const std::string& h);

  SceneObject* harfObj = nullptr;  // child 0: the letter holder
  SceneObject* imVida = nullptr;   // child 1 of boxes 0..55: the screw
  KutuDurumu durum = KutuDurumu::Duruyor;
  int yeniY = 0;
  int konumY = 0;
  int konumX = 0;
  int ilkY = 0;
  int kutuNo = 0;
  OyunYK* oyunKod = nullptr;
  float bekleSay = 0;
  float fRenkSay = 0;
  float fSallaSay = 0;  // seconds of shaking left
  Vec3 vHarfYeri;       // the letter's place while it shakes
  float fDusSay = 0;
  bool colliderAcik = true;
  bool vidaliMi = false;

 private:
  bool DokunmaSerbest() const;
};

}  // namespace lr
