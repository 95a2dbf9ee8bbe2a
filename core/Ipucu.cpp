// Hints: a line over the boxes of the current word, one more box per hint,
// bought for 10 coins, given by the last-letter circle, or raised by tracing
// the beginning of the word.
#include "core/OyunYK.h"
#include "core/Utf8.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace lr {

namespace {
constexpr int kIpucuFiyati = 10;
}

void OyunYK::IpucuButon() {
  if (UcanVarMi(false)) return;
  const bool az = veri.Coins() < kIpucuFiyati;
  if (goUcanIpucu->ActiveSelf() || hareketliKutuSayisi > 0 || oyunModu != OyunModu::Oyunda || az || kalanKelimeNolar.empty()) {
    if (az) {
      MarketButon();
      SesCal("Hata");
    }
    return;
  }
  const int b = SayiOku(kalanKelimeNolar[0].substr(2 * static_cast<size_t>(std::max(ipucuHarfSay, 0)), 2));
  if (b < 0 || b > 62) return;
  SceneObject* baslangic = btnIpucu->ChildCount() > 0 ? btnIpucu->Child(0) : btnIpucu;
  goUcanIpucu->SetWorldPosition(baslangic->WorldPosition());
  if (auto* u = goUcanIpucu->GetBehaviour<UcanIpucuKod>()) u->tfHedef = goKutuHarf[static_cast<size_t>(b)];
  goUcanIpucu->Show();
  // The box the hint goes to lights up at once; the spark then flies there
  // and the hint line follows.
  if (patlama.size() > 15) {
    patlama[15]->SetWorldPosition(goKutuHarf[static_cast<size_t>(b)]->WorldPosition());
    patlama[15]->Particles().Play();
  }
  SesCal("Elektrik");
}

void OyunYK::IpucuCiz(int durum) {
  if (kalanKelimeler.empty() || dokunmaMi) return;
  titreSay = 0;
  Prefs& p = engine->Pref();
  const std::string anahtar = "ihs" + std::to_string(iOyunCesit);
  LineRenderer& line = ipucuCizgi->Line();
  if (durum == 0) {
    ipucuHarfSay = 0;
    if (line.points.size() > 1) line.points.resize(1);
    p.SetInt(anahtar, 0);
    goKelimeListesi->Hide();
    return;
  }
  if (!tablo->ActiveInHierarchy()) return;
  SiradakiKelimeKontrol();
  Log(">>>>>İpucuÇiz");
  if (oyunModu != OyunModu::Oyunda || hareketliKutuSayisi > 0) {
    goKelimeListesi->Hide();
    return;
  }
  const std::string& kelime = kalanKelimeler[0];
  const std::string& yol = kalanKelimeNolar[0];
  const int uzunluk = static_cast<int>(utf8::HarfSay(kelime));
  if ((durum != 1 || veri.Coins() >= kIpucuFiyati) && ipucuHarfSay < uzunluk) {
    ipucuCizgi->Show();
    if (durum == 3) {
      ipucuHarfSay = p.GetInt(anahtar, 0);
      if (ipucuHarfSay <= 0) return;
    } else {
      ++ipucuHarfSay;
      p.SetInt(anahtar, ipucuHarfSay);
    }
    const int n = std::min(ipucuHarfSay, static_cast<int>(yol.size() / 2));
    line.points.clear();
    if (herSeyMi || parolaBolumMu || labirentBolumMu) txKonu->Text().Set(KonuyaKelimeYaz(kelime, ipucuHarfSay, false));
    for (int k = 0; k < n; ++k) {
      int b = SayiOku(yol.substr(2 * static_cast<size_t>(k), 2));
      if (b < 0 || b > 62) break;
      Vec3 w = goKutuHarf[static_cast<size_t>(b)]->WorldPosition();
      w.z += 1;
      line.points.push_back(w);
    }
    if (line.points.size() == 1) line.points.push_back(line.points[0]);
    if (durum != 3 && !line.points.empty() && patlama.size() > 15) {
      patlama[15]->SetWorldPosition(line.points.back());
      patlama[15]->Particles().Play();
      SesCal("İpucu Patlama");
    }
    if (durum == 1) {
      veri.jeton -= GizliSayiAyar::kCarpan * kIpucuFiyati;
      if (patlama.size() > 25) patlama[25]->Particles().Play();
      JetonYaziGuncelle();
      VeriYaz();
    }
    if (ipucuHarfSay >= uzunluk && uzunluk >= 2) SecimBitti(true, false);
    goKelimeListesi->Hide();
    return;
  }
  if (durum == 1 && veri.Coins() < kIpucuFiyati) {
    BalonMesaj(3, 6, btnBedavaDamla->ActiveSelf() ? sYaz[51] : sYaz[17]);
    if (marketVarMi) panelMarket->Show();
  }
  if (ipucuHarfSay >= uzunluk) ipucuHarfSay = p.GetInt(anahtar, 0);
  goKelimeListesi->Hide();
}

void OyunYK::IpucunuYenidenCiz() {
  if (ipucuHarfSay <= 0) return;
  StartSequence(IpucuYenidenAdimlari());
}

// IpucuCiz gives up while boxes move and copies their positions only once, so the redraw waits
// until hareketliKutuSayisi is back to 0.
Task OyunYK::IpucuYenidenAdimlari() {
  co_await WaitGameSeconds(1);
  co_await WaitGameSeconds(iOyunCesit == 4 ? 2.0f : 0.2f);
  while (hareketliKutuSayisi > 0) co_await WaitGameSeconds(0.05f);
  IpucuCiz(3);
}

void UcanIpucuKod::Start() { oyunKod = engine->GetScene().FindBehaviour<OyunYK>(); }

void UcanIpucuKod::FixedUpdate() {
  if (ffBekle > 0) {
    ffBekle -= engine->fixedDeltaTime;
    return;
  }
  if (!tfHedef || !oyunKod) {
    gameObject->Hide();
    return;
  }
  Vec3 p = gameObject->WorldPosition(), h = tfHedef->WorldPosition();
  // Depth is left out of the distance. At 0.4 a tick, a target 0.9 away is 0.5 and then 0.1 away,
  // and the third tick calls IpucuCiz.
  if (Distance({p.x, p.y, 0}, {h.x, h.y, 0}) < 0.2f) {
    ffBekle = 0.12f;
    oyunKod->IpucuCiz(1);
    gameObject->Hide();
  } else {
    gameObject->SetWorldPosition(MoveTowards(p, {h.x, h.y, p.z}, 0.4f));
  }
}

}  // namespace lr
