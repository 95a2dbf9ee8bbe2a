// The content loading chain (levels, dictionary, questions, bonus levels) and
// the mapping of level numbers to level lines.
#include <stdexcept>
#include <utility>

#include "core/OyunYK.h"
#include "core/SozlukOzeti.h"
#include "engine/Log.h"

namespace lr {

namespace {
// Positions of the edition's files in `txAssetler`.
struct AssetIndex {
  size_t levels, dictionary, questions, bonus;
};
AssetIndex IndexFor(const std::string& dil) {
  if (dil == "ENG") return {2, 1, 0, 3};
  return {5, 4, 7, 6};
}
}  // namespace

// An index past the end gives one shared empty asset, so a short txAssetler never leads to a read
// beyond the vector.
const TextAsset& OyunYK::Asset(size_t i) const {
  static const TextAsset kNone;
  return i < txAssetler.size() ? txAssetler[i] : kNone;
}

void OyunYK::YuklemeHatasiEkle(const std::string& satir) {
  // Each note once: the level file is read again at every press of Play
  // while it is incomplete, and the label must not grow with every press.
  const std::string& metin = txYuklemeHata->Text().text;
  if (metin.find(satir) != std::string::npos) return;
  txYuklemeHata->Text().Set(metin + satir);
}

// Returns the first lack found, or an empty text when the content is whole. The total alone does
// not prove that: lists of 500, 0 and 300 add up to 800, yet bolumText throws on the empty one, so
// each list is checked as well.
std::string OyunYK::BolumEksigi(bool turkce) const {
  if (bolum.Toplam() != static_cast<size_t>(iAssetdekiBolumSay))
    return turkce ? std::to_string(bolum.Toplam()) + " bölüm var, " + std::to_string(iAssetdekiBolumSay) + " olmalı"
                  : std::to_string(bolum.Toplam()) + " levels instead of " + std::to_string(iAssetdekiBolumSay);
  for (const auto& [ad, liste] : {std::pair<const char*, const std::vector<std::string>*>{"ilk", &bolum.ilk},
                                  {"ekN", &bolum.ekN},
                                  {"ekHLP", &bolum.ekHLP}})
    if (liste->empty()) return turkce ? std::string(ad) + " listesi boş" : "the list " + std::string(ad) + " is empty";
  return "";
}

void OyunYK::BolumOku() {
  fYuklendi = 45;
  std::string err;
  if (IcerikOku(Asset(IndexFor(sDil).levels).text, bolum, &err)) {
    // Well-formed, but the game can only play the whole level content.
    const std::string eksik = BolumEksigi(false);
    sBolumHatasi = BolumEksigi(TurkceMi());
    if (!eksik.empty()) {
      Log("Bölüm Okuma HATASI: " + eksik);
      YuklemeHatasiEkle("* Levels: " + eksik + "\n");
    }
    UIGuncelle();
  } else {
    Log("Bölüm Okuma HATASI: " + err);
    sBolumHatasi = TurkceMi() ? "okunamıyor" : "not readable";
    YuklemeHatasiEkle("* Levels: Error\n");
    fYuklendi = 45;
    UIGuncelle();
  }
  SozlukOku();
}

void OyunYK::SozlukOku() {
  fYuklendi = 55;
  Log("SözlükOku");
  std::string err;
  const std::string& metin = Asset(IndexFor(sDil).dictionary).text;
  bool tamam;
  if (sozluk_ozeti::OzetMi(metin)) {  // the compact form, searched in place
    size_t sayi = 0;
    err = sozluk_ozeti::Denetle(metin, &sayi);
    tamam = err.empty();
    if (tamam) {
      sozluk = Sozluk();
      sozluk.ozet = metin;
      sozluk.ozetKelimeSayisi = sayi;
    }
  } else {
    tamam = IcerikOku(metin, sozluk, &err);
  }
  if (!tamam) {
    Log("Sözlük Okuma HATASI: " + err);
    YuklemeHatasiEkle("* Dictionary: Error\n");
    fYuklendi = 55;
  }
  SozlukYenilendi();
  SoruOku();
}

void OyunYK::SoruOku() {
  fYuklendi = 65;
  std::string err;
  if (!IcerikOku(Asset(IndexFor(sDil).questions).text, soru, &err)) {
    Log("Soru Okuma HATASI: " + err);
    YuklemeHatasiEkle("* Questions: Error\n");
    fYuklendi = 65;
  }
  BonusBolumOku();
}

void OyunYK::BonusBolumOku() {
  fYuklendi = 75;
  std::string err;
  if (!IcerikOku(Asset(IndexFor(sDil).bonus).text, bonus, &err)) {
    YuklemeHatasiEkle("* Extra Levels: Error\n");
    // Without readable bonus levels the saved bonus board and its word lists are reset; a lone
    // star is the form of an empty list.
    veri.kutuBonusBlm.clear();
    veri.silKelimeBonusBlm = "*";
    veri.extKelimeBonusBlm = "*";
    Log("Extra Bölüm Okuma HATASI: " + err);
    fYuklendi = 75;
  }
}

std::string OyunYK::bolumText(int iBlm, bool bonusMu) const {
  auto kes = [](const std::string& s) {
    auto bar = s.find('|');
    return bar == std::string::npos ? s : s.substr(0, bar);
  };
  if (bonusMu) {
    if (iBlm >= 0 && iBlm < static_cast<int>(bonus.bolum.size())) return kes(bonus.bolum[static_cast<size_t>(iBlm)]);
    return "";
  }
  const int ilk = static_cast<int>(bolum.ilk.size());
  if (iBlm < ilk) {
    if (iBlm < 0) throw std::out_of_range("level number below 0");
    return kes(bolum.ilk[static_cast<size_t>(iBlm)]);
  }
  const int b = iBlm - ilk + 1;
  Log("BölümText - iNo: " + std::to_string(b));
  const std::vector<std::string>* liste;
  int index;
  if (TurkceMi()) {
    if (b % 2 == 1) {
      liste = &bolum.ekN;
      index = (b - 1) / 2;
    } else {
      liste = &bolum.ekHLP;
      index = b / 2 - 1;
    }
  } else if (b % 4 != 0) {
    liste = &bolum.ekN;
    index = b - b / 4 - 1;
  } else {
    liste = &bolum.ekHLP;
    index = b / 4 - 1;
  }
  if (liste->empty()) throw std::out_of_range("empty extension level list");
  Log("BölümText - 2 ");
  return kes((*liste)[static_cast<size_t>(index) % liste->size()]);
}

}  // namespace lr
