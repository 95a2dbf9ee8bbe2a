#pragma once
// Text helpers of the content tool: UTF-8 code points, the letter sets and
// upper-casing of the two editions, JSON strings and the question list's
// character substitution.
#include <string>
#include <string_view>
#include <vector>

namespace lr::content {

enum class Dil { ENG, TUR };

const char* DilKodu(Dil dil);  // "ENG" / "TUR"

// Splits UTF-8 text into code points (each as its own UTF-8 string). Returns
// false for malformed UTF-8.
bool KodNoktalari(std::string_view s, std::vector<std::string>& out);
size_t HarfSayisi(std::string_view s);  // code points; malformed bytes count one each

// Upper-cases with the game's table: Turkish rules turn i into İ and ı into I,
// English rules turn both i and ı into I. Other characters are unchanged.
std::string BuyukHarfeDonustur(std::string_view s, bool ingilizceMi);

// True when every code point of `word` (already in capitals) is a letter of
// the edition's alphabet: A-Z for English; the 29 Turkish letters plus Â, Î, Û
// for Turkish.
bool HarfleriGecerli(std::string_view word, Dil dil);
bool SesliVar(std::string_view word);  // contains a vowel (either edition)

// A JSON string literal of `s` (quotes included); UTF-8 is written as is.
std::string JsonYazi(std::string_view s);

// The one-to-one character table of the question list, read from
// content/substitution.txt: two lines of the same characters.
class Degistirme {
 public:
  // Parses the file's text; on failure returns false and sets `error`.
  bool Oku(const std::string& text, std::string& error);
  // sifreleMi: plain -> substituted; else substituted -> plain.
  std::string YaziDegistir(std::string_view s, bool sifreleMi) const;
  bool Icerir(const std::string& codePoint) const;
  size_t Boyut() const { return duz_.size(); }

 private:
  std::vector<std::string> duz_, degisik_;
};

std::string DosyaOku(const std::string& path, bool& ok);
bool DosyaYaz(const std::string& path, const std::string& text, std::string& error);

// The words of a text already split into capital code points: the runs of
// either edition's letters; an apostrophe inside a word belongs to it
// (DON'T is one word, not DON). With `aksanlilar`, É, Ë and Ï count as
// letters too, so CAFÉ and NAÏVE stay whole instead of leaving CAF or VE.
std::vector<std::string> Sozcukler(const std::vector<std::string>& harfler, bool aksanlilar);

// Trims ASCII white space at both ends.
std::string Kirp(std::string_view s);
std::vector<std::string> Bol(std::string_view s, char sep);

}  // namespace lr::content
