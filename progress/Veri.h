#pragma once
// The player's save record. Field order and names are those of the stored
// class "Assets.Scripts.Veri"; the save file writes them in this order.
#include <array>
#include <cstdint>
#include <string>

#include "progress/GizliSayi.h"

namespace lr {

struct Veri {
  static constexpr const char* kSinifAdi = "Assets.Scripts.Veri";
  static constexpr int kCicekSayisi = 51;

  std::array<int32_t, kCicekSayisi> cicek{};  // [0] total drops given, [1..50] per flower
  int32_t ibreW = 0;
  int32_t ibreWgeri = 0;
  int32_t bolum = Gizle(1);     // hidden form
  int32_t rastBolum = 0;
  int32_t jeton = Gizle(100);   // hidden form
  int32_t bonusBolum = 1;
  int32_t birikenDamla = 0;
  int32_t dakika = 0;
  std::string oyuncuNo;
  std::string kutuK;
  std::string kutuKrast;
  std::string silKelime = "*";
  std::string silKelimeRast = "*";
  std::string extKelime = "*";
  std::string extKelimeRast = "*";
  std::string kutuBonusBlm;
  std::string silKelimeBonusBlm = "*";
  std::string extKelimeBonusBlm = "*";

  int32_t Level() const { return Goster(bolum); }
  int32_t Coins() const { return Goster(jeton); }

  bool operator==(const Veri&) const = default;
};

}  // namespace lr
