#include "extras/UcanDamla.h"

#include "engine/Engine.h"
#include "extras/CicekKod.h"

namespace lr {

namespace {
constexpr size_t kDamlaKazanPatlama = 27;   // effect slot: a drop earned
constexpr size_t kDamlaToprakPatlama = 28;  // effect slot: a drop on the soil
}  // namespace

void UcanDamla::Start() {
  if (!cicekKod) cicekKod = engine->GetScene().FindBehaviour<CicekKod>();
  if (!imNormal) imNormal = engine->GetScene().Find("imDamlaNormal");
  if (!imYuvarlak) imYuvarlak = engine->GetScene().Find("imDamlaYuvarlak");
  imResim = gameObject;
}

void UcanDamla::OnEnable() { Hazirla(); }

// OnEnable can come before Start, so the lookups are made here when cicekKod is still missing.
void UcanDamla::Hazirla() {
  if (!cicekKod) Start();
  if (!cicekKod) return;
  cicegeMi_ = !cicekKod->damlaHedefiBirikenDamlaButonuMu;
  SceneObject* kalip = cicegeMi_ ? imYuvarlak : imNormal;
  if (cicegeMi_) {
    tfHedef = cicekKod->tfDamlaHedefi;
    ffSay = 0.75f;
  } else {
    tfHedef = cicekKod->goBirikenDamlaButon;
    ffSay = 0;
  }
  if (kalip && imResim) {
    imResim->Sprite().picture = kalip->Sprite().picture;
    imResim->localScale = kalip->localScale;
  }
}

void UcanDamla::FixedUpdate() {
  CicekOyunu* oyun = cicekKod ? cicekKod->Oyun() : nullptr;
  if (!oyun || !tfHedef) {
    gameObject->Hide();
    return;
  }
  CicekOyunu& o = *oyun;
  const float dt = engine->fixedDeltaTime;
  Vec3 p = gameObject->WorldPosition();
  if (cicegeMi_ && ffSay > 0) {
    ffSay -= dt;
    const Vec3 isaret = cicekKod->tfDamlaIsaret->WorldPosition();
    p = Lerp(p, isaret, 0.28f);
    gameObject->SetWorldPosition(p);
    if (Distance(p, isaret) < 0.2f || ffSay <= 0) {
      ffSay = 0;
      if (imNormal) imResim->Sprite().picture = imNormal->Sprite().picture;
      o.SesCal("Damla");
    }
    return;
  }
  const Vec3 hedef = tfHedef->WorldPosition();
  p = MoveTowards(p, hedef, 0.24f);
  gameObject->SetWorldPosition(p);
  if (Distance(p, hedef) >= 0.2f) return;
  gameObject->Hide();
  if (cicegeMi_) {
    cicekKod->CicekDamlaArttir();
    o.SesCal("Damla Toprak");
    if (SceneObject* toprak = o.PatlamaEfekti(kDamlaToprakPatlama)) {
      toprak->SetWorldPosition(p);
      toprak->Particles().Play();
    }
  } else {
    cicekKod->BirikenDamlaArttir();
    cicekKod->UIGuncelle();
    if (SceneObject* kazan = o.PatlamaEfekti(kDamlaKazanPatlama)) kazan->Particles().Play();
    o.SesCal("Damla Kazan");
  }
}

}  // namespace lr
