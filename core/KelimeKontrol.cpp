// The word check after a selection, and the letter flight of an extra word.
#include <algorithm>

#include "core/KutuKod.h"
#include "core/OyunYK.h"
#include "core/Utf8.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "extras/UcanHarfKod.h"

namespace lr {

namespace {
// An extra word also lands in a place of its own, over the extra-word gauge
// that its letters fill: it grows in, pulses and goes.
void EkstraKelimeGoster(OyunYK& o, const std::string& x) {
  Scene& sc = o.engine->GetScene();
  SceneObject* yer = sc.Find("goEkstraKelime");
  SceneObject* yazi = sc.Find("txEkstraKelime");
  if (!yer || !yazi) return;
  yazi->Text().Set("+ " + x);
  o.goKelimeBilgi->Show();
  o.GosterKaybetEfekt(yer, 2.5f, "");
}
}  // namespace

namespace {

bool BitiyorMu(const std::string& s, const std::string& son) {
  return s.size() >= son.size() && s.compare(s.size() - son.size(), son.size(), son) == 0;
}

bool BasliyorMu(const std::string& s, const std::string& bas) { return s.compare(0, bas.size(), bas) == 0; }

std::string Yildizsiz(std::string s) {
  std::erase(s, '*');
  return s;
}

}  // namespace

void OyunYK::SecimBitti(bool siradakiniPatlatMi, bool otoPatlaMi) {
  SecilenlerNormalOlsun();  // 1
  const SecimTerimleri st = SecimTerimleriniAl();
  // 2. Near misses; 3. the automatic entry.
  const bool kabul = YakinKelimeKabulMu(st) || (siradakiniPatlatMi && !st.w0.empty());
  if (kabul) cevap->Text().Set(st.w0);
  if (otoPatlaMi) {
    cevap->Text().Set(sOtoPatlaKelime);
    BalonMesaj(7, 3, sYaz[20]);
  }
  // 4. Which remaining word it is; maze and question levels keep their order.
  const std::string metin = cevap->Text().text;
  auto it = std::find(kalanKelimeler.begin(), kalanKelimeler.end(), metin);
  int i = it == kalanKelimeler.end() ? -1 : static_cast<int>(it - kalanKelimeler.begin());
  const bool sirali = labirentBolumMu || herSeyMi;
  const bool sirasiz = i >= 1 && sirali;
  bool baskaYerde = false;
  if (i == 0 || (i >= 1 && !sirali)) {
    baskaYerde = !SeviyeKelimesiBulundu(static_cast<size_t>(i), metin, kabul || otoPatlaMi);  // 5
  } else if (!st.w0.empty()) {
    EksikCevapIpucu(st);  // 6
  }
  OgreticiBalonlar();  // 7
  if (baskaYerde || sirasiz || i == -1) EkstraKelimeKontrol(metin, baskaYerde);  // 8
  SecimiBitir();  // 9
}

// 1. The selected boxes go back to idle.
void OyunYK::SecilenlerNormalOlsun() {
  for (const Vec3& s : secilenler) {
    int n = static_cast<int>(s.z);
    if (n >= 0 && n < 63 && kutuKod[static_cast<size_t>(n)]) kutuKod[static_cast<size_t>(n)]->NormalOl();
  }
}

OyunYK::SecimTerimleri OyunYK::SecimTerimleriniAl() const {
  SecimTerimleri st;
  st.s = cevap->Text().text;
  st.t = Yildizsiz(cevapSecilenKutular);
  st.sHarf = utf8::HarfSay(st.s);
  st.w0 = kalanKelimeler.empty() ? "" : kalanKelimeler[0];
  st.p0 = kalanKelimeNolar.empty() ? "" : kalanKelimeNolar[0];
  st.w0Harf = utf8::HarfSay(st.w0);
  return st;
}

// 2. The current word with one letter dragged too many at its end, or
// without its last letter (English S, Turkish infinitive K) traced on the
// start of its own path.
bool OyunYK::YakinKelimeKabulMu(const SecimTerimleri& st) const {
  if (st.sHarf < 3 || st.w0.empty()) return false;
  if (st.sHarf == st.w0Harf + 1 && BasliyorMu(st.s, st.w0)) return true;
  return st.w0Harf == st.sHarf + 1 && BasliyorMu(st.p0, st.t) &&
         ((sDil == "ENG" && BitiyorMu(st.w0, "S")) ||
          (TurkceMi() && (BitiyorMu(st.w0, "MEK") || BitiyorMu(st.w0, "MAK"))));
}

// 5. Remaining word i: traced in place (or accepted, or automatic) it
// explodes; traced elsewhere its own boxes get the bomb marks. True when it
// was traced in place.
bool OyunYK::SeviyeKelimesiBulundu(size_t i, const std::string& metin, bool kendiliginden) {
  cevapDogruKutular = kalanKelimeNolar[i];
  const size_t k = cevapDogruKutular.size() / 2;
  size_t tutan = 0;
  if (!kendiliginden) {
    for (size_t j = 0; j < k; ++j)
      if (cevapSecilenKutular.find("*" + cevapDogruKutular.substr(2 * j, 2)) != std::string::npos) ++tutan;
  }
  if (kendiliginden || tutan + 1 >= utf8::HarfSay(metin)) {
    YerindeBulundu();
    return true;
  }
  BaskaYerdeBulundu(metin);
  return false;
}

// 5.3. The word's boxes are selected and the explosion starts (a path that
// is not whole digit pairs only clears the answer).
void OyunYK::YerindeBulundu() {
  const size_t k = cevapDogruKutular.size() / 2;
  for (size_t j = 0; j < k; ++j) {
    int b = SayiOku(cevapDogruKutular.substr(2 * j, 2));
    if (b >= 0 && b < 63) Kutu(b).durum = KutuDurumu::Secili;
  }
  const bool rakamlar = std::all_of(cevapDogruKutular.begin(), cevapDogruKutular.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
  if (cevapDogruKutular.size() >= 4 && cevapDogruKutular.size() % 2 == 0 && rakamlar) {
    iPatlaSay = 0;
    fSay = 0;
    KutuPatlat();
  } else {
    cevap->Text().Set("");
    cevapSecilenKutular.clear();
    cevapDogruKutular.clear();
    goKelimeBilgi->Show();
    txKelimeSayisi->Text().Set(std::to_string(kalanKelimeler.size()));
  }
  titreSay = 0;
}

// 5.4. A bomb mark under each of the word's own boxes; the word waits for
// its automatic explosion.
void OyunYK::BaskaYerdeBulundu(const std::string& metin) {
  const size_t k = cevapDogruKutular.size() / 2;
  for (SceneObject* b : goBomba) b->Hide();
  for (size_t j = 0; j < k && j < goBomba.size(); ++j) {
    int b = SayiOku(cevapDogruKutular.substr(2 * j, 2));
    if (b < 0 || b >= 63) continue;
    SceneObject* bomba = goBomba[j];
    SceneObject* kutuObj = kutu[static_cast<size_t>(b)];
    bomba->SetParent(kutuObj);
    // The letter and the screw are drawn over the mark.
    if (SceneObject* h = goKutuHarf[static_cast<size_t>(b)]) h->SetParent(kutuObj);
    if (b <= 55 && goKutuVida[static_cast<size_t>(b)]) goKutuVida[static_cast<size_t>(b)]->SetParent(kutuObj);
    bomba->SetWorldPosition(goKutuHarf[static_cast<size_t>(b)]->WorldPosition());
    bomba->localScale = {0.025f, 0.025f, 1};
    bomba->Show();
  }
  fBombaEfekt = 25;
  sOtoPatlaKelime = metin;
  TEST_MODU = false;
  OtoPatlamaKontrol();
}

// 6. The beginning of the current word traced on its own first boxes: its
// letters become hint letters and the help balloon says how long it is.
void OyunYK::EksikCevapIpucu(const SecimTerimleri& st) {
  if (st.sHarf < 5 || st.sHarf >= st.w0Harf || !BasliyorMu(st.w0, st.s) || st.p0.substr(0, 6) != st.t.substr(0, 6))
    return;
  if (ipucuHarfSay < static_cast<int>(st.sHarf)) {
    ipucuHarfSay = static_cast<int>(st.sHarf);
    engine->Pref().SetInt("ihs" + std::to_string(iOyunCesit), ipucuHarfSay);
    IpucuCiz(3);
  }
  std::string dolu = st.s;
  for (size_t j = st.sHarf; j < st.w0Harf; ++j) dolu += "•";
  txYardimBalon->Text().Set(TurkceMi() ? "Cevabınız eksik!\n" + dolu + "\n(" + std::to_string(st.w0Harf) +
                                                " harfli olmalı)"
                                          : dolu + "\nMust be " + std::to_string(st.w0Harf) + " letters ");
  goYardimBalon->Show();
  GosterKaybetEfekt(goYardimBalon, static_cast<float>(st.w0Harf) * 0.1f + 2, "Hata");
}

// 7. Tutorial balloons of the first two levels. The first level's USE HINT
// waits for the player to pause (never right after a found word or a
// refused trace: OyunEkraniGorevleri).
void OyunYK::OgreticiBalonlar() {
  if (iOyunCesit != 0) return;
  if (veri.Level() == 1) IpucuBalonuBekle(4);
  if (veri.Level() == 2) BalonMesaj(3, 4, btnBedavaDamla->ActiveSelf() ? sYaz[51] : sYaz[17]);
}

// 8. A text that is no remaining word here: a known extra word flashes
// green, a new dictionary word flies to the extra-word gauge, anything else
// is refused.
void OyunYK::EkstraKelimeKontrol(const std::string& x, bool baskaYerde) {
  const size_t xHarf = utf8::HarfSay(x);
  const bool bilinen = extraKelimeler.find("*" + x + "*") != std::string::npos;
  if (xHarf >= 3) {
    if (bilinen) {
      for (const Vec3& sel : secilenler) Kutu(static_cast<int>(sel.z)).RenkVer(2);
      cevapSecilenKutular.clear();
      SonKelimeGoster(x);
      EkstraKelimeGoster(*this, x);
    } else if (baskaYerde) {
      SonKelimeGoster(x);
    } else if (KelimeGecerliMi(x)) {
      YeniEkstraKelime(x);
      return;
    }
  } else if (xHarf == 2) {
    BalonMesaj(7, 3, sYaz[21]);
  }
  if (!bilinen) SecimReddedildi(xHarf);
  cevapSecilenKutular.clear();
  goKelimeBilgi->Show();
}

// 8.1. A dictionary word not found before: its letters fly (oyunModu 7).
void OyunYK::YeniEkstraKelime(const std::string& x) {
  iPatlaSay = 0;
  fSay = 0;
  if (iExtraIlkBalon <= 6 && extraKelimeler == "*") {
    BalonMesaj(6, 4, sYaz[22]);
    ++iExtraIlkBalon;
    engine->Pref().SetInt("ilkExt", iExtraIlkBalon);
  }
  txSonAcilanKelime->Text().Set(x);
  EkstraKelimeGoster(*this, x);
  oyunModu = OyunModu::EkstraHarfler;
  titreSay = 0;
  AcilanKelimeListesiGuncelle(x);
}

// 8.3. The refusal: the video offer's balloon and a red flash.
void OyunYK::SecimReddedildi(size_t xHarf) {
  if (xHarf >= 3 && !goExtraBalon->ActiveSelf()) BalonMesaj(3, 3, btnBedavaDamla->ActiveSelf() ? sYaz[51] : sYaz[17]);
  // A refused word (two letters or more) shakes with the refusal's sound.
  const bool kelimeMi = secilenler.size() >= 2;
  for (const Vec3& sel : secilenler) {
    Kutu(static_cast<int>(sel.z)).RenkVer(1);
    if (kelimeMi) Kutu(static_cast<int>(sel.z)).Salla();
  }
  if (kelimeMi) SesCal("Hata");
}

// 9. Finish: the selection line and the selection go.
void OyunYK::SecimiBitir() {
  LineRenderer& line = cizgi->Line();
  if (line.points.size() > 1) line.points.resize(1);
  secilenler.clear();
  if (oyunModu != OyunModu::KelimePatliyor && oyunModu != OyunModu::EkstraHarfler) {
    cevap->Text().Set("");
    txKelimeSayisi->Text().Set(std::to_string(kalanKelimeler.size()));
  } else if (oyunModu == OyunModu::EkstraHarfler) {
    txKelimeSayisi->Text().Set(std::to_string(kalanKelimeler.size()));
  }
}

void OyunYK::SonKelimeGoster(const std::string& x) {
  txSonAcilanKelime->Text().Set(x);
  txSonAcilanKelime->localPosition = {49.0f * utf8::HarfSay(x) + 3, -3, 0};
  goKelimeBilgi->Show();
}

int OyunYK::SayiOku(const std::string& iki) {
  if (iki.size() != 2 || iki[0] < '0' || iki[0] > '9' || iki[1] < '0' || iki[1] > '9') return -1;
  return (iki[0] - '0') * 10 + (iki[1] - '0');
}

void OyunYK::EkstraHarfUcusu() {
  if (fSay <= 0.04f) return;
  const size_t kutuSay = cevapSecilenKutular.size() / 3;
  if (static_cast<size_t>(iPatlaSay) < kutuSay) {
    const std::string iki = cevapSecilenKutular.substr(3 * static_cast<size_t>(iPatlaSay) + 1, 2);
    int b = SayiOku(iki);
    if (b < 0 || b >= 63) {
      Log("HATA : " + iki + " - " + cevapSecilenKutular);
    } else {
      SceneObject* harf = ucanHarf[static_cast<size_t>(iUHarfSira % 20)];
      harf->SetParent(goKanvas);
      harf->localScale = {0.00208f, 0.00208f, 1};
      harf->SetWorldPosition(goKutuHarf[static_cast<size_t>(b)]->WorldPosition());
      harf->Show();
      if (static_cast<size_t>(iPatlaSay) < patlama.size()) {
        patlama[static_cast<size_t>(iPatlaSay) % 15]->SetWorldPosition(harf->WorldPosition());
        patlama[static_cast<size_t>(iPatlaSay) % 15]->Particles().Play();
      }
      SesCal("Extra Harf");
      harf->Text().color = {0.77254903f, 0.9254902f, 0, 0.9019608f};
      harf->Text().Set(Kutu(b).Harf());
      if (auto* u = harf->GetBehaviour<UcanHarfKod>()) {
        u->ilkHarfMi = iPatlaSay == 0;
        u->damlayaMi = false;
        u->vHedefMevki = imCemberIbre->WorldPosition();
      }
      if (labirentBolumMu && b <= 55 && std::find(maskotYol.begin(), maskotYol.end(), b) == maskotYol.end())
        Kutu(b).VidaliOl(true);
    }
    ++iPatlaSay;
    ++iUHarfSira;
  } else {
    cevapSecilenKutular.clear();
    oyunModu = OyunModu::Oyunda;
    txSonAcilanKelime->localPosition = {49.0f * utf8::HarfSay(txSonAcilanKelime->Text().text) + 3, -3, 0};
    cevap->Text().Set("");
    goKelimeBilgi->Show();
    txKelimeSayisi->Text().Set(std::to_string(kalanKelimeler.size()));
    if (labirentBolumMu) KutulariKaydet(iOyunCesit);
  }
  fSay = 0;
}

}  // namespace lr
