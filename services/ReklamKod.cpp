#include "services/ReklamKod.h"

#include <cmath>
#include <cstdlib>

#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "extras/CicekKod.h"
#include "extras/ZarfKod.h"
#include "services/Paylas.h"
#include "services/MesajSayfasi.h"
#include "services/Servisler.h"

namespace lr {

// Chooses the ad unit by comparing `rekno` with the last three digits of the player number. For
// "ABC-123-057" the limit is 57: 20 gives "A", while 57 gives "B". An unreadable ending counts as
// 0, so a `rekno` of zero or more gives "B".
std::string OdulBirimiSec(const std::string& sDil, const std::string& oyuncuNo, int rekno) {
  if (sDil == "ENG") return "ENG";
  int32_t kuyruk = 0;
  const std::string son = oyuncuNo.size() >= 3 ? oyuncuNo.substr(oyuncuNo.size() - 3) : oyuncuNo;
  if (!TamSayiOku(son, kuyruk)) kuyruk = 0;
  return rekno < kuyruk ? "A" : "B";
}

ReklamKod::ReklamKod() {
  BindOp("BedavaJetonButon", [this] { OdulReklamGoster(0); });
  BindOp("BedavaDamlaButon", [this] { OdulReklamGoster(3); });
  BindOp("BaglantiHataKapatButon", [this] {
    if (SceneObject* p = engine->GetScene().Find("panelBaglantiHata")) p->Hide();
  });
  BindOp("OdulReklamGoster", [this](const std::string& a) { OdulReklamGoster(static_cast<uint8_t>(std::atoi(a.c_str()))); });
}

void ReklamKod::Awake() {}

float ReklamKod::Zaman() const { return static_cast<float>(engine->GameTime()); }

bool ReklamKod::OyunPaneliAcik() const { return oyunKod && oyunKod->panelOyun->ActiveInHierarchy(); }

void ReklamKod::Balon30() {
  // Only reward kinds 0 and 1 get the balloon, and only with the game panel open; OyunPaneliAcik
  // also guarantees that oyunKod is set.
  if ((odulCinsi == 0 || odulCinsi == 1) && OyunPaneliAcik()) oyunKod->BalonMesaj(7, 4, oyunKod->sYaz[30]);
}

// Both parameters are taken by value because they must live in the coroutine across the wait;
// references could dangle by then.
Task ReklamKod::Sonra(double saniye, std::function<void()> is) {
  if (saniye > 0) co_await WaitRealSeconds(static_cast<float>(saniye));
  if (is) is();
}

void ReklamKod::Start() {
  Scene& sc = engine->GetScene();
  oyunKod = sc.FindBehaviour<OyunYK>();
  cicekKod = sc.FindBehaviour<CicekKod>();
  zarfKod = sc.FindBehaviour<ZarfKod>();
  const std::string sDil = oyunKod ? oyunKod->sDil : "ENG";
  servisler = ServisleriAl(*engine, sDil);
  // The timer and the video player are put into the shared services before either network is
  // started below.
  servisler->zamanlayici = [this](double sn, std::function<void()> is) {
    if (sn <= 0) {
      // Reports come on a later frame, never inside the call that caused them.
      engine->Queue().Post(std::move(is));
      return;
    }
    StartSequence(Sonra(sn, std::move(is)));
  };
  if (VideoKartKod* kart = sc.FindBehaviour<VideoKartKod>()) servisler->oynatici = kart;

  Prefs& p = engine->Pref();
  const std::string oyuncuNo = p.GetString("hyoynn", "ABC-000-000");
  const int rekno = p.GetInt("rekno", 0);
  const ServisAyarlari& a = servisler->ayar;
  // Settles the unit for this run; sOdulID must be set before Baslat, whose callback loads with
  // it.
  const std::string set = OdulBirimiSec(sDil, oyuncuNo, rekno);
  sOdulID = set == "ENG" ? a.odulIdENG : set == "A" ? a.odulIdA : a.odulIdB;
  ikinciAgOyunID = a.ikinciAgOyunID;
  sOdulYeriID = a.sOdulYeriID;
  _testMode = a.testModu;

  servisler->ag1->Baslat([this] { OdulReklamYukle(); });
  servisler->ag1->SesiKapat();
  if (servisler->ag2->BaslatildiMi()) LoadRewardedAd();
  else InitializeAds();
}

void ReklamKod::OdulReklamYukle() {
  if (!servisler) return;
  // Gives up the ad already held before asking for another. odulReklam stays false until the new
  // one has arrived, and a failed load is only logged, so the next try comes from a later call.
  if (odulReklam) {
    servisler->ag1->Birak();
    odulReklam = false;
  }
  servisler->ag1->Yukle(sOdulID, [this](bool ok, const std::string& hata) {
    if (!ok) {
      Log("Odul reklam yuklenemedi: " + hata);
      return;
    }
    odulReklam = true;
    OdulluReklamOlaylari();
  });
}

void ReklamKod::OdulluReklamOlaylari() { Log("Odul reklam yuklendi"); }

void ReklamKod::BirinciyiGoster() {
  gosterimler.push_back("1");
  BirinciAg::Olaylar o;
  o.acildi = [] { Log("Odul reklam acildi"); };
  o.odul = [this] { OdulVer(); };
  // Both closing and failing to open load the next ad, so that a later request can find one ready.
  // The reward comes through `odul`, separately from the close.
  o.kapandi = [this] { OdulReklamYukle(); };
  o.acilamadi = [this] {
    if (oyunKod) oyunKod->SesCal("Hata");
    Balon30();
    OdulReklamYukle();
  };
  servisler->ag1->Goster(std::move(o));
}

// More than a question: it calls Yukle, so a true answer means that a load is under way.
bool ReklamKod::IkinciYuklenebilirMi() { return servisler && servisler->ag2->Yukle(sOdulYeriID); }

void ReklamKod::LoadRewardedAd() {
  if (!IkinciYuklenebilirMi()) Log("Ikinci ag: yukleme baslamadi");
}

// Reached both when a load does not start and when it fails later. The first network is tried
// before the player hears the error sound, as its ad may have arrived in the meantime.
void ReklamKod::IkinciYuklenemedi() {
  if (odulReklam && servisler->ag1->GosterilebilirMi()) {
    BirinciyiGoster();
    return;
  }
  if (oyunKod) oyunKod->SesCal("Hata");
  Balon30();
  OdulReklamYukle();
}

void ReklamKod::InitializeAds() {
  IkinciAg::Dinleyici d;
  d.baslatildi = [](bool ok) { Log(ok ? "Ikinci ag baslatildi" : "Ikinci ag baslatilamadi"); };
  // A finished load is shown at once, so asking the second network to load amounts to asking it to
  // show.
  d.yuklendi = [this](const std::string& yer) {
    gosterimler.push_back("2");
    servisler->ag2->Goster(yer);
  };
  d.yuklenemedi = [this](const std::string& yer, const std::string& hata) {
    Log("Ikinci ag yuklenemedi: " + yer + " " + hata);
    // Failures of other placements are logged only; they must not set off the fallback for the
    // reward.
    if (yer == sOdulYeriID) IkinciYuklenemedi();
  };
  // Game time stands still while the video runs. `bitti` sets the scale back to 1 whether or not
  // the video was watched to the end; only a completed one pays.
  d.basladi = [this](const std::string&) { engine->timeScale = 0; };
  d.bitti = [this](const std::string& yer, bool tamamlandi) {
    if (yer == sOdulYeriID && tamamlandi) {
      OdulVer();
      OdulReklamYukle();
    }
    engine->timeScale = 1;
  };
  d.gosterilemedi = [](const std::string& yer, const std::string& hata) { Log("Ikinci ag gosterilemedi: " + yer + " " + hata); };
  servisler->ag2->Baslat(ikinciAgOyunID, _testMode, std::move(d));
}

void ReklamKod::OdulReklamGoster(uint8_t hangiOdul) {
  if (!oyunKod || !servisler) return;
  // Stored now because OdulVer runs from a callback and has no other way to know the reward.
  odulCinsi = hangiOdul;
  // Kinds 0 and 3 must wait until 55 have passed since fSonOdulRek; the other kinds are not held
  // back.
  if ((odulCinsi == 0 || odulCinsi == 3) && Zaman() - fSonOdulRek < 55) {
    oyunKod->BalonMesaj(7, 4, oyunKod->sYaz[30]);
    return;
  }
  if (!engine->Net().Online()) {
    oyunKod->SesCal("Hata");
    SceneObject* hataPanel = engine->GetScene().Find("panelBaglantiHata");
    SceneObject* bahce = engine->GetScene().Find("panelCiceklerim");
    const bool bahceAcik = bahce && bahce->ActiveInHierarchy();
    // Kinds 2 and 4, and kind 1 with the garden panel open, report the missing connection in a
    // panel; the rest use a balloon.
    if (odulCinsi == 2 || odulCinsi == 4 || (odulCinsi == 1 && bahceAcik)) {
      if (hataPanel) hataPanel->Show();
    } else {
      oyunKod->BalonMesaj(7, 4, oyunKod->sYaz[29]);
    }
    return;
  }
  // Backdating by 40 leaves a short wait of 15 after a mere request. Asked at game time 100, the
  // mark is 60 and the next request passes at 115; a reward paid at 130 moves that to 185.
  fSonOdulRek = Zaman() - 40;
  ++iOdulRekSay;
  // One count in three goes to the second network first: 2, 5, 8 and so on.
  if (iOdulRekSay % 3 == 2) {
    if (!IkinciYuklenebilirMi()) IkinciYuklenemedi();
  } else if (odulReklam && servisler->ag1->GosterilebilirMi()) {
    BirinciyiGoster();
  } else {
    // Neither choice is ready, so both networks are asked to load and the balloon asks for
    // patience. If the second one succeeds, its listener shows the video without another press.
    OdulReklamYukle();
    LoadRewardedAd();
    Balon30();
  }
}

void ReklamKod::OdulVer() {
  if (!oyunKod) return;
  OyunYK& o = *oyunKod;
  switch (odulCinsi) {
    case 0: {
      o.PopupGoster(1, o.sYaz[26], std::to_string(o.iIzleKazan), o.sYaz[25], false);
      // Decides which offer comes next; exactly one of the two buttons is active. The drop button
      // needs a flower left to water and more than 100 coins, so at exactly 100 the coin button
      // stays.
      const bool damla = cicekKod && cicekKod->sulanacakCicekKaldiMi && o.veri.Coins() > 100;
      o.btnBedavaDamla->SetActive(damla);
      o.btnBedavaJeton->SetActive(!damla);
      break;
    }
    case 1:
      if (cicekKod) cicekKod->DamlaButon(3);
      break;
    case 2:
      if (cicekKod) cicekKod->DamlaButon(5);
      break;
    case 3:
      o.PopupGoster(3, o.sYaz[47], "5", o.sYaz[25], false);
      break;
    case 4:
      o.PopupGoster(1, o.sYaz[26], "50", o.sYaz[25], false);
      if (SceneObject* z = engine->GetScene().Find("panelZarf")) z->Hide();
      if (zarfKod) zarfKod->ZarfGuncelle(true);
      break;
    default:
      break;
  }
  // Runs for every kind, so a reward of kind 1, 2 or 4 also delays the next request for kinds 0
  // and 3.
  fSonOdulRek = Zaman();
}

// ---------------------------------------------------------------------------

VideoKartKod::VideoKartKod() { BindOp("KapatButon", [this] { KapatButon(); }); }

void VideoKartKod::Awake() {
  // Looks the counter up only while it is unset, which lets Oynat call Awake again without harm.
  if (!txVideoSayac) txVideoSayac = gameObject->FindChild("txVideoSayac");
}

// `odulAni` fires when the countdown ends, `bitti` when the card is closed, with whether the
// countdown had finished.
void VideoKartKod::Oynat(double saniye, std::function<void()> odulAni, std::function<void(bool)> bitti) {
  if (oynuyor_) {
    // One video at a time: a second show is closed at once, unwatched.
    if (bitti) bitti(false);
    return;
  }
  oynuyor_ = true;
  tamam_ = false;
  odul_ = std::move(odulAni);
  bitti_ = std::move(bitti);
  gameObject->Show();
  Awake();
  StartSequence(Sayac(saniye));
}

Task VideoKartKod::Sayac(double saniye) {
  int kalan = static_cast<int>(std::ceil(saniye));
  while (kalan > 0) {
    if (txVideoSayac) txVideoSayac->Text().Set(std::to_string(kalan));
    co_await WaitRealSeconds(1.0f);
    --kalan;
  }
  tamam_ = true;
  if (txVideoSayac) txVideoSayac->Text().Set("X");
  if (odul_) {
    auto f = std::move(odul_);
    odul_ = nullptr;
    f();
  }
  // The video's end shows its reward at once: the card closes by itself
  // (its X only closes a video not yet watched to the end).
  KapatButon();
}

void VideoKartKod::KapatButon() {
  if (!oynuyor_) return;
  oynuyor_ = false;
  const bool tamam = tamam_;
  // Closing early discards the reward, so a countdown that still ends finds nothing to pay. The
  // state is reset before `f` runs, which lets the callback start another video.
  odul_ = nullptr;
  auto f = std::move(bitti_);
  bitti_ = nullptr;
  gameObject->Hide();
  if (f) f(tamam);
}

// ---------------------------------------------------------------------------

ReklamButonKod::ReklamButonKod() { BindOp("ReklamButon", [this] { ReklamButon(); }); }

void ReklamButonKod::Start() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
  if (!imRekSimge) imRekSimge = gameObject->FindChild("imRekSimge");
  if (!txRekOyunIsim) txRekOyunIsim = gameObject->FindChild("txRekOyunIsim");
  if (!goRekButon) goRekButon = gameObject->FindChild("goRekButon");
  // Ilerlet below moves on from the stored number, so a first start with the default 1 shows game
  // 2.
  iRekNo = engine->Pref().GetInt("rekNo", 1);
  if (goRekButon && oyunKod) goRekButon->SetActive(oyunKod->veri.Level() >= 15);
  Ilerlet();
}

void ReklamButonKod::OnEnable() {
  // Start has already advanced once; enables before it, or in the first five seconds, do not skip
  // a game.
  if (started && engine->TimeSinceStart() > 5) Ilerlet();
}

void ReklamButonKod::Ilerlet() {
  iRekNo = (iRekNo + 1) % 3;
  // `%` keeps the sign in C++, so a stored -3 gives -2 here and becomes 1, a valid index. English
  // then always uses entry 2.
  if (iRekNo < 0) iRekNo += 3;
  std::string isim = sRekOyunIsimler[static_cast<size_t>(iRekNo)];
  if (oyunKod && oyunKod->sDil == "ENG") {
    iRekNo = 2;
    isim = "ZEP\nTRIVIA";
  }
  if (imRekSimge) imRekSimge->Image().picture = spRekSimgeler[static_cast<size_t>(iRekNo)];
  if (txRekOyunIsim) txRekOyunIsim->Text().Set(isim);
}

void ReklamButonKod::ReklamButon() {
  if (!oyunKod) return;
  const std::string link =
      ServisleriAl(*engine, oyunKod->sDil)->ayar.Link(sRekOyunLinkler[static_cast<size_t>(iRekNo)]);
  if (!link.empty()) {
    if (oyunKod->paylas) oyunKod->paylas->LinkAc(link);
    else engine->Link().Open(link);
  }
  engine->Pref().SetInt("rekNo", iRekNo);
  Ilerlet();
}

void ReklamButonKod::FixedUpdate() {
  // A pulse of 8 seconds (0.24 / 0.03). The size is 0.88 at 0 seconds, 1.0 at 4 and back to 0.94
  // at 6.
  float r = std::fmod(engine->TimeSinceStart() * 0.03f, 0.24f);
  float s = 0.88f + 0.12f - std::fabs(r - 0.12f);
  if (goRekButon) goRekButon->localScale = {s, s, s};
}

}  // namespace lr
