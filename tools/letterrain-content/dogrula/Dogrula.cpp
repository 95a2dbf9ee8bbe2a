#include "tools/letterrain-content/dogrula/Dogrula.h"

#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "app/Bulmaca.h"
#include "tools/letterrain-content/src/Bolumler.h"

namespace lr::content {

namespace {

// Limits are counted in frames, 40 to a second of game time, so 4800 frames here; a slow machine
// does not change the result.
constexpr int kKareSiniri = 40 * 120;  // two minutes of game for one word is a hang

// Valid for 0 to 99 only. 7 gives "07", the two-digit form in which the game lists the selected
// boxes.
std::string IkiHane(int n) {
  std::string s;
  s += static_cast<char>('0' + n / 10);
  s += static_cast<char>('0' + n % 10);
  return s;
}

// Closes whatever panel the opening put over the board, with its own
// button, as a player would; false when one stays open.
bool PanelleriKapat(Bulmaca& o) {
  static const std::pair<const char*, const char*> kPaneller[] = {
      {"panelNasilOynanir", "btnNasilKapat"},   {"panelDestek", "btnDestekHayir"},
      {"panelWhatsAppPaylas", "btnPaylasHayir"}, {"panelKarsilama", "btnKarsilamaHayir"},
      {"panelCiceklerim", "btnCiceklerimKapat"},
  };
  for (int kare = 0; kare < 40 * 30; ++kare) {
    bool acik = false;
    if (o.Gorunur("panelPopup")) {
      acik = true;
      if (!o.PopupEfektMi()) o.Bas("popupButon");
    }
    for (const auto& [panel, buton] : kPaneller)
      if (o.Gorunur(panel)) {
        acik = true;
        o.Bas(buton);
      }
    if (!acik && !o.BilgiEkraniMi()) return true;
    o.KareOynat(1);
  }
  return false;
}

// Plays the level the puzzle has just opened.
std::string Oyna(Bulmaca& o, const BolumSatiri& b) {
  if (!o.Bekle([&] { return o.Durgun() || !o.Oynaniyor(); }, kKareSiniri)) return "the board never came to rest";
  if (!PanelleriKapat(o))
    return "a panel stays over the board:" + o.AcikPaneller() + (o.BilgiEkraniMi() ? " (information screen)" : "");
  if (!o.Bekle([&] { return o.Durgun() || !o.Oynaniyor(); }, kKareSiniri)) return "the board never came to rest";
  if (!o.Oynaniyor()) return "the game did not open the level (back to the menu)";
  const std::vector<std::string>& tum = o.TumKelimeler();
  if (tum.size() != b.kelimeler.size()) return "the game read another number of words";
  for (size_t i = 0; i < b.kelimeler.size(); ++i)
    if (tum[i] != b.kelimeler[i].kelime) return "the game read word " + tum[i];
  if (b.tur == BolumTuru::Soru || b.tur == BolumTuru::Labirent) {
    const std::vector<std::string>& sorular = o.KelimeSorulari();
    for (size_t i = 0; i < sorular.size(); ++i)
      if (sorular[i].rfind("# ERROR #", 0) == 0)
        return "no question for " + b.kelimeler[i].kelime + " (" + sorular[i] + ")";
  }
  const int yirtik = o.YirtikKelimeSayisi();
  for (size_t i = 0; i < b.kelimeler.size(); ++i) {
    const SatirKelimesi& k = b.kelimeler[i];
    if (!o.Bekle([&] { return o.Durgun(); }, kKareSiniri)) return "the board never came to rest before " + k.kelime;
    if (!PanelleriKapat(o) || !o.Bekle([&] { return o.Durgun(); }, kKareSiniri))
      return "a panel stays over the board before " + k.kelime;
    if (o.YirtikKelimeSayisi() != yirtik) return "a word was torn apart before " + k.kelime;
    if (o.KendiliginPatlamaVarMi()) return "an automatic explosion before " + k.kelime;
    if (!o.Oynaniyor()) return "not playing before " + k.kelime;
    if (o.KalanKelimeler().size() != b.kelimeler.size() - i || o.KalanKelimeler().front() != k.kelime)
      return "the current word is not " + k.kelime;
    std::string secim;
    for (size_t j = 0; j < k.yol.size(); ++j) {
      j == 0 ? o.Dokun(k.yol[j]) : o.Gir(k.yol[j]);
      secim += "*" + IkiHane(k.yol[j]);
    }
    if (o.SecilenKutular() != secim) {
      o.Birak();
      return "the finger could not trace " + k.kelime + " (selected " + o.SecilenKutular() + "; first box state " +
             std::to_string(o.KutuDurumu(k.yol[0])) + (o.BilgiEkraniMi() ? ", information screen" : "") +
             (o.KutuGorunurMu(k.yol[0]) ? "" : ", first box not shown") + ")";
    }
    o.Birak();
    if (!o.Bekle([&] { return o.KalanKelimeler().size() < b.kelimeler.size() - i || o.Durgun(); }, kKareSiniri) ||
        o.KalanKelimeler().size() != b.kelimeler.size() - i - 1)
      return "the word check did not take " + k.kelime;
    if (o.KendiliginPatlamaVarMi()) return "the trace of " + k.kelime + " was taken for a word elsewhere";
  }
  // The last word: the board empties (in a maze the mascot first walks out
  // and the whole board explodes).
  auto bos = [&] {
    for (int n = 0; n < 63; ++n)
      if (o.KutuAcikMi(n)) return false;
    return true;
  };
  const bool labirent = b.tur == BolumTuru::Labirent;
  if (!o.Bekle([&] { return bos() && (!labirent || !o.MaskotYuruyorMu()); }, kKareSiniri)) {
    std::string kalan;
    for (int n = 0; n < 63; ++n)
      if (o.KutuAcikMi(n)) kalan += " " + IkiHane(n);
    return labirent && o.MaskotYuruyorMu() ? "the mascot did not reach box 55"
                                           : "boxes left after the last word:" + kalan;
  }
  if (o.YirtikKelimeSayisi() != yirtik) return "a word was torn apart";
  return "";
}

}  // namespace

std::unique_ptr<Bulmaca> OyunAc(Dil d, const std::string& icerik, std::string& error) {
  return Bulmaca::Ac(DilKodu(d), icerik, error);
}

std::string BolumOyna(Bulmaca& o, int no, bool bonus, const BolumSatiri& beklenen) {
  o.BolumAc(no, bonus);
  return Oyna(o, beklenen);
}

std::string SatirOyna(Bulmaca& o, const std::string& satir) {
  BolumSatiri b;
  std::string err;
  if (!SatirOku(satir, b, err)) return err;
  o.SatirAc(satir);
  return Oyna(o, b);
}

}  // namespace lr::content

// ---- The whole check ----

namespace lr::content {

namespace {

// The raw lines as stored, not yet parsed. Position in a list matters, because BolumKonumu turns a
// level number into a list and an index.
struct Dosyalar {
  std::vector<std::string> ilk, ekN, ekHLP, bonus;
};

// Appends to out, so the caller passes an empty list. On failure the entries read before the bad
// one stay in it.
bool DiziOku(simdjson::dom::element doc, const char* ad, std::vector<std::string>& out, std::string& err) {
  simdjson::dom::array a;
  if (doc[ad].get(a)) {
    err = std::string("no list ") + ad;
    return false;
  }
  for (auto v : a) {
    std::string_view s;
    if (v.get(s)) {
      err = std::string("a non-text entry in ") + ad;
      return false;
    }
    // The view points into the parser's memory, which is gone once DosyalariOku moves on to the
    // next file; the text is therefore copied.
    out.emplace_back(s);
  }
  return true;
}

bool DosyalariOku(const Yollar& y, Dil d, Dosyalar& f, std::string& err) {
  for (const char* ad : {"levels.json", "bonus.json"}) {
    bool ok = true;
    const std::string path = y.Icerik(d, ad);
    const std::string text = DosyaOku(path, ok);
    if (!ok) {
      err = "cannot read " + path;
      return false;
    }
    // doc refers to memory the parser owns, so the parser has to live until DiziOku has copied the
    // strings out.
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    if (auto e = parser.parse(text).get(doc); e) {
      err = path + " is not JSON: " + simdjson::error_message(e);
      return false;
    }
    // The && chain stops at the first list that fails, so err still names that list when the path
    // is put before it.
    const bool r = std::string(ad) == "levels.json"
                       ? DiziOku(doc, "ilk", f.ilk, err) && DiziOku(doc, "ekN", f.ekN, err) &&
                             DiziOku(doc, "ekHLP", f.ekHLP, err)
                       : DiziOku(doc, "bolum", f.bonus, err);
    if (!r) {
      err = path + ": " + err;
      return false;
    }
  }
  return true;
}

// The letters and references of an edition that the lines are checked against.
struct Denetci {
  Dil dil = Dil::ENG;
  Sozluk sozluk;
  std::vector<SapkaCifti> tablo;
  std::unique_ptr<SapkaArama> sapka;
  std::set<std::string> blok;
  std::map<std::string, std::set<std::string>> izin;
  KufurListesi kufur;
  Sozlukce s;
  std::map<std::string, std::set<std::string>> konular;
  std::set<std::string> parolalar;
  std::map<std::string, int> sorular;  // word: questions
  std::map<std::string, std::set<int>> parolaToplamlari;  // password text: letter counts it can fill

  bool Yukle(const Yollar& y, Dil d, std::string& err) {
    dil = d;
    if (!SozlukYukle(y, d, sozluk, err) || !SapkaYukle(y, tablo, err)) return false;
    sapka = std::make_unique<SapkaArama>(tablo);
    blok = BlokYukle(y, d);
    kufur = KufurYukle(y, d);
    if (kufur.Bos()) {
      err = "the slur list data/slurs-" + std::string(d == Dil::ENG ? "eng" : "tur") + ".txt is missing or empty";
      return false;
    }
    izin = IzinYukle(y, d);
    s = Sozlukce{d, &sozluk, sapka.get(), &blok, &izin};
    std::vector<std::string> errs;
    for (const auto& k : KonuVerisiYukle(y, d, errs)) konular[k.baslik].insert(k.kelimeler.begin(), k.kelimeler.end());
    for (const auto& p : ParolaVerisiYukle(y, d)) parolalar.insert(p);
    Kaynak kaynak;
    std::ostringstream sessiz;
    if (!KaynakYukle(y, d, kaynak, sessiz)) {
      err = sessiz.str();
      return false;
    }
    for (const auto& q : kaynak.sorular) sorular[q.kelime] = q.soruSayisi;
    for (const auto& p : kaynak.parolalar)
      for (const auto& [t, w] : p.toplamlar) parolaToplamlari[p.metin].insert(t);
    return errs.empty() || (err = errs.front(), false);
  }

  // The rules of one line that need no game: empty when it keeps them all.
  std::string Denetle(const BolumSatiri& b, int no, bool bonus) const {
    std::set<std::string> goruldu;
    for (const auto& k : b.kelimeler) {
      const int n = static_cast<int>(HarfSayisi(k.kelime));
      if (!HarfleriGecerli(k.kelime, dil) || n < 3 || n > 8) return k.kelime + " is not a word of 3 to 8 capitals";
      if (static_cast<int>(k.yol.size()) != n) return k.kelime + ": not one box per letter";
      if (!s.Gecerli(k.kelime)) return k.kelime + " is not in the dictionary";
      if (b.tur == BolumTuru::Konu ? s.KonudaEngelli(k.kelime, b.konu) : s.Engelli(k.kelime))
        return k.kelime + " is a blocked word";
      if (!goruldu.insert(k.kelime).second) return k.kelime + " is in the level twice";
    }
    for (size_t i = 0; i < b.kelimeler.size(); ++i)
      for (size_t j = i + 1; j < b.kelimeler.size(); ++j)
        if (IcIceMi(b.kelimeler[i].kelime, b.kelimeler[j].kelime))
          return b.kelimeler[i].kelime + " and " + b.kelimeler[j].kelime + ": one lies inside the other";
    // Every box of the board holds exactly one letter of one word.
    std::set<int> kutular;
    for (const auto& k : b.kelimeler)
      for (int x : k.yol)
        if (!kutular.insert(x).second) return "box " + std::to_string(x) + " is used twice";
    if (b.tur == BolumTuru::Labirent) {
      if (b.x != 7 || b.y != 8 || b.gizli) return "a maze that is not a plain 7 x 8 board";
      std::vector<int> rota;
      for (const auto& k : b.kelimeler) rota.insert(rota.end(), k.yol.begin(), k.yol.end());
      auto komsu = [](int a, int c) { return std::abs(a / 8 - c / 8) + std::abs(a % 8 - c % 8) == 1; };
      if (rota.empty() || !komsu(0, rota.front()) || !komsu(rota.back(), 55)) return "the route does not lead from box 0 to box 55";
      for (size_t i = 0; i < rota.size(); ++i) {
        if (rota[i] < 1 || rota[i] > 54) return "the route uses box " + std::to_string(rota[i]);
        if (i > 0 && !komsu(rota[i - 1], rota[i])) return "the route jumps at box " + std::to_string(rota[i]);
      }
      std::vector<std::string> harf;
      KodNoktalari(b.konu, harf);
      if (harf.size() != 54) return "the maze letters are not 54";
      for (const auto& k : b.kelimeler) {
        std::vector<std::string> h;
        KodNoktalari(k.kelime, h);
        for (size_t i = 0; i < h.size(); ++i)
          if (harf[static_cast<size_t>(k.yol[i] - 1)] != h[i]) return "the maze letters do not hold " + k.kelime;
      }
    } else {
      std::vector<int> gizliSutun;
      for (int x : kutular) {
        if (x >= kGizliKutu) gizliSutun.push_back(x - kGizliKutu);
      }
      if (static_cast<int>(kutular.size()) - static_cast<int>(gizliSutun.size()) != b.x * b.y)
        return "the words do not fill the board";
      if (const std::string w = YollariSina(b.x, b.y, gizliSutun, [&] {
            std::vector<std::vector<int>> v;
            for (const auto& k : b.kelimeler) v.push_back(k.yol);
            return v;
          }()); !w.empty())
        return w;
    }
    if (const std::string k = TahtadaKufur(AcilisTahtasi(b), b.x, b.tur == BolumTuru::Labirent ? 8 : b.y, kufur);
        !k.empty())
      return "the opening board spells a slur along a path (" + k + ")";
    switch (b.tur) {
      case BolumTuru::Konu: {
        auto it = konular.find(b.konu);
        if (it == konular.end()) return "the topic " + b.konu + " is not a curated topic";
        for (const auto& k : b.kelimeler)
          if (BaslikIcerir(b.konu, k.kelime, dil)) return "the title " + b.konu + " holds the level's word " + k.kelime;
        for (const auto& k : b.kelimeler)
          if (!it->second.count(k.kelime)) return k.kelime + " is not a word of the topic " + b.konu;
        break;
      }
      case BolumTuru::Soru:
      case BolumTuru::Labirent:
        for (const auto& k : b.kelimeler)
          if (!sorular.count(k.kelime)) return k.kelime + " has no question";
        break;
      case BolumTuru::Parola: {
        const auto p = Bol(b.konu, '<');
        if (p.size() != 3 || (p[0] != "0" && p[0] != "1" && p[0] != "3") || p[1].empty())
          return "the password text is not mode<title<text with mode 0, 1 or 3";
        std::string metin = p[2];
        for (size_t q; (q = metin.find("//")) != std::string::npos;) metin.replace(q, 2, " ");
        if (p[0] != "0") metin = metin.substr(1);
        if (!parolalar.count(metin)) return "the password text is not one of the data file";
        const std::string buyuk = BuyukHarfeDonustur(metin, dil == Dil::ENG);
        // A hidden word is a whole word of the text (an apostrophe belongs to
        // its word), and appears nowhere else inside another word.
        std::vector<std::string> harfler, sozcukler;
        KodNoktalari(buyuk, harfler);
        std::string cur;
        for (const auto& c : harfler) {
          if (HarfleriGecerli(c, Dil::TUR) || HarfleriGecerli(c, Dil::ENG) || ((c == "'" || c == "’") && !cur.empty())) {
            cur += c;
          } else if (!cur.empty()) {
            sozcukler.push_back(cur);
            cur.clear();
          }
        }
        if (!cur.empty()) sozcukler.push_back(cur);
        for (const auto& k : b.kelimeler) {
          size_t alt = 0;
          for (size_t q = buyuk.find(k.kelime); q != std::string::npos; q = buyuk.find(k.kelime, q + 1)) ++alt;
          const auto tam = static_cast<size_t>(std::count(sozcukler.begin(), sozcukler.end(), k.kelime));
          if (tam == 0) return k.kelime + " is not a whole word of the password text";
          if (alt != tam) return k.kelime + " also stands inside another word of the password text";
        }
        break;
      }
    }
    if (!bonus && no >= 1) {
      const Ebat e = RutbeTahtasi(dil, no);
      const bool gizliOlur = SeviyeOf(dil, no) >= GizliBaslangic(dil);
      if (b.tur == BolumTuru::Parola ? (b.x > e.x || b.y > e.y) : (b.x != e.x || b.y != e.y))
        return "a " + std::to_string(b.x) + " x " + std::to_string(b.y) + " board in a rank of " + std::to_string(e.x) +
               " x " + std::to_string(e.y);
      if (b.gizli && !gizliOlur) return "hidden top boxes before their rank";
    }
    return "";
  }
};

// no may lie past the last level, where BolumKonumu goes round the extension lists again. The
// lists must not be empty.
std::string Satir(const Dosyalar& f, Dil d, int no) {
  const Konum k = BolumKonumu(d, no, static_cast<int>(f.ilk.size()), static_cast<int>(f.ekN.size()),
                              static_cast<int>(f.ekHLP.size()));
  const auto& l = k.liste == 0 ? f.ilk : k.liste == 1 ? f.ekN : f.ekHLP;
  return l[static_cast<size_t>(k.sira)];
}

bool Surdur(std::vector<std::string>& errs, const std::string& e) {
  errs.push_back(e);
  return errs.size() < 400;
}

}  // namespace

bool SeviyeleriDogrula(const Yollar& y, std::ostream& log) {
  bool hepsi = true;
  for (Dil d : {Dil::ENG, Dil::TUR}) {
    const auto t0 = std::chrono::steady_clock::now();
    const char* ad = DilKodu(d);
    std::string err;
    Dosyalar f;
    Denetci den;
    if (!DosyalariOku(y, d, f, err) || !den.Yukle(y, d, err)) {
      log << ad << ": " << err << "\n";
      hepsi = false;
      continue;
    }
    std::vector<std::string> errs;
    const int toplam = static_cast<int>(f.ilk.size() + f.ekN.size() + f.ekHLP.size());
    if (toplam != BolumSayisi(d))
      errs.push_back(std::to_string(toplam) + " levels instead of " + std::to_string(BolumSayisi(d)));
    if (static_cast<int>(f.bonus.size()) < BonusSayisi(d) + 1)
      errs.push_back(std::to_string(f.bonus.size()) + " bonus entries instead of at least " +
                     std::to_string(BonusSayisi(d) + 1));
    if (f.ilk.empty() || f.ekN.empty() || f.ekHLP.empty()) errs.push_back("an empty level list");
    if (!errs.empty()) {
      for (const auto& e : errs) log << ad << ": " << e << "\n";
      hepsi = false;
      continue;
    }
    // Formats and rules, line by line.
    std::vector<BolumSatiri> bolum(static_cast<size_t>(toplam)), bonus(f.bonus.size());
    std::map<std::string, int> turSay;
    bool devam = true;
    for (int no = 0; no < toplam && devam; ++no) {
      const std::string s = Satir(f, d, no);
      BolumSatiri& b = bolum[static_cast<size_t>(no)];
      if (!SatirOku(s, b, err)) devam = Surdur(errs, "level " + std::to_string(no) + ": " + err);
      else if (const std::string e = den.Denetle(b, no, false); !e.empty())
        devam = Surdur(errs, "level " + std::to_string(no) + ": " + e);
    }
    for (size_t no = 0; no < f.bonus.size() && devam; ++no) {
      if (!SatirOku(f.bonus[no], bonus[no], err)) devam = Surdur(errs, "bonus level " + std::to_string(no) + ": " + err);
      else if (const std::string e = den.Denetle(bonus[no], static_cast<int>(no), true); !e.empty())
        devam = Surdur(errs, "bonus level " + std::to_string(no) + ": " + e);
    }
    // Neighbours, as the game serves them: the first list, then the
    // extension lists three times round (they repeat; the Turkish ones pair
    // other levels in each round).
    auto komsuDenetle = [&](const BolumSatiri& a, const BolumSatiri& b, const std::string& yer) {
      if (KomsuAnahtari(a) == KomsuAnahtari(b)) devam = devam && Surdur(errs, yer + ": the same topic as the level before");
      else if (KelimeKumesi(a) == KelimeKumesi(b)) devam = devam && Surdur(errs, yer + ": the same words as the level before");
    };
    if (errs.empty()) {
      const int ilk = static_cast<int>(f.ilk.size());
      auto sira = [&](int n) {
        if (n < toplam) return bolum[static_cast<size_t>(n)];
        BolumSatiri b;
        std::string e;
        SatirOku(Satir(f, d, n), b, e);
        return b;
      };
      for (int n = 2; n < toplam + 2 * (toplam - ilk) + 2 && devam; ++n)
        komsuDenetle(sira(n - 1), sira(n), "level " + std::to_string(n));
      for (size_t n = 2; n < bonus.size() && devam; ++n) komsuDenetle(bonus[n - 1], bonus[n], "bonus level " + std::to_string(n));
      // A topic's word set does not come back within the window, in the
      // order the game serves the levels; and every topic has enough sets.
      std::map<std::string, std::vector<std::pair<std::string, int>>> sonYer;  // topic: sets and their places
      std::map<std::string, std::set<std::string>> kumeler;
      std::map<std::string, int> kullanim;
      for (int n = 1; n < toplam + 2 * (toplam - ilk) && devam; ++n) {
        const BolumSatiri b = sira(n);
        if (b.tur != BolumTuru::Konu) continue;
        const std::string kume = KelimeKumesi(b);
        if (n < toplam) {
          kumeler[b.konu].insert(kume);
          ++kullanim[b.konu];
        }
        auto& yer = sonYer[b.konu];
        for (auto it = yer.rbegin(); it != yer.rend() && n - it->second <= kKumePencere; ++it)
          if (KumeBenzer(it->first, kume)) {
            devam = Surdur(errs, "level " + std::to_string(n) + ": most words of the topic " + b.konu + " of level " +
                                     std::to_string(it->second) + " again");
            break;
          }
        yer.emplace_back(kume, n);
      }
      // Password texts come round in turn: a text comes again only when
      // every text that fits one of the level's boards has come as often.
      {
        std::map<std::string, int> kez;
        for (const auto& p : den.parolaToplamlari) kez[p.first] = 0;
        for (int n = 1; n < toplam && devam; ++n) {
          const BolumSatiri& b = bolum[static_cast<size_t>(n)];
          if (b.tur != BolumTuru::Parola) continue;
          const std::string m = KomsuAnahtari(b).substr(2);
          const auto secenek = ParolaSecenekleri(RutbeTahtasi(d, n), SeviyeOf(d, n) >= GizliBaslangic(d));
          int enAz = 1 << 30;
          for (const auto& [metin, toplamlar] : den.parolaToplamlari)
            for (const auto& sc : secenek)
              if (toplamlar.count(sc.toplam)) {
                enAz = std::min(enAz, kez[metin]);
                break;
              }
          if (kez[m] > enAz)
            devam = Surdur(errs, "level " + std::to_string(n) + ": the password text comes again while another that fits has come fewer times");
          ++kez[m];
        }
      }
      for (const auto& [konu, k] : kumeler)
        if (static_cast<int>(k.size()) < std::min(5, kullanim[konu]) && devam)
          devam = Surdur(errs, "the topic " + konu + " has " + std::to_string(k.size()) + " word sets in " +
                                   std::to_string(kullanim[konu]) + " levels");
    }
    // Every level played with the game's core.
    long oynanan = 0;
    double oynamaMs = 0;
    if (errs.empty()) {
      const auto p0 = std::chrono::steady_clock::now();
      auto oturum = OyunAc(d, y.root + "/content", err);
      if (!oturum) {
        errs.push_back("the game does not load the content: " + err);
      } else {
        Bulmaca& o = *oturum;
        if (!o.DosyalarTamamMi()) errs.push_back("the game counts the level files as incomplete");
        for (int no = 0; no < toplam && devam; ++no) {
          const BolumSatiri& b = bolum[static_cast<size_t>(no)];
          if (o.BolumMetni(no) != Satir(f, d, no)) {
            devam = Surdur(errs, "level " + std::to_string(no) + ": the game serves another line");
            continue;
          }
          ++turSay[b.tur == BolumTuru::Konu ? "topic" : b.tur == BolumTuru::Soru ? "question"
                   : b.tur == BolumTuru::Parola ? "password" : "maze"];
          const std::string e = BolumOyna(*oturum, no, false, b);
          ++oynanan;
          if (!e.empty()) devam = Surdur(errs, "level " + std::to_string(no) + ": " + e);
        }
        for (size_t no = 0; no < bonus.size() && devam; ++no) {
          const std::string e = BolumOyna(*oturum, static_cast<int>(no), true, bonus[no]);
          ++oynanan;
          if (!e.empty()) devam = Surdur(errs, "bonus level " + std::to_string(no) + ": " + e);
        }
      }
      oynamaMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - p0).count();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    log << ad << ": " << toplam << " levels, " << f.bonus.size() - 1 << " bonus levels;";
    for (const auto& [t, n] : turSay) log << " " << t << " " << n;
    log << "; " << oynanan << " played in " << static_cast<long>(oynamaMs) << " ms (" << static_cast<long>(ms)
        << " ms in all)\n";
    for (size_t i = 0; i < errs.size() && i < 60; ++i) log << "  " << errs[i] << "\n";
    if (errs.size() > 60) log << "  ... and " << errs.size() - 60 << " more\n";
    if (!errs.empty()) {
      log << ad << ": " << errs.size() << " problems\n";
      hepsi = false;
    }
  }
  return hepsi;
}

}  // namespace lr::content
