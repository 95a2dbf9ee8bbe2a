// How each flower is drawn from its drops: a growth value g, and from it the
// height, angle or scale of every part. Rectangles keep their width and
// height in the x and y of their scale; a part whose size comes out zero or
// less has not started to grow and is hidden.
#include <algorithm>
#include <array>

#include "progress/Veri.h"
#include "extras/CicekKod.h"

namespace lr {

namespace {

// g = drops / bolen * carpan, at most tavan.
struct Buyume {
  float bolen, carpan, tavan;
};
// Indexed by flower number, with slot 0 as a filler so that no offset is needed. Flower 6 with
// 2000 drops gives 2000 / 1 * 0.2 = 400; flower 2 reaches its cap of 750 at 2250 drops.
constexpr std::array<Buyume, CicekKod::kCicekSayisi + 1> kBuyume = {{
    {1, 0, 0},        {1.5f, 1, 1000}, {3, 1, 750},     {3, 1, 1000},     {3.3f, 1, 1000}, {3.6f, 1, 1000},
    {1, 0.2f, 750},   {1, 0.25f, 1000}, {1, 0.25f, 1000}, {4.25f, 1, 1000}, {6, 1, 750},     {4.5f, 1, 1000},
    {3.75f, 1, 1000}, {5, 1, 750},     {1, 0.25f, 1000}, {1, 0.25f, 1000}, {1, 0.25f, 1000}, {6, 1, 750},
    {6.6f, 1, 750},   {5, 1, 1000},    {1, 0.2f, 1000},  {5, 1, 1000},
}};

// Part access for one drawing pass. It keeps a reference to the flower's list, so it must not
// outlive that list, and its setters skip a part that is absent.
class Parcalar {
 public:
  explicit Parcalar(const std::vector<SceneObject*>& p) : p_(p) {}
  SceneObject* operator[](int i) const {
    // A negative or too large number gives null, which lets a flower with fewer parts go through
    // the shared drawing routines.
    return i >= 0 && static_cast<size_t>(i) < p_.size() ? p_[static_cast<size_t>(i)] : nullptr;
  }
  // A rectangle of width w and height h.
  void Boy(int i, float w, float h) const {
    if (SceneObject* o = (*this)[i]) {
      o->localScale = {w, h, 1};
      o->SetActive(w > 0 && h > 0);
    }
  }
  // Height only; the width stays as the artwork has it.
  void Yukseklik(int i, float h) const {
    if (SceneObject* o = (*this)[i]) {
      o->localScale.y = h;
      o->SetActive(h > 0);
    }
  }
  // Leaves the active state alone, unlike Boy and Yukseklik; callers pass 0.001 for a blossom that
  // has not opened.
  void Olcek(int i, float s) const {
    if (SceneObject* o = (*this)[i]) o->localScale = {s, s, 1};
  }
  // A mirrored leaf pair turned by `aci` degrees.
  void Yaprak(int a, int b, float aci) const {
    if (SceneObject* o = (*this)[a]) o->localRotation = {0, 0, aci};
    if (SceneObject* o = (*this)[b]) o->localRotation = {0, 180, aci};
  }

 private:
  const std::vector<SceneObject*>& p_;
};

// Growth counted from a later start: g 400 with delay 150 gives 250, and up to the delay it is 0.
float Gecikmeli(float g, float d) { return g > d ? g - d : 0; }
// The bud's size follows the length of its branch: s0 at length 127, 0.001 more for each unit, at
// most s1. With s0 0.25 and s1 0.6 the cap is met at length 477.
void Tomurcuk(SceneObject* o, float h, float s0, float s1) {
  if (!o) return;
  const float s = std::min((h - 127) * 0.001f + s0, s1);
  o->localScale = {s, s, s};
}

// Three branches from one stem, a petal, a leaf pair and a bud on each.
void UcDalli(const Parcalar& p, float g, float d2, float d3, SceneObject* const* bud, bool varyant) {
  // Branch 1 follows g itself, branches 2 and 3 the delayed e and c. The bar of h1 meets its cap
  // of 407 at g 550; the uncapped lengths are kept because the buds below are sized from them and
  // grow on.
  const float h1 = (g - 150) * 0.7f + 127;
  const float e = Gecikmeli(g, d2);
  const float h2 = (e - 150) * 0.7f + 170;
  const float c = Gecikmeli(g, d3);
  const float h3 = (c - 150) * 0.7f + 170;
  p.Boy(1, 65, g * 0.5f + 32);
  p.Boy(2, 80, (g - 50) * 0.5f + 27);
  p.Boy(3, 50, (g - 600) * 0.4f + 27);
  p.Boy(4, 60, (g - 500) * 0.4f + 27);
  p.Boy(5, 70, std::min(h1, 407.0f));
  p.Boy(6, 70, std::min(h2, 407.0f));
  p.Boy(7, 70, std::min(h3, 407.0f));
  const float t8 = g < 600 ? 20 : std::min((g - 640) * 0.6f + 40, 160.0f);
  const float t9 = g < 500 ? 20 : std::min((e - 540) * 0.6f + 40, 160.0f);
  const float t10 = g < 460 ? 20 : std::min((c - 500) * 0.6f + 40, 160.0f);
  p.Boy(8, 150, t8);
  p.Boy(9, 150, t9);
  p.Boy(10, 150, t10);
  // Leaves rest at -15 degrees, then turn 0.2 degrees per unit of growth down to -60: the first
  // pair gets there at g 825.
  auto aci = [](bool basladi, float v, float T) { return basladi ? std::max((v - T) * -0.2f - 15, -60.0f) : -15.0f; };
  if (!varyant) {
    p.Yaprak(11, 12, aci(g >= 600, g, 600));
    p.Yaprak(13, 14, aci(g >= 500, e, 500));
    p.Yaprak(15, 16, aci(g >= 460, c, 460));
  } else {
    // The variant's leaves wait until the petal of their branch shows.
    p.Yaprak(11, 12, aci(g >= 600 && t8 >= 5, g, 600));
    p.Yaprak(13, 14, aci(g >= 500 && t9 >= 5, e, 500));
    p.Yaprak(15, 16, aci(g >= 460 && t10 >= 5, c, 460));
  }
  const float s0 = varyant ? 0.15f : 0.25f, s1 = varyant ? 0.4f : 0.6f;
  Tomurcuk(bud[0], h1, s0, s1);
  Tomurcuk(bud[1], h2, s0, s1);
  Tomurcuk(bud[2], h3, s0, s1);
}

// A stalk of six segments carrying a blossom with stamens.
void CanakliSap(const Parcalar& p, float g, float pencere, float kil) {
  // Each segment appears where its own line crosses zero: part 1 after g 40, part 6 after g 50.
  p.Boy(4, 75, g * 0.5f + 41);
  p.Boy(3, 80, (g - 20) * 0.5f + 28);
  p.Boy(2, 100, (g - 50) * 0.4f + 20);
  p.Boy(1, 95, (g - 70) * 0.5f + 15);
  p.Boy(5, 60, (g - 170) * 0.3f + 50);
  p.Boy(6, 60, (g - 150) * 0.4f + 40);
  // The blossom's scale grows from the moment g passes pencere: 110 and g 510 give 1.0, with part
  // 8 at 0.875 of it. Stamens stay 1 long until kil. The flowers drawn here have growth capped at
  // 750, so the upper bound is their full bloom.
  if (g > pencere && g <= 750) {
    const float s = (g - pencere) * 0.0025f;
    p.Olcek(7, s);
    p.Olcek(8, 0.875f * s);
    for (int k = 9; k <= 22; ++k) p.Boy(k, 30, g <= kil ? 1 : (g - kil) * 0.25f + 1);
  } else if (g <= pencere) {
    p.Olcek(7, 0.001f);
    p.Olcek(8, 0.001f);
  }
}

// A blossom whose hairs grow long: flowers 6, 10 and 17.
void KilliCanak(const Parcalar& p, float g, float oran, float kil, int genislikKipi) {
  p.Boy(1, 90, g * 0.45f + 30);
  p.Boy(2, 80, (g - 30) * 0.45f + 24);
  p.Boy(3, 70, (g - 80) * 0.4f + 20);
  p.Boy(4, 60, (g - 140) * 0.4f + 16);
  p.Boy(5, 55, (g - 200) * 0.3f + 14);
  p.Boy(6, 50, (g - 260) * 0.3f + 12);
  p.Boy(8, 40, std::min((g - 320) * 0.25f + 10, 120.0f));
  p.Boy(23, 30, std::min((g - 400) * 0.2f + 8, 80.0f));
  if (g > 140 && g <= 750) {
    const float s = (g - 140) * oran;
    p.Olcek(7, s);
    for (int k = 9; k <= 22; ++k) {
      const float h = g <= kil ? 1 : (g - kil) * 0.28f + 1;
      const float i = static_cast<float>(k - 9);
      // Hair widths by mode: 1 runs from 14 to 20.5 over parts 9 to 22, 2 from 1 to 16.6, and 0
      // keeps the artwork's width.
      if (genislikKipi == 1) {
        p.Boy(k, 0.5f * i + 14, h);
      } else if (genislikKipi == 2) {
        p.Boy(k, 1.2f * i + 1, h);
      } else {
        p.Yukseklik(k, h);
      }
    }
  } else if (g <= 140) {
    p.Olcek(7, 0.001f);
  }
}

// Eight stem segments, then thin stems each topped later by a head.
// duz: flat heads (4, 9); otherwise round heads (11, 21).
void BasliSaplar(const Parcalar& p, float g, int sapSayisi, float ilk, float aralik, float oran, bool duz) {
  for (int i = 1; i <= 8; ++i) {
    const float fi = static_cast<float>(i - 1);
    p.Boy(i, 70 - 5 * fi, (g - 55 * fi) * oran + 20);
  }
  for (int j = 0; j < 4; ++j) {
    const int sap = 9 + 2 * j, bas = 10 + 2 * j;
    const float fj = static_cast<float>(j);
    // Stems past sapSayisi get v 0, which hides the stem and its head; flower 9 has three, so its
    // parts 15 and 16 stay off.
    const float v = j < sapSayisi ? Gecikmeli(g, ilk + aralik * fj) : 0;
    const float genislik = duz ? 5 : 7 + 2 * fj / 3;
    p.Boy(sap, genislik, std::min(v * 0.5f, 250 - 30 * fj));
    // A head waits until its stem has had 150 units, when the stem is 75 high. For the first stem
    // of flower 4 that is g 450.
    const float b = Gecikmeli(v, 150);
    if (duz) {
      p.Boy(bas, b > 0 ? std::min(b * 0.4f + 10, 110 - 10 * fj) : 0, 24);
    } else {
      const float s = b > 0 ? std::min(b * 0.3f + 10, 90 - 8 * fj) : 0;
      p.Boy(bas, s, s);
    }
  }
}

// Tall thin stems with a petal and its companion: flowers 3 and 16.
void PetalliSaplar(const Parcalar& p, float g, float tavan, bool ekSaplar) {
  static constexpr int kGovde[8] = {1, 2, 3, 4, 12, 14, 16, 17};
  static constexpr float kBas[8] = {0, 40, 90, 150, 220, 300, 380, 460};
  for (int i = 0; i < 8; ++i) p.Boy(kGovde[i], 60 - 4 * static_cast<float>(i), (g - kBas[i]) * 0.3f + 18);
  // At g 500 the first stem has v 300: stem 135 high, petal 53, companion 110 wide. A v of 0 hides
  // the three together.
  auto dal = [&](int sap, int petal, int es, float gecikme, float petalTavan, float ek) {
    const float v = Gecikmeli(g, gecikme);
    p.Boy(sap, 10, std::min(v * 0.45f, tavan));
    const float h = v > 150 ? std::min(8 + (v - 150) * 0.3f, petalTavan) : 8;
    p.Boy(petal, 40, v > 0 ? h : 0);
    p.Boy(es, v > 0 ? h + ek : 0, 20);
  };
  dal(5, 8, 11, 200, 92, 57);
  dal(6, 9, 13, 350, 83, 58);
  dal(7, 10, 15, 500, 92, 57);
  if (ekSaplar) {
    dal(18, 19, 20, 260, 83, 58);
    dal(21, 22, 23, 410, 92, 57);
  }
}

// Thin stems whose heads widen at a fixed height: flowers 8 and 20.
void GenisBasli(const Parcalar& p, float g, const float (&basBoy)[3], bool ikizSap) {
  static constexpr int kGovde[8] = {1, 2, 3, 4, 11, 12, 13, 14};
  static constexpr float kBas[8] = {0, 50, 110, 180, 260, 340, 420, 500};
  for (int i = 0; i < 8; ++i) p.Boy(kGovde[i], 65 - 4 * static_cast<float>(i), (g - kBas[i]) * 0.32f + 20);
  float boy[3];
  for (int j = 0; j < 3; ++j) {
    const float v = Gecikmeli(g, 250 + 150 * static_cast<float>(j));
    boy[j] = std::min(v * 0.5f, 250.0f);
    // The third stem copies the second's height, yet its head still widens on its own delay, from
    // g 550.
    if (ikizSap && j == 2) boy[2] = boy[1];
    p.Boy(5 + j, 10, boy[j]);
    const float w = v > 0 ? std::min(5 + Gecikmeli(v, 200) * 0.35f, 140 - 15 * static_cast<float>(j)) : 0;
    p.Boy(8 + j, w, boy[j] > 0 ? basBoy[j] : 0);
  }
}

// Branches with petals, leaf pairs and buds: flowers 5 and 15.
void DalliYaprakli(const Parcalar& p, float g, SceneObject* const* bud) {
  for (int i = 1; i <= 4; ++i) {
    const float fi = static_cast<float>(i - 1);
    p.Boy(i, 60 - 5 * fi, (g - 60 * fi) * 0.4f + 25);
  }
  // Column j of each table belongs to branch j; the thresholds are compared with that branch's
  // delayed v, not with g.
  static constexpr float kGecikme[3] = {0, 200, 300};
  static constexpr float kSapTavan[3] = {270, 240, 220};
  static constexpr float kPetalTavan[3] = {125, 120, 110};
  static constexpr float kPetalEsik[3] = {550, 450, 400};
  static constexpr float kYaprakEsik[3] = {300, 250, 200};
  static constexpr float kDonus[3] = {0.17f, 0.19f, 0.18f};
  for (int j = 0; j < 3; ++j) {
    const float v = Gecikmeli(g, kGecikme[j]);
    const float h = (v - 100) * 0.6f + 127;
    p.Boy(5 + j, 40, std::min(h, kSapTavan[j]));
    p.Boy(8 + j, 120, v < kPetalEsik[j] ? 12 : std::min((v - kPetalEsik[j]) * 0.5f + 12, kPetalTavan[j]));
    // The clamp holds young leaves at -12 degrees and grown ones at -60; branch 0 at v 500 gives
    // -49.
    p.Yaprak(11 + 2 * j, 12 + 2 * j, std::clamp((v - kYaprakEsik[j]) * -kDonus[j] - 15, -60.0f, -12.0f));
    Tomurcuk(bud[j], h, 0.25f, 0.6f);
  }
}

// Parts that fill one after another.
void Kademeli12(const Parcalar& p, float g) {
  // The bands join without a jump: part 1 ends at 375 * 0.44 + 15 = 180, part 2 at 375 * 0.32 =
  // 120, and part 3 reaches 75 at g 1000.
  if (g <= 375) {
    p.Boy(1, 180, g * 0.44f + 15);
    p.Boy(2, 0, 0);
    p.Boy(3, 0, 0);
  } else if (g <= 750) {
    p.Boy(1, 180, 180);
    p.Boy(2, 120, (g - 375) * 0.32f);
    p.Boy(3, 0, 0);
  } else {
    p.Boy(1, 180, 180);
    p.Boy(2, 120, 120);
    p.Boy(3, 75, (g - 750) * 0.3f);
  }
}

// Here the parts overlap in time instead of taking turns. A zero width keeps a part hidden until
// its threshold. The tips, parts 7 and 8, start past 940 and are 36 high at g 1000.
void Kademeli19(const Parcalar& p, float g) {
  p.Boy(1, 180, std::min(g * 0.4f + 20, 180.0f));
  p.Boy(2, g > 300 ? 120 : 0, std::min((g - 300) * 0.3f, 120.0f));
  p.Boy(3, g > 600 ? 76 : 0, (g - 600) * 0.2f);
  p.Boy(4, g > 100 ? 180 : 0, std::min((g - 100) * 0.6f, 180.0f));
  p.Boy(5, g > 400 ? 120 : 0, std::min((g - 400) * 0.4f, 120.0f));
  p.Boy(6, g > 700 ? 75 : 0, (g - 700) * 0.25f);
  const float tepe = g > 940 ? (g - 940) * 0.6f : 0;
  p.Boy(7, tepe > 0 ? 40 : 0, tepe);
  p.Boy(8, tepe > 0 ? 40 : 0, tepe);
}

}  // namespace

void CicekKod::CicekGuncelle(int cicekNo) {
  const int n = cicekNo == 0 ? iSeciliCicek : cicekNo;
  if (oyun_ && n >= 1 && n <= kCicekSayisi) {
    const Buyume b = kBuyume[static_cast<size_t>(n)];
    const float damla = static_cast<float>(std::max(0, oyun_->Kayit().cicek[static_cast<size_t>(n)]));
    fCicek = std::min(damla / b.bolen * b.carpan, b.tavan);
    Ciz(n, fCicek);
  }
  UIGuncelle();
}

// Sends the growth to the routine that knows this flower's shape. n must be 1 to kCicekSayisi,
// which CicekGuncelle has checked, since it indexes the part lists directly.
void CicekKod::Ciz(int n, float g) {
  const Parcalar p(tfCicekParcalar[static_cast<size_t>(n)]);
  // Three consecutive buds from the shared list, null where it is too short: flowers 1, 5, 7 and
  // 15 start at 0, 3, 6 and 9. The temporary array lives until the drawing call returns, which
  // keeps its data() pointer valid.
  auto tomurcuk = [&](int ilk) {
    std::array<SceneObject*, 3> t{};
    for (int k = 0; k < 3; ++k) {
      const size_t i = static_cast<size_t>(ilk + k);
      t[static_cast<size_t>(k)] = i < goCicekTomurcuklar.size() ? goCicekTomurcuklar[i] : nullptr;
    }
    return t;
  };
  switch (n) {
    case 1: UcDalli(p, g, 150, 300, tomurcuk(0).data(), false); break;
    case 7: UcDalli(p, g, 150, 300, tomurcuk(6).data(), false); break;
    case 14: {
      SceneObject* kendi[3] = {p[17], p[18], p[19]};
      UcDalli(p, g, 150, 250, kendi, true);
      break;
    }
    case 2:
    case 13: CanakliSap(p, g, 110, 590); break;
    case 18: CanakliSap(p, g, 200, 660); break;
    case 6: KilliCanak(p, g, 0.0025f, 610, 1); break;
    case 10: KilliCanak(p, g, 0.0033f, 610, 0); break;
    case 17: KilliCanak(p, g, 0.003f, 600, 2); break;
    case 4: BasliSaplar(p, g, 4, 300, 120, 0.35f, true); break;
    case 9: BasliSaplar(p, g, 3, 320, 130, 0.33f, true); break;
    case 11: BasliSaplar(p, g, 4, 280, 110, 0.34f, false); break;
    case 21: BasliSaplar(p, g, 4, 300, 115, 0.32f, false); break;
    case 3: PetalliSaplar(p, g, 250, false); break;
    case 16: PetalliSaplar(p, g, 220, true); break;
    case 8: GenisBasli(p, g, {100, 90, 80}, true); break;
    case 20: GenisBasli(p, g, {95, 80, 75}, false); break;
    case 5: DalliYaprakli(p, g, tomurcuk(3).data()); break;
    case 15: DalliYaprakli(p, g, tomurcuk(9).data()); break;
    case 12: Kademeli12(p, g); break;
    case 19: Kademeli19(p, g); break;
    default: break;
  }
}

}  // namespace lr
