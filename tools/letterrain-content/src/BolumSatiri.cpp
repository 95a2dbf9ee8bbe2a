/*
 * Converts a level line to a BolumSatiri and back. Reading cuts the line at '*', takes board size
 * and kind from the header, then splits each further field into a word and its boxes, stopping
 * with a reason at the first rule broken. The text is handled by code point and not by byte,
 * because letters such as Ş take two bytes while the box digits take one. Writing does no checks
 * of its own.
 */
#include "tools/letterrain-content/src/BolumSatiri.h"

#include "tools/letterrain-content/src/Metin.h"

namespace lr::content {

namespace {

bool Rakam(const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

std::string Birlestir(const std::vector<std::string>& cps, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to && i < cps.size(); ++i) s += cps[i];
  return s;
}

}  // namespace

bool SatirOku(const std::string& satir, BolumSatiri& out, std::string& error) {
  out = BolumSatiri{};
  if (satir.find('|') != std::string::npos) {
    error = "contains '|' (the game cuts the line there)";
    return false;
  }
  // Free text, header and two word entries make the four fields that are the minimum.
  const std::vector<std::string> alan = Bol(satir, '*');
  if (alan.size() < 4) {
    error = "fewer than two word entries";
    return false;
  }
  out.serbest = alan[0];
  std::vector<std::string> h;
  if (!KodNoktalari(alan[1], h) || h.size() < 2 || !Rakam(h[0]) || !Rakam(h[1])) {
    error = "the header does not start with two digits";
    return false;
  }
  out.x = h[0][0] - '0';
  out.y = h[1][0] - '0';
  out.gizli = out.y == 9;
  // Height digit 9 stands for width + 1, so "49" is a board of 4 x 5 with hidden boxes. The range
  // test comes after this step, since 9 itself would fail it.
  if (out.gizli) out.y = out.x + 1;
  if (out.x < 3 || out.x > 7 || out.y < 3 || out.y > 8) {
    error = "board size outside 3 x 3 to 7 x 8";
    return false;
  }
  const std::string rest = Birlestir(h, 2, h.size());
  if (rest.find("#H#") != std::string::npos || rest.find("# HER ŞEY #") != std::string::npos) {
    out.tur = BolumTuru::Soru;
  } else if (rest.find("#P#") != std::string::npos) {
    out.tur = BolumTuru::Parola;
  } else if (rest.find("#L#") != std::string::npos) {
    out.tur = BolumTuru::Labirent;
  }
  if (out.tur == BolumTuru::Konu || (out.tur == BolumTuru::Soru && rest.rfind("#H#", 0) != 0)) {
    out.konu = rest;
  } else {
    const char* marker = out.tur == BolumTuru::Soru ? "#H#" : out.tur == BolumTuru::Parola ? "#P#" : "#L#";
    if (rest.rfind(marker, 0) != 0) {
      error = "the kind marker does not follow the two digits";
      return false;
    }
    // Skips the two digits and the three characters of the marker: in "56#P#0<..." the text starts
    // at the 0.
    out.konu = Birlestir(h, 5, h.size());
  }
  for (size_t f = 2; f < alan.size(); ++f) {
    std::string giris = alan[f];
    SatirKelimesi k;
    if (giris.size() >= 2 && giris[1] == '>' && giris[0] >= '1' && giris[0] <= '9') {
      k.soruNo = giris[0] - '0';
      giris = giris.substr(2);
    }
    std::vector<std::string> cps;
    // A word of n letters is followed by 2n digits, so the entry has 3n code points: 15 for five
    // letters. The least accepted is 6, a word of two letters.
    if (!KodNoktalari(giris, cps) || cps.size() < 6 || cps.size() % 3 != 0) {
      error = "word entry " + std::to_string(f - 1) + " does not split into word and boxes";
      return false;
    }
    const size_t n = cps.size() / 3;
    k.kelime = Birlestir(cps, 0, n);
    for (size_t i = 0; i < n; ++i) {
      const std::string& a = cps[n + 2 * i];
      const std::string& b = cps[n + 2 * i + 1];
      if (!Rakam(a) || !Rakam(b)) {
        error = "word " + k.kelime + ": a box number is not two digits";
        return false;
      }
      const int box = (a[0] - '0') * 10 + (b[0] - '0');
      const int col = KutuSutun(box);
      // Box 19 is column 2, row 3, so it needs a width of at least 3 and a height of at least 4.
      // Box 58 is the hidden top of column 2 and counts only when the header had the 9.
      const bool onBoard = box < kGizliKutu ? col < out.x && box % 8 < out.y : box <= 62 && out.gizli && col < out.x;
      if (!onBoard) {
        error = "word " + k.kelime + ": box " + std::to_string(box) + " is not on the board";
        return false;
      }
      k.yol.push_back(box);
    }
    out.kelimeler.push_back(std::move(k));
  }
  return true;
}

std::string SatirYaz(const BolumSatiri& b) {
  // With hidden boxes the height is written as 9 and y is lost, so y must be x + 1 for the line to
  // read back the same. Box 8 is written as "08".
  std::string s = b.serbest + "*";
  s += std::to_string(b.x);
  s += b.gizli ? "9" : std::to_string(b.y);
  if (b.tur == BolumTuru::Soru) s += "#H#";
  else if (b.tur == BolumTuru::Parola) s += "#P#";
  else if (b.tur == BolumTuru::Labirent) s += "#L#";
  s += b.konu;
  for (const auto& k : b.kelimeler) {
    s += "*";
    if (k.soruNo > 0) s += std::to_string(k.soruNo) + ">";
    s += k.kelime;
    for (int box : k.yol) {
      s += static_cast<char>('0' + box / 10);
      s += static_cast<char>('0' + box % 10);
    }
  }
  return s;
}

}  // namespace lr::content
