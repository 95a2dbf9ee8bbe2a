#include "tools/letterrain-content/src/Sozlukler.h"

#include "tools/letterrain-content/src/Cekim.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <simdjson.h>
#include <sstream>

namespace lr::content {

// Words outside the length range are dropped without notice. `veri` is indexed by length minus
// kEnKisa and may hold repeats until Sirala runs, while `hepsi` is a set from the start.
void Sozluk::Ekle(const std::string& word) {
  const size_t n = HarfSayisi(word);
  if (n < kEnKisa || n > kEnUzun) return;
  veri[n - kEnKisa].push_back(word);
  hepsi.insert(word);
}

void Sozluk::Sirala() {
  for (auto& l : veri) {
    // Sorting must come first, because unique removes only neighbouring repeats. The order is by
    // bytes, so Ç comes after Z.
    std::sort(l.begin(), l.end());
    l.erase(std::unique(l.begin(), l.end()), l.end());
  }
}

std::set<std::string> KelimeKumesiOku(const std::string& text, Dil dil) {
  std::set<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    line = Kirp(line);
    if (!line.empty()) out.insert(BuyukHarfeDonustur(line, dil == Dil::ENG));
  }
  return out;
}

// Covers lower-case letters only: "café" becomes "cafe", while an accented capital stays and later
// fails the a-z test of IngilizceSozlukKur. Malformed UTF-8 comes back unchanged.
std::string AksanSiz(const std::string& w) {
  static const std::pair<const char*, const char*> kHarf[] = {
      {"é", "e"}, {"è", "e"}, {"ê", "e"}, {"ë", "e"}, {"á", "a"}, {"à", "a"}, {"â", "a"}, {"ä", "a"},
      {"å", "a"}, {"í", "i"}, {"ì", "i"}, {"î", "i"}, {"ï", "i"}, {"ó", "o"}, {"ò", "o"}, {"ô", "o"},
      {"ö", "o"}, {"ú", "u"}, {"ù", "u"}, {"û", "u"}, {"ü", "u"}, {"ç", "c"}, {"ñ", "n"}};
  if (std::all_of(w.begin(), w.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return w;
  std::vector<std::string> cps;
  if (!KodNoktalari(w, cps)) return w;
  std::string out;
  for (const auto& c : cps) {
    const char* to = nullptr;
    for (const auto& [a, b] : kHarf)
      if (c == a) to = b;
    out += to ? std::string(to) : c;
  }
  return out;
}

bool IngilizceSozlukKur(const std::string& scowlDir, const std::set<std::string>& exclude, Sozluk& out,
                        std::string& error, IngilizceBilgi* bilgi) {
  namespace fs = std::filesystem;
  // British everyday words (CUPPA, TELLY, HOOVERING) first come at size 55,
  // so the common and British lists are read to size 70 (Debian's
  // wbritish-large); the American ones stay at 50, as the boards use the
  // British spelling anyway.
  static const char* kTurler[] = {"english-words", "american-words", "british-words", "british_variant_1-words"};
  static const int kBoylar[] = {10, 20, 35, 40, 50, 55, 60, 70};
  Sozluk s;
  int files = 0;
  for (const char* tur : kTurler)
    for (int boy : kBoylar) {
      const fs::path p = fs::path(scowlDir) / (std::string(tur) + "." + std::to_string(boy));
      if (!fs::exists(p) || (tur[0] == 'a' && boy > 50)) continue;
      bool ok = true;
      const std::string text = DosyaOku(p.string(), ok);
      if (!ok) {
        error = "cannot read " + p.string();
        return false;
      }
      ++files;
      std::istringstream in(text);
      std::string line;
      while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = AksanSiz(line);
        if (line.empty() || !std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
          continue;
        std::string w = BuyukHarfeDonustur(line, true);
        if (exclude.count(w)) continue;
        s.Ekle(w);
        if (bilgi) {
          auto [it, yeni] = bilgi->boy.emplace(w, boy);
          if (!yeni) it->second = std::min(it->second, boy);
          (tur[0] == 'a' ? bilgi->amerikan : tur[0] == 'b' ? bilgi->ingiliz : bilgi->ortak).insert(w);
        }
      }
    }
  if (files == 0 || !fs::exists(fs::path(scowlDir) / "english-words.10")) {
    error = "no SCOWL word lists (english-words.10 ...) in " + scowlDir;
    return false;
  }
  s.Sirala();
  out = std::move(s);
  return true;
}

bool TurkceGirdi::Etiketli(const char* tag) const {
  return std::find(etiketler.begin(), etiketler.end(), tag) != etiketler.end();
}

namespace {
const char* const kSozcukTurleri[] = {"CL_ISIM", "CL_FIIL",  "IS_ADJ", "IS_ADVERB", "IS_INTERJ",
                                         "IS_CONJ", "IS_POSTP", "IS_DET", "IS_ZM",     "IS_QUES",
                                         "IS_SAYI", "IS_ORD",   "IS_PUREADJ"};
}  // namespace

bool TurkceGirdi::SozlukKelimesi() const {
  // These three tags overrule all word-class tags, so an entry that has both is refused.
  if (Etiketli("IS_OA") || Etiketli("IS_KIS") || Etiketli("IS_HEADER")) return false;
  return std::any_of(std::begin(kSozcukTurleri), std::end(kSozcukTurleri), [&](const char* t) { return Etiketli(t); });
}

bool TurkceGirdi::AdVeKelime() const {
  // The counterpart of SozlukKelimesi: IS_OA is required here and forbidden there, so no entry
  // satisfies both.
  if (!Etiketli("IS_OA") || Etiketli("IS_KIS") || Etiketli("IS_HEADER")) return false;
  return std::any_of(std::begin(kSozcukTurleri), std::end(kSozcukTurleri), [&](const char* t) { return Etiketli(t); });
}

// Returns the stems in their own casing, without the flags after the slash, because
// TurkceSozlukKur looks them up by the source spelling before upper-casing.
std::set<std::string> HunspellKokleri(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (first) {  // the entry count
      first = false;
      continue;
    }
    const auto slash = line.find('/');
    std::string stem = Kirp(slash == std::string::npos ? line : line.substr(0, slash));
    if (stem.empty()) continue;
    const auto c = static_cast<unsigned char>(stem[0]);
    if (c >= 'A' && c <= 'Z') continue;
    // These capitals are compared as whole strings because their first byte does not settle the
    // case: "Ç" and "ç" both start with 0xC3.
    if (stem.rfind("Ç", 0) == 0 || stem.rfind("Ö", 0) == 0 || stem.rfind("Ş", 0) == 0 ||
        stem.rfind("Ü", 0) == 0 || stem.rfind("İ", 0) == 0 || stem.rfind("Â", 0) == 0)
      continue;
    out.insert(stem);
  }
  return out;
}

std::vector<TurkceGirdi> TurkceKaynakOku(const std::string& text) {
  std::vector<TurkceGirdi> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    TurkceGirdi g;
    // The first field is the word and the rest are its tags; a blank line has no first field and
    // is skipped.
    if (!(ls >> g.kelime)) continue;
    std::string t;
    while (ls >> t) g.etiketler.push_back(t);
    out.push_back(std::move(g));
  }
  return out;
}

bool TurkceSozlukKur(const std::string& dictionaryFile, const std::set<std::string>& lowerStems,
                     const std::set<std::string>& exclude, Sozluk& out, std::string& error,
                     const std::unordered_set<std::string>* forms, const std::set<std::string>* blocked,
                     size_t* added, const std::unordered_map<std::string, int>* corpus,
                     const std::set<std::string>* everyday) {
  bool ok = true;
  const std::string text = DosyaOku(dictionaryFile, ok);
  if (!ok) {
    error = "cannot read the Turkish dictionary source " + dictionaryFile;
    return false;
  }
  const auto girdiler = TurkceKaynakOku(text);
  if (girdiler.empty()) {
    error = "the Turkish dictionary source is empty: " + dictionaryFile;
    return false;
  }
  Sozluk s;
  for (const auto& g : girdiler) {
    if (!g.SozlukKelimesi() && !(g.AdVeKelime() && lowerStems.count(g.kelime))) continue;
    const std::string w = BuyukHarfeDonustur(g.kelime, false);
    if (!HarfleriGecerli(w, Dil::TUR) || !SesliVar(w) || exclude.count(w)) continue;
    s.Ekle(w);
    if (!forms || (blocked && blocked->count(w))) continue;
    KokOzellik o;
    o.yumusama = g.Etiketli("IS_SD") || g.Etiketli("F_SD");
    o.kg = g.Etiketli("IS_KG");
    o.dusme = g.Etiketli("IS_UD");
    o.ikizlesme = g.Etiketli("IS_ST");
    o.uyumsuz = g.Etiketli("IS_UU");
    std::vector<std::string> bicim;
    if (g.Etiketli("CL_ISIM") || g.Etiketli("IS_ADJ")) bicim = IsimCekimleri(g.kelime, o);
    if (g.Etiketli("CL_FIIL")) {
      auto f = FiilCekimleri(g.kelime, o);
      bicim.insert(bicim.end(), f.begin(), f.end());
    }
    if (bicim.empty() && (g.Etiketli("IS_ADVERB") || g.Etiketli("IS_QUES"))) bicim = KopulaBicimleri(g.kelime, o);
    // Roots that the corpus never shows, in any of their forms, are rare
    // words: they keep their bare form only.
    if (corpus && !corpus->count(g.kelime) && !(everyday && everyday->count(w)) &&
        std::none_of(bicim.begin(), bicim.end(), [&](const std::string& b) { return corpus->count(b) > 0; }))
      continue;
    // Two classes the spelling dictionary lacks although it has their
    // words: the present progressive of a verb whose final a/e becomes u/ü
    // (oynuyor, topluyor, söylüyor; it has oynadı), and "to be" with its
    // persons on an adjective, adverb or question word (nasıldın, tokum;
    // it has nasıldı, toksa). Such forms are kept by the rule.
    std::set<std::string> kuralli;
    {
      std::vector<std::string> h;
      KodNoktalari(g.kelime, h);
      std::string onceki;
      for (size_t i = 0; i + 1 < h.size(); ++i)
        if (std::string("aeıioöuü").find(h[i]) != std::string::npos) onceki = h[i];
      const bool yuvarlak = onceki == "o" || onceki == "ö" || onceki == "u" || onceki == "ü";
      if (g.Etiketli("CL_FIIL") && h.size() >= 3 && (h.back() == "a" || h.back() == "e") && yuvarlak) {
        std::string govde;
        for (size_t i = 0; i + 1 < h.size(); ++i) govde += h[i];
        const bool kalin = onceki == "o" || onceki == "u";
        if (forms->count(g.kelime + (kalin ? "dı" : "di"))) {
          const std::string bas = govde + (kalin ? "uyor" : "üyor");
          for (const auto& b : bicim)
            if (b.compare(0, bas.size(), bas) == 0) kuralli.insert(b);
        }
      }
      // "My uncle and his family" (amcamlar, teyzemlere), which hunspell-tr
      // has only for anne.
      static const std::set<std::string> kAkraba = {"amca", "dayı", "teyze", "hala", "abla", "abi", "ağabey",
                                                    "dede", "nine", "anneanne", "babaanne", "kardeş", "enişte",
                                                    "yenge", "kuzen", "baba", "anne", "eş", "kayınpeder",
                                                    "kayınvalide", "kaynana", "kaynata", "oğul", "kız", "torun"};
      if (kAkraba.count(g.kelime))
        for (const auto& b : AileBicimleri(g.kelime, o)) {
          kuralli.insert(b);
          bicim.push_back(b);
        }
      if (g.Etiketli("IS_ADJ") || g.Etiketli("IS_QUES") || g.Etiketli("IS_ADVERB")) {
        const auto kop = KopulaBicimleri(g.kelime, o);
        if (std::any_of(kop.begin(), kop.end(), [&](const std::string& b) { return forms->count(b) > 0; }))
          for (const auto& b : kop) {
            kuralli.insert(b);
            bicim.push_back(b);
          }
      }
    }
    for (const auto& b : bicim) {
      if (b == g.kelime || (!forms->count(b) && !kuralli.count(b))) continue;
      const std::string u = BuyukHarfeDonustur(b, false);
      const size_t n = HarfSayisi(u);
      if (n < Sozluk::kEnKisa || n > Sozluk::kEnUzun || !HarfleriGecerli(u, Dil::TUR) || exclude.count(u)) continue;
      if (!s.Var(u) && added) ++*added;
      s.Ekle(u);
    }
  }
  s.Sirala();
  out = std::move(s);
  return true;
}

// Writes the lists in the order they stand, so Sirala should have run before. A length without
// words still gets its empty list, because SozlukJsonOku refuses a file that lacks one.
std::string SozlukJson(const Sozluk& s) {
  std::string out = "{";
  for (int n = Sozluk::kEnKisa; n <= Sozluk::kEnUzun; ++n) {
    char name[8];
    // The length is padded to two digits, so 5 gives "veri05"; the reader builds its keys the same
    // way and both must change together.
    std::snprintf(name, sizeof name, "veri%02d", n);
    if (n > Sozluk::kEnKisa) out += ",\n";
    out += "\"" + std::string(name) + "\":[";
    const auto& l = s.veri[static_cast<size_t>(n - Sozluk::kEnKisa)];
    for (size_t i = 0; i < l.size(); ++i) {
      if (i) out += ',';
      out += JsonYazi(l[i]);
    }
    out += "]";
  }
  out += "}\n";
  return out;
}

bool SozlukJsonOku(const std::string& text, Sozluk& out, std::string& error) {
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  if (auto e = parser.parse(text).get(doc); e) {
    error = std::string("dictionary file is not JSON: ") + simdjson::error_message(e);
    return false;
  }
  Sozluk s;
  for (int n = Sozluk::kEnKisa; n <= Sozluk::kEnUzun; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "veri%02d", n);
    simdjson::dom::array arr;
    if (doc[std::string_view(name)].get(arr)) {
      error = std::string("dictionary file has no list ") + name;
      return false;
    }
    for (auto v : arr) {
      std::string_view w;
      if (v.get(w)) {
        error = std::string("non-string entry in ") + name;
        return false;
      }
      // Ekle files a word by its own length, so without this test a six-letter word under "veri05"
      // would move to another list unnoticed.
      if (HarfSayisi(w) != static_cast<size_t>(n)) {
        error = std::string("word of the wrong length in ") + name + ": " + std::string(w);
        return false;
      }
      // The view points into memory owned by the parser, so the word is copied into a string that
      // outlives it.
      s.Ekle(std::string(w));
    }
  }
  out = std::move(s);
  return true;
}

}  // namespace lr::content

namespace lr::content {

namespace {
// Whether `w` ends as a Hunspell affix condition says ("[^aeiou]y", "[sxz]",
// "ee", "."): one letter or one bracketed class a position.
bool KosulaUyar(const std::string& w, const std::string& kosul) {
  std::vector<std::pair<bool, std::string>> siniflar;  // (negated, letters); "" = any letter
  for (size_t i = 0; i < kosul.size();) {
    if (kosul[i] == '[') {
      const size_t j = kosul.find(']', i);
      if (j == std::string::npos) return false;
      const bool olumsuz = i + 1 < j && kosul[i + 1] == '^';
      siniflar.emplace_back(olumsuz, kosul.substr(i + 1 + olumsuz, j - i - 1 - olumsuz));
      i = j + 1;
    } else {
      siniflar.emplace_back(false, kosul[i] == '.' ? std::string() : std::string(1, kosul[i]));
      ++i;
    }
  }
  if (siniflar.size() > w.size()) return false;
  const size_t bas = w.size() - siniflar.size();
  for (size_t k = 0; k < siniflar.size(); ++k) {
    const auto& [olumsuz, harfler] = siniflar[k];
    if (harfler.empty() && !olumsuz) continue;
    const bool icinde = harfler.find(w[bas + k]) != std::string::npos;
    if (icinde == olumsuz) return false;
  }
  return true;
}
}  // namespace

size_t IngilizceCekimEkle(Sozluk& s, const std::string& affText, const std::string& dicText,
                          const std::set<std::string>& genis, const std::set<std::string>& exclude) {
  struct Kural {
    std::string sil, ek, kosul;
  };
  std::map<char, std::vector<Kural>> kurallar;
  {
    std::istringstream in(affText);
    for (std::string line; std::getline(in, line);) {
      std::istringstream ls(line);
      std::string a, flag, sil, ek, kosul;
      if (!(ls >> a >> flag >> sil >> ek >> kosul) || a != "SFX" || flag.size() != 1) continue;
      if (flag != "S" && flag != "G" && flag != "D") continue;  // plural/-s, -ing, -ed
      kurallar[flag[0]].push_back({sil == "0" ? "" : sil, ek == "0" ? "" : ek, kosul});
    }
  }
  std::vector<std::string> yeni;
  auto aday = [&](const std::string& u) {
    if (u.size() < Sozluk::kEnKisa || u.size() > Sozluk::kEnUzun || s.Var(u) || exclude.count(u)) return;
    yeni.push_back(u);
  };
  // The stems both sources hold (NAN): a word of the wide lists that the
  // British spelling dictionary knows too.
  std::vector<std::pair<std::string, std::string>> girdiler;  // stem, flags
  {
    std::istringstream in(dicText);
    std::string line;
    std::getline(in, line);  // the entry count
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto slash = line.find('/');
      std::string kok = line.substr(0, slash);
      if (kok.empty() || !std::all_of(kok.begin(), kok.end(), [](char c) { return c >= 'a' && c <= 'z'; })) continue;
      const std::string u = BuyukHarfeDonustur(kok, true);
      if (genis.count(u)) aday(u);
      if (slash != std::string::npos) girdiler.emplace_back(std::move(kok), line.substr(slash + 1));
    }
    for (const auto& w : yeni) s.Ekle(w);
  }
  for (const auto& [kok, bayrak] : girdiler) {
    if (!s.Var(BuyukHarfeDonustur(kok, true))) continue;
    for (char f : bayrak) {
      auto it = kurallar.find(f);
      if (it == kurallar.end()) continue;
      for (const auto& k : it->second) {
        if (!KosulaUyar(kok, k.kosul) || kok.size() < k.sil.size() ||
            kok.compare(kok.size() - k.sil.size(), k.sil.size(), k.sil) != 0)
          continue;
        aday(BuyukHarfeDonustur(kok.substr(0, kok.size() - k.sil.size()) + k.ek, true));
      }
    }
  }
  // The plurals the wide British lists hold for words already in (TELLYS).
  for (const auto& w : genis)
    if (w.size() > 3 && w.back() == 'S' && s.Var(w.substr(0, w.size() - 1))) aday(w);
  for (const auto& w : yeni) s.Ekle(w);
  s.Sirala();
  std::set<std::string> farkli(yeni.begin(), yeni.end());
  return farkli.size();
}

std::set<std::string> IngilizceGenisListe(const std::string& scowlDir, std::string& error) {
  namespace fs = std::filesystem;
  std::set<std::string> out;
  for (const char* tur : {"english-words", "british-words", "british_variant_1-words", "british_variant_2-words"})
    for (int boy : {10, 20, 35, 40, 50, 55, 60, 70, 80}) {
    const fs::path p = fs::path(scowlDir) / (std::string(tur) + "." + std::to_string(boy));
    if (!fs::exists(p)) continue;
    bool ok = true;
    const std::string text = DosyaOku(p.string(), ok);
    if (!ok) {
      error = "cannot read " + p.string();
      return {};
    }
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || !std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; })) continue;
      out.insert(BuyukHarfeDonustur(line, true));
    }
    }
  if (out.empty()) error = "no SCOWL word lists in " + scowlDir;
  return out;
}

}  // namespace lr::content
