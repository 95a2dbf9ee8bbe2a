// Opening a level: the game start sequence, the level line, the board
// layout, the words and their paths, and the fresh board or the snapshot.
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/KutuKod.h"
#include "core/OyunYK.h"
#include "core/Utf8.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "extras/CicekKod.h"
#include "extras/ParmakKod.h"
#include "extras/ZarfKod.h"
#include "services/PlayServis.h"

namespace lr {

namespace {

struct Yerlesim {
  float tabloOlcek, zeminX, zeminY, tabloX, tabloY, zeminKonumY;
};

// Board layout by size; the last row is every other width.
Yerlesim YerlesimBul(int x, int y, bool& degisti) {
  degisti = true;
  switch (x) {
    case 3: return y == 3 ? Yerlesim{376, 150.7f, 118, -588, -549, 30} : Yerlesim{360, 145, 150, -563, -739, -5};
    case 4: return y == 4 ? Yerlesim{292, 156.2f, 121.6f, -604, -580, 15} : Yerlesim{292, 156.2f, 152, -604, -748, -5};
    case 5: return y == 5 ? Yerlesim{242, 162, 125.8f, -623, -630, -15} : Yerlesim{242, 162, 150.8f, -623, -741, -5};
    case 6: return y == 6 ? Yerlesim{210, 168.4f, 130.8f, -645, -630, 11} : Yerlesim{210, 168.4f, 152, -645, -750, -5};
    case 7: return y == 7 ? Yerlesim{181, 172.5f, 132, -664, -630, 15} : Yerlesim{181, 172.5f, 149.6f, -664, -735, 0};
    default: degisti = false; return {0, 0, 0, 0, 120, 120};
  }
}

bool Rakam(const std::string& s) { return s.size() == 1 && s[0] >= '0' && s[0] <= '9'; }

}  // namespace

bool OyunYK::TahtadaMi(int b) const {
  if (b < 0 || b > 62) return false;
  if (b >= 56) return gizliKutuVarMi && b - 56 < ebatX;
  return b / 8 < ebatX && b % 8 < ebatY;
}

int OyunYK::YolKutusu(const std::string& yol, size_t k) const {
  if (yol.size() < 2 * k + 2) throw std::out_of_range("path too short");
  char a = yol[2 * k], b = yol[2 * k + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') throw std::invalid_argument("path is not digits");
  return (a - '0') * 10 + (b - '0');
}

Task OyunYK::OyunBaslatAdimlari() {
  tablo->Hide();
  panelGecis->Show();
  imGecisLogo->Image().fill = 0.1f;
  while (imGecisLogo->Image().fill < 1) {
    imGecisLogo->Image().fill += 0.1f;
    co_await WaitGameSeconds((1 - imGecisLogo->Image().fill) * 0.1f);
  }
  try {
    if (iOyunCesit == 4) {
      if (veri.bonusBolum <= 0) veri.bonusBolum = 1;
      BolumAc(veri.bonusBolum);
    } else if (iOyunCesit == 1 || iOyunCesit == 2) {
      // The random replay opens a level already finished (kept across runs).
      if (veri.rastBolum < 1 || veri.rastBolum >= veri.Level()) veri.rastBolum = RastgeleBolumSec();
      if (veri.rastBolum >= 1) {
        BolumAc(veri.rastBolum);
      } else {
        panelOyun->Hide();
        panelMenu->Show();
        oyunModu = OyunModu::Menu;
      }
    } else if (iOyunCesit == 0) {
      if (engine->Pref().GetInt("bolumhata", 0) == 1) KayitlariYenileGuncelle();
      if (!BolumlerTamamMi()) {
        BolumOku();
        // Play cannot open a level: say why instead of returning in silence.
        if (!BolumlerTamamMi())
          UstBalon(10, TurkceMi() ? "Bölüm dosyası bozuk (" + sBolumHatasi + "). Lütfen oyunu yeniden yükleyin."
                                     : "The level file is damaged (" + sBolumHatasi + "). Please reinstall the game.");
      } else if (oyunModu == OyunModu::Menu) {
        goBonusBlmYazi->Hide();
        goBolumSimgeOyn->Show();
        goHediye3ipucuYazi->Hide();
        txKonu->Text().Set("");
        txSonAcilanKelime->Text().Set("");
        txKelimeSayisi->Text().Set("");
        UIGuncelle();
        panelOyun->Show();
        panelMenu->Hide();
        bilgiEkraniMi = false;
        bolumDegisBtn->Hide();
        silinenKelimeler = veri.silKelime;
        extraKelimeler = veri.extKelime;
        kutuKaydi = veri.kutuK;
        iOyunCesit = 0;
        BolumAc(veri.Level());
        JetonYaziGuncelle();
        UIGuncelle();
        if (gps && gps->GirisYapildiMi()) RekorlariYolla();
      }
    }
  } catch (const std::exception& e) {
    Log(std::string("Oyun başlatılamadı: ") + e.what());
    panelOyun->Hide();
    panelMesaj->Hide();
    panelPopup->Hide();
    panelPolitika->Hide();
    panelGecis->Hide();
    panelMenu->Show();
    oyunModu = OyunModu::Menu;
  }
  co_await WaitGameSeconds(0.2f);
  panelGecis->Hide();
  tablo->Show();
}

void OyunYK::OyunBaslat() { StartSequence(OyunBaslatAdimlari()); }

void OyunYK::BolumAc(int bolumNo) {
  try {
    BolumAcAdimlari(bolumNo);
  } catch (const BozukBolum&) {
    BozukBolumIsle();
  } catch (const std::exception& e) {
    Log(std::string("Bölüm açılırken hata oluştu !!! ") + e.what());
    engine->Pref().SetInt("bolumhata", 1);
    KutuKayitlariTemizle();
    oyunModu = OyunModu::Oyunda;
    MenuButon();
    IkinciHatadaAtla();
  }
}

// A level of the sequence that fails to open a second time in a row is
// skipped, as a broken word entry is: reloading the content cannot mend a
// bad line, and the player would stay at that level for good.
void OyunYK::IkinciHatadaAtla() {
  if (iOyunCesit != 0) return;
  Prefs& p = engine->Pref();
  if (p.GetInt("hataliblm", 0) == veri.Level()) {
    Log("HATALI BÖLÜM >> ATLANIYOR");
    veri.bolum = Gizle(veri.Level() + 1);
  } else {
    p.SetInt("hataliblm", veri.Level());
  }
}

void OyunYK::BozukBolumIsle() {
  oyunModu = OyunModu::Oyunda;
  MenuButon();
  Prefs& p = engine->Pref();
  int hatali = p.GetInt("hataliblm", 0);
  Log("HATALI BÖLÜM");
  if (hatali == veri.Level()) {
    Log("HATALI BÖLÜM >> ATLANIYOR");
    veri.bolum = Gizle(veri.Level() + 1);
  } else {
    KayitlariYenileGuncelle();
    Log("HATALI BÖLÜM >> Bölüm kaydı yeniden alınıyor");
    p.SetInt("hataliblm", veri.Level());
  }
}

TaskId OyunYK::BolumGorevi(Task t) {
  std::erase_if(bolumGorevleri_, [this](TaskId id) { return !SequenceRunning(id); });
  const TaskId id = StartSequence(std::move(t));
  if (SequenceRunning(id)) bolumGorevleri_.push_back(id);
  return id;
}

void OyunYK::BolumGorevleriniDurdur() {
  // A task that opened this level itself (the level end) stops once it next
  // waits; it has nothing left to do by then.
  for (TaskId id : std::exchange(bolumGorevleri_, {})) StopSequence(id);
}

void OyunYK::BolumAcAdimlari(int bolumNo) {
  BolumGorevleriniDurdur();
  ++iBolumNesli;
  const uint64_t nesil = iBolumNesli;
  // 1-2. The line.
  ipucuCizgi->Hide();
  if (goExtraBalon->Parent() == goKanvas) goExtraBalon->SetParent(panelOyun);  // back from over the menu
  if (iOyunCesit == 3) bolumNo += 250;
  const std::vector<std::string> alan = BolumSatiriAlanlari(bolumNo);
  // 3. Too few fields.
  if (alan.size() < 4) {
    engine->Pref().SetInt("bolumhata", 1);
    oyunModu = OyunModu::Oyunda;
    MenuButon();
    IkinciHatadaAtla();
    return;
  }
  // 4-6. Header digits.
  AcilanKelimeListesiGuncelle("");
  const std::vector<std::string> baslik = utf8::Harfler(alan[1]);
  if (baslik.size() < 2 || !Rakam(baslik[0]) || !Rakam(baslik[1])) {
    BaslikHatasi();
    return;
  }
  TabloBoyutu(baslik[0][0] - '0', baslik[1][0] - '0');
  // 7-8. Timers and the level kind.
  titreSay = 0;
  bolumSonuSay = 0;
  panelBolumSonu->Hide();
  engine->timeScale = 1;
  const std::string labirentHarfleri = BolumTuru(utf8::Birlestir(baslik, 2));
  BolumDurumunuSifirla(bolumNo);  // 9-11
  TabloYerlesimi();               // 12
  LabirentKutulari(labirentHarfleri);  // 13
  size_t harfToplam = KelimeleriOku(alan);  // 14-15
  GizliKutulariSakla();           // 16
  // 17. Snapshot or fresh board. A snapshot that does not hold the letters
  // of the words still to find on their boxes (a record written by another
  // content build, or an empty one) belongs to another level: the level
  // opens fresh, with every word to find, rather than as a board that can
  // never end.
  bool kayittan = utf8::HarfSay(kutuKaydi) == 189 &&
      (kalanKelimeler.size() < tumKelimeler.size() || (labirentBolumMu && kalanKelimeler.size() == tumKelimeler.size()));
  if (kayittan && !KayitBolumeUyarMi()) {
    Log("BolumAc: the board snapshot does not fit level " + std::to_string(bolumNo) + "; the level opens fresh");
    kayittan = false;
    silinenKelimeler = "*";
    harfToplam = KelimeleriOku(alan);
  }
  if (kayittan) {
    KutulariKayittanYukle(iOyunCesit);
  } else {
    kutuKaydi.clear();
    // A fresh maze holds every cell's letters, also those of words recorded
    // as found without a board to go with them: those words are to be found
    // again, or the mascot's path through their cells could never clear.
    if (labirentBolumMu && kalanKelimeler.size() < tumKelimeler.size()) {
      silinenKelimeler = "*";
      harfToplam = KelimeleriOku(alan);
    }
    silinenKelimeler = "*";
    TazeTablo();
  }
  // 18. Show the board; a maze starts its walk, unless the level was closed at
  // its very end and goes straight on to the next one (step 24): a walk
  // started now would end that next level or the rank-up before it.
  tablo->Show();
  const bool sonrakineGecer = kalanKelimeler.empty() && iBlmDzltSay <= 0;
  if (labirentBolumMu) {
    kutu[0]->Hide();
    kutu[55]->Hide();
    maskotYol.push_back(55);
    goMaskot->localPosition = kutu[0]->localPosition;
    if (!sonrakineGecer) MaskotIlerlet();
  }
  EtiketlerVeCizgiler();  // 19-21
  // 22. Play.
  oyunModu = OyunModu::Oyunda;
  ipucuBalonuBekliyor = false;
  goParmak->localPosition = {2000, 2000, 0};
  goParmak->SetActive(bolumNo < 3);
  // The finger's path of an earlier level would bring it back onto this
  // board: the first level starts its first word's path, other levels keep
  // it still until the explosion of a word gives it one.
  if (parmakKod && parmakKod->started) parmakKod->ModGuncelle(bolumNo == 1 ? 1 : 0);
  if (bolumNo == 1) NasilOynanirButon();
  if (iOyunCesit == 0) BolumSirasiTeklifleri(bolumNo);  // 23
  // 24. A level closed at its very end goes on to the next one, once.
  if (sonrakineGecer) {
    iBlmDzltSay = 1;
    YeniBolum(0);
    Log("Bölüm tam biterken oyun kapatılmış ise sonraki bölüme geçiliyor");
    if (nesil != iBolumNesli) return;  // the next level has opened and done the rest
  } else {
    if ((herSeyMi || parolaBolumMu || labirentBolumMu) && !kalanKelimeler.empty())
      txKonu->Text().Set(KonuyaKelimeYaz(kalanKelimeler[0], 0, true));
    if (iYuklenenKutuSayisi > 0 && static_cast<size_t>(iYuklenenKutuSayisi) != harfToplam && !labirentBolumMu) {
      Log("BÖLÜM BAŞA ALINDI");
      BasaAlButon();
    }
  }
  BolumAcilisiniBitir();  // 25-28
}

// 2. The test line once, else the level's line from the content; logged and
// split at "*".
std::vector<std::string> OyunYK::BolumSatiriAlanlari(int bolumNo) {
  std::string satir;
  if (utf8::HarfSay(sTestBolum) > 25) {
    satir = sTestBolum;
    sTestBolum.clear();
  } else {
    satir = bolumText(bolumNo, iOyunCesit == 4);
  }
  Log(satir);
  std::vector<std::string> alan;
  for (size_t start = 0;;) {
    size_t star = satir.find('*', start);
    alan.push_back(satir.substr(start, star == std::string::npos ? std::string::npos : star - start));
    if (star == std::string::npos) break;
    start = star + 1;
  }
  return alan;
}

// 5. A header without its two digits: the level-error balloon, the support
// line, and back to the menu.
void OyunYK::BaslikHatasi() {
  tablo->Hide();
  BalonMesaj(7, 10, sYaz[7] + " " + sYaz[11]);
  txKonu->Text().Set("e-mail: " + sDestekEposta);
  engine->Pref().SetInt("bolumhata", 1);
  oyunModu = OyunModu::Oyunda;
  MenuButon();
  // The balloon belongs to the game panel, which the menu hides: it goes
  // over the menu until the next level opens.
  goExtraBalon->SetParent(goKanvas);
  IkinciHatadaAtla();
}

// 5-6. The board's size from the header digits; height 9 is the width plus
// a hidden top row.
void OyunYK::TabloBoyutu(int x, int y) {
  ebatX = x;
  ebatY = y;
  gizliKutuVarMi = ebatY == 9;
  if (gizliKutuVarMi) ebatY = ebatX + 1;
  if (ebatX < 3 || ebatX > 7 || ebatY < 3 || ebatY > 8) throw std::out_of_range("board size outside 3x3 .. 7x8");
}

// 8. The level kind from the header's rest: question, password, maze or an
// ordinary level with its topic. Returns a maze level's letters.
std::string OyunYK::BolumTuru(const std::string& kalan) {
  herSeyMi = parolaBolumMu = labirentBolumMu = false;
  balon->Hide();
  std::string labirentHarfleri;
  if (kalan.find("#H#") != std::string::npos || kalan.find("# HER ŞEY #") != std::string::npos) {
    herSeyMi = true;
  } else if (kalan.find("#P#") != std::string::npos) {
    parolaBolumMu = true;
    sParolaKonu = utf8::Birlestir(utf8::Harfler(kalan), 3);
    BalonMesaj(1, 4, sYaz[13]);
  } else if (kalan.find("#L#") != std::string::npos) {
    labirentBolumMu = true;
    labirentHarfleri = utf8::Birlestir(utf8::Harfler(kalan), 3);
  } else {
    std::string konu = kalan;
    for (size_t pos; (pos = konu.find("   ")) != std::string::npos;) konu.replace(pos, 3, "\n");
    txKonu->Text().Set(konu);
  }
  return labirentHarfleri;
}

// 9-11. The maze's mascot, the last level of a rank, and a clean selection.
void OyunYK::BolumDurumunuSifirla(int bolumNo) {
  goMaskot->SetActive(labirentBolumMu);
  goOdulIpucuFon->SetActive(labirentBolumMu);
  seviyeninSonBolumuMu = false;
  if (iOyunCesit == 0)
    for (int r = 1; r <= 16; ++r)
      if (seviyeGecis[static_cast<size_t>(r)] == bolumNo) seviyeninSonBolumuMu = true;
  secilenler.clear();
  iYuklenenKutuSayisi = 0;
  cevapDogruKutular.clear();
  cevapSecilenKutular.clear();
  for (SceneObject* b : goBomba) {
    b->SetParent(tablo);
    b->Hide();
  }
  sOtoPatlaKelime.clear();
  fOtoPatlat = 0;
}

// 12. Layout by board size and screen shape.
void OyunYK::TabloYerlesimi() {
  bool degisti;
  Yerlesim y = YerlesimBul(ebatX, ebatY, degisti);
  if (degisti) {
    tablo->localScale = {y.tabloOlcek, y.tabloOlcek, y.tabloOlcek};
    tTabloZemin->localScale = {y.zeminX, y.zeminY, 1};
  }
  tablo->localPosition = {y.tabloX, y.tabloY, 0};
  tTabloZemin->localPosition = {0, y.zeminKonumY, 1};
  Screen& scr = engine->GetScreen();
  fEkranOran = static_cast<float>(scr.height / std::max(1, scr.width));
  if (fEkranOran >= 2) {
    fOrtaYukseklik = 1340;
    tTabloGrup->localScale = {1, 1, 1};
    txKonu->Text().maxSize = 98;
  } else {
    fOrtaYukseklik = 1200;
    txKonu->Text().maxSize = 92;
    float s = ebatX == ebatY ? 1.0f : 0.9f;
    tTabloGrup->localScale = {s, s, s};
  }
  for (size_t i = 0; i < 16 && i < patlama.size(); ++i) {
    float s = ((7 - ebatX) * 0.15f + 1) * 0.5f;
    patlama[i]->localScale = {s, s, s};
  }
}

// 13. Maze letters (padded to 55 with the filler letters) and screws.
void OyunYK::LabirentKutulari(const std::string& labirentHarfleri) {
  if (labirentBolumMu) {
    static const std::vector<std::string> kDolgu = utf8::Harfler("DKMNRTVYFPZCGHCVAJISBOE");
    std::vector<std::string> h = utf8::Harfler(labirentHarfleri);
    while (h.size() < 55) h.push_back(kDolgu[h.size() % 20]);
    for (int n = 1; n <= 54; ++n) Kutu(n).HarfYaz(h[static_cast<size_t>(n - 1)]);
  }
  for (int n = 0; n <= 55; ++n) Kutu(n).vidaliMi = labirentBolumMu;
}

// 14-15. Words and paths from fields 2 on. Returns the letter total of the
// words still to be found.
// Whether the board snapshot `kutuKaydi` holds, on the boxes of each
// remaining word's path, that word's letters.
bool OyunYK::KayitBolumeUyarMi() const {
  const std::vector<std::string> h = utf8::Harfler(kutuKaydi);
  if (h.size() != 189) return false;
  for (size_t w = 0; w < kalanKelimeler.size() && w < kalanKelimeNolar.size(); ++w) {
    const std::vector<std::string> harf = utf8::Harfler(kalanKelimeler[w]);
    for (size_t i = 0; i < harf.size(); ++i) {
      const int b = YolKutusu(kalanKelimeNolar[w], i);
      if (b < 0 || b > 62 || h[3 * static_cast<size_t>(b)] != harf[i]) return false;
    }
  }
  return true;
}

size_t OyunYK::KelimeleriOku(const std::vector<std::string>& alan) {
  maskotYol.clear();
  tumKelimeler.clear();
  kalanKelimeler.clear();
  kalanKelimeNolar.clear();
  kelimeSorulari.clear();
  int iSira = 1;
  size_t harfToplam = 0;
  for (size_t f = 2; f < alan.size(); ++f) {
    std::string giris = alan[f];
    if (giris.empty()) {
      Log("KELİME YOK !!!!!!!!!!!!!!! BOŞ");
      break;
    }
    if (giris.size() >= 2 && giris[1] == '>' && giris[0] >= '1' && giris[0] <= '9') {
      iSira = giris[0] - '0';
      giris = giris.substr(2);
    }
    std::vector<std::string> h = utf8::Harfler(giris);
    if (h.size() < 6 || h.size() % 3 != 0) throw BozukBolum();
    const size_t k = h.size() / 3;
    std::string kelime = utf8::Birlestir(h, 0, k), yol = utf8::Birlestir(h, k);
    if (kelime.empty() || yol.empty()) throw BozukBolum();
    for (size_t i = 0; i < k; ++i) {
      const int b = YolKutusu(yol, i);
      // A hidden top box that never comes into the board (no hidden row, or
      // a column outside the board) leaves its word untraceable: the level is
      // broken. A box of the main grid outside the board is a failure.
      if (b >= 56 && b <= 62 && !TahtadaMi(b)) throw BozukBolum();
      if (!TahtadaMi(b)) throw std::out_of_range("box number outside the board");
    }
    tumKelimeler.push_back(kelime);
    if (silinenKelimeler.find("*" + kelime + "*") == std::string::npos) {
      kalanKelimeler.push_back(kelime);
      if (herSeyMi || labirentBolumMu) kelimeSorulari.push_back(KelimeninSorusu(kelime, iSira));
      harfToplam += k;
      kalanKelimeNolar.push_back(yol);
    }
    if (labirentBolumMu)
      for (size_t i = 0; i < k; ++i) maskotYol.push_back(YolKutusu(yol, i));
  }
  return harfToplam;
}

// 16. The hidden-row markers, the last-letter ring and the hidden top boxes
// are hidden; no box is moving yet.
void OyunYK::GizliKutulariSakla() {
  for (SceneObject* m : goIsaretGK) m->Hide();
  goSonHarfCemberi->Hide();
  for (int n = 56; n <= 62; ++n) kutu[static_cast<size_t>(n)]->Hide();
  iAktifKutuSayisi = 0;
  // Boxes of the level before may still have been falling (a restart, a level
  // that ended with a box in the air): the new board starts with none moving,
  // or the count would never return to 0 and every touch would be refused.
  hareketliKutuSayisi = 0;
  for (KutuKod* k : kutuKod) {
    if (k->durum == KutuDurumu::Dusuyor || k->durum == KutuDurumu::Geliyor) k->durum = KutuDurumu::Duruyor;
    k->fDusSay = 0;
  }
}

// 19-21. The word labels, the widths of the selection and hint lines, and
// the level label.
void OyunYK::EtiketlerVeCizgiler() {
  txSonAcilanKelime->localPosition = {49.0f * utf8::HarfSay(txSonAcilanKelime->Text().text) + 3, -3, 0};
  goKelimeBilgi->Show();
  cevap->Text().Set("");
  txKelimeSayisi->Text().Set(std::to_string(kalanKelimeler.size()));
  LineRenderer& c = cizgi->Line();
  c.startWidth = c.endWidth = tablo->localScale.x * 0.0035f;
  LineRenderer& ic = ipucuCizgi->Line();
  ic.startWidth = ic.endWidth = 1.1f * c.startWidth;
  const std::string etiket = TurkceMi() ? std::to_string(veri.Level()) + ". Bölüm" : "Level " + std::to_string(veri.Level());
  bolumTx->Text().Set(iOyunCesit == 0 ? etiket : "");
}

// 23. The level sequence's last-letter ring, and one of the support panel,
// the share panel or the extra-word balloon.
void OyunYK::BolumSirasiTeklifleri(int bolumNo) {
  Prefs& p = engine->Pref();
  if (!labirentBolumMu && tumKelimeler.size() >= 3 && kalanKelimeler.size() == tumKelimeler.size() &&
      !kalanKelimeNolar.empty() && p.GetInt("hcblm", Gizle(2)) < veri.bolum) {
    const std::string& yol = kalanKelimeNolar[0];
    int son = YolKutusu(yol, yol.size() / 2 - 1);
    goSonHarfCemberi->SetParent(goKutuHarf[static_cast<size_t>(son)]);
    goSonHarfCemberi->localPosition = {};
    goSonHarfCemberi->Show();
    p.SetInt("hcblm", veri.bolum);
  }
  const bool online = engine->Net().Online();
  const int destek = p.GetInt("destekol", 0);
  if (bolumNo > 40 && bolumNo % 40 == 7 && destekisteVarMi && (destek == 0 || (bolumNo > 140 && destek <= 1)) &&
      online) {
    panelDestek->Show();
    goDestek50Jeton->SetActive(bolumNo > 140);
    bilgiEkraniMi = true;
  } else if (bolumNo % 50 == 33 && online && p.GetInt("whatsappaylas", 0) == 0) {
    panelWhatsAppPaylas->Show();
    bilgiEkraniMi = true;
  } else if (iExtraIlkBalon <= 2 && veri.Level() > 5) {
    BalonMesaj(6, 4, sYaz[18]);
    ++iExtraIlkBalon;
    p.SetInt("ilkExt", iExtraIlkBalon);
  }
}

// 25-28. The next-word check, the flower garden's buttons, the hints and
// the envelope.
void OyunYK::BolumAcilisiniBitir() {
  Prefs& p = engine->Pref();
  goKelimeListesi->Hide();
  SiradakiKelimeKontrol();
  Log(">>>>>BölümAç");
  if (cicekKod) cicekKod->HedefCicegiBul(0);
  btnBedavaDamla->SetActive(cicekKod && cicekKod->sulanacakCicekKaldiMi && veri.Coins() > 100);
  btnBedavaJeton->SetActive(!btnBedavaDamla->ActiveSelf());
  const int ihs = p.GetInt("ihs" + std::to_string(iOyunCesit), 0);
  if (ihs < 1) {
    IpucuCiz(0);
  } else {
    ipucuHarfSay = ihs;
    IpucunuYenidenCiz();
  }
  if (zarfKod) {
    zarfKod->ZarfGuncelle(0);
    ates->SetActive(!zarfKod->goZarfZemin || !zarfKod->goZarfZemin->ActiveSelf());
    if (cicekKod) cicekKod->UIGuncelle();
    if (zarfKod->iSayac >= 0 && zarfKod->iSayac <= 4 && !zarfKod->zarfPopupGosterildiMi) zarfKod->ZarfButon();
    if (zarfKod->iSayac == 15) BalonMesaj(6, 12, sYaz[44]);
  }
}

void OyunYK::TazeTablo() {
  for (size_t w = 0; w < kalanKelimeler.size(); ++w) {
    std::vector<std::string> h = utf8::Harfler(kalanKelimeler[w]);
    for (size_t i = 0; i < h.size(); ++i) {
      int b = YolKutusu(kalanKelimeNolar[w], i);
      Kutu(b).HarfYaz(h[i]);
      if (b >= 56) {
        kutu[static_cast<size_t>(b)]->localScale = {fKutuScaleX, fKutuScaleY, 1};
        SceneObject* m = goIsaretGK[static_cast<size_t>(b - 56)];
        m->localPosition.x = goKutuHarf[static_cast<size_t>(b)]->WorldPosition().x;
        m->Show();
        kutu[static_cast<size_t>(b)]->Show();
      } else if (goKutuVida[static_cast<size_t>(b)]) {
        goKutuVida[static_cast<size_t>(b)]->Hide();
      }
    }
  }
  for (int n = 0; n <= 62; ++n) {
    KutuKod& k = Kutu(n);
    SceneObject* o = kutu[static_cast<size_t>(n)];
    const bool katilir = (k.konumX < ebatX && k.ilkY < ebatY) || (k.ilkY == 8 && gizliKutuVarMi && k.konumX < ebatX);
    if (!katilir) {
      o->Hide();
      continue;
    }
    if (n <= 55) o->Show();
    k.durum = KutuDurumu::Geliyor;
    k.yeniY = k.konumY = k.ilkY;
    k.bekleSay = labirentBolumMu ? 0.18f * k.ilkY + 0.12f * k.konumX : 0.3f * k.ilkY + 0.2f * k.konumX;
    float satirY = labirentBolumMu ? static_cast<float>(k.ilkY) : static_cast<float>(ebatY - 1);
    o->localPosition = {static_cast<float>(k.konumX), satirY, 0.7f - 0.1f * (n % 8)};
    o->localScale = {fKutuScaleX * 0.001f, fKutuScaleY * 0.001f, 1};
  }
}

}  // namespace lr
