#pragma once
// Rewarded videos from the two ad networks: the time lock, the choice of
// network on every show attempt, the fall-backs when no video is ready, and
// the payment of the five reward kinds. Also the house-ad button and the
// full-screen card on which this build's networks play their videos.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"
#include "services/Video.h"

namespace lr {

class OyunYK;
class CicekKod;
class ZarfKod;
struct CevrimiciServisler;

// The ad-unit set by the player number's tail and "rekno": "A", "B" or "ENG".
std::string OdulBirimiSec(const std::string& sDil, const std::string& oyuncuNo, int rekno);

class ReklamKod : public Behaviour {
 public:
  ReklamKod();
  const char* TypeName() const override { return "ReklamKod"; }
  void Awake() override;
  void Start() override;

  void OdulReklamGoster(uint8_t hangiOdul);
  void OdulVer();
  void OdulReklamYukle();
  void OdulluReklamOlaylari();
  void LoadRewardedAd();
  void InitializeAds();

  // Fields in the order the manager keeps them.
  bool odulReklam = false;  // the first network holds a loaded ad
  uint8_t odulCinsi = 0;
  int iOdulRekSay = 0;
  float fSonOdulRek = -70;
  OyunYK* oyunKod = nullptr;
  CicekKod* cicekKod = nullptr;
  ZarfKod* zarfKod = nullptr;
  std::string sOdulID;
  std::string sOdulYeriID;
  std::string ikinciAgOyunID;
  bool _testMode = true;

  // Which network each show attempt went to ("1" or "2"), for tests and logs.
  std::vector<std::string> gosterimler;
  std::shared_ptr<CevrimiciServisler> servisler;

 private:
  float Zaman() const;
  bool OyunPaneliAcik() const;
  void Balon30();
  void BirinciyiGoster();
  void IkinciYuklenemedi();
  bool IkinciYuklenebilirMi();
  Task Sonra(double saniye, std::function<void()> is);
};

// The full-screen card of a house video: a countdown in real seconds and a
// close button; closing before the end pays nothing.
class VideoKartKod : public Behaviour, public VideoOynatici {
 public:
  VideoKartKod();
  const char* TypeName() const override { return "VideoKartKod"; }
  void Awake() override;
  void Oynat(double saniye, std::function<void()> odulAni, std::function<void(bool tamamlandi)> bitti) override;
  void KapatButon();
  bool OynuyorMu() const { return oynuyor_; }

 private:
  Task Sayac(double saniye);
  SceneObject* txVideoSayac = nullptr;
  bool oynuyor_ = false, tamam_ = false;
  std::function<void()> odul_;
  std::function<void(bool)> bitti_;
};

// The pulsing house-ad button for the maker's other games.
class ReklamButonKod : public Behaviour {
 public:
  ReklamButonKod();
  const char* TypeName() const override { return "ReklamButonKod"; }
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void ReklamButon();
  void Ilerlet();

  SceneObject* imRekSimge = nullptr;
  std::vector<std::string> spRekSimgeler{"ad-zep", "ad-sayikulesi", "ad-zep"};
  SceneObject* txRekOyunIsim = nullptr;
  SceneObject* goRekButon = nullptr;
  std::vector<std::string> sRekOyunIsimler{"KELİME OYUNU\nZEP", "SAYI KULESİ MOBiL", "KELİME OYUNU\nZEP"};
  std::vector<std::string> sRekOyunLinkler{"ZEP", "Sayı Kulesi", "ZEP"};
  int iRekNo = 0;
  OyunYK* oyunKod = nullptr;
};

}  // namespace lr
