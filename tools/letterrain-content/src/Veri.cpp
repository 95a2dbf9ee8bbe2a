#include "tools/letterrain-content/src/Veri.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace lr::content {

// Without a dictionary no word is valid. The circumflex table, when present, turns the word into
// its lookup form first; Engelli instead tests the spelling as given, and without a blocklist it
// blocks nothing.
bool Sozlukce::Gecerli(const std::string& word) const {
  if (!sozluk) return false;
  return sozluk->Var(sapka ? sapka->AramaKelimesi(word) : word);
}

bool Sozlukce::Engelli(const std::string& word) const {
  return (blok && blok->count(word) > 0) || (izin && izin->count(word) > 0);
}

bool Sozlukce::KonudaEngelli(const std::string& word, const std::string& baslik) const {
  if (blok && blok->count(word)) return true;
  if (!izin) return false;
  auto it = izin->find(word);
  return it != izin->end() && !it->second.count(baslik);
}

namespace {

std::vector<std::pair<int, std::string>> VeriSatirlari(const std::string& text) {
  std::vector<std::pair<int, std::string>> out;
  std::istringstream in(text);
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines and comments are skipped, so the number in a message is the
    // line's place in the file.
    ++no;
    line = Kirp(line);
    if (line.empty() || line[0] == '#') continue;
    out.emplace_back(no, line);
  }
  return out;
}

// The letter runs of a text, upper-cased by the edition's rules.
std::vector<std::string> Sozcukler(const std::string& text, Dil dil) {
  std::vector<std::string> cps;
  if (!KodNoktalari(BuyukHarfeDonustur(text, dil == Dil::ENG), cps)) return {};
  return content::Sozcukler(cps, true);
}

bool KelimeUygun(const std::string& w, Dil dil, std::string& why) {
  // Counted with HarfSayisi because w.size() would count bytes: ÇİĞ is three letters but six bytes
  // in UTF-8.
  const size_t n = HarfSayisi(w);
  if (!HarfleriGecerli(w, dil)) {
    why = "not in the edition's capitals";
    return false;
  }
  if (n < kKelimeEnKisa || n > kKelimeEnUzun) {
    why = "not 3 to 8 letters";
    return false;
  }
  return true;
}

}  // namespace

// A line without ':' is reported and left out, and reading goes on. Words are put in capitals
// here, but the title is kept as written so that KonulariDenetle can report one that is not.
std::vector<Konu> KonulariOku(const std::string& text, Dil dil, std::vector<std::string>& errors) {
  std::vector<Konu> out;
  for (const auto& [no, line] : VeriSatirlari(text)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) {
      errors.push_back("topics line " + std::to_string(no) + ": no ':' after the title");
      continue;
    }
    Konu k;
    k.satir = no;
    k.baslik = Kirp(line.substr(0, colon));
    std::istringstream ws(line.substr(colon + 1));
    std::string w;
    while (ws >> w) k.kelimeler.push_back(BuyukHarfeDonustur(w, dil == Dil::ENG));
    out.push_back(std::move(k));
  }
  return out;
}

std::vector<std::string> KonulariDenetle(const std::vector<Konu>& konular, const Sozlukce& s) {
  std::vector<std::string> errs;
  std::set<std::string> titles;
  for (const auto& k : konular) {
    const std::string at = "topic " + k.baslik + " (line " + std::to_string(k.satir) + ")";
    if (k.baslik.empty()) errs.push_back(at + ": empty title");
    if (BuyukHarfeDonustur(k.baslik, s.dil == Dil::ENG) != k.baslik) errs.push_back(at + ": title not in capitals");
    if (k.baslik.find_first_of("*|#<") != std::string::npos) errs.push_back(at + ": title holds a reserved character");
    if (!titles.insert(k.baslik).second) errs.push_back(at + ": title used twice");
    if (k.kelimeler.size() < kKonuEnAz || k.kelimeler.size() > kKonuEnCok)
      errs.push_back(at + ": " + std::to_string(k.kelimeler.size()) + " words, not 10 to 40");
    std::set<std::string> seen;
    for (const auto& w : k.kelimeler) {
      std::string why;
      if (!KelimeUygun(w, s.dil, why)) errs.push_back(at + ": " + w + " " + why);
      else if (!s.Gecerli(w)) errs.push_back(at + ": " + w + " is not in the dictionary");
      if (s.KonudaEngelli(w, k.baslik))
        errs.push_back(at + ": " + w + (s.Engelli(w) && !(s.blok && s.blok->count(w))
                                            ? " is offensive and not allowed on this topic (data/offensive-allow)"
                                            : " is on the blocklist"));
      if (!seen.insert(w).second) errs.push_back(at + ": " + w + " twice");
    }
  }
  return errs;
}

std::vector<SoruGirdisi> SorulariOku(const std::string& text, Dil dil, const std::string& file,
                                     std::vector<std::string>& errors) {
  std::vector<SoruGirdisi> out;
  for (const auto& [no, line] : VeriSatirlari(text)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) {
      errors.push_back(file + ":" + std::to_string(no) + ": no ':' after the word");
      continue;
    }
    SoruGirdisi g;
    g.satir = no;
    g.dosya = file;
    g.kelime = BuyukHarfeDonustur(Kirp(line.substr(0, colon)), dil == Dil::ENG);
    // Only the first ':' splits the line, so a question may hold a colon, but a '|' starts the
    // next question.
    for (const auto& q : Bol(line.substr(colon + 1), '|')) g.sorular.push_back(Kirp(q));
    out.push_back(std::move(g));
  }
  return out;
}

std::vector<std::string> YasakKokler(const std::string& word, Dil dil) {
  std::vector<std::string> out{word};
  std::vector<std::string> cps;
  if (!KodNoktalari(word, cps)) return out;
  const size_t cut = dil == Dil::ENG ? 2 : 1, least = dil == Dil::ENG ? 4 : 3;
  // ENG: PLANET has 6 letters, so PLAN is added; PLANE has 5 and stands alone. TUR: KİTAP gives
  // KİTA. The cut goes by code points, so a letter of two bytes is never split.
  if (cps.size() >= cut + least) {
    std::string stem;
    for (size_t i = 0; i + cut < cps.size(); ++i) stem += cps[i];
    out.push_back(stem);
  }
  return out;
}

std::vector<std::string> IcindeYasak(const std::string& word, Dil dil) {
  std::vector<std::string> out{word};
  if (dil != Dil::TUR) return out;
  std::vector<std::string> h;
  if (!KodNoktalari(word, h) || h.size() < 3) return out;
  auto yaz = [](const std::vector<std::string>& v) {
    std::string s;
    for (const auto& c : v) s += c;
    return s;
  };
  // The final consonant softened before a vowel.
  static const std::pair<const char*, const char*> kYumusak[] = {{"P", "B"}, {"Ç", "C"}, {"T", "D"}, {"K", "Ğ"}};
  for (const auto& [sert, yumusak] : kYumusak)
    if (h.back() == sert) {
      auto v = h;
      v.back() = yumusak;
      out.push_back(yaz(v));
      // RENK gives RENĞ above and, because N stands before the K, also RENG here. The test reads
      // h, since the last letter of v has already been replaced.
      if (h.back() == "K" && h[h.size() - 2] == "N") {
        v.back() = "G";
        out.push_back(yaz(v));
      }
    }
  // The last vowel dropped before a vowel (AĞIZ -> AĞZ, OĞUL -> OĞL).
  static const std::set<std::string> kSesli = {"A", "E", "I", "İ", "O", "Ö", "U", "Ü"};
  // Looks for consonant, vowel, consonant at the end of a word of 4 or more letters. It goes by
  // shape alone: AĞIZ gives AĞZ, and KİTAP gives KİTP too, which only adds a form to search for.
  if (h.size() >= 4 && !kSesli.count(h.back()) && kSesli.count(h[h.size() - 2]) && !kSesli.count(h[h.size() - 3])) {
    auto v = h;
    v.erase(v.end() - 2);
    out.push_back(yaz(v));
  }
  return out;
}

std::vector<std::string> ParcaKokleri(const std::string& word, Dil dil, const Sozluk& sozluk) {
  static const std::set<std::string> kEngEk = {"NESS", "FUL", "LESS", "MENT", "SHIP", "HOOD", "DOM", "ISH",
                                               "IST", "ER", "ERS", "ING", "INGS", "LY", "Y", "IE", "S", "ES"};
  static const std::set<std::string> kTurEk = {
      "LIK", "LİK", "LUK", "LÜK", "CI", "Cİ", "CU", "CÜ", "ÇI", "Çİ", "ÇU", "ÇÜ", "CE", "CA", "ÇE", "ÇA",
      "LI", "Lİ", "LU", "LÜ", "SIZ", "SİZ", "SUZ", "SÜZ", "CIK", "CİK", "CUK", "CÜK", "ÇIK", "ÇİK", "ÇUK",
      "ÇÜK", "ATA", "LAR", "LER", "DAŞ", "TAŞ", "SAL", "SEL", "GİL", "LAMA", "LEME", "CILIK", "CİLİK",
      "ÇILIK", "ÇİLİK", "LIKLAR", "LİKLER", "IMSI", "İMSİ", "UMSU", "ÜMSÜ", "MSI", "MSİ", "MSU", "MSÜ"};
  std::vector<std::string> h;
  std::vector<std::string> out;
  if (!KodNoktalari(word, h) || h.size() < 5) return out;
  auto yaz = [&](size_t a, size_t b) {
    std::string s;
    for (size_t i = a; i < b; ++i) s += h[i];
    return s;
  };
  static const std::set<std::string> kSesli = {"A", "E", "I", "İ", "O", "Ö", "U", "Ü"};
  for (size_t i = 3; i + 1 <= h.size() - 1; ++i) {
    const std::string a = yaz(0, i), b = yaz(i, h.size());
    if (!sozluk.Var(a)) continue;
    const size_t bn = h.size() - i;
    const bool ekMi = (dil == Dil::ENG ? kEngEk : kTurEk).count(b) > 0;
    const bool kelimeMi = bn >= 3 && sozluk.Var(b);
    if (!ekMi && !kelimeMi) continue;
    for (const auto& f : IcindeYasak(a, dil)) out.push_back(f);
    if (kelimeMi) {
      out.push_back(b);
      if (dil == Dil::TUR && bn >= 4 && kSesli.count(h.back())) out.push_back(yaz(i, h.size() - 1));
      if (dil == Dil::ENG && bn >= 4 && h.back() == "S") out.push_back(yaz(i, h.size() - 1));
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<std::string> SoruKurallari(const std::string& word, const std::string& q, Dil dil,
                                       const Degistirme& table, const Sozluk* sozluk) {
  std::vector<std::string> errs;
  std::vector<std::string> cps;
  if (!KodNoktalari(q, cps)) return {"not UTF-8"};
  if (cps.empty()) return {"empty question"};
  if (cps.size() > kSoruEnUzun) errs.push_back("longer than 100 characters");
  if (q != Kirp(q) || q.find("  ") != std::string::npos) errs.push_back("stray spaces");
  for (const auto& c : cps)
    if (c != " " && !table.Icerir(c)) {
      errs.push_back("character '" + c + "' is outside the substitution table");
      break;
    }
  // A question mentions the word when one of its words begins with the
  // word's stem (plurals and suffixes included) or holds the word anywhere
  // (OVA in ÇUKUROVA, KEEPER in GOALKEEPER), also as Turkish writes it
  // before a suffix (KİTAB in KİTABI, AĞZ in AĞZI).
  const auto forbidden = YasakKokler(word, dil);
  const auto inside = IcindeYasak(word, dil);
  for (const auto& tok : Sozcukler(q, dil)) {
    for (const auto& f : forbidden)
      if (tok.rfind(f, 0) == 0) {
        errs.push_back("contains the word or its stem (" + tok + ")");
        return errs;
      }
    for (const auto& f : inside)
      if (tok.find(f) != std::string::npos) {
        errs.push_back("holds the word inside " + tok);
        return errs;
      }
  }
  if (!sozluk) return errs;
  const auto parcalar = ParcaKokleri(word, dil, *sozluk);
  for (const auto& tok : Sozcukler(q, dil)) {
    const size_t tn = HarfSayisi(tok);
    for (const auto& p : parcalar) {
      const size_t pn = HarfSayisi(p);
      if (tok.rfind(p, 0) != 0) continue;
      // Three-letter parts only bare or with an ending (BAG, BAGS, not
      // BAGGAGE; BUZ, BUZDAN, TUZUN, not KONAN or HALKA).
      static const std::set<std::string> kEngSon = {"", "S", "ES", "'S"};
      static const std::set<std::string> kTurSon = {
          "", "I", "İ", "U", "Ü", "A", "E", "IN", "İN", "UN", "ÜN", "DA", "DE", "TA", "TE", "DAN", "DEN", "TAN",
          "TEN", "LA", "LE", "LAR", "LER", "LI", "Lİ", "LU", "LÜ", "SUZ", "SÜZ", "SIZ", "SİZ", "DAKİ", "DEKİ"};
      const std::string son = tok.substr(p.size());
      // Longer parts: English with a short ending (BAG -> BAGS, PAINT ->
      // PAINTS), Turkish with any (KİTAPLARIN, TÜRKLERİN).
      const bool uyar = pn <= 3 ? (dil == Dil::ENG ? kEngSon : kTurSon).count(son) > 0
                                : (dil == Dil::TUR || tn <= pn + 3);
      if (uyar) {
        errs.push_back("names a part of the word (" + p + " in " + tok + ")");
        return errs;
      }
    }
  }
  return errs;
}

std::vector<std::string> SorulariDenetle(const std::vector<SoruGirdisi>& sorular, const Sozlukce& s,
                                         const Degistirme& table) {
  std::vector<std::string> errs;
  std::map<std::string, std::string> words, texts;
  for (const auto& g : sorular) {
    const std::string at = g.dosya + ":" + std::to_string(g.satir) + " " + g.kelime;
    std::string why;
    if (!KelimeUygun(g.kelime, s.dil, why)) errs.push_back(at + ": " + why);
    else if (!s.Gecerli(g.kelime)) errs.push_back(at + ": not in the dictionary");
    if (s.Engelli(g.kelime)) errs.push_back(at + ": on the blocklist");
    if (!words.emplace(g.kelime, at).second) errs.push_back(at + ": word already has questions at " + words[g.kelime]);
    for (const auto& q : g.sorular) {
      for (const auto& e : SoruKurallari(g.kelime, q, s.dil, table, s.sozluk))
        errs.push_back(at + ": \"" + q + "\": " + e);
      if (!texts.emplace(q, at).second) errs.push_back(at + ": \"" + q + "\" is also the question at " + texts[q]);
    }
  }
  return errs;
}

std::string SoruJson(const std::vector<SoruGirdisi>& sorular, const Degistirme& table) {
  std::string out = "{\"liste\":[\n";
  bool first = true;
  for (const auto& g : sorular) {
    std::string joined;
    // The questions are joined before the substitution, so the '|' goes through the table as well.
    // Word and joined questions follow each other in one flat list, so a reader has to take the
    // items in pairs.
    for (size_t i = 0; i < g.sorular.size(); ++i) joined += (i ? "|" : "") + g.sorular[i];
    if (!first) out += ",\n";
    first = false;
    out += JsonYazi(table.YaziDegistir(g.kelime, true)) + "," + JsonYazi(table.YaziDegistir(joined, true));
  }
  out += "\n]}\n";
  return out;
}

std::vector<std::string> ParolaKelimeleri(const std::string& text, const Sozlukce& s) {
  std::vector<std::string> out;
  for (const auto& tok : Sozcukler(text, s.dil)) {
    const size_t n = HarfSayisi(tok);
    if (n < kKelimeEnKisa || n > kKelimeEnUzun || !HarfleriGecerli(tok, s.dil)) continue;
    // Kept in order of first appearance and without repeats. ParolalariDenetle counts this list,
    // so a text that holds CAT three times has one hidden word from it.
    if (s.Gecerli(tok) && !s.Engelli(tok) && std::find(out.begin(), out.end(), tok) == out.end()) out.push_back(tok);
  }
  return out;
}

std::vector<std::string> ParolalarOku(const std::string& text) {
  std::vector<std::string> out;
  // The line numbers are dropped here, so ParolalariDenetle names an entry by its text instead.
  for (auto& [no, line] : VeriSatirlari(text)) out.push_back(line);
  return out;
}

std::vector<std::string> ParolalariDenetle(const std::vector<std::string>& parolalar, const Sozlukce& s) {
  std::vector<std::string> errs;
  std::set<std::string> seen;
  for (const auto& p : parolalar) {
    const std::string at = "password text \"" + p + "\"";
    if (HarfSayisi(p) > kParolaEnUzun) errs.push_back(at + ": longer than 100 characters");
    if (p.find_first_of("*|<>/#") != std::string::npos) errs.push_back(at + ": holds a character of the level line");
    if (!seen.insert(p).second) errs.push_back(at + ": listed twice");
    {
      std::vector<std::string> cps;
      KodNoktalari(p, cps);
      // Each mark is looked at together with the character after it, so a mark at the very end
      // passes: "Come.Go" is reported, "Come. Go" is not. The next character is put in capitals
      // for HarfleriGecerli, and both alphabets are tried whatever the edition.
      for (size_t i = 0; i + 1 < cps.size(); ++i)
        if ((cps[i] == "." || cps[i] == "!" || cps[i] == "?" || cps[i] == ",") &&
            (HarfleriGecerli(BuyukHarfeDonustur(cps[i + 1], s.dil == Dil::ENG), Dil::TUR) ||
             HarfleriGecerli(BuyukHarfeDonustur(cps[i + 1], s.dil == Dil::ENG), Dil::ENG))) {
          errs.push_back(at + ": two sentences run together (no space after '" + cps[i] + "')");
          break;
        }
    }
    // Blocked words are looked for at any length here, not just at the 3 to 8 letters of a hidden
    // word.
    for (const auto& tok : Sozcukler(p, s.dil))
      if (s.Engelli(tok)) errs.push_back(at + ": holds the blocked word " + tok);
    if (ParolaKelimeleri(p, s).size() < kParolaEnAzKelime) errs.push_back(at + ": fewer than 3 hidden words");
  }
  return errs;
}

}  // namespace lr::content
