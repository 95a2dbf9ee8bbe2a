#include "app/Otomatik.h"

#include <chrono>
#include <initializer_list>

#include "app/Oyun.h"
#include "core/OyunYK.h"

namespace lr {

namespace {

// Presses the button that a player would use to get an open panel out of
// the way; false when none is open. The first pressable button of the
// panel's row is used: a player declines offers and questions and goes on.
bool PaneliKapat(Headless& h, OyunYK& o) {
  // While popupEfektMi is set nothing is pressed, but the answer is still true, so the caller
  // waits. The second button is tried only when the first cannot be pressed.
  if (h.Visible("panelPopup")) {
    if (!o.popupEfektMi && !h.Press("goPopupKapatBtn")) h.Press("popupButon");
    return true;
  }
  struct Panel {
    const char* panel;
    std::initializer_list<const char*> buttons;
  };
  static const Panel kPaneller[] = {
      {"panelNasilOynanir", {"btnNasilKapat"}},
      {"panelDestek", {"btnDestekHayir"}},
      {"panelWhatsAppPaylas", {"btnPaylasHayir"}},
      {"panelKarsilama", {"btnKarsilamaHayir"}},
      {"goCihazKayitSorPanel", {"btnCihazKayitHayir"}},
      {"panelEMailKayit", {"btnEMailKayitKapat"}},
      {"panelDuzeltme", {"btnDuzeltmeHayir"}},
      {"panelMesajVar", {"btnMesajKapat"}},
      {"panelOnay", {"btnOnayKabul"}},
      {"panelZarf", {"btnZarfOdul", "goZarfZemin"}},
      {"panelCiceklerim", {"btnCiceklerimKapat"}},
      {"goSeviyeler", {"btnSeviyeOyna"}},
      {"panelMarket", {"btnMarketKapat"}},
  };
  // The table's order decides between several visible panels, and one panel is handled per call.
  // The answer is true even when no button could be pressed, so the next frame tries again.
  for (const Panel& p : kPaneller) {
    if (!h.Visible(p.panel)) continue;
    for (const char* b : p.buttons)
      if (h.Press(b)) break;
    return true;
  }
  return false;
}

}  // namespace

namespace {
double Simdi() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
constexpr uint64_t kKareSiniri = 40ULL * 60 * 10;  // ten minutes of game for one level is a hang
}  // namespace

OtomatikOyuncu::OtomatikOyuncu(OyunOturumu& oturum, int levels) : oturum_(oturum), levels_(levels) {
  basla_ = Simdi();
  Headless& h = oturum_.Backend();
  ilkKare_ = seviyeBasi_ = h.Eng().FrameCount();
  sonSeviye_ = oturum_.Oyun().veri.Level();
  sonBonus_ = oturum_.Oyun().veri.bonusBolum;
}

void OtomatikOyuncu::Adim() {
  if (bitti_) return;
  Headless& h = oturum_.Backend();
  OyunYK& o = oturum_.Oyun();
  if (r_.levelsPlayed >= levels_ || h.Eng().QuitRequested()) {
    bitti_ = true;
    return;
  }
  if (o.goYukleniyor->ActiveInHierarchy()) return;  // still loading
  if (o.veri.Level() != sonSeviye_ || o.veri.bonusBolum != sonBonus_) {
    ++r_.levelsPlayed;
    sonSeviye_ = o.veri.Level();
    sonBonus_ = o.veri.bonusBolum;
    seviyeBasi_ = h.Eng().FrameCount();
    if (r_.levelsPlayed >= levels_) bitti_ = true;
    return;
  }
  if (h.Eng().FrameCount() - seviyeBasi_ > kKareSiniri) {
    r_.ok = false;
    r_.error = "level " + std::to_string(sonSeviye_) + " did not end";
    bitti_ = true;
    return;
  }
  if (PaneliKapat(h, o)) return;
  if (o.oyunModu == OyunModu::Menu) {
    if (o.panelGecis->ActiveInHierarchy()) return;  // the level opens at the end of the transition
    if (oynuyor_) ++r_.brokenLevels;               // the opening went back to the menu
    oynuyor_ = h.Press("goPlayButon");
    return;
  }
  if (o.oyunModu == OyunModu::Oyunda && !o.bilgiEkraniMi && oturum_.TahtaDurgunMu() && !o.kalanKelimeNolar.empty()) {
    const std::string yol = o.kalanKelimeNolar[0];
    for (size_t i = 0; i + 1 < yol.size(); i += 2) {
      int b = OyunYK::SayiOku(yol.substr(i, 2));
      if (b < 0 || b > 62) break;
      i == 0 ? h.Touch(o.kutu[static_cast<size_t>(b)]) : h.Enter(o.kutu[static_cast<size_t>(b)]);
    }
    h.Release();
  }
}

OtomatikSonuc OtomatikOyuncu::Bitir() {
  Headless& h = oturum_.Backend();
  OyunYK& o = oturum_.Oyun();
  h.RunUntil([&] { return oturum_.TahtaDurgunMu() || o.oyunModu == OyunModu::Menu; }, 40 * 30);
  o.VeriYaz();
  r_.frames = h.Eng().FrameCount() - ilkKare_;
  r_.ms = Simdi() - basla_;
  return r_;
}

OtomatikSonuc OtomatikOyna(OyunOturumu& oturum, int levels) {
  if (!oturum.MenuyeKadar()) {
    OtomatikSonuc r;
    r.ok = false;
    r.error = "the loading panel did not close";
    return r;
  }
  OtomatikOyuncu oyuncu(oturum, levels);
  while (!oyuncu.Bitti()) {
    oyuncu.Adim();
    if (!oyuncu.Bitti()) oturum.Backend().RunFrames(1);
  }
  return oyuncu.Bitir();
}

}  // namespace lr
