#include "tools/letterrain-content/src/Icerik.h"

#include <algorithm>
#include <filesystem>

namespace lr::content {

namespace fs = std::filesystem;

namespace {

const char* kucuk(Dil d) { return d == Dil::ENG ? "eng" : "tur"; }

std::string Oku(const std::string& path, bool& ok) { return DosyaOku(path, ok); }

bool Hatalar(const std::vector<std::string>& errs, std::ostream& log, size_t max = 60) {
  for (size_t i = 0; i < errs.size() && i < max; ++i) log << "  " << errs[i] << "\n";
  if (errs.size() > max) log << "  ... and " << errs.size() - max << " more\n";
  return errs.empty();
}

}  // namespace

bool SozlukYukle(const Yollar& y, Dil d, Sozluk& out, std::string& error) {
  bool ok = true;
  const std::string path = (y.sozluk.empty() ? y.root : y.sozluk) + "/content/" + DilKodu(d) + "/dictionary.json";
  const std::string text = Oku(path, ok);
  if (!ok) {
    error = "cannot read " + path;
    return false;
  }
  return SozlukJsonOku(text, out, error);
}

bool SapkaYukle(const Yollar& y, std::vector<SapkaCifti>& out, std::string& error) {
  bool ok = true;
  const std::string path = y.Veri("circumflex.txt");
  const std::string text = Oku(path, ok);
  if (!ok) {
    error = "cannot read " + path;
    return false;
  }
  return SapkaListesiOku(text, out, error);
}

bool DegistirmeYukle(const Yollar& y, Degistirme& out, std::string& error) {
  bool ok = true;
  const std::string path = y.root + "/content/substitution.txt";
  const std::string text = Oku(path, ok);
  if (!ok) {
    error = "cannot read " + path;
    return false;
  }
  return out.Oku(text, error);
}

std::set<std::string> BlokYukle(const Yollar& y, Dil d) {
  bool ok = true;
  const std::string text = Oku(y.Veri(std::string("blocklist-") + kucuk(d) + ".txt"), ok);
  return ok ? KelimeKumesiOku(text, d) : std::set<std::string>{};
}

std::vector<SoruGirdisi> SoruVerisiYukle(const Yollar& y, Dil d, std::vector<std::string>& errors) {
  std::vector<std::string> files;
  const fs::path dir = y.Veri("questions");
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(std::string(kucuk(d)) + "-", 0) == 0 && e.path().extension() == ".txt") files.push_back(name);
  }
  if (ec) errors.push_back("cannot list " + dir.string() + ": " + ec.message());
  std::sort(files.begin(), files.end());
  std::vector<SoruGirdisi> all;
  for (const auto& f : files) {
    bool ok = true;
    const std::string text = Oku((dir / f).string(), ok);
    if (!ok) {
      errors.push_back("cannot read " + f);
      continue;
    }
    auto part = SorulariOku(text, d, f, errors);
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

std::vector<Konu> KonuVerisiYukle(const Yollar& y, Dil d, std::vector<std::string>& errors) {
  bool ok = true;
  const std::string path = y.Veri(std::string("topics-") + kucuk(d) + ".txt");
  const std::string text = Oku(path, ok);
  if (!ok) {
    errors.push_back("cannot read " + path);
    return {};
  }
  return KonulariOku(text, d, errors);
}

std::vector<std::string> ParolaVerisiYukle(const Yollar& y, Dil d) {
  bool ok = true;
  const std::string text = Oku(y.Veri(std::string("passwords-") + kucuk(d) + ".txt"), ok);
  return ok ? ParolalarOku(text) : std::vector<std::string>{};
}

bool SozlukleriKur(const Yollar& y, const std::string& sources, std::ostream& log) {
  std::string err;
  bool ok = true;
  const auto excl = [&](Dil d) {
    bool r = true;
    const std::string text = Oku(y.Veri(std::string("exclude-") + kucuk(d) + ".txt"), r);
    return r ? KelimeKumesiOku(text, d) : std::set<std::string>{};
  };
  Sozluk eng, tur;
  const std::string hunspell = sources + "/deb/x/hunspell-tr/usr/share/hunspell/tr_TR.dic";
  const std::string hunspellText = Oku(hunspell, ok);
  if (!ok) {
    log << "build-lexicon: cannot read " << hunspell << "\n(run tools/letterrain-content/fetch-sources.sh first)\n";
    return false;
  }
  if (!IngilizceSozlukKur(sources + "/deb/x/scowl/usr/share/dict/scowl", excl(Dil::ENG), eng, err) ||
      !TurkceSozlukKur(sources + "/npm/x/nlptoolkit-dictionary/turkish_dictionary.txt", HunspellKokleri(hunspellText),
                       excl(Dil::TUR), tur, err)) {
    log << "build-lexicon: " << err << "\n(run tools/letterrain-content/fetch-sources.sh first)\n";
    return false;
  }
  std::vector<SapkaCifti> table;
  if (!SapkaYukle(y, table, err)) {
    log << "build-lexicon: " << err << "\n";
    return false;
  }
  if (!Hatalar(SapkaDenetle(table, tur, eng), log)) {
    log << "build-lexicon: the circumflex table does not fit the dictionaries\n";
    return false;
  }
  for (auto [d, s] : {std::pair<Dil, const Sozluk*>{Dil::ENG, &eng}, {Dil::TUR, &tur}}) {
    if (!DosyaYaz(y.CikisIcerik(d, "dictionary.json"), SozlukJson(*s), err)) {
      log << "build-lexicon: " << err << "\n";
      ok = false;
    }
    log << DilKodu(d) << " dictionary: " << s->Toplam() << " words;";
    for (const auto& l : s->veri) log << " " << l.size();
    log << "\n";
  }
  if (!DosyaYaz(y.SapkaDosyasi(), SapkaKaynak(table), err)) {
    log << "build-lexicon: " << err << "\n";
    ok = false;
  }
  log << "circumflex table: " << table.size() << " pairs\n";
  return ok;
}

namespace {

struct Baglam {
  Sozluk sozluk;
  std::set<std::string> blok;
  Sozlukce s;
};

bool BaglamKur(const Yollar& y, Dil d, const SapkaArama& sapka, Baglam& b, std::ostream& log) {
  std::string err;
  if (!SozlukYukle(y, d, b.sozluk, err)) {
    log << DilKodu(d) << ": " << err << "\n";
    return false;
  }
  b.blok = BlokYukle(y, d);
  if (b.blok.empty()) {
    log << DilKodu(d) << ": the blocklist is missing or empty\n";
    return false;
  }
  b.s = Sozlukce{d, &b.sozluk, &sapka, &b.blok};
  return true;
}

}  // namespace

bool SorulariKur(const Yollar& y, std::ostream& log) {
  std::string err;
  std::vector<SapkaCifti> table;
  Degistirme deg;
  if (!SapkaYukle(y, table, err) || !DegistirmeYukle(y, deg, err)) {
    log << "build-questions: " << err << "\n";
    return false;
  }
  const SapkaArama sapka(table);
  bool ok = true;
  for (Dil d : {Dil::ENG, Dil::TUR}) {
    Baglam b;
    if (!BaglamKur(y, d, sapka, b, log)) return false;
    std::vector<std::string> errs;
    const auto sorular = SoruVerisiYukle(y, d, errs);
    auto more = SorulariDenetle(sorular, b.s, deg);
    errs.insert(errs.end(), more.begin(), more.end());
    if (!Hatalar(errs, log)) {
      log << DilKodu(d) << ": " << errs.size() << " problems in the questions; nothing written\n";
      ok = false;
      continue;
    }
    if (sorular.size() < kSoruEnAz) {
      // The game counts a question list shorter than this as incomplete, so
      // the file is only replaced once the data is large enough.
      log << DilKodu(d) << ": " << sorular.size() << " of " << kSoruEnAz
          << " question words written so far; questions.json left as it is\n";
      continue;
    }
    if (!DosyaYaz(y.CikisIcerik(d, "questions.json"), SoruJson(sorular, deg), err)) {
      log << "build-questions: " << err << "\n";
      ok = false;
    }
    size_t n = 0;
    for (const auto& g : sorular) n += g.sorular.size();
    log << DilKodu(d) << " questions: " << sorular.size() << " words, " << n << " questions\n";
  }
  return ok;
}

bool Denetle(const Yollar& y, std::ostream& log) {
  std::string err;
  std::vector<SapkaCifti> table;
  Degistirme deg;
  if (!SapkaYukle(y, table, err) || !DegistirmeYukle(y, deg, err)) {
    log << "check: " << err << "\n";
    return false;
  }
  const SapkaArama sapka(table);
  bool ok = true;
  Baglam b[2];
  for (Dil d : {Dil::ENG, Dil::TUR})
    if (!BaglamKur(y, d, sapka, b[d == Dil::TUR], log)) return false;
  if (!Hatalar(SapkaDenetle(table, b[1].sozluk, b[0].sozluk), log)) ok = false;
  {
    bool r = true;
    if (Oku(y.root + "/core/SapkaTablosu.inc", r) != SapkaKaynak(table) || !r) {
      log << "core/SapkaTablosu.inc does not match data/circumflex.txt (run build-lexicon)\n";
      ok = false;
    }
  }
  for (Dil d : {Dil::ENG, Dil::TUR}) {
    const Sozlukce& s = b[d == Dil::TUR].s;
    std::vector<std::string> errs;
    const auto konular = KonuVerisiYukle(y, d, errs);
    auto e1 = KonulariDenetle(konular, s);
    const auto sorular = SoruVerisiYukle(y, d, errs);
    auto e2 = SorulariDenetle(sorular, s, deg);
    const auto parolalar = ParolaVerisiYukle(y, d);
    auto e3 = ParolalariDenetle(parolalar, s);
    for (auto* e : {&e1, &e2, &e3}) errs.insert(errs.end(), e->begin(), e->end());
    bool r = true;
    if (sorular.size() < kSoruEnAz)
      log << DilKodu(d) << ": only " << sorular.size() << " of " << kSoruEnAz
          << " question words so far; questions.json is not generated yet\n";
    else if (Oku(y.Icerik(d, "questions.json"), r) != SoruJson(sorular, deg) || !r)
      errs.push_back("content/" + std::string(DilKodu(d)) + "/questions.json does not match the question data");
    size_t words = 0, q = 0;
    for (const auto& k : konular) words += k.kelimeler.size();
    for (const auto& g : sorular) q += g.sorular.size();
    log << DilKodu(d) << ": " << konular.size() << " topics (" << words << " words), " << sorular.size()
        << " question words (" << q << " questions), " << parolalar.size() << " password texts, "
        << s.sozluk->Toplam() << " dictionary words\n";
    if (!Hatalar(errs, log, 400)) {
      log << DilKodu(d) << ": " << errs.size() << " problems\n";
      ok = false;
    }
  }
  return ok;
}

bool SapkaAdaylariYaz(const std::string& sources, std::ostream& out, std::ostream& log) {
  bool ok = true, ok2 = true;
  const std::string dict = Oku(sources + "/npm/x/nlptoolkit-dictionary/turkish_dictionary.txt", ok);
  const std::string corpus = Oku(sources + "/npm/x/nlptoolkit-corpus/corpus.txt", ok2);
  if (!ok || !ok2) {
    log << "circumflex-candidates: the sources are missing (run fetch-sources.sh)\n";
    return false;
  }
  for (const auto& a : SapkaAdaylari(TurkceKaynakOku(dict), corpus))
    out << a.duz << "\t" << a.sapkali << "\t" << a.duzSayi << "\t" << a.sapkaliSayi << "\t"
        << (a.duzGirdi ? "entry" : "-") << "\n";
  return true;
}

}  // namespace lr::content
