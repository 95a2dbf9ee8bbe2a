#include "tools/letterrain-content/src/Cekim.h"

#include <sstream>
#include <unordered_map>

#include "tools/letterrain-content/src/Metin.h"

namespace lr::content {

namespace {

using Harfler = std::vector<std::string>;

bool Sesli(const std::string& h) {
  static const std::set<std::string> k = {"a", "e", "ı", "i", "o", "ö", "u", "ü", "â", "î", "û"};
  return k.count(h) > 0;
}
bool Sert(const std::string& h) {  // the voiceless consonants (f s t k ç ş h p)
  static const std::set<std::string> k = {"f", "s", "t", "k", "ç", "ş", "h", "p"};
  return k.count(h) > 0;
}
bool Kalin(const std::string& v) { return v == "a" || v == "ı" || v == "o" || v == "u" || v == "â" || v == "û"; }
bool Yuvarlak(const std::string& v) { return v == "o" || v == "ö" || v == "u" || v == "ü" || v == "û"; }

// A stem being built: its letters, and whether its end is still the bare
// form (only the bare form's end softens, drops or doubles by its tags).
struct Govde {
  Harfler h;
  bool kok = true;
  bool uyumsuz = false;  // the bare form's vowels do not decide the suffix vowels
  KokOzellik o;

  std::string SonSesli() const {
    for (auto it = h.rbegin(); it != h.rend(); ++it)
      if (Sesli(*it)) return *it;
    return "";
  }
  bool SesliyleBiter() const { return !h.empty() && Sesli(h.back()); }
  std::string Yazi() const {
    std::string s;
    for (const auto& c : h) s += c;
    return s;
  }
};

// The vowel a suffix's A (two-way) or I (four-way) takes after `g`.
std::string Uyum(const Govde& g, char tur) {
  std::string v = g.SonSesli();
  bool kalin = Kalin(v), yuvarlak = Yuvarlak(v);
  if (g.uyumsuz) kalin = false;
  if (v.empty()) kalin = false;
  if (tur == 'A') return kalin ? "a" : "e";
  if (kalin) return yuvarlak ? "u" : "ı";
  return yuvarlak ? "ü" : "i";
}

// The bare form's end before a vowel-initial suffix, by its tags.
void KokDegisimi(Govde& g) {
  if (!g.kok || g.h.empty()) return;
  if (g.o.dusme && g.h.size() >= 3 && Sesli(g.h[g.h.size() - 2]) && !Sesli(g.h.back())) {
    g.h.erase(g.h.end() - 2);
  }
  std::string& son = g.h.back();
  if (g.o.yumusama) {
    const bool nk = g.h.size() >= 2 && g.h[g.h.size() - 2] == "n";
    if (son == "p") son = "b";
    else if (son == "ç") son = "c";
    else if (son == "t") son = "d";
    else if (son == "k") son = (nk || g.o.kg) ? "g" : "ğ";
  }
  if (g.o.ikizlesme && !Sesli(g.h.back())) g.h.push_back(g.h.back());
}

// Adds a suffix written with A (a/e), I (ı/i/u/ü), D (d/t), a buffer
// letter in parentheses kept only after a vowel ("(y)I") and a vowel in
// brackets kept only after a consonant ("[I]m").
Govde Ekle(Govde g, std::string_view ek) {
  // Resolve the optional parts first, so the first real letter is known.
  std::string yazi;
  for (size_t i = 0; i < ek.size();) {
    if (ek[i] == '(' || ek[i] == '[') {
      const char kapa = ek[i] == '(' ? ')' : ']';
      const size_t j = ek.find(kapa, i);
      const bool sesliSonra = g.SesliyleBiter();
      if ((ek[i] == '(') == sesliSonra) yazi += std::string(ek.substr(i + 1, j - i - 1));
      i = j + 1;
    } else {
      yazi += ek[i++];
    }
  }
  if (yazi.empty()) return g;
  Harfler ekHarf;
  KodNoktalari(yazi, ekHarf);
  const char ilk = yazi[0];
  const bool sesliBasli = ilk == 'A' || ilk == 'I' || (ekHarf.size() && Sesli(ekHarf[0]));
  if (sesliBasli) {
    if (g.kok) KokDegisimi(g);
    // A suffix's own final k softens before a vowel (gelecek -> geleceğim).
    else if (!g.h.empty() && g.h.back() == "k" && g.h.size() >= 2 && Sesli(g.h[g.h.size() - 2])) g.h.back() = "ğ";
  }
  for (const auto& c : ekHarf) {
    if (c == "A" || c == "I") {
      g.h.push_back(Uyum(g, c[0]));
    } else if (c == "D") {
      g.h.push_back(!g.h.empty() && Sert(g.h.back()) ? "t" : "d");
    } else {
      g.h.push_back(c);
    }
    // Only the first suffix sees the bare form's tags, and only its first
    // vowel the bare form's exception to harmony.
    g.kok = false;
    if (Sesli(g.h.back())) g.uyumsuz = false;
  }
  return g;
}

Govde Baslat(std::string_view kok, const KokOzellik& o) {
  Govde g;
  KodNoktalari(kok, g.h);
  // Circumflexed vowels are written plain in inflected forms here.
  for (auto& c : g.h) c = c == "â" ? "a" : c == "î" ? "i" : c == "û" ? "u" : c;
  g.o = o;
  g.uyumsuz = o.uyumsuz;
  return g;
}

void Topla(std::vector<std::string>& out, const Govde& g) { out.push_back(g.Yazi()); }

const char* const kHaller[] = {"(y)I", "(y)A", "DA", "DAn", "(n)In", "(y)lA", "DAki"};
// After a third-person possessive the case endings take n.
const char* const kUcuncuHaller[] = {"nI", "nA", "nDA", "nDAn", "nIn", "ylA", "nDAki"};
const char* const kIyelikler[] = {"[I]m", "[I]n", "(s)I", "[I]mIz", "[I]nIz"};

}  // namespace

std::vector<std::string> FiilBicimleri(std::string_view kok, const KokOzellik& o);
namespace {
void KopulaCekimleri(std::vector<std::string>& out, const Govde& b);
}  // namespace

std::vector<std::string> IsimCekimleri(std::string_view kok, const KokOzellik& o) {
  std::vector<std::string> out;
  const Govde g = Baslat(kok, o);
  auto halli = [&](const Govde& b, bool ucuncu) {
    Topla(out, b);
    for (const char* h : ucuncu ? kUcuncuHaller : kHaller) Topla(out, Ekle(b, h));
  };
  halli(g, false);
  const Govde cogul = Ekle(g, "lAr");
  halli(cogul, false);
  // The possessives: every person bare; the singular persons and "our" with
  // the case endings; the plural with "my", "his/her/their" and "our".
  for (size_t i = 0; i < std::size(kIyelikler); ++i) {
    const Govde iy = Ekle(g, kIyelikler[i]);
    if (i <= 3) halli(iy, i == 2);
    else Topla(out, iy);
  }
  for (const char* iy : {"[I]m", "I", "[I]mIz"}) halli(Ekle(cogul, iy), iy[0] == 'I');
  Topla(out, Ekle(cogul, "[I]n"));
  Topla(out, Ekle(cogul, "[I]nIz"));
  // The everyday derivations and the copula: tuzlu, şekersiz, kitaplık, evdir.
  for (const char* ek : {"lI", "lIlAr", "lIyI", "sIz", "lIk", "lIğI", "DIr", "lArDIr", "DAn", "(y)DI", "(y)mIş"})
    Topla(out, Ekle(g, ek));
  // "To be" with its persons on the bare form, the plural and the locative:
  // hastayım, güzelsin, hazırız, evdeyim, okuldaydık, yorgunsam.
  for (const Govde& b : {g, Ekle(g, "DA"), Ekle(g, "sIz"), Ekle(g, "lI")}) KopulaCekimleri(out, b);
  KopulaCekimleri(out, cogul);
  return out;
}

namespace {
void KopulaCekimleri(std::vector<std::string>& out, const Govde& b) {
  static const char* const kSimdi[] = {"(y)Im", "sIn", "(y)Iz", "sInIz"};
  static const char* const kGecmis[] = {"(y)DIm", "(y)DIn", "(y)DI", "(y)DIk", "(y)DInIz", "(y)DIlAr"};
  static const char* const kSart[] = {"(y)sAm", "(y)sAn", "(y)sA", "(y)sAk", "(y)sAnIz"};
  for (const char* ek : kSimdi) Topla(out, Ekle(b, ek));
  for (const char* ek : kGecmis) Topla(out, Ekle(b, ek));
  for (const char* ek : kSart) Topla(out, Ekle(b, ek));
  for (const char* ek : {"(y)mIşIm", "(y)mIşsIn", "(y)mIş"}) Topla(out, Ekle(b, ek));
}
}  // namespace

std::vector<std::string> AileBicimleri(std::string_view kok, const KokOzellik& o) {
  std::vector<std::string> out;
  const Govde g = Baslat(kok, o);
  if (g.h.empty()) return out;
  const Govde b = Ekle(Ekle(g, "[I]m"), "lAr");
  Topla(out, b);
  for (const char* h : kHaller) Topla(out, Ekle(b, h));
  return out;
}

std::vector<std::string> KopulaBicimleri(std::string_view kok, const KokOzellik& o) {
  std::vector<std::string> out;
  const Govde g = Baslat(kok, o);
  if (g.h.empty()) return out;
  KopulaCekimleri(out, g);
  return out;
}

std::vector<std::string> FiilCekimleri(std::string_view kok, const KokOzellik& o) {
  // A verb keeps its last vowel (bağırıyor), even where the same word as a
  // noun drops it (bağrı); the passive may drop it (ayrıl, çevril).
  KokOzellik fiil = o;
  fiil.dusme = false;
  std::vector<std::string> out = FiilBicimleri(kok, fiil);
  // The passive (yapıl, gelin, okun) with the same forms: yapılan, okunur.
  Govde g = Baslat(kok, o);
  if (g.h.empty()) return out;
  const char* edil = g.SesliyleBiter() ? "n" : g.h.back() == "l" ? "In" : "Il";
  const Govde edilgen = Ekle(g, edil);
  for (auto& b : FiilBicimleri(edilgen.Yazi(), {})) out.push_back(std::move(b));
  return out;
}

std::vector<std::string> FiilBicimleri(std::string_view kok, const KokOzellik& o) {
  std::vector<std::string> out;
  const Govde g = Baslat(kok, o);
  if (g.h.empty()) return out;
  static const char* const kGecmis[] = {"m", "n", "", "k", "nIz", "lAr"};
  static const char* const kEkfiil[] = {"Im", "sIn", "", "Iz", "sInIz", "lAr"};
  static const char* const kSimdi[] = {"um", "sun", "", "uz", "sunuz", "lar"};
  auto kisili = [&](const Govde& b, const char* const* kisiler) {
    for (int i = 0; i < 6; ++i) Topla(out, kisiler[i][0] ? Ekle(b, kisiler[i]) : b);
  };
  // Stems like ye and de narrow their vowel before y (yiyor, diyecek).
  const bool dar = g.h.size() == 2 && (g.Yazi() == "ye" || g.Yazi() == "de");
  Topla(out, Ekle(g, "mAk"));
  Topla(out, Ekle(g, "mA"));
  kisili(Ekle(g, "DI"), kGecmis);
  kisili(Ekle(g, "mIş"), kEkfiil);
  kisili(Ekle(g, "mADI"), kGecmis);
  kisili(Ekle(g, "mAmIş"), kEkfiil);
  // Present progressive: a final vowel gives way to the I of -Iyor.
  auto simdiki = [&](Govde b) {
    if (b.SesliyleBiter()) {
      b.h.pop_back();
      b.kok = false;
      b.uyumsuz = false;
      if (b.SonSesli().empty()) {
        b.h.push_back("i");
      } else {
        b.h.push_back(Uyum(b, 'I'));
      }
      b.h.push_back("y");
      b.h.push_back("o");
      b.h.push_back("r");
      return b;
    }
    return Ekle(b, "Iyor");
  };
  kisili(simdiki(g), kSimdi);
  {
    Govde n = Ekle(g, "mA");
    kisili(simdiki(n), kSimdi);
    // The past of the progressive: geliyordu, gelmiyordum.
    kisili(Ekle(simdiki(g), "DI"), kGecmis);
    kisili(Ekle(simdiki(n), "DI"), kGecmis);
  }
  kisili(Ekle(g, "mIştI"), kGecmis);
  // Aorist: -r after a vowel; one-syllable stems take -Ar but for thirteen
  // that take -Ir, as longer stems do.
  {
    int hece = 0;
    for (const auto& c : g.h) hece += Sesli(c);
    static const std::set<std::string> kIr = {"al", "bil", "bul", "dur", "gel", "gör", "kal",
                                              "ol", "öl", "san", "var", "ver", "vur"};
    const char* ek = g.SesliyleBiter() ? "r" : (hece <= 1 && !kIr.count(g.Yazi())) ? "Ar" : "Ir";
    kisili(Ekle(g, ek), kEkfiil);
    const Govde mz = Ekle(g, "mAz");
    Topla(out, Ekle(g, "mAm"));
    Topla(out, Ekle(mz, "sIn"));
    Topla(out, mz);
    Topla(out, Ekle(g, "mAyIz"));
    Topla(out, Ekle(mz, "sInIz"));
    Topla(out, Ekle(mz, "lAr"));
  }
  // Future.
  {
    Govde b = g;
    if (dar) {
      b.h.back() = "i";
      b.kok = false;
    }
    kisili(Ekle(b, "(y)AcAk"), kEkfiil);
    kisili(Ekle(b, "(y)AcAktI"), kGecmis);
    kisili(Ekle(g, "mAyAcAk"), kEkfiil);
  }
  // Imperative and optative persons, conditional.
  Topla(out, Ekle(g, "sIn"));
  Topla(out, Ekle(g, "sInlAr"));
  // The spoken imperative: gelsene, baksanıza.
  Topla(out, Ekle(g, "sAnA"));
  Topla(out, Ekle(g, "sAnIzA"));
  {
    Govde b = g;
    if (dar) {
      b.h.back() = "i";
      b.kok = false;
    }
    Topla(out, Ekle(b, "(y)In"));
    Topla(out, Ekle(b, "(y)InIz"));
    Topla(out, Ekle(b, "(y)AlIm"));
    Topla(out, Ekle(b, "(y)AyIm"));
  }
  // The negative imperative to several: yapmayın, gelmeyiniz.
  Topla(out, Ekle(Ekle(g, "mA"), "(y)In"));
  Topla(out, Ekle(Ekle(g, "mA"), "(y)InIz"));
  kisili(Ekle(g, "sA"), kGecmis);
  // The negative "if", the past "if" with its persons and the progressive
  // of "can" and "cannot": olmasa, olsaydı, bilseydim, gelmeseydik,
  // okuyamıyorum, yapabiliyoruz.
  kisili(Ekle(g, "mAsA"), kGecmis);
  kisili(Ekle(g, "sAydI"), kGecmis);
  kisili(Ekle(g, "mAsAydI"), kGecmis);
  kisili(simdiki(Ekle(g, "(y)AmA")), kSimdi);
  kisili(simdiki(Ekle(g, "(y)Abil")), kSimdi);
  // "If" on the tenses, with their persons: gelirse, okursan, geldiyse,
  // geliyorsam, gelecekse, gelmişse, gelmezsek.
  {
    int hece = 0;
    for (const auto& c : g.h) hece += Sesli(c);
    static const std::set<std::string> kIr = {"al", "bil", "bul", "dur", "gel", "gör", "kal",
                                              "ol", "öl", "san", "var", "ver", "vur"};
    const Govde genis = Ekle(g, g.SesliyleBiter() ? "r" : (hece <= 1 && !kIr.count(g.Yazi())) ? "Ar" : "Ir");
    static const char* const kSart[] = {"sAm", "sAn", "sA", "sAk", "sAnIz", "lArsA"};
    static const char* const kYSart[] = {"(y)sAm", "(y)sAn", "(y)sA", "(y)sAk", "(y)sAnIz"};
    for (const Govde& b : {genis, Ekle(g, "mAz"), simdiki(g), Ekle(g, "mIş"), Ekle(g, "(y)AcAk")})
      for (const char* ek : kSart) Topla(out, Ekle(b, ek));
    for (const char* ek : kYSart) Topla(out, Ekle(Ekle(g, "DI"), ek));
    Topla(out, Ekle(g, "DIlArsA"));
  }
  // Necessity and ability with their persons: gitmeliyim, gitmemelisin,
  // yapabilirim, yapamazsın, yapabildim.
  {
    for (const Govde& b : {Ekle(g, "mAlI"), Ekle(g, "mAmAlI")}) {
      for (const char* ek : {"(y)Im", "sIn", "(y)Iz", "sInIz", "lAr", "(y)DI", "(y)DIm", "(y)DIk", "(y)DIn"})
        Topla(out, Ekle(b, ek));
      Topla(out, b);
    }
    Govde yb = g;
    if (dar) {
      yb.h.back() = "i";
      yb.kok = false;
    }
    kisili(Ekle(yb, "(y)AbilIr"), kEkfiil);
    kisili(Ekle(yb, "(y)AbildI"), kGecmis);
    kisili(Ekle(yb, "(y)AbilAcAk"), kEkfiil);
    const Govde amaz = Ekle(yb, "(y)AmAz");
    Topla(out, Ekle(yb, "(y)AmAm"));
    Topla(out, Ekle(amaz, "sIn"));
    Topla(out, Ekle(yb, "(y)AmAyIz"));
    Topla(out, Ekle(amaz, "sInIz"));
    Topla(out, Ekle(amaz, "lAr"));
    kisili(Ekle(yb, "(y)AmAdI"), kGecmis);
  }
  // The converbs and participles of everyday sentences: koyup, girerken,
  // düşen, çalışınca, sevdiği, gelmesi.
  {
    Govde b = g;
    if (dar) {
      b.h.back() = "i";
      b.kok = false;
    }
    for (const char* ek : {"(y)Ip", "(y)ArAk", "(y)IncA", "(y)An", "(y)AnlAr", "(y)AnI", "(y)AnA", "(y)AnDA"})
      Topla(out, Ekle(b, ek));
  }
  for (const char* ek : {"DIk", "DIğI", "DIğIm", "DIğIn", "DIğImIz", "DIklArI", "mAsI", "mAyA", "mAdAn", "mAdI",
                         "mAktA", "mAktAdIr", "mAklA", "mAyI", "mAsInI", "mAsInA", "mAsIndA", "(y)Abilir", "(y)AmAz",
                         "(y)AbilIr", "mAlI", "mIştIr", "DIr", "DIğInI", "DIğInA", "DIğIndA", "DIğIndAn",
                         "DIklArInI", "mAsInIn", "(y)AcAğI", "(y)AcAğInI", "ArAk"})
    Topla(out, Ekle(g, ek));
  {
    int hece = 0;
    for (const auto& c : g.h) hece += Sesli(c);
    static const std::set<std::string> kIr = {"al", "bil", "bul", "dur", "gel", "gör", "kal",
                                              "ol", "öl", "san", "var", "ver", "vur"};
    const char* ek = g.SesliyleBiter() ? "r" : (hece <= 1 && !kIr.count(g.Yazi())) ? "Ar" : "Ir";
    Topla(out, Ekle(Ekle(g, ek), "ken"));
  }
  return out;
}

bool HunspellBicimleri(const std::string& affText, const std::string& dicText, std::unordered_set<std::string>& out,
                       std::string& error) {
  std::unordered_map<std::string, std::vector<std::string>> ekler;
  {
    std::istringstream in(affText);
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
      ++no;
      std::istringstream ls(line);
      std::string a, flag, strip, add, cond;
      if (!(ls >> a)) continue;
      if (a == "PFX" || a == "COMPOUNDFLAG" || a == "COMPOUNDMIN" || a == "ONLYINCOMPOUND" || a == "NEEDAFFIX" ||
          a == "FORBIDDENWORD" || a == "CIRCUMFIX") {
        error = "the affix file uses " + a + " (line " + std::to_string(no) + "), which is not read here";
        return false;
      }
      if (a != "SFX") continue;
      if (!(ls >> flag >> strip >> add)) continue;
      if (!(ls >> cond)) continue;  // the rule group's header line ("SFX 0 N 1")
      if (strip != "0" || cond != ".") {
        error = "the affix file has a suffix rule with a strip or condition (line " + std::to_string(no) + ")";
        return false;
      }
      const auto slash = add.find('/');
      if (slash != std::string::npos) {
        error = "the affix file has a suffix rule with flags of its own (line " + std::to_string(no) + ")";
        return false;
      }
      ekler[flag].push_back(add == "0" ? "" : add);
    }
  }
  if (ekler.empty()) {
    error = "the affix file has no suffix rules";
    return false;
  }
  std::istringstream in(dicText);
  std::string line;
  bool first = true;
  out.reserve(1 << 21);
  while (std::getline(in, line)) {
    if (first) {
      first = false;
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto slash = line.find('/');
    const std::string stem = Kirp(slash == std::string::npos ? line : line.substr(0, slash));
    if (stem.empty()) continue;
    out.insert(stem);
    if (slash == std::string::npos) continue;
    for (const auto& f : Bol(line.substr(slash + 1), ',')) {
      auto it = ekler.find(Kirp(f));
      if (it == ekler.end()) {
        error = "the dictionary uses the unknown flag " + f + " (" + stem + ")";
        return false;
      }
      for (const auto& e : it->second) out.insert(stem + e);
    }
  }
  return true;
}

std::unordered_map<std::string, int> KorpusSayilari(const std::string& text) {
  std::unordered_map<std::string, int> out;
  std::istringstream in(text);
  std::string w;
  while (in >> w) ++out[w];
  return out;
}

}  // namespace lr::content
