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
  o.GösterKaybetEfekt(yer, 2.5f, "");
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
  // 1. The selected boxes go back to idle.
  for (const Vec3& s : secilenler) {
    int n = static_cast<int>(s.z);
    if (n >= 0 && n < 63 && kutuKod[static_cast<size_t>(n)]) kutuKod[static_cast<size_t>(n)]->NormalOl();
  }
  const std::string s = cevap->Text().text;
  const std::string t = Yildizsiz(cevapSecilenKutular);
  const size_t sHarf = utf8::HarfSay(s);
  const std::string w0 = kalanKelimeler.empty() ? "" : kalanKelimeler[0];
  const std::string p0 = kalanKelimeNolar.empty() ? "" : kalanKelimeNolar[0];
  const size_t w0Harf = utf8::HarfSay(w0);

  // 2. Near misses.
  bool kabul = false;
  if (sHarf >= 3 && !w0.empty()) {
    if (sHarf == w0Harf + 1 && BasliyorMu(s, w0)) kabul = true;
    if (w0Harf == sHarf + 1 && BasliyorMu(p0, t) &&
        ((sDil == "ENG" && BitiyorMu(w0, "S")) || (sDil == "TUR" && (BitiyorMu(w0, "MEK") || BitiyorMu(w0, "MAK")))))
      kabul = true;
  }
  if (siradakiniPatlatMi && !w0.empty()) kabul = true;
  if (kabul) cevap->Text().Set(w0);
  // 3. The automatic entry.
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
    // 5. A level word.
    cevapDogruKutular = kalanKelimeNolar[static_cast<size_t>(i)];
    const size_t k = cevapDogruKutular.size() / 2;
    size_t tutan = 0;
    if (!kabul && !otoPatlaMi) {
      for (size_t j = 0; j < k; ++j)
        if (cevapSecilenKutular.find("*" + cevapDogruKutular.substr(2 * j, 2)) != std::string::npos) ++tutan;
    }
    const size_t uzunluk = utf8::HarfSay(metin);
    if (kabul || otoPatlaMi || tutan + 1 >= uzunluk) {
      for (size_t j = 0; j < k; ++j) {
        int b = SayiOku(cevapDogruKutular.substr(2 * j, 2));
        if (b >= 0 && b < 63) Kutu(b).durum = 1;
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
    } else {
      baskaYerde = true;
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
  } else if (!w0.empty()) {
    // 6. The beginning of the current word traced on its own first boxes.
    if (sHarf >= 5 && sHarf < w0Harf && BasliyorMu(w0, s) && p0.substr(0, 6) == t.substr(0, 6)) {
      if (ipucuHarfSay < static_cast<int>(sHarf)) {
        ipucuHarfSay = static_cast<int>(sHarf);
        engine->Pref().SetInt("ihs" + std::to_string(iOyunCesit), ipucuHarfSay);
        IpucuCiz(3);
      }
      std::string dolu = s;
      for (size_t j = sHarf; j < w0Harf; ++j) dolu += "•";
      txYardimBalon->Text().Set(sDil == "TUR" ? "Cevabınız Eksik !\n" + dolu + "\n( " + std::to_string(w0Harf) +
                                                    " Harfli Olmalı )"
                                              : dolu + "\nMust be " + std::to_string(w0Harf) + " letters ");
      goYardimBalon->Show();
      GösterKaybetEfekt(goYardimBalon, static_cast<float>(w0Harf) * 0.1f + 2, "Hata");
    }
  }
  // 7. Tutorial balloons.
  if (iOyunCesit == 0) {
    if (veri.Level() == 1) BalonMesaj(2, 4, sYaz[12]);
    if (veri.Level() == 2) BalonMesaj(3, 4, btnBedavaDamla->ActiveSelf() ? sYaz[51] : sYaz[17]);
  }
  // 8. Extra words.
  if (baskaYerde || sirasiz || i == -1) {
    const std::string x = metin;
    const size_t xHarf = utf8::HarfSay(x);
    const bool bilinen = extraKelimeler.find("*" + x + "*") != std::string::npos;
    bool uctu = false;
    if (xHarf >= 3) {
      if (bilinen) {
        for (const Vec3& sel : secilenler) Kutu(static_cast<int>(sel.z)).RenkVer(2);
        cevapSecilenKutular.clear();
        SonKelimeGoster(x);
        EkstraKelimeGoster(*this, x);
      } else if (baskaYerde) {
        SonKelimeGoster(x);
      } else if (KelimeGecerliMi(x)) {
        iPatlaSay = 0;
        fSay = 0;
        if (iExtraIlkBalon <= 6 && extraKelimeler == "*") {
          BalonMesaj(6, 4, sYaz[22]);
          ++iExtraIlkBalon;
          engine->Pref().SetInt("ilkExt", iExtraIlkBalon);
        }
        txSonAcilanKelime->Text().Set(x);
        EkstraKelimeGoster(*this, x);
        oyunModu = 7;
        titreSay = 0;
        AcilanKelimeListesiGuncelle(x);
        uctu = true;
      }
    } else if (xHarf == 2) {
      BalonMesaj(7, 3, sYaz[21]);
    }
    if (!uctu) {
      if (!bilinen) {
        if (xHarf >= 3 && !goExtraBalon->ActiveSelf())
          BalonMesaj(3, 3, btnBedavaDamla->ActiveSelf() ? sYaz[51] : sYaz[17]);
        // A refused word (two letters or more) shakes with the refusal's sound.
        const bool kelimeMi = secilenler.size() >= 2;
        for (const Vec3& sel : secilenler) {
          Kutu(static_cast<int>(sel.z)).RenkVer(1);
          if (kelimeMi) Kutu(static_cast<int>(sel.z)).Salla();
        }
        if (kelimeMi) SesCal("Hata");
      }
      cevapSecilenKutular.clear();
      goKelimeBilgi->Show();
    }
  }
  // 9. Finish.
  LineRenderer& line = cizgi->Line();
  if (line.points.size() > 1) line.points.resize(1);
  secilenler.clear();
  if (oyunModu != 3 && oyunModu != 7) {
    cevap->Text().Set("");
    txKelimeSayisi->Text().Set(std::to_string(kalanKelimeler.size()));
  } else if (oyunModu == 7) {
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
    oyunModu = 1;
    txSonAcilanKelime->localPosition = {49.0f * utf8::HarfSay(txSonAcilanKelime->Text().text) + 3, -3, 0};
    cevap->Text().Set("");
    goKelimeBilgi->Show();
    txKelimeSayisi->Text().Set(std::to_string(kalanKelimeler.size()));
    if (labirentBolumMu) KutulariKaydet(iOyunCesit);
  }
  fSay = 0;
}

}  // namespace lr
