// The rank and level displays.
#include <algorithm>

#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "extras/CicekKod.h"

namespace lr {

void OyunYK::UIGuncelle() {
  const int n = veri.Level();
  seviye = 1;
  for (int r = 1; r <= 16; ++r)
    if (seviyeGecis[static_cast<size_t>(r)] < n) ++seviye;
  seviye = std::min(seviye, 16);
  const int lo = seviyeGecis[static_cast<size_t>(seviye - 1)], hi = seviyeGecis[static_cast<size_t>(seviye)];
  const std::string& resim = seviyeResimler[static_cast<size_t>(std::min(seviye, 16))];
  seviyeResimMenu->Image().picture = resim;
  seviyeResimOyun->Image().picture = resim;
  seviyeMenuTx->Text().Set(seviyeIsim[static_cast<size_t>(seviye)]);
  if (seviye < 16) {
    txIlkBlm->Text().Set(std::to_string(lo));
    txSonBlm->Text().Set(std::to_string(hi));
    float w = hi > lo ? 1400.0f / static_cast<float>(hi - lo) * static_cast<float>(n - lo) : 1400.0f;
    rtSeviyeIbre->rectSize = {w, 70, 0};
  } else {
    txIlkBlm->Text().Set("2301");
    txSonBlm->Text().Set("SONSUZ");
    rtSeviyeIbre->rectSize = {1400, 70, 0};
  }
  imIbre->Image().fill = static_cast<float>(veri.ibreW) * 0.005f;
  std::string etiket = TurkceMi() ? std::to_string(n) + ". Bölüm" : "Level " + std::to_string(n);
  bolumMenuTx->Text().Set(etiket);
  bool normal = iOyunCesit == 0;
  bolumTx->Text().Set(normal ? etiket : "");
  txKadran->Text().Set(sYaz[7] + "\n" + std::to_string(n));
  goPlayButon->localPosition = {0, -480, 0};
  iBonusBlmVar = std::min(static_cast<int>(bonus.bolum.size()), n / 5) - veri.bonusBolum;
  goBonusButon->SetActive(iBonusBlmVar > 0 && n >= 11);
  txBonusBlmMenu->Text().Set(std::to_string(iBonusBlmVar));
  txBonusBlmOyun->Text().Set(std::to_string(iBonusBlmVar));
  txBonusBlmOyunYazi->Text().Set(sYaz[6] + "\n" + sYaz[7] + (sDil == "ENG" && iBonusBlmVar >= 2 ? "S" : ""));
  if (cicekKod) cicekKod->UIGuncelle();
}

}  // namespace lr

// The rank-up celebration, the rank screen with its rising dial, and its rows.
namespace lr {

// Each piece starts at the height where the one before it ends, so the dial never jumps: level 80
// gives 1200 and level 2300 gives 1200 + 7.5 * 2220 = 17850. Changing one slope means shifting the
// constants of the pieces after it.
float KadranYuksekligi(int a) {
  if (a <= 80) return 15.0f * a;
  if (a <= 2300) return 1200 + 7.5f * (a - 80);
  if (a <= 3000) return 17850 + 1.5f * (a - 2300);
  if (a <= 4000) return 18900 + 0.75f * (a - 3000);
  if (a <= 10000) return 19650 + 0.3f * (a - 4000);
  if (a <= 50000) return 21450 + 0.15f * (a - 10000);
  if (a <= 100000) return 27450 + 0.075f * (a - 50000);
  return 31200;
}

void OyunYK::YeniSeviyeEfekt() { StartSequence(YeniSeviyeAdimlari()); }

Task OyunYK::YeniSeviyeAdimlari() {
  Log("YeniSeviyeEfekt-1");
  psHavaiFisek->Particles().Stop();
  const bool cift = seviyeGecisdeCiftOdulMu || panelKutlama->ActiveSelf() ||
                    (panelPopup->ActiveSelf() && iPopupMod == 1 && iPopupDeger == 100);
  if (cift) {
    seviyeGecisdeCiftOdulMu = false;
    panelKutlama->Hide();
  }
  const int odul = cift ? 200 : 100;
  iPopupDeger = odul;
  co_await WaitGameSeconds(0.1f);
  const size_t r = static_cast<size_t>(std::clamp(seviye, 1, 16));
  const int ilk = seviyeGecis[r - 1] + 1, son = seviyeGecis[r];
  yeniSeviyeResim->Image().picture = seviyeResimler[r];
  yeniSeviyeTx->Text().Set(seviyeIsim[r]);
  std::string aralik;
  if (TurkceMi()) {
    aralik = r < 16 ? std::to_string(ilk) + " - " + std::to_string(son) + ". Bölümler" : "2301. Bölümden Sonsuza";
  } else {
    aralik = r < 16 ? "Level " + std::to_string(ilk) + " - Level " + std::to_string(son) : "Level 2301 - Level  ~  ";
  }
  yeniSeviyeAciklamaTx->Text().Set(aralik);
  goYeniCicekGecis->Hide();
  panelKutlama->Show();
  goYeniSeviyeGecis->localScale = {0.0008f, 0.0008f, 0.0008f};
  goYeniSeviyeGecis->Show();
  while (goYeniSeviyeGecis->localScale.x < 0.008f - 1e-6f) {
    co_await WaitGameSeconds(0.01f);
    goYeniSeviyeGecis->localScale = goYeniSeviyeGecis->localScale + Vec3{0.0008f, 0.0008f, 0.0008f};
  }
  goYeniSeviyeGecis->localScale = {0.008f, 0.008f, 0.008f};
  psHavaiFisek->Particles().Play();
  SesCal("Vaav");
  co_await WaitGameSeconds(0.3f);
  SesCal("Alkış");
  co_await WaitGameSeconds(5);
  while (psHavaiFisek->Particles().IsPlaying()) co_await WaitGameSeconds(0.5f);
  while (goYeniSeviyeGecis->localScale.x > 0.0008f + 1e-6f) {
    co_await WaitGameSeconds(0.01f);
    goYeniSeviyeGecis->localScale = goYeniSeviyeGecis->localScale - Vec3{0.0008f, 0.0008f, 0.0008f};
  }
  goYeniSeviyeGecis->localScale = {0.0008f, 0.0008f, 0.0008f};
  co_await WaitGameSeconds(0.2f);
  goYeniSeviyeGecis->Hide();
  panelKutlama->Hide();
  BolumAc(veri.Level());
  Log("YeniSeviyeEfekt-2");
  co_await WaitGameSeconds(0.5f);
  PopupGoster(1, sYaz[26], std::to_string(odul), sYaz[25], false);
  Log("YeniSeviyeEfekt-3");
}

void OyunYK::DereceSimgeButon() {
  if (dokunmaMi || UcanVarMi(true)) return;
  goSeviyeler->SetActive(!goSeviyeler->ActiveSelf());
  bilgiEkraniMi = goSeviyeler->ActiveSelf();
  SesCal("Düğme");
  if (goSeviyeler->ActiveSelf()) {
    for (SceneObject* satir : rtContent->Children())
      if (auto* k = satir->GetBehaviour<SeviyeKod>()) k->SeviyeElemanGuncelle();
    SeviyeKadranEfekt();
  }
}

void OyunYK::SeviyeKadranEfekt() { StartSequence(KadranAdimlari()); }

Task OyunYK::KadranAdimlari() {
  const int a = veri.Level();
  const float h = KadranYuksekligi(a);
  txKadran->Text().Set("0");
  goKadran->localPosition = {65, 0, 0};
  rtContent->localPosition = {0, 0, 0};
  rtContent->rectSize = {1100, std::max(27000.0f, h + 10000), 0};
  // The list scrolls only once the dial climbs far enough: level 29 gives 1.123 * 435 - 500, which
  // is below zero, while level 30 gives about 5.
  const float c = 1.123f * h - 500;
  co_await WaitGameSeconds(0.5f);
  SesCal("Kadran");
  for (int i = 0; i < 62; ++i) {
    co_await WaitGameSeconds(0.01f);
    // The shares add up to 1 (30 * 0.02 + 16 * 0.015 + 16 * 0.01), so the dial slows down and
    // still ends at h. A change to the step count or a share must keep that sum.
    const float f = i < 30 ? 0.02f : i <= 45 ? 0.015f : 0.01f;
    txKadran->Text().Set(sYaz[7] + "\n" + std::to_string(a * (i + 1) / 62));
    goKadran->localPosition.y += h * f;
    if (c > 0) rtContent->localPosition.y -= c * f;
  }
  txKadran->Text().Set(sYaz[7] + "\n" + std::to_string(a));
}

void OyunYK::SeviyeOynaButon() {
  if (panelOyun->ActiveInHierarchy()) {
    DereceSimgeButon();
    return;
  }
  // The toggle in DereceSimgeButon is bypassed here, so bilgiEkraniMi has to be cleared by hand.
  goSeviyeler->Hide();
  bilgiEkraniMi = false;
  iOyunCesit = 0;
  OyunBaslat();
}

void SeviyeKod::Start() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
  // The scene names each row after its rank ("seviyeSatir07"); the row for
  // the ranks still to come is "seviyeSatirYakinda".
  const std::string& ad = gameObject->Name();
  cokYakindaMi = ad.find("Yakinda") != std::string::npos;
  if (!cokYakindaMi && ad.size() > 2) iSeviyeNo = std::atoi(ad.c_str() + ad.size() - 2);
  if (cokYakindaMi) iSeviyeNo = 17;
  SeviyeElemanGuncelle();
}

void SeviyeKod::SeviyeElemanGuncelle() {
  if (!oyunKod) oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
  if (!oyunKod || iSeviyeNo < 1) return;
  const OyunYK& o = *oyunKod;
  const size_t r = static_cast<size_t>(std::clamp(iSeviyeNo, 1, 16));
  // A row of ranks to come sits where the last rank ends.
  const int T = o.seviyeGecis[r - 1];
  // Must agree with KadranYuksekligi up to level 2300, or the dial stops beside the wrong row: T =
  // 40 gives 600, T = 80 gives 1200 and T = 200 gives 2100 in both.
  const float y = 7.5f * T <= 600 ? 15.0f * T : 7.5f * T + 600;
  gameObject->localPosition = {-325, y, 0};
  auto parca = [&](const char* ad) { return gameObject->FindChild(ad); };
  SceneObject *isim = parca("txSeviyeIsim"), *kutu = parca("txKutuSayisi"), *no = parca("txBolumNo"),
              *resim = parca("imSeviye"), *odul = parca("goOdul");
  if (cokYakindaMi) {
    if (isim) isim->Text().Set(o.sYaz[38]);
    if (kutu) kutu->Text().Set("");
    if (no) no->Text().Set("");
    if (resim) resim->Image().picture = o.seviyeResimler[0];
    if (odul) odul->Hide();
    return;
  }
  if (isim) isim->Text().Set(o.seviyeIsim[r]);
  if (kutu) kutu->Text().Set(o.seviyeKutuBilgi[r]);
  if (no) no->Text().Set(std::to_string(T));
  if (resim) resim->Image().picture = o.seviyeResimler[r];
  if (odul) odul->SetActive(o.seviye < iSeviyeNo);
}

}  // namespace lr
