#pragma once
// OyunYK: the one game manager of the scene. It owns the edition's language
// and text tables, the content records, the save record, the board and the
// level flow, and runs the per-step timers of the menus, the loading bar and
// the play screen. Operations of the other subsystems are methods of this
// object too; they live in the folder of their subsystem.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Durumlar.h"
#include "core/Icerik.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/TextAsset.h"
#include "extras/CicekOyunu.h"
#include "extras/ZarfOyunu.h"
#include "progress/Veri.h"

namespace lr {

class Prefs;
class ZarfKod;
class CicekKod;
class ReklamKod;
class KayitServisKod;
class PlayServis;
class BildirimKod;
class Paylas;
class ParmakKod;
class OyunYK;
class KutuKod;
struct SozlukDizini;

// Upper case with the Turkish rules for i, or the English ones.
std::string BuyukHarfeDonustur(const std::string& sYazi, bool ingilizceMi);

// A flying coin of the pool: flies to the coin counter and adds the current
// multiplier when it lands.
class UcanJeton : public Behaviour {
 public:
  const char* TypeName() const override { return "UcanJeton"; }
  void Start() override;
  void FixedUpdate() override;
  OyunYK* oyunKod = nullptr;
  SceneObject* hedef = nullptr;
  float bekle = 0.5f;
};

// Height of the rank screen's dial for level `a`, in screen units.
float KadranYuksekligi(int a);

// One row of the rank screen.
class SeviyeKod : public Behaviour {
 public:
  const char* TypeName() const override { return "SeviyeKod"; }
  void Start() override;
  void OnEnable() override { if (oyunKod) SeviyeElemanGuncelle(); }
  void SeviyeElemanGuncelle();
  int iSeviyeNo = 0;
  bool cokYakindaMi = false;
  OyunYK* oyunKod = nullptr;
};

// The flying hint: carries a bought hint from the hint button to its box.
class UcanIpucuKod : public Behaviour {
 public:
  const char* TypeName() const override { return "UcanIpucuKod"; }
  void Start() override;
  void OnEnable() override { ffBekle = 0.12f; }
  void FixedUpdate() override;
  OyunYK* oyunKod = nullptr;
  float ffBekle = 0.12f;
  SceneObject* tfHedef = nullptr;
};

class OyunYK : public Behaviour {
 public:
  OyunYK();
  const char* TypeName() const override { return "OyunYK"; }

  // Engine events.
  void Awake() override;        // the creation step
  void Start() override;        // the start step
  void FixedUpdate() override;  // every fixed step
  void OnApplicationPause(bool pauseStatus) override;
  void OnApplicationQuit() override;

  // Small shared operations.
  static int32_t SayiDonustur(int32_t iSayi, bool sifreleMi) { return lr::SayiDonustur(iSayi, sifreleMi); }
  bool UcanVarMi(bool parcaVeUcanHarfDahilMi) const;
  std::string veriDosya() const;
  void DataAl();

  // Content loading chain and level lines.
  void BolumOku();
  void SozlukOku();
  void SoruOku();
  void BonusBolumOku();
  std::string bolumText(int iBlm, bool bonusMu) const;
  bool BolumlerTamamMi() const { return static_cast<int>(bolum.Toplam()) == iAssetdekiBolumSay; }
  // What is wrong with the level content ("" when it is complete).
  std::string BolumEksigi(bool turkce) const;
  std::string sBolumHatasi;  // the player's words for what the last read of the level file found wrong
  bool SorularTamamMi() const { return soru.liste.size() >= 5000; }
  bool BonusTamamMi() const { return static_cast<int>(bonus.bolum.size()) >= iAssetdekiBonusBolumSay; }

  // Save record and preferences.
  void VeriOku();
  // Writes the backups and the save file; false when the file could not be
  // written (the previous save is then still intact).
  bool VeriYaz();
  // The record's mirror in the preferences (level, coins, bonus and random
  // levels, flowers, minutes), which a start falls back on when the save
  // file is lost. The one writer of it: a saved and an imported record
  // leave the same keys.
  void TercihAynasiniYaz(Prefs& p) const;
  // A save file the player brought (the settings' import): taken only when
  // it is a save record the game reads; then it replaces the save file by
  // the same whole-file write, the record and its backups are taken from it
  // and the menu shows its progress. Returns "" when taken, else the
  // player's message why not (nothing changed). Either way the message is
  // shown in the balloon over the menu.
  std::string KayitIceAl(std::string_view bytes);
  // "" while saving works; else the player's message (in the edition's
  // language) why progress cannot be saved. The record stays in memory and
  // is written again every few seconds until a write succeeds.
  std::string sKayitHatasi;
  // Per fixed step: retries a failed save and, once the loading panel has
  // closed, tells the player about preferences that had to be reset.
  void KayitDurumuAdim(float dt);
  // The extra balloon (position 7), shown over the menu when no game is.
  void UstBalon(float sure, const std::string& mesaj);

  // Coins, pop-ups and sounds.
  void JetonYaziGuncelle();
  void JetonArttir(int artis, bool efektMi);
  void JetonEfekt(Vec3 vMevki, int iTekrar);
  void JetonIndi();  // a flying coin landed on the counter
  void SesCal(const std::string& sesID);
  void UrlAc(const std::string& anahtar);
  void PopupGoster(int mod, const std::string& sBaslik, const std::string& sYazi, const std::string& sButon,
                   bool kapatBtnVarMi);
  void PopupButon(bool zeminDokunMu);
  // The pop-up's close button: a question closes without its action (the
  // player said no); a reward is still paid.
  void PopupKapatButon();
  void KelimeIbresiGuncelle(int iArtis, bool internettenMi);

  // Ranks and displays.
  void UIGuncelle();
  void DereceSimgeButon();
  void SeviyeKadranEfekt();
  void SeviyeOynaButon();
  bool seviyeGecisdeCiftOdulMu = false;  // a new flower and a new rank at one level end: double reward

  // Board records.
  void KutuKayitlariTemizle();

  // The word check and the extra word's letter flight.
  void SecimBitti(bool siradakiniPatlatMi, bool otoPatlaMi);
  void EkstraHarfUcusu();
  bool KelimeGecerliMi(const std::string& x);  // the dictionary search for extra words
  void SozlukYenilendi() { ++sozlukSurum_; }     // after the dictionary record was replaced
  static std::string YaziDegistir(const std::string& sYazi, bool sifreleMi);

  // Level opening.
  void OyunBaslat();
  void BolumAc(int bolumNo);
  std::string KonuyaKelimeYaz(const std::string& sKlm, int acikHarfSay, bool efektMi);
  std::string KelimeninSorusu(const std::string& sKelime, int iSira);
  void KonuButon();
  void AcilanKelimeListesiGuncelle(const std::string& sKlm);

  // Explosion, falling and the automatic checks.
  void KutuPatlat();
  void SutunKaydir(float sutun, float satir);
  bool KutuGeliyorMu() const;  // a box of the board is still coming into view
  void OtoPatlamaKontrol();
  void SiradakiKelimeKontrol();
  void MaskotIlerlet();
  void TumKutulariPatlat();
  void GosterKaybetEfekt(SceneObject* goNesne, float fSure, const std::string& sSes);

  // Level end and level change.
  void BolumSonuMuKontrol();
  void BolumSonu();
  void YeniBolum(int acilacakBolum);
  void BasaAlButon();
  void HizliGecButon();
  void AtlaButon(int iBlm);
  void BolumAtlaButon();
  void BolumDegistir();
  void RastgeleBolumButon(int iMod);
  int RastgeleBolumSec();
  void YardimBalonKapatButon();
  void YeniSeviyeEfekt();

  // Hints.
  void IpucuButon();
  void MarketButon();
  void IpucuCiz(int tur);
  void IpucunuYenidenCiz();

  // Board snapshot.
  void KutulariKaydet(int iMod);
  void KutulariKayittanYukle(int iCesit);

  // Balloons, menus and links.
  void BalonMesaj(int konum, float sure, const std::string& mesaj);
  void BalonButon();
  void MenuButon();
  void PlayButon();
  void OyunaBasla();
  void NasilOynanirButon();
  void KarsilamaEVETbuton();
  void KarsilamaHAYIRbuton();
  void KarsilamaKapat();
  void RekorlariYolla();
  void DestekButon(int islem);
  void WhatsAppPaylasButon(int islem);
  void KayitlariYenileGuncelle();

  KutuKod& Kutu(int n) { return *kutuKod.at(static_cast<size_t>(n)); }
  static int SayiOku(const std::string& ikiHane);  // a two-digit box number, -1 when not digits

  // ---- Content and save records ----
  std::vector<TextAsset> txAssetler;  // the eight content files, in their fixed order
  Sozluk sozluk;
  Soru soru;
  Bolum bolum;
  Bonus bonus;
  Veri veri;

  // ---- Language and text tables ----
  std::string sDil = "ENG";
  // The edition is the Turkish one (the one test of sDil for the choices of
  // text and rules that differ between the editions).
  bool TurkceMi() const { return lr::TurkceMi(sDil); }
  std::vector<std::string> sYaz{"0", "0", "0"};
  std::array<std::string, 17> seviyeIsim{};
  std::array<std::string, 20> seviyeKutuBilgi{};
  std::array<int, 17> seviyeGecis{};
  std::array<std::string, 16> sKaliplar{};
  std::array<std::string, 21> sMesaj{};
  std::vector<std::string> sDuzeltme;
  std::array<int, 6> iDuzeltme{};
  std::string sDataYolu;
  // Addresses of the remote message page of each edition (settings).
  std::string sMesajAdresiTUR = "http://127.0.0.1:8640/hy-android";
  std::string sMesajAdresiENG = "http://127.0.0.1:8640/lr-android";
  int iVersiyonNo = 61;
  int iAssetdekiBolumSay = 2652;
  int iAssetdekiBonusBolumSay = 110;

  // ---- Flow and timers ----
  OyunModu oyunModu = OyunModu::Menu;
  int iOyunCesit = 0;
  bool dokunmaMi = false;
  bool bilgiEkraniMi = false;
  int hareketliKutuSayisi = 0;
  float fYuklendi = 1;
  bool ikinciYuklemeYapildiMi = false;
  float fSay = 0;
  float fDakikaSay = 0;
  float balonSay = 0;
  float titreSay = 0;
  float fOtoPatlat = 0;
  std::string sOtoPatlaKelime;
  float fDestekOdulSay = 0;
  float fBombaEfekt = 125;
  float fIbreDoldur = 0;
  float fEkranOran = 2;
  int iPatlaSay = 0, iUHarfSira = 0;
  int iExtraIlkBalon = 0;
  bool oynaKazanMi = false;
  bool oynaKazanOduluMu = false;
  bool TEST_MODU = false;
  std::string sTestBolum;
  bool sesAcikMi = true, kuSesAcikMi = true;
  bool marketVarMi = true, destekisteVarMi = true, androidMi = true;
  int iJetonEfektCarpan = 1;
  int seviye = 1;
  int iMesajGosterLimit = 999;
  std::string oynanmisBolumler;

  // ---- Board, level and selection state ----
  int ebatX = 3, ebatY = 3;
  std::string cevapDogruKutular, cevapSecilenKutular;
  std::vector<std::string> tumKelimeler, kalanKelimeler, kalanKelimeNolar, kelimeSorulari;
  std::string extraKelimeler = "*";
  std::string silinenKelimeler = "*";
  std::string kutuKaydi;
  int ipucuHarfSay = 0;
  std::vector<Vec3> secilenler;  // x column, y current row, z box number
  std::vector<int> maskotYol;
  std::string sParolaKonu;
  bool seviyeninSonBolumuMu = false;
  int iYuklenenKutuSayisi = 0, iAktifKutuSayisi = 0, iBlmDzltSay = 0;
  float bolumSonuSay = 0;
  int iKaymaVarBlm = 0;
  int iYirtikKelimeSay = 0;  // words the next-word check exploded because falling tore them
  // Counts level openings (a level opening started inside another's sees it
  // and leaves the rest to the newer one).
  uint64_t iBolumNesli = 0;
  // The puzzle's level-scoped sequences: the explosion, the next-word check,
  // the mascot walk, the whole-board explosion and the level end. They run
  // with the others, in start order, and are stopped when a level opens, so
  // none acts on the next level's board.
  TaskId BolumGorevi(Task t);
  void BolumGorevleriniDurdur();
  std::vector<TaskId> bolumGorevleri_;
  float fKayitDene = 0;               // seconds until a failed save is tried again
  bool tercihSifirUyarisiMi = false;  // the player was told about reset preferences
  std::string sVeriKlasoruNotu;       // the data folder's note, shown over the menu once loading ends
  float fKutuScaleX = 0.28f, fKutuScaleY = 0.28f;
  float fOrtaYukseklik = 1340;  // preferred height of the middle layout element
  int iHileSay = 0;
  std::string sDestekEposta = "support@letterrain.app";  // shown after a broken level header
  bool gizliKutuVarMi = false, herSeyMi = false, parolaBolumMu = false, labirentBolumMu = false;

  // ---- Coins and pop-ups ----
  int iIzleKazan = 15;
  int iPopupMod = 0;
  int iPopupDeger = 0;
  bool popupEfektMi = false;
  int iBonusBlmVar = 0;

  // ---- Other managers, found in the start step ----
  ZarfKod* zarfKod = nullptr;
  std::unique_ptr<ZarfOyunu> zarfOyunu;  // what the envelope is handed of the game (core/ZarfBaglantisi)
  CicekKod* cicekKod = nullptr;
  std::unique_ptr<CicekOyunu> cicekOyunu;  // what the garden is handed of the game (core/CicekBaglantisi)
  ReklamKod* reklamKod = nullptr;
  KayitServisKod* kayitServis = nullptr;
  PlayServis* gps = nullptr;
  BildirimKod* bildirimKod = nullptr;
  Paylas* paylas = nullptr;
  ParmakKod* parmakKod = nullptr;

  // ---- Scene references (bound before the creation step) ----
  SceneObject *goYukleniyor{}, *txYukleniyor{}, *txYuklemeHata{}, *txSurumYazi{}, *txOyuncuNo{};
  SceneObject *panelMenu{}, *panelOyun{}, *panelPopup{}, *panelMarket{}, *panelBolumSonu{};
  SceneObject *goRekorlarBtn{}, *goBildirimBtn{}, *goPaylasBtn{}, *goBonusButon{}, *goMesajVarButon{},
      *goMarketBtn{}, *goPlayButon{}, *goIkazOynaKazan{};
  SceneObject *sesKapali{}, *kuSesKapali{};
  SceneObject *tablo{}, *cevap{}, *txKonu{}, *btnIpucu{}, *ipucuCizgi{}, *cizgi{};
  SceneObject *btnMarketBedavaJeton{}, *txSonAcilanKelime{}, *goKelimeListesi{}, *goKelimeBilgi{};
  SceneObject *imCemberIbre{}, *imIbre{}, *txYuzdeEkstraKelime{}, *txEkstraCevrimici{};
  SceneObject *balon{}, *balonTx{}, *goExtraBalon{}, *txExtraBalon{};
  SceneObject *txJeton{}, *txJetonMenu{}, *txIzleKazan{}, *txMarketIzleKazan{};
  SceneObject *tPopup{}, *txPopupBaslik{}, *txPopup{}, *txPopupButon{}, *imPopup{}, *goPopupKapatBtn{};
  SceneObject *btnBedavaJeton{}, *btnBedavaDamla{};
  SceneObject *seviyeResimMenu{}, *seviyeResimOyun{}, *seviyeMenuTx{}, *txIlkBlm{}, *txSonBlm{}, *rtSeviyeIbre{};
  SceneObject *bolumMenuTx{}, *bolumTx{}, *txKadran{};
  SceneObject *txBonusBlmMenu{}, *txBonusBlmOyun{}, *txBonusBlmOyunYazi{};
  SceneObject *panelGecis{}, *imGecisLogo{}, *goBonusBlmYazi{}, *goBolumSimgeOyn{}, *goHediye3ipucuYazi{};
  SceneObject *txKelimeSayisi{}, *bolumDegisBtn{}, *panelMesaj{}, *panelPolitika{}, *goMaskot{}, *goOdulIpucuFon{};
  SceneObject *tTabloGrup{}, *tTabloZemin{}, *goSonHarfCemberi{}, *goParmak{}, *panelDestek{}, *goDestek50Jeton{};
  SceneObject *panelWhatsAppPaylas{}, *txAcilanKelimeListesi{}, *goYardimBalon{}, *txYardimBalon{}, *ates{};
  SceneObject *goSeviyeler{}, *goKanvas{}, *panelNasilOynanir{}, *goHileGiris{}, *goHileBtn{};
  SceneObject *goUcanIpucu{}, *goBBinternetIkaz{};
  SceneObject *panelKutlama{}, *goYeniSeviyeGecis{}, *goYeniCicekGecis{}, *yeniSeviyeResim{}, *yeniSeviyeTx{};
  SceneObject *yeniSeviyeAciklamaTx{}, *psHavaiFisek{}, *rtContent{}, *goKadran{};
  SceneObject *bolumSonuTx{}, *mukemmelTx{}, *txKarsilama{}, *goKarsilamaEH{}, *goKarsilamaBLM{}, *panelKarsilama{};
  std::vector<SceneObject*> goIsaretGK;  // 7 markers of waiting hidden top boxes
  std::vector<SceneObject*> goBomba;     // 15 bomb marks
  std::vector<SceneObject*> sesler;      // audio sources; [0] is the ambient sound
  std::vector<SceneObject*> patlama;     // particle effect slots
  std::vector<SceneObject*> ucanJeton, parca, ucanHarf;  // flying-object pools
  std::vector<std::string> seviyeResimler;  // rank pictures by rank number
  std::vector<std::string> spPopup;         // pop-up pictures by mode

  // Board grids, built from the 63 children of `tablo` in the start step.
  std::array<SceneObject*, 63> kutu{};
  std::array<KutuKod*, 63> kutuKod{};
  std::array<SceneObject*, 63> goKutuHarf{};
  std::array<SceneObject*, 56> goKutuVida{};

  // ---- Menus, settings, the daily envelope and the flower garden ----
  void SesButon();
  void KuSesButon();
  void GeceModuButon();
  void KelimeListesiButon();
  void BedavaJeton();
  void KapatButon();
  void HileButon();
  void HileTamamButon();
  // Asks the advertising manager for a rewarded video of reward kind `tur`;
  // logs and does nothing when no advertising manager answers.
  void OdulReklamIste(int tur);
  // Slot of the sound table for a name; -1 for names not in the table (the
  // ambient and selection slots have no name).
  static int SesSlotu(const std::string& sesID);
  Task HileButonKaydir(SceneObject* btn);
  SceneObject *goGeceKapali{}, *goGecePerde{}, *hileKodTx{}, *extrAtes{};

  // ---- Online services: videos, cloud save, leaderboards, messages, reminders, sharing ----
  // (members of those subsystems go here)
  void MesajAlindi(const std::string& sMsj);
  void DuzeltmeVarsaGoster();
  void DuzeltmeButon(bool evetMi);
  void MesajVarButon(bool kapatMi);
  void MesajLinkButon();
  void YorumButon();
  void DataIsle(bool ok, const std::string& govde, const std::string& hata);
  bool ilkAcilisMi = false;  // no save and no backup were found: a fresh install
  std::string Yuzde(const std::string& sayi) const;
  bool mesajVarGosterMi = false;
  // The save-game question waits for its turn (BekleyenKartlar).
  bool kaydetSorusuBekliyor = false;
  bool guncellemeSorusuBekliyor = false;  // a newer build is out
  bool ipucuBalonuBekliyor = false;       // USE HINT waits for the player to pause
  float ipucuBalonuSuresi = 6;            // and then stands this many seconds
  void IpucuBalonuBekle(float sure) {
    ipucuBalonuBekliyor = true;
    ipucuBalonuSuresi = sure;
  }
  void IlkDusmeyiAnlat();
  void GuncellemeSorusu();
  std::vector<SceneObject*> kartlar;  // the cards that wait for an answer
  bool KartAcikMi();
  void BekleyenKartlar();
  void KartiAc(SceneObject* kart);
  bool dataAlindiMi = false;  // the message page is fetched once per run
  SceneObject *panelMesajVar{}, *txMsjBaslik{}, *txMsjAciklama{}, *txMsjLinkBaslik{}, *txMsjLinkButon{};
  SceneObject *goMesajLinkVar{}, *goMesajKapatAltButon{}, *panelDuzeltme{}, *txDuzeltmeYazi{};
  std::shared_ptr<struct CevrimiciServisler> servisler;

 private:
  void BindScene();
  SceneObject* Ref(const char* name);
  void DilTablolariniDoldur();
  void OyuncuNoHazirla();
  void YuklemeCubugu(float dt);
  void OyunEkraniGorevleri(float dt);
  void YuklemeHatasiEkle(const std::string& satir);
  Task PopupEfekt(int tur);
  Task JetonUcusu(Vec3 vMevki, int iTekrar);
  Task OyunBaslatAdimlari();
  void BolumAcAdimlari(int bolumNo);
  // The steps of the level opening (BolumAc).
  std::vector<std::string> BolumSatiriAlanlari(int bolumNo);
  void BaslikHatasi();
  void TabloBoyutu(int x, int y);
  std::string BolumTuru(const std::string& kalan);
  void BolumDurumunuSifirla(int bolumNo);
  void TabloYerlesimi();
  void LabirentKutulari(const std::string& labirentHarfleri);
  size_t KelimeleriOku(const std::vector<std::string>& alan);
  void GizliKutulariSakla();
  void EtiketlerVeCizgiler();
  void BolumSirasiTeklifleri(int bolumNo);
  void BolumAcilisiniBitir();
  void BozukBolumIsle();
  void IkinciHatadaAtla();
  void TazeTablo();
  int YolKutusu(const std::string& yol, size_t k) const;
  bool KayitBolumeUyarMi() const;
  bool BolumSonuSuruyorMu() const;
  void HizliGecGoster();
  SceneObject* btnHizliGec = nullptr;
  bool TahtadaMi(int b) const;  // box b is part of the board being opened
  void SonKelimeGoster(const std::string& x);
  // The steps of the word check (SecimBitti). Its terms: the selected text s
  // and box numbers t (two digits a box), the current word w0 and its path p0.
  struct SecimTerimleri {
    std::string s, t, w0, p0;
    size_t sHarf = 0, w0Harf = 0;
  };
  void SecilenlerNormalOlsun();
  SecimTerimleri SecimTerimleriniAl() const;
  bool YakinKelimeKabulMu(const SecimTerimleri& st) const;
  bool SeviyeKelimesiBulundu(size_t i, const std::string& metin, bool kendiliginden);
  void YerindeBulundu();
  void BaskaYerdeBulundu(const std::string& metin);
  void EksikCevapIpucu(const SecimTerimleri& st);
  void OgreticiBalonlar();
  void EkstraKelimeKontrol(const std::string& x, bool baskaYerde);
  void YeniEkstraKelime(const std::string& x);
  void SecimReddedildi(size_t xHarf);
  void SecimiBitir();
  Task KutuPatlatAdimlari();
  // The steps of the explosion of a word (KutuPatlat).
  int PatlamaBaslat(const std::string& kelime);
  void SonHarfCemberiOdulu();
  bool SiradakiKutuyuPatlat();
  void PatlamaHatasi();
  void KelimeBulundu(const std::string& kelime, int i);
  void PatlamaSonrasi();
  void ParolaBolumuCozuldu();
  Task SiradakiKelimeAdimlari();
  Task MaskotAdimlari();
  Task TumKutulariAdimlari();
  Task GosterKaybetAdimlari(SceneObject* o, float fSure, std::string sSes);
  Task BolumSonuAdimlari();
  Task BasaAlAdimlari();
  Task IpucuYenidenAdimlari();
  Task YeniSeviyeAdimlari();
  Task KadranAdimlari();

  // A word entry of a level line that does not split into word and path.
  struct BozukBolum : std::exception {};
  std::set<SceneObject*> efektSuruyor_;  // objects a pop effect is running on
  std::shared_ptr<SozlukDizini> sozlukDizini_;
  uint64_t sozlukSurum_ = 0;
  const TextAsset& Asset(size_t i) const;
  void Text(SceneObject* o, const std::string& s);
};

// The game manager `o` is there and plays the Turkish edition.
inline bool TurkceMi(const OyunYK* o) { return o && o->TurkceMi(); }

}  // namespace lr
