// The topic line of question, maze and password levels, the questions of
// words, and the list of opened words.
#include <algorithm>

#include "core/OyunYK.h"
#include "core/Utf8.h"
#include "engine/Log.h"

namespace lr {

// Builds the text and leaves setting it to the caller; a level of none of the three kinds gives an
// empty text.
std::string OyunYK::KonuyaKelimeYaz(const std::string& sKlm, int acikHarfSay, bool efektMi) {
  if (efektMi) txKonu->localScale = {0.1f, 0.1f, 0.1f};
  if (herSeyMi || labirentBolumMu) {
    std::string q = kelimeSorulari.empty() ? "" : kelimeSorulari[0];
    const bool soruVar = utf8::HarfSay(q) > 1;
    std::vector<std::string> h = utf8::Harfler(sKlm);
    std::string maske;
    // Letters already opened are shown first of all. With 5 words left and none open, KALEM
    // without a question shows as K•••M, with a question as K••••, and with a question in a maze
    // as •••••. With 3 words left and no question the last letter is hidden too.
    for (size_t i = 0; i < h.size(); ++i) {
      bool gizle;
      if (static_cast<int>(i) < acikHarfSay) {
        gizle = false;
      } else if (i == 0) {
        gizle = soruVar && (labirentBolumMu || kalanKelimeler.size() <= 4);
      } else {
        gizle = soruVar || i + 1 != h.size() || kalanKelimeler.size() < 4;
      }
      maske += gizle ? "•" : h[i];
    }
    if (!soruVar) TEST_MODU = false;
    return sYaz[28] + maske + (soruVar ? "\n" + q : "");
  }
  if (parolaBolumMu) {
    for (size_t pos; (pos = sParolaKonu.find("//")) != std::string::npos;) sParolaKonu.replace(pos, 2, "\n");
    // Splits at each < into mode, title and text; missing parts become empty and parts after the
    // third are ignored.
    std::vector<std::string> parca;
    for (size_t start = 0;;) {
      size_t lt = sParolaKonu.find('<', start);
      parca.push_back(sParolaKonu.substr(start, lt == std::string::npos ? std::string::npos : lt - start));
      if (lt == std::string::npos) break;
      start = lt + 1;
    }
    while (parca.size() < 3) parca.push_back("");
    const std::string& mod = parca[0];
    const std::string& baslik = parca[1];
    const std::string& metin = parca[2];
    // Words are sought in an upper-case copy. The masked places are then carried back by index,
    // which keeps the original letter case and needs both texts to line up letter by letter.
    std::vector<std::string> buyuk = utf8::Harfler(BuyukHarfeDonustur(metin, sDil == "ENG"));
    size_t enUzun = 3;
    for (auto& k : kalanKelimeler) enUzun = std::max(enUzun, utf8::HarfSay(k));
    // Longest words first: masking ALE before KALEM would turn the latter into K•••M, and it would
    // no longer be found.
    for (size_t L = enUzun; L >= 3; --L) {
      for (size_t w = 0; w < kalanKelimeler.size(); ++w) {
        std::vector<std::string> kel = utf8::Harfler(kalanKelimeler[w]);
        if (kel.size() != L) continue;
        std::vector<std::string> yerine;
        if (w == 0) {
          // The current word shows at least its first letter, the other words none.
          size_t n = std::clamp<size_t>(static_cast<size_t>(std::max(acikHarfSay, 1)), 1, L);
          for (size_t i = 0; i < L; ++i) yerine.push_back(i < n ? kel[i] : "•");
        } else {
          yerine.assign(L, "•");
        }
        for (size_t i = 0; i + L <= buyuk.size(); ++i) {
          if (std::equal(kel.begin(), kel.end(), buyuk.begin() + static_cast<long>(i))) {
            std::copy(yerine.begin(), yerine.end(), buyuk.begin() + static_cast<long>(i));
            i += L - 1;
          }
        }
      }
    }
    std::vector<std::string> orj = utf8::Harfler(metin);
    std::string cikti;
    for (size_t i = 0; i < orj.size(); ++i) cikti += (i < buyuk.size() && buyuk[i] == "•") ? "•" : orj[i];
    auto ilksiz = [](const std::string& s) { return utf8::Birlestir(utf8::Harfler(s), 1); };
    if (mod == "0") return "﴾ " + baslik + " ﴿" + "\n" + cikti;
    if (mod == "1") return ilksiz(cikti) + "\n" + "﴾ " + baslik + " ﴿";
    if (mod == "3") return ilksiz(cikti) + "\n" + baslik;
    return baslik + "\n" + cikti;
  }
  return "";
}

// The question is the entry right after the word in soru.liste, and the search uses the
// substituted form stored there. A question may hold variants split by bars; iSira counts them
// from 1, so with a|b|c a 2 gives b, while 0 or 4 falls back to a.
std::string OyunYK::KelimeninSorusu(const std::string& sKelime, int iSira) {
  const std::string aranan = YaziDegistir(sKelime, true);
  auto it = std::find(soru.liste.begin(), soru.liste.end(), aranan);
  if (it == soru.liste.end()) {
    TEST_MODU = false;
    Log(sKelime + " >> Kelimenin Sorusu BULUNAMADI !!!");
    return "# ERROR #01#";
  }
  ++it;
  std::string giris = it == soru.liste.end() ? "" : *it;
  if (utf8::HarfSay(giris) > 2) {
    std::string duz = YaziDegistir(giris, false);
    if (duz.find('|') == std::string::npos) return duz;
    std::vector<std::string> parca;
    for (size_t start = 0;;) {
      size_t bar = duz.find('|', start);
      parca.push_back(duz.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    size_t i = iSira >= 1 && static_cast<size_t>(iSira) <= parca.size() ? static_cast<size_t>(iSira) - 1 : 0;
    return parca[i];
  }
  TEST_MODU = false;
  Log(std::to_string(utf8::HarfSay(giris)) + " " + giris);
  Log(sKelime + " >> Kelimenin Sorusu Çok Kısa !!!");
  return "# ERROR #02#";
}

void OyunYK::KonuButon() {
  if (oyunModu != OyunModu::Oyunda) return;
  BalonMesaj(1, 3, sYaz[parolaBolumMu ? 13 : (labirentBolumMu || herSeyMi) ? 14 : 16]);
}

// Puts a new word at the front, so *ALE* and KAR give *KAR*ALE*. An empty sKlm only rebuilds the
// known words and the label from the saved list.
void OyunYK::AcilanKelimeListesiGuncelle(const std::string& sKlm) {
  std::string* liste = iOyunCesit == 4 ? &veri.extKelimeBonusBlm
                       : (iOyunCesit == 1 || iOyunCesit == 2) ? &veri.extKelimeRast
                                                              : &veri.extKelime;
  std::string s = liste->empty() ? "*" : *liste;
  if (!sKlm.empty()) {
    s = "*" + sKlm + s;
    // The newest word is in front, so the 500-byte limit drops the oldest.
    s = s.substr(0, 500);
    *liste = s;
  }
  // The saved list stays as it was written; what the player sees and what
  // counts as already found are only the words the current dictionary
  // holds, so a list saved by an older edition never shows (or flashes
  // green for) a word since taken out, such as a slur.
  std::vector<std::string> parca;
  // Stars on both sides let EkstraKelimeKontrol match whole words only. With no valid word this
  // stays a lone star, which YeniEkstraKelime tests for.
  std::string bilinen = "*";
  std::string govde = s.empty() ? s : s.substr(1);
  for (size_t start = 0;;) {
    size_t star = govde.find('*', start);
    std::string w = govde.substr(start, star == std::string::npos ? std::string::npos : star - start);
    if (!w.empty() && KelimeGecerliMi(w)) {
      bilinen += w + "*";
      parca.push_back(std::move(w));
    }
    if (star == std::string::npos) break;
    start = star + 1;
  }
  extraKelimeler = bilinen;
  std::string etiket;
  for (size_t i = 0; i < parca.size() && i < 18; ++i) {
    if (utf8::HarfSay(parca[i]) <= 1) continue;
    if (i != 0) etiket += "\n";
    etiket += parca[i];
  }
  if (utf8::HarfSay(etiket) <= 1) etiket = sYaz[10] + "\n";
  txAcilanKelimeListesi->Text().Set(etiket);
  txSonAcilanKelime->Text().Set(parca.empty() ? "" : parca[0]);
}

}  // namespace lr
