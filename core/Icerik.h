#pragma once
// The four content records, filled from the edition's JSON text assets by
// member name. Each is replaced whole by a successful read.
#include <array>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace lr {

// Level lists: `ilk` is served first (entry n is level n), then the two
// extension lists alternate forever.
struct Bolum {
  std::vector<std::string> ilk, ekN, ekHLP;
  size_t Toplam() const { return ilk.size() + ekN.size() + ekHLP.size(); }
  std::array<json::Member, 3> Members() {
    return {{{"ilk", &ilk}, {"ekN", &ekN}, {"ekHLP", &ekHLP}}};
  }
};

struct Bonus {
  std::vector<std::string> bolum;
  std::array<json::Member, 1> Members() { return {{{"bolum", &bolum}}}; }
};

// Word and question pairs in sequence, both in the substituted form.
struct Soru {
  std::vector<std::string> liste;
  std::array<json::Member, 1> Members() { return {{{"liste", &liste}}}; }
};

// The dictionary: one list per word length 3 to 15 (`veri03` ... `veri15`),
// or, where the file holds the compact form instead (the web edition's, see
// core/SozlukOzeti.h), that form's bytes in `ozet` and the lists empty.
struct Sozluk {
  static constexpr int kEnKisa = 3, kEnUzun = 15;
  std::array<std::vector<std::string>, kEnUzun - kEnKisa + 1> veri;
  std::string ozet;
  size_t ozetKelimeSayisi = 0;
  std::vector<std::string>& Liste(int uzunluk) { return veri[static_cast<size_t>(uzunluk - kEnKisa)]; }
  const std::vector<std::string>& Liste(int uzunluk) const { return veri[static_cast<size_t>(uzunluk - kEnKisa)]; }
  size_t KelimeSayisi() const {
    if (!ozet.empty()) return ozetKelimeSayisi;
    size_t n = 0;
    for (auto& l : veri) n += l.size();
    return n;
  }
  std::array<json::Member, kEnUzun - kEnKisa + 1> Members() {
    static constexpr const char* kAd[] = {"veri03", "veri04", "veri05", "veri06", "veri07",
                                          "veri08", "veri09", "veri10", "veri11", "veri12",
                                          "veri13", "veri14", "veri15"};
    std::array<json::Member, kEnUzun - kEnKisa + 1> m;
    for (size_t i = 0; i < m.size(); ++i) m[i] = {kAd[i], &veri[i]};
    return m;
  }
};

// Fills a fresh record from `text`; false (record untouched) on any error.
template <class R>
bool IcerikOku(const std::string& text, R& into, std::string* error = nullptr) {
  R fresh;
  auto members = fresh.Members();
  if (!json::Fill(text, members, error)) return false;
  into = std::move(fresh);
  return true;
}

}  // namespace lr
