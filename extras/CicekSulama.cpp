// The garden's timed sequences: pouring the stored drops one flying drop at
// a time, sliding the strip to the selected flower, and the new-flower
// celebration.
#include <algorithm>

#include "progress/Veri.h"
#include "engine/Engine.h"
#include "extras/CicekKod.h"

namespace lr {

namespace {
const Vec3 kBahceYeri{0, -460, 1};  // the container inside the garden panel
}  // namespace

// The index wraps around the pool, so a long pouring reuses the same drops. The drop is placed
// while hidden and appears only at its new start.
void CicekKod::DamlaGonder(size_t i, SceneObject* nereden) {
  if (damlalar.empty()) return;
  SceneObject* d = damlalar[i % damlalar.size()];
  // A drop of the pool still under way starts again from here.
  d->Hide();
  d->SetWorldPosition(nereden->WorldPosition());
  d->Show();
}

Task CicekKod::Dokme(float fBekle) {
  CicekOyunu& o = *oyun_;
  Veri& v = o.Kayit();
  if (!sulanacakCicekKaldiMi) {
    v.birikenDamla = 0;
    co_return;
  }
  const auto eksik = [&] { return Kapasite(iHedefCicek) - v.cicek[static_cast<size_t>(iHedefCicek)]; };
  // After a celebration one pouring completes at most one flower.
  if (yeniCicekGecisYapildiMi && v.birikenDamla >= eksik()) v.birikenDamla = 0;
  const bool sonda = bolumSonuMu;
  SceneObject* secili = Cicek(iSeciliCicek);
  if (sonda) {
    goCicekler[0]->Show();
    if (!yeniCicekGecisYapildiMi && secili) {
      secili->localScale = {0.01f, 0.01f, 0.01f};
      while (secili->localScale.x < 1) {
        secili->localScale = secili->localScale + Vec3{0.1f, 0.1f, 0.1f};
        co_await WaitGameSeconds(0.03f);
      }
      co_await WaitGameSeconds(0.1f);
    }
  }
  SulamaHazirla();
  co_await WaitGameSeconds(fBekle);
  const int D = v.birikenDamla;
  int K = v.cicek[static_cast<size_t>(iHedefCicek)];
  const int kapasite = Kapasite(iHedefCicek);
  damlaHedefiBirikenDamlaButonuMu = false;
  for (int i = 0; i < D; ++i) {
    DamlaGonder(static_cast<size_t>(i % 10), sonda ? goBirikenDamlaButon : tfDamlaIsaret);
    --v.birikenDamla;
    UIGuncelle();
    co_await WaitGameSeconds(0.2f);
    ++K;
    if (K >= kapasite) {
      if (!yeniCicekGecisYapildiMi) StartSequence(YeniCicekKutlama());
      yeniCicekGecisYapildiMi = true;
      co_return;
    }
  }
  o.KayitYaz();
  if (sonda) {
    co_await WaitGameSeconds(1.4f);
    secili = Cicek(iSeciliCicek);
    while (secili && secili->localScale.x > 0.1f) {
      secili->localScale = secili->localScale - Vec3{0.1f, 0.1f, 0.1f};
      co_await WaitGameSeconds(0.02f);
    }
    goCicekler[0]->Hide();
    if (secili) secili->localScale = {1, 1, 1};
  }
  if (yeniCicekGecisYapildiMi && !o.MenudeMi()) o.BolumSonuMuKontrol();
  yeniCicekGecisYapildiMi = false;
}

// Puts the drops' target at the marker's x and at the height of the flower's first child, raised
// by 15 local units. A flower without children leaves the target where it was.
void CicekKod::SulamaHazirla() {
  SceneObject* c = Cicek(iSeciliCicek);
  if (c && c->ChildCount() > 0) {
    const Vec3 isaret = tfDamlaIsaret->WorldPosition();
    const Vec3 dip = c->Child(0)->WorldPosition();
    tfDamlaHedefi->SetWorldPosition({isaret.x, dip.y, dip.z});
    tfDamlaHedefi->localPosition.y += 15;
  }
  for (int n = 1; n <= iSonCicekNo; ++n) CicekGuncelle(n);
}

// One slide at a time, always towards the flower selected now.
void CicekKod::KaydirBasla() {
  StopSequence(kaydirId_);
  kaydirId_ = StartSequence(Kaydir());
}

Task CicekKod::Kaydir() {
  CicekGuncelle(0);
  SulamaHazirla();
  // Neighbouring flowers lie 520 apart: flower 1 gives x = 0, flower 3 gives -1040.
  auto hedefYer = [this] { return Vec3{520.0f - 520.0f * static_cast<float>(iSeciliCicek), -480, 0}; };
  // The goal is recomputed each step, so a new selection redirects the slide. Each step covers 15%
  // of the remaining way and never quite arrives, hence the threshold of 3; one flower's distance
  // takes about 32 steps.
  for (Vec3 hedef = hedefYer(); Distance(rtCiceklerKonum->localPosition, hedef) > 3; hedef = hedefYer()) {
    rtCiceklerKonum->localPosition = Lerp(rtCiceklerKonum->localPosition, hedef, 0.15f);
    co_await WaitGameSeconds(0.02f);
  }
}

Task CicekKod::YeniCicekKutlama() {
  CicekOyunu& o = *oyun_;
  Veri& v = o.Kayit();
  const bool sonda = bolumSonuMu;
  o.YeniSeviyeGecisi()->Hide();
  o.YeniCicekGecisi()->Show();
  o.Kutlama()->Show();
  o.HavaiFisek()->Particles().Play();
  goCicekler[0]->SetParent(parentCicekKutlama);
  if (sonda)
    for (int n = 1; n <= iSonCicekNo; ++n) goCicekler[static_cast<size_t>(n)]->Hide();
  SceneObject* dolu = Cicek(iHedefCicek);
  if (dolu) dolu->Show();
  o.DokunmayiKapat(true);
  txEfekt->localScale = {1, 1, 1};
  txEfekt->Text().Set(o.Yazi(34));
  txEfekt->Show();
  goHale->Show();
  co_await WaitGameSeconds(0.2f);
  o.SesCal("Vaav");
  co_await WaitGameSeconds(0.5f);
  o.SesCal("Alkış");
  while (o.HavaiFisek()->Particles().IsPlaying()) co_await WaitGameSeconds(0.5f);
  txEfekt->Hide();
  goHale->Hide();
  if (sonda && dolu) {
    while (dolu->localScale.x > 0.01f) {
      dolu->localScale = dolu->localScale - Vec3{0.1f, 0.1f, 0.1f};
      co_await WaitGameSeconds(0.02f);
    }
  }
  if (dolu) dolu->SetActive(!sonda);
  HedefCicegiBul(true);
  SceneObject* yeni = Cicek(iSeciliCicek);
  if (yeni) yeni->Show();
  if (sulanacakCicekKaldiMi) {
    co_await WaitGameSeconds(0.2f);
    txEfekt->Text().Set(o.Yazi(35));
    txEfekt->Show();
    co_await WaitGameSeconds(0.2f);
    o.SesCal("Alkış");
    yeniCicekGecisYapildiMi = true;
    DamlaButon(sonda ? 1 : 0);
    if (sonda && yeni) {
      yeni->localScale = {0.01f, 0.01f, 0.01f};
      while (yeni->localScale.x < 1) {
        yeni->localScale = yeni->localScale + Vec3{0.1f, 0.1f, 0.1f};
        co_await WaitGameSeconds(0.02f);
      }
    }
  } else if (!sonda) {
    v.birikenDamla = 0;
  } else {
    co_await WaitGameSeconds(1);
    SceneObject* s = Cicek(iSeciliCicek);
    while (s && s->localScale.x > 0.1f) {
      s->localScale = s->localScale - Vec3{0.1f, 0.1f, 0.1f};
      co_await WaitGameSeconds(0.02f);
    }
    goCicekler[0]->Hide();
    if (s) s->localScale = {1, 1, 1};
    o.BolumSonuMuKontrol();
    v.birikenDamla = 0;
  }
  // The remaining drops are poured by the follow-up watering; a watering that
  // was refused (the game left the play screen) leaves them stored.
  while (v.birikenDamla > 0 && SequenceRunning(dokmeId_)) co_await WaitGameSeconds(0.3f);
  if (sonda) {
    while (goCicekler[0]->ActiveSelf() && SequenceRunning(dokmeId_)) co_await WaitGameSeconds(0.2f);
  } else {
    co_await WaitGameSeconds(sulanacakCicekKaldiMi ? 2.2f : 1.0f);
  }
  txEfekt->Hide();
  o.DokunmayiKapat(false);
  o.Kutlama()->Hide();
  if (panelCiceklerim->ActiveSelf()) {
    panelCiceklerim->Hide();
    o.BilgiEkrani(false);
  }
  goCicekler[0]->SetParent(parentCicekler);
  goCicekler[0]->localPosition = kBahceYeri;
  for (int n = 1; n <= iSonCicekNo; ++n) {
    goCicekler[static_cast<size_t>(n)]->Show();
    goCicekler[static_cast<size_t>(n)]->localScale = {1, 1, 1};
  }
  if (o.SeviyeninSonBolumuMu() && sonda) {
    o.SeviyeGecisindeCiftOdul();
  } else {
    o.PopupGoster(1, o.Yazi(26), "100", o.Yazi(25));
  }
}

}  // namespace lr
