// Exploding a found word box by box, the column shift that lets the boxes
// above fall, the automatic explosion of a word traced elsewhere, the
// next-word check, the maze mascot's walk and the pop effect.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/KutuKod.h"
#include "core/OyunYK.h"
#include "core/Utf8.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "extras/CicekKod.h"
#include "extras/ParmakKod.h"
#include "extras/UcanHarfKod.h"
#include "extras/ZarfKod.h"

namespace lr {

void OyunYK::KutuPatlat() { BolumGorevi(KutuPatlatAdimlari()); }

Task OyunYK::KutuPatlatAdimlari() {
  const std::string kelime = cevap->Text().text;
  const int i = PatlamaBaslat(kelime);  // 1-3
  // 4. The last-letter ring pays its coins before the first box goes.
  if (goSonHarfCemberi->ActiveSelf()) {
    SonHarfCemberiOdulu();
    co_await WaitGameSeconds(0.6f);
  }
  // 5. One box every 1.5 frames.
  bool basarisiz = false;
  while (static_cast<size_t>(iPatlaSay) < cevapDogruKutular.size() / 2) {
    if (!SiradakiKutuyuPatlat()) {
      basarisiz = true;
      break;
    }
    ++iUHarfSira;
    ++iPatlaSay;
    fSay = 0;
    co_await WaitRealSeconds(static_cast<float>(1.5 / std::max(1, engine->GetScreen().targetFrameRate)));
  }
  if (basarisiz) {
    PatlamaHatasi();
    co_return;
  }
  KelimeBulundu(kelime, i);  // 6-9
  co_await WaitGameSeconds(0.2f);
  PatlamaSonrasi();  // 10-12
  // 13. Boxes fall only in play (oyunModu 1). After the last word of a
  // password level the mode stays 3 until its balloon ends the level, so
  // waiting for the boxes above that word to land would wait for ever.
  while (hareketliKutuSayisi > 0 && oyunModu == OyunModu::Oyunda) {
    co_await WaitGameSeconds(0.05f);
  }
  // 14. The topic line for the next word, or the end of a password level.
  if (!kalanKelimeler.empty()) {
    co_await WaitGameSeconds(0.1f);
    if (herSeyMi || parolaBolumMu || labirentBolumMu)
      txKonu->Text().Set(KonuyaKelimeYaz(kalanKelimeler[0], 0, !parolaBolumMu));
  } else if (parolaBolumMu) {
    ParolaBolumuCozuldu();
  }
  // 15-16.
  co_await WaitGameSeconds(0.1f);
  AcilanKelimeListesiGuncelle(txSonAcilanKelime->Text().text);
  co_await WaitGameSeconds(0.1f);
  JetonYaziGuncelle();
  if (ipucuHarfSay > 0) IpucunuYenidenCiz();
}

// 1-3. The word's place in the remaining words, the topic line of a question
// or maze level, and the hint line.
int OyunYK::PatlamaBaslat(const std::string& kelime) {
  oyunModu = OyunModu::KelimePatliyor;
  iBlmDzltSay = 0;
  auto it = std::find(kalanKelimeler.begin(), kalanKelimeler.end(), kelime);
  const int i = it == kalanKelimeler.end() ? -1 : static_cast<int>(it - kalanKelimeler.begin());
  goParmak->Hide();
  if ((herSeyMi || labirentBolumMu) && i >= 0) {
    std::string q = static_cast<size_t>(i) < kelimeSorulari.size() ? kelimeSorulari[static_cast<size_t>(i)] : "";
    txKonu->Text().Set(sYaz[28] + kelime + "\n" + q);
  }
  if (ipucuHarfSay < 1) {
    ipucuHarfSay = 0;
  } else if (i == 0) {
    IpucuCiz(0);
  } else {
    ipucuCizgi->Hide();
  }
  return i;
}

// 4. The last-letter ring was still shown: five coins fly from it.
void OyunYK::SonHarfCemberiOdulu() {
  goSonHarfCemberi->Hide();
  iJetonEfektCarpan = 1;
  JetonEfekt(goSonHarfCemberi->WorldPosition(), 5);
  SesCal("Jeton Kazan");
}

// 5.1-5.9. Box iPatlaSay of the word goes: the column above it shifts, an
// explosion and a piece show where it was, and its letter flies to the flower
// garden or to the word gauge. False when a step failed (logged).
bool OyunYK::SiradakiKutuyuPatlat() {
  goKelimeBilgi->Hide();
  SesCal("Patlama");
  int n = SayiOku(cevapDogruKutular.substr(2 * static_cast<size_t>(iPatlaSay), 2));
  if (n < 0) return true;
  try {
    if (n >= 63) throw std::out_of_range("box number outside the board");
    KutuKod& k = Kutu(n);
    kutu[static_cast<size_t>(n)]->Hide();
    SutunKaydir(static_cast<float>(k.konumX), static_cast<float>(k.yeniY));
    const size_t s = static_cast<size_t>(iPatlaSay) % 15;
    Vec3 yer = goKutuHarf[static_cast<size_t>(n)]->WorldPosition();
    patlama.at(s)->SetWorldPosition(yer);
    parca.at(s)->SetWorldPosition(yer);
    parca.at(s)->Show();
    patlama.at(s)->Particles().Play();
    SceneObject* harf = ucanHarf.at(static_cast<size_t>(iUHarfSira % 20));
    harf->Show();
    harf->localScale = {0.00208f, 0.00208f, 1};
    UcanHarfKod* u = harf->GetBehaviour<UcanHarfKod>();
    if (u) u->ilkHarfMi = iPatlaSay == 0;
    harf->SetParent(goKanvas);
    harf->SetWorldPosition(yer);
    harf->Text().Set(k.Harf());
    const bool sulanacak = cicekKod && cicekKod->sulanacakCicekKaldiMi;
    harf->Text().color = sulanacak ? Color{130 / 255.0f, 200 / 255.0f, 1, 230 / 255.0f}
                                   : Color{197 / 255.0f, 236 / 255.0f, 0, 230 / 255.0f};
    if (u) {
      u->damlayaMi = sulanacak;
      u->vHedefMevki = sulanacak ? patlama.at(27)->WorldPosition() : imCemberIbre->WorldPosition();
    }
  } catch (const std::exception& e) {
    Log(std::string("KutuPatlat HATA: ") + e.what());
    return false;
  }
  return true;
}

// A failed box: the word stays unfound and the board comes back from its
// snapshot.
void OyunYK::PatlamaHatasi() {
  BalonMesaj(7, 7, sYaz[11]);
  oyunModu = OyunModu::Oyunda;
  dokunmaMi = false;
  bilgiEkraniMi = false;
  hareketliKutuSayisi = 0;
  fOtoPatlat = 0;
  KutulariKayittanYukle(iOyunCesit);
}

// 6-9. The word is found: into the found words, out of the remaining lists,
// onto the labels; a flower waiting for water gets a stored drop. The save
// record's copy of the found words follows with the board snapshot (step 10,
// KutulariKaydet): a save in between (the app closed while the word still
// explodes) must not hold the word as found beside a board that still has
// its boxes, or a maze reopened from it could never end.
void OyunYK::KelimeBulundu(const std::string& kelime, int i) {
  silinenKelimeler += "*" + kelime + "*";
  if (i >= 0) {
    kalanKelimeNolar.erase(kalanKelimeNolar.begin() + i);
    kalanKelimeler.erase(kalanKelimeler.begin() + i);
    if (static_cast<size_t>(i) < kelimeSorulari.size()) kelimeSorulari.erase(kelimeSorulari.begin() + i);
  }
  txKelimeSayisi->Text().Set(std::to_string(kalanKelimeler.size()));
  txSonAcilanKelime->Text().Set(kelime);
  txSonAcilanKelime->localPosition = {49.0f * utf8::HarfSay(kelime) + 3, -3, 0};
  goKelimeBilgi->Show();
  cevap->Text().Set("");
  if (cicekKod && cicekKod->sulanacakCicekKaldiMi) cicekKod->BirikenDamlaArttir();
}

// 10-12. The board snapshot, the maze mascot's next walk and the level-end
// check (a maze or password level ends elsewhere once no word remains).
void OyunYK::PatlamaSonrasi() {
  KutulariKaydet(iOyunCesit);
  cevapDogruKutular.clear();
  if (labirentBolumMu) MaskotIlerlet();
  if (!((labirentBolumMu || parolaBolumMu) && kalanKelimeler.empty())) BolumSonuMuKontrol();
}

// 14. The last word of a password level: the solved text goes into the topic
// line and the help balloon, whose pop ends the level.
void OyunYK::ParolaBolumuCozuldu() {
  std::string cozum = KonuyaKelimeYaz("", 0, false);
  txKonu->Text().Set(cozum);
  txYardimBalon->Text().Set(cozum);
  GosterKaybetEfekt(goYardimBalon, 4, "ParolaBölümSonu");
}

void OyunYK::SutunKaydir(float sutun, float satir) {
  if (labirentBolumMu) return;
  for (int b = 0; b <= 62; ++b) {
    KutuKod& k = Kutu(b);
    if ((k.durum != KutuDurumu::Duruyor && k.durum != KutuDurumu::Dusuyor) || static_cast<float>(k.konumY) <= satir ||
        static_cast<float>(k.konumX) != sutun || k.vidaliMi || !kutu[static_cast<size_t>(b)]->ActiveSelf())
      continue;
    int t = k.yeniY >= 8 ? ebatY : k.yeniY;
    k.yeniY = t - 1;
    if (k.durum != KutuDurumu::Dusuyor) {
      ++hareketliKutuSayisi;
      k.durum = KutuDurumu::Dusuyor;
      IlkDusmeyiAnlat();
    }
    const int w = 3 - std::abs((k.konumX % 6) - 3);
    k.fDusSay = 0.06f * k.yeniY + 0.1f * w;
  }
}

// The first time boxes ever fall, one short line says what happens.
void OyunYK::IlkDusmeyiAnlat() {
  Prefs& p = engine->Pref();
  if (p.GetInt("ilkDusme", 0) != 0) return;
  p.SetInt("ilkDusme", 1);
  BalonMesaj(7, 4, TurkceMi() ? "Üstteki harfler boşluğa düşer: yeni kelimeler birleşebilir"
                                 : "The letters above fall into the gap: new words can meet");
}

void OyunYK::OtoPatlamaKontrol() {
  auto it = std::find(kalanKelimeler.begin(), kalanKelimeler.end(), sOtoPatlaKelime);
  if (it == kalanKelimeler.end() || oyunModu != OyunModu::Oyunda) return;
  if (it == kalanKelimeler.begin()) {
    fOtoPatlat = 2.5f;
    return;
  }
  const std::string& yol = kalanKelimeNolar[static_cast<size_t>(it - kalanKelimeler.begin())];
  const size_t m = yol.size() / 2;
  size_t bagli = 1;
  for (size_t k = 1; k < m; ++k) {
    int a = SayiOku(yol.substr(2 * (k - 1), 2)), b = SayiOku(yol.substr(2 * k, 2));
    if (a < 0 || b < 0 || a > 62 || b > 62) continue;
    const KutuKod &ka = Kutu(a), &kb = Kutu(b);
    if (ka.yeniY == 8 || kb.yeniY == 8) continue;
    if ((ka.konumX == kb.konumX && std::abs(ka.yeniY - kb.yeniY) == 1) ||
        (ka.yeniY == kb.yeniY && std::abs(ka.konumX - kb.konumX) == 1))
      ++bagli;
  }
  if (bagli == m) fOtoPatlat = 2.5f;
}

void OyunYK::SiradakiKelimeKontrol() { BolumGorevi(SiradakiKelimeAdimlari()); }

Task OyunYK::SiradakiKelimeAdimlari() {
  Log(">>>>>001>>>>>" + std::to_string(hareketliKutuSayisi));
  co_await WaitGameSeconds(1);
  Log(">>>>>002>>>>>" + std::to_string(hareketliKutuSayisi));
  // Boxes still coming into view count as moving: until they have landed
  // their places say nothing about whether a word is torn.
  while (hareketliKutuSayisi > 0 || KutuGeliyorMu()) {
    co_await WaitGameSeconds(0.1f);
  }
  Log(">>>>>003>>>>>" + std::to_string(hareketliKutuSayisi));
  if (cevapSecilenKutular.size() <= 3 && !kalanKelimeler.empty() && oyunModu == OyunModu::Oyunda) {
    const std::string& yol = kalanKelimeNolar[0];
    const size_t m = yol.size() / 2;
    Log(">>>>>004>>>>>" + std::to_string(hareketliKutuSayisi));
    bool yirtik = false;
    for (size_t k = 1; k < m && m >= 2; ++k) {
      int a = SayiOku(yol.substr(2 * (k - 1), 2)), b = SayiOku(yol.substr(2 * k, 2));
      if (a < 0 || b < 0 || a > 62 || b > 62) continue;
      Vec3 pa = kutu[static_cast<size_t>(a)]->localPosition, pb = kutu[static_cast<size_t>(b)]->localPosition;
      float d = std::fabs(pa.x - pb.x) + std::fabs(pa.y - pb.y);
      if (d < 0.8f || d > 1.2f) yirtik = true;
    }
    if (yirtik) {
      const int ilk = SayiOku(yol.substr(0, 2));
      if (iOyunCesit == 0) iKaymaVarBlm = ilk + 100 * veri.Level() + 4000000;
      if (iOyunCesit == 4) iKaymaVarBlm = ilk + 100 * veri.bonusBolum + 3000000;
      Log(">>>>KaymaVar>>>> " + std::to_string(iKaymaVarBlm));
      ++iYirtikKelimeSay;
      SecimBitti(true, false);
    }
  }
  if (iOyunCesit == 0) {
    const int n = veri.Level();
    if (n == 1) {
      goParmak->Show();
      // Mode 1 for the first word and 2 for the second of a two-word level;
      // a first level of three or more words is traced from its first word.
      if (parmakKod) parmakKod->ModGuncelle(std::max(1, 3 - static_cast<int>(kalanKelimeler.size())));
    } else if (n == 2) {
      BalonMesaj(1, 6, sYaz[16]);
      if (kalanKelimeler.size() == 2) {
        goParmak->Show();
        if (parmakKod) parmakKod->ModGuncelle(3);
      }
    } else if (n == 3) {
      BalonMesaj(1, 6, sYaz[16]);
    } else if (n == 4 || n == 6) {
      BalonMesaj(3, 6, btnBedavaDamla->ActiveSelf() ? sYaz[51] : sYaz[17]);
    } else if (n == 5) {
      // USE HINT is offered once the player has stopped for a while, never
      // right after a found word or a used hint (OyunEkraniGorevleri).
      IpucuBalonuBekle(6);
    }
  }
}

bool OyunYK::KutuGeliyorMu() const {
  for (const KutuKod* k : kutuKod)
    if (k && k->durum == KutuDurumu::Geliyor && k->yeniY < 8 && k->gameObject->ActiveSelf()) return true;
  return false;
}

void OyunYK::MaskotIlerlet() { BolumGorevi(MaskotAdimlari()); }

Task OyunYK::MaskotAdimlari() {
  // A walk belongs to its level (a level task): one still under way when
  // another level opens would walk that level's path and explode its board.
  while (!maskotYol.empty()) {
    const int p = maskotYol.front();
    if (p < 0 || p > 62 || kutu[static_cast<size_t>(p)]->ActiveSelf()) co_return;
    const Vec3 hedef = kutu[static_cast<size_t>(p)]->localPosition;
    while (Distance(goMaskot->localPosition, hedef) > 0.15f) {
      goMaskot->localPosition = MoveTowards(goMaskot->localPosition, hedef, 0.15f);
      co_await NextFrame();
    }
    goMaskot->localPosition = hedef;
    if (!maskotYol.empty() && maskotYol.front() == p) maskotYol.erase(maskotYol.begin());
  }
  Vec3 odul = goOdulIpucuFon->ChildCount() > 0 ? goOdulIpucuFon->Child(0)->WorldPosition()
                                               : goOdulIpucuFon->WorldPosition();
  co_await WaitGameSeconds(0.7f);
  goMaskot->Hide();
  goOdulIpucuFon->Hide();
  iJetonEfektCarpan = 2;
  JetonEfekt(odul, 5);
  SesCal("Jeton Kazan");
  co_await WaitGameSeconds(1.8f);
  TumKutulariPatlat();
}

void OyunYK::TumKutulariPatlat() { BolumGorevi(TumKutulariAdimlari()); }

Task OyunYK::TumKutulariAdimlari() {
  if (UcanVarMi(false)) co_await WaitGameSeconds(0.2f);
  oyunModu = OyunModu::BolumSonu;
  if (zarfKod) zarfKod->ZarfGuncelle(false);
  const float s = 0.13f * tablo->LossyScale().x;
  for (int n = 0; n <= 55; ++n) {
    if (!kutu[static_cast<size_t>(n)]->ActiveSelf()) continue;
    kutu[static_cast<size_t>(n)]->Hide();
    const size_t slot = static_cast<size_t>(n) % 15;
    Vec3 yer = goKutuHarf[static_cast<size_t>(n)]->WorldPosition();
    patlama[slot]->SetWorldPosition(yer);
    parca[slot]->SetWorldPosition(yer);
    parca[slot]->localScale = {s, s, s};
    parca[slot]->Show();
    patlama[slot]->Particles().Play();
    SesCal("Patlama");
    co_await WaitGameSeconds(0.1f);
  }
  BolumSonuMuKontrol();
}

void OyunYK::GosterKaybetEfekt(SceneObject* goNesne, float fSure, const std::string& sSes) {
  StartSequence(GosterKaybetAdimlari(goNesne, fSure, sSes));
}

Task OyunYK::GosterKaybetAdimlari(SceneObject* o, float fSure, std::string sSes) {
  const float F = o->localScale.x;
  const float m = F / 10;
  if (o->ActiveSelf() && o->localScale.x >= 10 * m && efektSuruyor_.count(o)) {
    if (sSes == "ParolaBölümSonu") BolumSonuMuKontrol();
    co_return;
  }
  efektSuruyor_.insert(o);
  o->localScale = {m, m, m};
  float sayac = 0;
  o->Show();
  if (utf8::HarfSay(sSes) > 2) SesCal(sSes == "ParolaBölümSonu" ? "Alkış" : sSes);
  while (o->localScale.x < 10 * m - 1e-6f) {
    co_await WaitGameSeconds(0.01f);
    o->localScale = o->localScale + Vec3{m, m, m};
  }
  while (sayac < fSure / 2) {
    co_await NextFrame();
    sayac += static_cast<float>(1.0 / std::max(1, engine->GetScreen().targetFrameRate)) * engine->timeScale;
    float L = 5 * m;
    float tri = L > 0 ? L - std::fabs(std::fmod(sayac, 2 * L) - L) : 0;
    float q = 10 * m + 0.1f * tri;
    o->localScale = {q, q, 1};
    if (!o->ActiveSelf()) {
      o->localScale = {10 * m, 10 * m, 10 * m};
      efektSuruyor_.erase(o);
      co_return;
    }
  }
  if (sSes == "ParolaBölümSonu") {
    sSes.clear();
    BolumSonuMuKontrol();
  }
  while (o->localScale.x > m + 1e-6f) {
    co_await WaitGameSeconds(0.02f);
    o->localScale = o->localScale - Vec3{m, m, m};
  }
  o->Hide();
  o->localScale = {10 * m, 10 * m, 10 * m};
  efektSuruyor_.erase(o);
}

}  // namespace lr
