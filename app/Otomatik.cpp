#include "app/Otomatik.h"

#include <chrono>

#include "app/Oyun.h"
#include "core/OyunYK.h"

namespace lr {

namespace {

// Presses the button that a player would use to get an open panel out of
// the way; false when none is open.
bool PaneliKapat(Headless& h, OyunYK& o) {
  if (h.Visible("panelPopup")) {
    if (!o.popupEfektMi) h.Press("popupButon");
    return true;
  }
  if (h.Visible("panelNasilOynanir")) return h.Press("btnNasilKapat"), true;
  if (h.Visible("panelDestek")) return h.Press("btnDestekHayir"), true;
  if (h.Visible("panelWhatsAppPaylas")) return h.Press("btnPaylasHayir"), true;
  if (h.Visible("panelKarsilama")) return h.Press("btnKarsilamaHayir"), true;
  return false;
}

}  // namespace

OtomatikSonuc OtomatikOyna(OyunOturumu& oturum, int levels) {
  OtomatikSonuc r;
  const auto basla = std::chrono::steady_clock::now();
  Headless& h = oturum.Backend();
  OyunYK& o = oturum.Oyun();
  const uint64_t ilkKare = h.Eng().FrameCount();
  if (!oturum.MenuyeKadar()) {
    r.ok = false;
    r.error = "the loading panel did not close";
  }
  int sonSeviye = o.veri.Level();
  int sonBonus = o.veri.bonusBolum;
  bool oynuyor = false;          // play was pressed and no failure path was seen since
  uint64_t seviyeBasi = h.Eng().FrameCount();
  const uint64_t kKareSiniri = 40ULL * 60 * 10;  // ten minutes of game for one level is a hang
  while (r.ok && r.levelsPlayed < levels) {
    if (h.Eng().QuitRequested()) break;
    if (o.veri.Level() != sonSeviye || o.veri.bonusBolum != sonBonus) {
      ++r.levelsPlayed;
      sonSeviye = o.veri.Level();
      sonBonus = o.veri.bonusBolum;
      seviyeBasi = h.Eng().FrameCount();
      continue;
    }
    if (h.Eng().FrameCount() - seviyeBasi > kKareSiniri) {
      r.ok = false;
      r.error = "level " + std::to_string(sonSeviye) + " did not end";
      break;
    }
    if (PaneliKapat(h, o)) {
      h.RunFrames(1);
      continue;
    }
    if (o.oyunModu == 0 && !o.goYukleniyor->ActiveInHierarchy() && !o.panelGecis->ActiveInHierarchy()) {
      if (oynuyor) ++r.brokenLevels;  // the opening went back to the menu
      oynuyor = h.Press("goPlayButon");
      // The level opens at the end of the transition.
      h.RunUntil([&] { return !o.panelGecis->ActiveInHierarchy(); }, 40 * 10);
      continue;
    }
    if (o.oyunModu == 1 && !o.bilgiEkraniMi && oturum.TahtaDurgunMu() && !o.kalanKelimeNolar.empty()) {
      const std::string yol = o.kalanKelimeNolar[0];
      for (size_t i = 0; i + 1 < yol.size(); i += 2) {
        int b = OyunYK::SayiOku(yol.substr(i, 2));
        if (b < 0 || b > 62) break;
        i == 0 ? h.Touch(o.kutu[static_cast<size_t>(b)]) : h.Enter(o.kutu[static_cast<size_t>(b)]);
      }
      h.Release();
    }
    h.RunFrames(1);
  }
  // Let the last level change finish and save, as closing the game would.
  h.RunUntil([&] { return oturum.TahtaDurgunMu() || o.oyunModu == 0; }, 40 * 30);
  o.VeriYaz();
  r.frames = h.Eng().FrameCount() - ilkKare;
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - basla).count();
  return r;
}

}  // namespace lr
