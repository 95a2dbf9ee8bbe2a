#include "extras/UcanHarfKod.h"

#include <cmath>

#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "extras/CicekKod.h"
#include "extras/ZarfKod.h"

namespace lr {

void UcanHarfKod::Start() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
  cicekKod = engine->GetScene().FindBehaviour<CicekKod>();
}

void UcanHarfKod::FixedUpdate() {
  if (!oyunKod) return;
  const float dt = engine->fixedDeltaTime;
  // The letter rests for 0.3 seconds before it flies; OnEnable and the arrival branch set the wait
  // again.
  if (fSyc > 0) {
    fSyc -= dt;
    return;
  }
  Vec3 p = gameObject->WorldPosition();
  if (std::fabs(p.x - vHedefMevki.x) < 0.2f && std::fabs(p.y - vHedefMevki.y) < 0.2f) {
    OyunYK& o = *oyunKod;
    if (!damlayaMi) {
      // Several letters can land close together, so the first idle burst of slots 16 to 23 is
      // used; if all eight are playing, none is started.
      for (size_t i = 16; i <= 23 && i < o.patlama.size(); ++i) {
        if (!o.patlama[i]->Particles().IsPlaying()) {
          o.patlama[i]->Particles().Play();
          break;
        }
      }
      if (!ilkHarfMi) o.KelimeIbresiGuncelle(1, false);
      o.SesCal("Puff");
    } else if (ilkHarfMi) {
      if (cicekKod) cicekKod->UIGuncelle();
      if (o.patlama.size() > 27) o.patlama[27]->Particles().Play();
      o.SesCal("Damla Kazan");
    }
    gameObject->SetParent(o.tablo);
    gameObject->localScale = {0.00208f, 0.00208f, 1};
    gameObject->Hide();
    fSyc = 0.3f;
    return;
  }
  gameObject->SetWorldPosition({p.x + (vHedefMevki.x - p.x) * 0.1f, p.y + (vHedefMevki.y - p.y) * 0.1f, 0});
  Vec3& s = gameObject->localScale;
  s = Lerp(s, {0.1f, 0.1f, 0.1f}, 0.1f);
}

void ParcaKod::Start() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
  if (!tfHedef) tfHedef = engine->GetScene().Find("goZarfHedef");
  Hazirla();
}

// Until Start has found the board this does nothing; Start then calls Hazirla itself.
void ParcaKod::OnEnable() {
  if (oyunKod) Hazirla();
}

void ParcaKod::Hazirla() {
  gameObject->Sprite().color = {1, 1, 1, 240 / 255.0f};
  // The board's size in the world, whatever canvas it sits in.
  fScale = 0.13f * (oyunKod && oyunKod->tablo ? oyunKod->tablo->LossyScale().x : 1);
  gameObject->localScale = {fScale, fScale, fScale};
}

void ParcaKod::FixedUpdate() {
  if (!oyunKod || !tfHedef) return;
  Vec3 p = gameObject->WorldPosition(), h = tfHedef->WorldPosition();
  if (std::fabs(p.x - h.x) < 0.3f && std::fabs(p.y - h.y) < 0.3f) {
    if (oyunKod->zarfKod) oyunKod->zarfKod->ParcaGeldi();
    gameObject->Hide();
    Hazirla();
    return;
  }
  gameObject->SetWorldPosition({p.x + (h.x - p.x) * 0.08f, p.y + (h.y - p.y) * 0.08f, 0});
  gameObject->localScale = Lerp(gameObject->localScale, Vec3{1, 1, 1} * (0.15f * fScale), 0.06f);
  Color& c = gameObject->Sprite().color;
  // Colours fade in whole 0-255 values: alpha 240 becomes 240 + (180 - 240) * 0.3 = 222 after one
  // step.
  auto kanal = [](float v, float hedef, float oran) {
    float b = std::trunc(v * 255.0f);
    return std::trunc(b + (hedef - b) * oran) / 255.0f;
  };
  c = {kanal(c.r, 255, 0.3f), kanal(c.g, 255, 0.3f), kanal(c.b, 255, 0.3f), kanal(c.a, 180, 0.3f)};
  gameObject->localRotation.z += gameObject->localPosition.x >= 0 ? 20.0f : -20.0f;
}

void SonHarfCemberiKod::Start() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
  imIbre = gameObject->FindChild("imSonHarfIbre");
  if (gameObject->ChildCount() > 0) gameObject->Child(0)->Hide();
  Sifirla();
  Gosterildi();  // the first showing (OnEnable ran before the manager was found)
}

void SonHarfCemberiKod::OnEnable() {
  if (!oyunKod) return;
  Sifirla();
  Gosterildi();
}

void SonHarfCemberiKod::Sifirla() {
  gameObject->localPosition = {};
  gameObject->localScale = {0.5f, 0.5f, 0};
  if (imIbre) imIbre->Image().fill = 0;
  fSay = 0;
}

// The help label shows on the circle's first nine showings: each showing
// counts once (the reset when the time runs out is not a showing).
void SonHarfCemberiKod::Gosterildi() {
  Prefs& p = engine->Pref();
  const int say = p.GetInt("ikazSnHrf", 0);
  if (gameObject->ChildCount() == 0) return;
  if (say <= 8) {
    gameObject->Child(0)->Show();
    p.SetInt("ikazSnHrf", say + 1);
    balonBekliyor = true;
    BalonuGoster();
  } else {
    gameObject->Child(0)->Hide();
    balonBekliyor = false;
  }
}

// What the ring counts down to, said beside the board. While the extra
// balloon is up (an extra word's praise) the small balloon would not show:
// it waits and comes as soon as the extra balloon is gone.
void SonHarfCemberiKod::BalonuGoster() {
  if (!balonBekliyor || !oyunKod || !oyunKod->goExtraBalon) return;
  if (oyunKod->goExtraBalon->ActiveSelf()) return;
  balonBekliyor = false;
  // Two short lines (the closing ring itself shows the time left). The
  // balloon stands on the far side of the board from the ring: in the
  // narrow gap over the board for a ring in the lower half, in the gap under
  // it for a ring in the upper half, so it never covers the ring's "+5".
  const bool ustYarida = oyunKod->tablo && gameObject->WorldPosition().y > oyunKod->tablo->WorldPosition().y;
  oyunKod->BalonMesaj(ustYarida ? 7 : 1, 6,
                      oyunKod->TurkceMi() ? "Halkalı harfle biten\nkelimeyi bul: +5 jeton"
                                          : "Find a word ending\nin the ring: +5 coins");
}

void SonHarfCemberiKod::FixedUpdate() {
  if (!imIbre || !oyunKod) return;
  BalonuGoster();
  imIbre->Image().fill += 0.04f * engine->fixedDeltaTime;
  if (imIbre->Image().fill >= 1) {
    oyunKod->IpucuCiz(2);
    Sifirla();
    balonBekliyor = false;
    gameObject->Hide();
  }
}

}  // namespace lr
