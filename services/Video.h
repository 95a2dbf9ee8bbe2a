#pragma once
// The two rewarded-video networks as the advertising manager sees them. The
// first works with ad units: load one ad ahead, ask whether it can be shown,
// show it with a reward callback. The second works with a game and a
// placement: load the placement, which reports back, and show it; the end of
// a show comes with a completion state.
//
// This build's networks are the house's own providers (EvVideoAgi): a "video"
// is the full-screen card of the scene with a countdown and a close button;
// closing it before the countdown ends pays nothing. Their fill rate, load
// time and failure to open are settings, so every report can happen.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "services/Ayarlar.h"

namespace lr {

// Plays one video on the screen; `bitti(true)` when it was watched to the end.
class VideoOynatici {
 public:
  virtual ~VideoOynatici() = default;
  virtual void Oynat(double saniye, std::function<void()> odulAni, std::function<void(bool tamamlandi)> bitti) = 0;
};

// Runs `is` after `saniye` seconds of real time, on the main thread.
using Zamanlayici = std::function<void(double saniye, std::function<void()> is)>;

class BirinciAg {
 public:
  struct Olaylar {
    std::function<void()> acildi, acilamadi, kapandi, odul;
  };
  virtual ~BirinciAg() = default;
  virtual void Baslat(std::function<void()> tamam) = 0;
  virtual void SesiKapat() = 0;
  // Loads one ad for the unit; `bitti(false, why)` when none came back.
  virtual void Yukle(const std::string& birim, std::function<void(bool, const std::string&)> bitti) = 0;
  virtual bool GosterilebilirMi() const = 0;
  virtual void Goster(Olaylar olaylar) = 0;
  virtual void Birak() = 0;  // drops the loaded ad
};

class IkinciAg {
 public:
  struct Dinleyici {
    std::function<void(const std::string& yer)> yuklendi, basladi;
    std::function<void(const std::string& yer, const std::string& hata)> yuklenemedi, gosterilemedi;
    std::function<void(const std::string& yer, bool tamamlandi)> bitti;
    std::function<void(bool ok)> baslatildi;
  };
  virtual ~IkinciAg() = default;
  virtual bool BaslatildiMi() const = 0;
  virtual void Baslat(const std::string& oyunID, bool testModu, Dinleyici d) = 0;
  // False when the call fails at once (nothing will be reported).
  virtual bool Yukle(const std::string& yer) = 0;
  virtual void Goster(const std::string& yer) = 0;
};

// The house provider, usable as either network.
class EvVideoAgi : public BirinciAg, public IkinciAg {
 public:
  EvVideoAgi(VideoAgiAyari ayar, uint64_t tohum, Zamanlayici z, VideoOynatici* oynatici)
      : ayar_(ayar), rng_(tohum), zaman_(std::move(z)), oynatici_(oynatici) {}
  VideoAgiAyari& Ayar() { return ayar_; }

  // First network.
  void Baslat(std::function<void()> tamam) override;
  void SesiKapat() override { sessiz_ = true; }
  void Yukle(const std::string& birim, std::function<void(bool, const std::string&)> bitti) override;
  bool GosterilebilirMi() const override { return hazir_; }
  void Goster(BirinciAg::Olaylar olaylar) override;
  void Birak() override { hazir_ = false; ++nesil_; }
  // Second network.
  bool BaslatildiMi() const override { return baslatildi_; }
  void Baslat(const std::string& oyunID, bool testModu, IkinciAg::Dinleyici d) override;
  bool Yukle(const std::string& yer) override;
  void Goster(const std::string& yer) override;

  bool Sessiz() const { return sessiz_; }
  int yuklemeSayisi = 0, gosterimSayisi = 0;

 private:
  bool Bulundu() { return std::uniform_real_distribution<double>(0, 1)(rng_) < ayar_.doluluk; }
  bool Acilamadi() { return std::uniform_real_distribution<double>(0, 1)(rng_) < ayar_.acilmaHatasi; }
  VideoAgiAyari ayar_;
  std::mt19937_64 rng_;
  Zamanlayici zaman_;
  VideoOynatici* oynatici_;
  bool sessiz_ = false, hazir_ = false, baslatildi_ = false, ikinciHazir_ = false;
  uint64_t nesil_ = 0;
  IkinciAg::Dinleyici dinleyici_;
};

}  // namespace lr
