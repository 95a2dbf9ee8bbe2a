#pragma once
// The cloud save account: registration and login by e-mail with a password
// the game makes, the statistics upload and download, applying a record that
// is further ahead than the device, the operator's change code, the forms of
// the account panel and the device-record question.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"
#include "services/Sunucu.h"

namespace lr {

class OyunYK;
class CicekKod;
struct CevrimiciServisler;

// The flower capacities the garden is built with until it hands over its own.
int VarsayilanCicekKapasitesi(int cicekNo);
// Spreads a total over flowers 1 to 49 in order, each up to its capacity;
// entries 0 and 50 stay as they are.
void CicekDagit(std::array<int32_t, 51>& cicek, int32_t toplam, const std::function<int(int)>& kapasite);
// The service error's text for the request kind (1 registration, 2 login,
// 3 recovery) in the edition's language; `bekleSaniye` is the wait a 429
// answer asks for (its Retry-After).
std::string HataYazisi(const std::string& mesaj, int iHangiHata, bool turkceMi, int64_t bekleSaniye = 0);

class KayitServisKod : public Behaviour {
 public:
  KayitServisKod();
  const char* TypeName() const override { return "KayitServisKod"; }
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // Account panel controls.
  void EMailOyunKayitButon();
  void OyunumuKaydetButon();
  void OyunumuAcButon();
  void EMailKayitKapatButon();
  void EMailKaydetButon();
  void EMailKayitAcButon(int iMod);
  void EMailKayitSifreYenileButon();
  void CihazKayitEVETButon();
  void CihazKayitHAYIRButon();

  // Called by other parts of the game.
  void BaglantiYap();
  void SetStats(bool duzeltmeMi);
  void GetStats();
  void KaydiUygula();
  void CicekToplamiCiceklereDagit(int iCToplam);

  // The kept account (e-mail in the clear, password encrypted at rest).
  std::string KayitliEPosta() const;
  std::string KayitliSifre();

  SceneObject* inEMailKaydet = nullptr;
  SceneObject* inEMailAc = nullptr;
  SceneObject* inSifre = nullptr;
  OyunYK* oyunKod = nullptr;
  CicekKod* cicekKod = nullptr;
  bool baglanBtnBasildiMi = false;
  int iKayitAcilisModu = 0;
  int iHangiHata = 0;
  int iBaglantiMod = 0;
  bool girisSuruyorMu = false;  // a login was sent and has not answered yet
  int iiiBolum = 0, iiiJeton = 0, iiiRastBolum = 0, iiiBonusBolum = 0, iiiDegisim = 0, iiiDakika = 0,
      iiiCicekToplam = 0;
  SceneObject *goCihazKayitSorPanel = nullptr, *goKayitUygulandiPanel = nullptr, *txKayUygAciklamasi = nullptr,
              *goHataPanel = nullptr, *panelEMailKayit = nullptr, *goKatdetAc = nullptr, *goKaydet = nullptr,
              *goAc = nullptr, *goEMailSifre = nullptr, *goBekle = nullptr, *goBekleHalka = nullptr,
              *txEMail = nullptr, *txSifre = nullptr, *txKaydetHata = nullptr, *txAcHata = nullptr;
  float fSaykil = 0;
  // The garden's capacity of flower n; the built-in table until the garden sets it.
  std::function<int(int)> iCicekDamlaKapasite = VarsayilanCicekKapasitesi;

  std::shared_ptr<CevrimiciServisler> servisler;

 private:
  CevrimiciServis* Sunucu() const;
  SceneObject* Bul(const char* ad);
  void HataIsle(const Sonuc& s);
  void IstatistikGonder(const Istatistikler& liste, std::function<void()> basarida);
  Task SonraDegisimOnayla();
  bool Tr() const;
  std::string sonSifre_;      // the password made for the registration in progress
  uint64_t istatistikNo_ = 0; // only the answer to the latest download is applied
};

}  // namespace lr
