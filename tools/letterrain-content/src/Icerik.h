#pragma once
// The content build: where each file lives under the repository root, and the
// steps behind the tool's commands.
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tools/letterrain-content/src/Kufur.h"
#include "tools/letterrain-content/src/Veri.h"

namespace lr::content {

struct Yollar {
  std::string root;  // read: data files, substitution table, committed dictionaries
  std::string out;   // write: the generated files (normally the same as root)
  std::string sozluk;  // read the dictionaries from here instead of root (when set)
  std::string Veri(const std::string& name) const { return root + "/tools/letterrain-content/data/" + name; }
  std::string Icerik(Dil d, const std::string& name) const { return root + "/content/" + DilKodu(d) + "/" + name; }
  std::string CikisIcerik(Dil d, const std::string& name) const {
    return out + "/content/" + DilKodu(d) + "/" + name;
  }
  std::string SapkaDosyasi() const { return out + "/core/SapkaTablosu.inc"; }
};

// Writes content/{ENG,TUR}/dictionary.json and core/SapkaTablosu.inc from
// the sources folder that fetch-sources.sh fills.
bool SozlukleriKur(const Yollar& y, const std::string& sources, std::ostream& log);
// Writes content/{ENG,TUR}/questions.json from the question data files,
// checked against the committed dictionaries.
bool SorulariKur(const Yollar& y, std::ostream& log);
// Checks every data file and that the generated files match their data.
bool Denetle(const Yollar& y, std::ostream& log);
// Prints the circumflex candidates of the sources for review.
bool SapkaAdaylariYaz(const std::string& sources, std::ostream& out, std::ostream& log);

// Loading helpers shared with the tests.
bool SozlukYukle(const Yollar& y, Dil d, Sozluk& out, std::string& error);
bool SapkaYukle(const Yollar& y, std::vector<SapkaCifti>& out, std::string& error);
bool DegistirmeYukle(const Yollar& y, Degistirme& out, std::string& error);
std::set<std::string> BlokYukle(const Yollar& y, Dil d);
// The words no dictionary, level or opening board may hold: data/slurs-*.txt
// (our own list) and data/naughty-words-*.txt (the maintained base list),
// less the words whose innocent sense keeps them valid (those on the
// blocklist or in data/offensive-allow-*.txt); those stay off the opening
// boards (and so do the allow-list's other words with no topic), but for the
// allow-list's words with topics, which are level words there.
KufurListesi KufurYukle(const Yollar& y, Dil d);
// data/offensive-allow-*.txt: "WORD: TITLE; TITLE" (the topics where the word is meant in its innocent sense).
std::map<std::string, std::set<std::string>> IzinYukle(const Yollar& y, Dil d);
// data/commonness-*.txt: word -> grade, 1 the most common (written by build-lexicon).
std::map<std::string, int> DereceYukle(const Yollar& y, Dil d);
std::set<std::string> AmerikanYukle(const Yollar& y);  // data/american-eng.txt
// data/misspellings-tur.txt: (wrong, right) spelling pairs.
std::vector<std::pair<std::string, std::string>> YanlisYazimYukle(const Yollar& y);
// The words of `s` that are a listed misspelling or one of its forms (the
// wrong spelling with an ending that the right one takes in `s`: FİLİMLER).
std::vector<std::string> YanlisYazimlar(const Sozluk& s, const std::vector<std::pair<std::string, std::string>>& ciftler);
std::vector<SoruGirdisi> SoruVerisiYukle(const Yollar& y, Dil d, std::vector<std::string>& errors);
std::vector<Konu> KonuVerisiYukle(const Yollar& y, Dil d, std::vector<std::string>& errors);
std::vector<std::string> ParolaVerisiYukle(const Yollar& y, Dil d);

}  // namespace lr::content
