// The board snapshot (three characters per box: letter, column, target
// row) and the clearing of the snapshots and word lists of every level kind.
#include <algorithm>
#include <stdexcept>

#include "core/KutuKod.h"
#include "core/OyunYK.h"
#include "core/Utf8.h"
#include "engine/Engine.h"

namespace lr {

// Resets the working copies and the record's fields together, since a board and its found words
// must match.
void OyunYK::KutuKayitlariTemizle() {
  kutuKaydi.clear();
  silinenKelimeler = "*";
  extraKelimeler = "*";
  veri.kutuK.clear();
  veri.kutuKrast.clear();
  veri.kutuBonusBlm.clear();
  // A lone star is the empty list: new words go in front of it and are searched for as *word*.
  veri.silKelime = veri.silKelimeRast = veri.silKelimeBonusBlm = "*";
  veri.extKelime = veri.extKelimeRast = veri.extKelimeBonusBlm = "*";
  Prefs& p = engine->Pref();
  p.SetFloat("DamlaSulamaDakika", static_cast<float>(veri.dakika));
  p.SetFloat("OynaKazanDakika", static_cast<float>(veri.dakika));
  p.SetString("DamlaSulamaTarih", "***");
  p.SetString("OynaKazanTarih", "***");
  p.SetInt("hcblm", veri.bolum);
  // These are the counts IpucuCiz(3) reads; left over, they would draw old hints on a new board.
  for (int k = 0; k <= 4; ++k) p.SetInt("ihs" + std::to_string(k), 0);
}

}  // namespace lr

namespace lr {

// Writes 63 boxes of three characters, 189 in all, the length the loader demands: K in column 3
// with target row 5 gives K35, a hidden box *--. Modes other than 0 and 4 only refresh kutuKaydi.
void OyunYK::KutulariKaydet(int iMod) {
  kutuKaydi.clear();
  for (int b = 0; b <= 62; ++b) {
    const KutuKod& k = Kutu(b);
    if (kutu[static_cast<size_t>(b)]->ActiveSelf()) {
      std::string h = k.Harf();
      // A box without a letter still needs its character, or each later box would be read from the
      // wrong place.
      if (h.empty()) h = " ";
      kutuKaydi += h + std::to_string(k.konumX % 10) + std::to_string(std::clamp(k.yeniY, 0, 9));
    } else {
      kutuKaydi += "*--";
    }
  }
  // The found words go into the record together with the board they belong to.
  if (iMod == 0) {
    veri.kutuK = kutuKaydi;
    veri.silKelime = silinenKelimeler;
  }
  if (iMod == 4) {
    veri.kutuBonusBlm = kutuKaydi;
    veri.silKelimeBonusBlm = silinenKelimeler;
  }
}

void OyunYK::KutulariKayittanYukle(int iCesit) {
  kutuKaydi = (iCesit == 1 || iCesit == 2) ? veri.kutuKrast : iOyunCesit == 4 ? veri.kutuBonusBlm : veri.kutuK;
  iYuklenenKutuSayisi = 0;
  std::vector<std::string> h = utf8::Harfler(kutuKaydi);
  const bool kullanilir = h.size() == 189 && tumKelimeler.size() >= kalanKelimeler.size() &&
                          (kalanKelimeler.size() < tumKelimeler.size() || labirentBolumMu);
  if (!kullanilir) {
    BasaAlButon();
    return;
  }
  auto rakam = [](const std::string& c) {
    if (c.size() != 1 || c[0] < '0' || c[0] > '9') throw std::invalid_argument("snapshot digit unreadable: " + c);
    return c[0] - '0';
  };
  for (int b = 0; b <= 62; ++b) {
    const size_t i = 3 * static_cast<size_t>(b);
    KutuKod& k = Kutu(b);
    SceneObject* o = kutu[static_cast<size_t>(b)];
    if (h[i] == "*") {
      o->Hide();
      continue;
    }
    ++iYuklenenKutuSayisi;
    o->Show();
    k.HarfYaz(h[i]);
    k.konumX = rakam(h[i + 1]);
    k.yeniY = rakam(h[i + 2]);
    k.konumY = ebatY - 1;
    o->localScale = {fKutuScaleX, fKutuScaleY, 1};
    if (k.ilkY < 8) {
      k.bekleSay = 0;
      o->localPosition = {static_cast<float>(k.konumX), static_cast<float>(k.ilkY), 0.7f - 0.1f * (b % 8)};
    } else {
      SceneObject* m = goIsaretGK[static_cast<size_t>(b - 56)];
      m->localPosition.x = goKutuHarf[static_cast<size_t>(b)]->WorldPosition().x;
      m->Show();
      if (k.yeniY <= 7) {
        k.bekleSay = 0.25f;
        o->localPosition = {static_cast<float>(k.konumX), static_cast<float>(ebatY - 1), 0};
      }
    }
    o->localScale = {fKutuScaleX * 0.001f, fKutuScaleY * 0.001f, 1};
    k.durum = KutuDurumu::Geliyor;
  }
}

}  // namespace lr
