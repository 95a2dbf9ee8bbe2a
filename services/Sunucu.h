#pragma once
// The backend service of player accounts, named statistics and leaderboards,
// as the game's managers see it. Every call answers later on the main thread;
// a call that cannot reach the service answers with ok false and an empty
// message. SunucuServisi talks to letterrain-server over HTTP; SahteSunucu
// keeps everything in memory for tests.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Platform.h"
#include "services/Http.h"

namespace lr {

using Istatistikler = std::vector<std::pair<std::string, int32_t>>;

struct Sonuc {
  bool ok = false;
  std::string mesaj;  // the service's error message; empty when it was not reached
  int64_t bekleSaniye = 0;  // how long the service asks to wait (Retry-After), 0 when it does not
};

struct SkorSatiri {
  int64_t sira = 0;
  std::string ad;
  int64_t deger = 0;
};

struct TabloSonucu {
  bool ok = false;
  std::vector<SkorSatiri> satirlar;
  int64_t kendiSira = 0;   // 0: the player has no score on the board
  int64_t kendiDeger = 0;
};

class CevrimiciServis {
 public:
  virtual ~CevrimiciServis() = default;
  // The title the later calls go to; kept once set.
  void BaslikKoy(const std::string& b) { if (baslik_.empty()) baslik_ = b; }
  const std::string& Baslik() const { return baslik_; }
  // The name the signed-in account shows on the boards, as the last login
  // answered (empty: the account has none yet).
  const std::string& HesapAdi() const { return hesapAdi_; }
  virtual bool OturumVarMi() const = 0;

  virtual void KayitOl(const std::string& eposta, const std::string& sifre, std::function<void(Sonuc)> bitti) = 0;
  virtual void GirisYap(const std::string& eposta, const std::string& sifre, std::function<void(Sonuc)> bitti) = 0;
  virtual void KurtarmaIste(const std::string& eposta, std::function<void(Sonuc)> bitti) = 0;
  virtual void GorunenAdKoy(const std::string& ad) = 0;
  virtual void IletisimKoy(const std::string& eposta) = 0;
  virtual void IstatistikYaz(const Istatistikler& liste, std::function<void(Sonuc)> bitti) = 0;
  virtual void IstatistikAl(std::function<void(Sonuc, Istatistikler)> bitti) = 0;
  virtual void SkorYaz(const std::string& tablo, int64_t deger) = 0;
  virtual void TabloAl(const std::string& tablo, int adet, std::function<void(TabloSonucu)> bitti) = 0;

 protected:
  std::string baslik_;
  std::string hesapAdi_;
};

// Reading the service's JSON answers (also used by the tests and the fuzzer).
std::string HataMesaji(const std::string& govde);
bool IstatistikOku(const std::string& govde, Istatistikler& out);
bool SkorlariOku(const std::string& govde, std::vector<SkorSatiri>& out);

class SunucuServisi : public CevrimiciServis {
 public:
  SunucuServisi(std::string kok, std::unique_ptr<HttpIstemci> http);
  bool OturumVarMi() const override { return !jeton_.empty(); }
  void KayitOl(const std::string& eposta, const std::string& sifre, std::function<void(Sonuc)> bitti) override;
  void GirisYap(const std::string& eposta, const std::string& sifre, std::function<void(Sonuc)> bitti) override;
  void KurtarmaIste(const std::string& eposta, std::function<void(Sonuc)> bitti) override;
  void GorunenAdKoy(const std::string& ad) override;
  void IletisimKoy(const std::string& eposta) override;
  void IstatistikYaz(const Istatistikler& liste, std::function<void(Sonuc)> bitti) override;
  void IstatistikAl(std::function<void(Sonuc, Istatistikler)> bitti) override;
  void SkorYaz(const std::string& tablo, int64_t deger) override;
  void TabloAl(const std::string& tablo, int adet, std::function<void(TabloSonucu)> bitti) override;

 private:
  std::string Yol(const std::string& arka) const;
  void Istek(const std::string& yontem, const std::string& url, std::string govde, bool yetkili,
             std::function<void(const HttpYanit&)> bitti);
  std::string kok_;
  std::unique_ptr<HttpIstemci> http_;
  std::string jeton_;
  uint64_t girisNo_ = 0;  // only the answer to the latest login counts
  std::shared_ptr<bool> canli_ = std::make_shared<bool>(true);
};

// In memory, answering through the main queue like the real one.
class SahteSunucu : public CevrimiciServis {
 public:
  explicit SahteSunucu(MainQueue& q) : q_(q) {}
  bool OturumVarMi() const override { return !oturum.empty(); }
  void KayitOl(const std::string& eposta, const std::string& sifre, std::function<void(Sonuc)> bitti) override;
  void GirisYap(const std::string& eposta, const std::string& sifre, std::function<void(Sonuc)> bitti) override;
  void KurtarmaIste(const std::string& eposta, std::function<void(Sonuc)> bitti) override;
  void GorunenAdKoy(const std::string& ad) override;
  void IletisimKoy(const std::string& eposta) override;
  void IstatistikYaz(const Istatistikler& liste, std::function<void(Sonuc)> bitti) override;
  void IstatistikAl(std::function<void(Sonuc, Istatistikler)> bitti) override;
  void SkorYaz(const std::string& tablo, int64_t deger) override;
  void TabloAl(const std::string& tablo, int adet, std::function<void(TabloSonucu)> bitti) override;

  struct Hesap {
    std::string sifre, ad, iletisim;
    std::map<std::string, int32_t> istatistik;
    std::map<std::string, int64_t> skor;
  };
  std::map<std::string, Hesap> hesaplar;  // by e-mail
  std::string oturum;                     // e-mail of the signed-in account
  bool ulasilamaz = false;                // every call fails as if the network were down
  std::vector<std::string> cagrilar;      // "register a@b", "stats Bolum=5 ...", ...
  std::vector<Istatistikler> yazilanlar;  // every statistics update, in order

 private:
  void Cevap(std::function<void()> f) { q_.Post(std::move(f)); }
  MainQueue& q_;
};

}  // namespace lr
