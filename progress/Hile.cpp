// The support code screen: a hidden button in the how-to-play panel opens,
// after 16 presses, a one-line code "level*coins*bonus level*flower total"
// that support can read out and correct.
#include <charconv>
#include <optional>
#include <vector>

#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "extras/CicekKod.h"
#include "services/KayitServisKod.h"

namespace lr {

namespace {

std::optional<int32_t> TamSayi(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.empty()) return std::nullopt;
  int32_t v = 0;
  const char* son = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), son, v);
  if (ec != std::errc() || p != son) return std::nullopt;
  return v;
}

std::vector<std::string> Bol(const std::string& s) {
  std::vector<std::string> parcalar(1);
  for (char c : s) {
    if (c == '*') {
      parcalar.emplace_back();
    } else {
      parcalar.back() += c;
    }
  }
  return parcalar;
}

}  // namespace

void OyunYK::HileButon() {
  StartSequence(HileButonKaydir(goHileBtn));
  ++iHileSay;
  if (iHileSay < 16) return;
  goHileGiris->Show();
  // The support code's entry takes the place of the panel's big button.
  engine->GetScene().FindOrStandIn("btnNasilTamam")->Hide();
  hileKodTx->Input().text = std::to_string(veri.Level()) + "*" + std::to_string(veri.Coins()) + "*" +
                            std::to_string(veri.bonusBolum) + "*" + std::to_string(veri.cicek[0]);
}

// The little jump of the hidden button: down, up, and back to rest.
Task OyunYK::HileButonKaydir(SceneObject* btn) {
  static constexpr float kDuraklar[] = {0, -5, 5, 0};
  for (size_t i = 1; i < 4; ++i) {
    for (int adim = 1; adim <= 3; ++adim) {
      const float t = static_cast<float>(adim) / 3.0f;
      btn->localPosition = {0, kDuraklar[i - 1] + (kDuraklar[i] - kDuraklar[i - 1]) * t, 0};
      co_await NextFrame();
    }
  }
  btn->localPosition = {0, 0, 0};
}

void OyunYK::HileTamamButon() {
  const std::vector<std::string> parca = Bol(hileKodTx->Input().text);
  if (parca.size() < 4) {
    Log("HileTamamButon: the code has fewer than four parts");
    return;
  }
  std::optional<int32_t> deger[4];
  for (size_t i = 0; i < 4; ++i) {
    deger[i] = TamSayi(parca[i]);
    if (!deger[i]) {
      Log("HileTamamButon: part " + std::to_string(i) + " is not a number");
      return;
    }
  }
  const int32_t bolumNo = *deger[0], jetonSay = *deger[1], bonusNo = *deger[2], cicekToplam = *deger[3];
  // Values the game could never hold would break the level flow or the hidden
  // number form of the save; such a code changes nothing either.
  if (bolumNo < 1 || bonusNo < 1 || cicekToplam < 0 || Goster(Gizle(bolumNo)) != bolumNo ||
      Goster(Gizle(jetonSay)) != jetonSay) {
    Log("HileTamamButon: a value is out of range");
    return;
  }
  veri.bolum = Gizle(bolumNo);
  veri.jeton = Gizle(jetonSay);
  veri.bonusBolum = bonusNo;
  veri.cicek[0] = cicekToplam;
  if (cicekKod) cicekKod->CicekToplamiCiceklereDagit(cicekToplam);
  KutuKayitlariTemizle();
  VeriYaz();
  if (kayitServis) kayitServis->SetStats(true);
  UIGuncelle();
  JetonYaziGuncelle();
  NasilOynanirButon();
}

}  // namespace lr
