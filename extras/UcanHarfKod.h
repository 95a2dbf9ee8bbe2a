#pragma once
// A flying letter of the pool: leaves an exploded box for the word dial or
// the garden's drop counter and hides itself on arrival.
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace lr {

class OyunYK;
class CicekKod;

class UcanHarfKod : public Behaviour {
 public:
  const char* TypeName() const override { return "UcanHarfKod"; }
  void Start() override;
  void OnEnable() override { fSyc = 0.3f; }
  void FixedUpdate() override;

  OyunYK* oyunKod = nullptr;
  CicekKod* cicekKod = nullptr;
  float fSyc = 0.3f;
  bool ilkHarfMi = false;
  bool damlayaMi = false;
  Vec3 vHedefMevki{630, 700, 0};
};

// A flying piece: carries a found word to the envelope (or the fire).
class ParcaKod : public Behaviour {
 public:
  const char* TypeName() const override { return "ParcaKod"; }
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;

  OyunYK* oyunKod = nullptr;
  float fScale = 50;
  SceneObject* tfHedef = nullptr;

 private:
  void Hazirla();
};

// The last-letter countdown circle: 25 seconds to find the word for coins.
class SonHarfCemberiKod : public Behaviour {
 public:
  const char* TypeName() const override { return "SonHarfCemberiKod"; }
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Sifirla();
  void Gosterildi();
  void BalonuGoster();

  SceneObject* imIbre = nullptr;
  OyunYK* oyunKod = nullptr;
  float fSay = 0;
  bool balonBekliyor = false;  // the ring's balloon waits for the extra balloon to go
};

}  // namespace lr
