/*
 * Simulates both video networks with random draws and a timer. Each side must load before it can
 * show, and the second must also have been started. The ready flags are separate, while the
 * settings, random generator and counters are shared.
 */
#include "services/Video.h"

namespace lr {

void EvVideoAgi::Baslat(std::function<void()> tamam) {
  zaman_(0, std::move(tamam));
}

void EvVideoAgi::Yukle(const std::string& birim, std::function<void(bool, const std::string&)> bitti) {
  ++yuklemeSayisi;
  hazir_ = false;
  // Every load, and Birak, raises the number. If load 2 starts while load 1 waits, load 1 finds 2
  // and ends without a report.
  const uint64_t nesil = ++nesil_;
  const bool bulundu = !birim.empty() && Bulundu();
  zaman_(ayar_.yuklemeSuresi, [this, nesil, bulundu, bitti = std::move(bitti)] {
    if (nesil != nesil_) return;  // dropped while it was loading
    if (!bulundu) {
      bitti(false, "no fill");
      return;
    }
    hazir_ = true;
    bitti(true, "");
  });
}

void EvVideoAgi::Goster(BirinciAg::Olaylar o) {
  // The random failure is drawn last, only when a show is otherwise possible. A refused show also
  // uses up the loaded ad.
  if (!hazir_ || !oynatici_ || Acilamadi()) {
    hazir_ = false;
    if (o.acilamadi) zaman_(0, o.acilamadi);
    return;
  }
  hazir_ = false;
  ++gosterimSayisi;
  if (o.acildi) o.acildi();
  // The player gets the reward callback itself; `kapandi` follows whether or not the video was
  // completed.
  oynatici_->Oynat(ayar_.videoSuresi, o.odul, [o](bool) {
    if (o.kapandi) o.kapandi();
  });
}

void EvVideoAgi::Baslat(const std::string& oyunID, bool, IkinciAg::Dinleyici d) {
  dinleyici_ = std::move(d);
  const bool ok = !oyunID.empty();
  zaman_(0, [this, ok] {
    baslatildi_ = ok;
    if (dinleyici_.baslatildi) dinleyici_.baslatildi(ok);
  });
}

bool EvVideoAgi::Yukle(const std::string& yer) {
  // Baslat sets the flag through the timer, so a load made before that fails at once.
  if (!baslatildi_ || ayar_.yuklemeHemenHata || yer.empty()) return false;
  ++yuklemeSayisi;
  const bool bulundu = Bulundu();
  zaman_(ayar_.yuklemeSuresi, [this, yer, bulundu] {
    if (!bulundu) {
      if (dinleyici_.yuklenemedi) dinleyici_.yuklenemedi(yer, "no fill");
      return;
    }
    ikinciHazir_ = true;
    if (dinleyici_.yuklendi) dinleyici_.yuklendi(yer);
  });
  return true;
}

void EvVideoAgi::Goster(const std::string& yer) {
  if (!ikinciHazir_ || !oynatici_ || Acilamadi()) {
    ikinciHazir_ = false;
    if (dinleyici_.gosterilemedi) zaman_(0, [this, yer] { dinleyici_.gosterilemedi(yer, "cannot show"); });
    return;
  }
  ikinciHazir_ = false;
  ++gosterimSayisi;
  if (dinleyici_.basladi) dinleyici_.basladi(yer);
  // No reward callback here: the completion flag passed to `bitti` tells the listener whether to
  // pay.
  oynatici_->Oynat(ayar_.videoSuresi, nullptr, [this, yer](bool tamam) {
    if (dinleyici_.bitti) dinleyici_.bitti(yer, tamam);
  });
}

}  // namespace lr
