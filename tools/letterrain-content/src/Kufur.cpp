#include "tools/letterrain-content/src/Kufur.h"

#include <functional>
#include <sstream>

namespace lr::content {

bool KufurListesi::Eslesir(const std::string& w) const {
  if (tam.count(w)) return true;
  for (const auto& o : onek)
    if (w.rfind(o, 0) == 0) return true;
  for (const auto& i : ic)
    if (w.find(i) != std::string::npos) return true;
  return false;
}

std::vector<std::string> KufurListesi::Kaliplar() const {
  std::vector<std::string> out(tam.begin(), tam.end());
  out.insert(out.end(), onek.begin(), onek.end());
  out.insert(out.end(), ic.begin(), ic.end());
  out.insert(out.end(), tahta.begin(), tahta.end());
  return out;
}

std::set<std::string> KufurListesi::Kokler() const {
  std::set<std::string> out = tam;
  out.insert(onek.begin(), onek.end());
  return out;
}

KufurListesi KufurOku(const std::string& text, Dil dil) {
  KufurListesi k;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::string w = Kirp(line);
    if (w.empty()) continue;
    // Both stars are noted before either is stripped, so "*ab*" puts AB in `ic` and "ab*" puts AB
    // in `onek`. A line of one or two stars leaves nothing and is skipped, since an empty pattern
    // would match every word.
    const bool bas = w.front() == '*', son = w.back() == '*';
    if (bas) w.erase(0, 1);
    if (son && !w.empty()) w.pop_back();
    if (w.empty()) continue;
    w = BuyukHarfeDonustur(w, dil == Dil::ENG);
    (bas && son ? k.ic : son ? k.onek : k.tam).insert(w);
  }
  return k;
}

std::string TahtadaKufur(const std::vector<std::string>& kutular, int x, int y, const KufurListesi& k) {
  for (const auto& kalip : k.Kaliplar()) {
    std::vector<std::string> h;
    KodNoktalari(kalip, h);
    if (h.empty()) continue;
    std::vector<bool> kullanildi(kutular.size(), false);
    std::function<bool(int, size_t)> ara = [&](int b, size_t i) {
      if (kutular[static_cast<size_t>(b)] != h[i]) return false;
      if (i + 1 == h.size()) return true;
      kullanildi[static_cast<size_t>(b)] = true;
      // Box 10 is column 1, row 2, so its neighbours are 18, 2, 11 and 9. The limits are tested on
      // column and row, because row 7 plus one would otherwise land in the next column.
      const int c = b / 8, r = b % 8;
      const int komsu[4][2] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
      bool bulundu = false;
      for (const auto& n : komsu) {
        if (n[0] < 0 || n[0] >= x || n[1] < 0 || n[1] >= y) continue;
        const int nb = 8 * n[0] + n[1];
        if (!kullanildi[static_cast<size_t>(nb)] && ara(nb, i + 1)) {
          bulundu = true;
          break;
        }
      }
      // Released on the way back, so that another branch of the search may pass through this box.
      kullanildi[static_cast<size_t>(b)] = false;
      return bulundu;
    };
    for (int c = 0; c < x; ++c)
      for (int r = 0; r < y; ++r)
        if (ara(8 * c + r, 0)) return kalip;
  }
  return "";
}

KufurListesi KufurBirlestir(KufurListesi k, const std::set<std::string>& taban, const std::set<std::string>& blok,
                            const std::map<std::string, std::set<std::string>>& izin) {
  for (const auto& w : taban) {
    if (HarfSayisi(w) < 3) continue;  // two letters (AM) are on every other board
    auto it = izin.find(w);
    if (it != izin.end()) {
      if (it->second.empty()) k.tahta.insert(w);
    } else if (blok.count(w)) {
      k.tahta.insert(w);
    } else {
      k.tam.insert(w);
    }
  }
  // The allow-list's words with no topic stay off the opening boards, also
  // those of our own choosing that the base list lacks (SLAG, NONCE).
  for (const auto& [w, konular] : izin)
    if (konular.empty() && HarfSayisi(w) >= 3) k.tahta.insert(w);
  // Our own list's words stay offensive, whatever the blocklist says.
  for (const auto& w : k.tam) k.tahta.erase(w);
  return k;
}

std::map<std::string, std::set<std::string>> IzinOku(const std::string& text, Dil dil) {
  std::map<std::string, std::set<std::string>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    line = Kirp(line);
    if (line.empty()) continue;
    const auto colon = line.find(':');
    const std::string w = BuyukHarfeDonustur(Kirp(line.substr(0, colon)), dil == Dil::ENG);
    auto& konular = out[w];
    if (colon == std::string::npos) continue;
    for (const auto& t : Bol(line.substr(colon + 1), ';'))
      if (!Kirp(t).empty()) konular.insert(Kirp(t));
  }
  return out;
}

}  // namespace lr::content
