#pragma once
// The remote message page: the checks and the cleaning of the downloaded
// text, the message block and the corrections block. Pure text functions;
// the game manager acts on what they return.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lr {

// Characters of a UTF-8 text (code points; bytes that break UTF-8 count one each).
size_t KarakterSayisi(const std::string& s);
// Splits at every occurrence of `ayirici`; always at least one part.
std::vector<std::string> Bol(const std::string& s, const std::string& ayirici);
// An integer as the page writes it: optional spaces and sign, digits, 32 bits.
bool TamSayiOku(const std::string& s, int32_t& out);

// Steps 1 to 3 of the page format: length, markers, cleaning, separators.
// On success `icerik` holds the cleaned text between the markers.
bool SayfaIceriginiAl(const std::string& metin, std::string& icerik, std::string* neden = nullptr);

struct MesajBlogu {
  enum Durum { Gecersiz, OkumaHatasi, Tamam } durum = Gecersiz;
  std::vector<std::string> alanlar;  // the fields after the split (Tamam and OkumaHatasi)
  int32_t numara = 0, gosterLimit = 999, yeniSurum = 0;
  bool reknoVar = false;
  int32_t rekno = 0;
};
// Reads a message block; `turkceMi` also reads field 8 (the newest build).
MesajBlogu MesajBloguOku(const std::string& blok, bool turkceMi);

// The correction addressed to `oyuncuNo` among the lines of the corrections
// block: six numbers, or false when there is none or its line is malformed.
bool DuzeltmeBul(const std::vector<std::string>& satirlar, const std::string& oyuncuNo, std::array<int32_t, 6>& out);

}  // namespace lr
