#pragma once
// The flower garden: water drops earned while playing are stored, then
// poured one flying drop at a time into the flower being grown. 21 flowers,
// each with its number of drops to complete; a full flower is celebrated and
// the next one becomes the target. The game is reached only through the
// narrow interface it hands over (CicekOyunu.h).
#include <array>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "extras/CicekOyunu.h"
#include "extras/UcanDamla.h"

namespace lr {

class ZarfKod;

class CicekKod : public Behaviour {
 public:
  static constexpr int kCicekSayisi = 21;  // flowers with artwork

  CicekKod();
  const char* TypeName() const override { return "CicekKod"; }
  // What the video button's count says offline, in the edition's language.
  std::string CevrimdisiYazisi() const;
  void Awake() override;
  void Start() override;
  // The game the garden sits in (it must outlive the garden's use).
  void Bagla(CicekOyunu* oyun) { oyun_ = oyun; }
  CicekOyunu* Oyun() const { return oyun_; }  // its flying drops reach the game through it too
  void FixedUpdate() override;

  void DamlaButon(int hangisi);
  void HedefCicegiBul(bool onumeGetirMi);
  void CicekDamlaArttir();
  void BirikenDamlaArttir();
  void SonrakiCicekButon(int iDegisim);
  void BedavaDamla(bool oyunEkraniMi);
  void CiceklerimKapatButon();
  void UIGuncelle();
  void CicekGuncelle(int cicekNo);
  // Spreads a total of drops over the flowers in order, each up to its
  // capacity; entry 0 (the total) is the caller's.
  void CicekToplamiCiceklereDagit(int iCToplam);
  // The stored drops would complete the target flower.
  bool HedefDolarMi(int birikenDamla) const;
  // Every flower is full: nothing remains to be grown.
  bool BahceTamamMi() const;
  int Kapasite(int n) const;

  std::vector<SceneObject*> goCicekler;          // [0] the container, [1..21] the flowers
  std::vector<SceneObject*> goCicekTomurcuklar;  // buds of flowers 1, 5, 7 and 15
  std::array<std::vector<SceneObject*>, kCicekSayisi + 1> tfCicekParcalar;  // [n]: parts of flower n
  SceneObject* parentCicekler = nullptr;
  SceneObject* parentOyun = nullptr;
  SceneObject* parentCicekKutlama = nullptr;
  SceneObject* rtCiceklerKonum = nullptr;
  std::vector<SceneObject*> damlalar;  // the 10 flying drops
  SceneObject *txDamlaInternet = nullptr, *txCicekPuan = nullptr, *txCicekPuanMenu = nullptr, *txEfekt = nullptr;
  SceneObject *txDamlaButon = nullptr, *txDamlaPanel = nullptr, *txSulaJetonGeriSay = nullptr,
              *txSulaReklamGeriSay = nullptr;
  SceneObject *imDakika = nullptr, *imDamlaibre = nullptr, *goExtraDamla = nullptr, *panelCiceklerim = nullptr;
  SceneObject *goHale = nullptr, *goDamlaReklamButon = nullptr, *goDamlaAlButon = nullptr, *goSulamaIkazi = nullptr;
  Vec3 sulamaIkaziYeri;
  SceneObject *goSagaButon = nullptr, *goSolaButon = nullptr, *goBirikenDamlaButon = nullptr;
  SceneObject *goSulaJetonEngel = nullptr, *goSulaReklamEngel = nullptr;
  std::vector<int32_t> iCicekDamlaKapasite;  // [n]: drops that complete flower n
  SceneObject* tfDamlaIsaret = nullptr;
  SceneObject* tfDamlaHedefi = nullptr;
  int32_t iSeciliCicek = 1;
  int32_t iHedefCicek = 1;
  int32_t iSonCicekNo = 5;
  int32_t iSulaJetonGeriSay = 0;
  int32_t iSulaReklamGeriSay = 0;
  float fCicek = 0;
  float fSaniyeSay = 1;
  ZarfKod* zarfKod = nullptr;
  bool bolumSonuMu = false;
  bool yeniCicekGecisYapildiMi = false;
  bool onceSulaSonraPlayMi = false;
  bool extraDamlaUretMi = false;
  bool sulanacakCicekKaldiMi = true;
  bool damlaHedefiBirikenDamlaButonuMu = false;

 private:
  CicekOyunu* oyun_ = nullptr;
  // The steps of DamlaButon.
  bool DamlaIstegiGecerliMi(int hangisi);
  void BahceyiGoster(bool kutlamaVar);
  bool JetonlaDamlaAl();
  float HediyeDamla(int hangisi);
  float GunlukSulama();
  void BolumSonuBahcesi(bool kutlamaVar);
  void BahcePaneli(bool kutlamaVar);
  Task Dokme(float fBekle);
  Task Kaydir();
  void KaydirBasla();
  Task YeniCicekKutlama();
  void SulamaHazirla();
  void DamlaGonder(size_t i, SceneObject* nereden);
  SceneObject* Cicek(int n) const;
  SceneObject* Bul(const char* ad);
  void Ciz(int n, float g);
  TaskId dokmeId_ = 0;
  TaskId kaydirId_ = 0;
};

}  // namespace lr
