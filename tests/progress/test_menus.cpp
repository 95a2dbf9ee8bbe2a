// The menus: the sound table, the three switches, Play with the garden and
// the daily rank screen before the level, the welcome question, and the
// support code screen.
#include <gtest/gtest.h>

#include "../support/BoardFixture.h"
#include "extras/CicekKod.h"

namespace lr {
namespace {

using test::Board;
using test::Game;

int Plays(OyunYK& o, int slot) { return o.sesler.at(static_cast<size_t>(slot))->Audio().plays; }
// Started and not stopped since. (A stopped looping source still answers
// IsPlaying() in the engine for now, so the stop is read from its start time.)
bool Caliyor(const AudioSource& a) { return a.IsPlaying() && a.startedAt > -1e8; }

TEST(SoundTable, EveryNamePlaysItsOwnSlotAndOnlyExactNamesPlay) {
  Game g;
  g.StartToMenu();
  OyunYK& o = g.O();
  ASSERT_EQ(o.sesler.size(), 25u);
  const char* names[] = {"Patlama",     "Bölüm Sonu",  "Ateş Harlama", "İpucu Patlama", "Vaav",        "Alkış",
                         "Düğme",       "Hata",        "Puff",         "Elektrik",      "Jeton Kazan", "Jeton",
                         "Damla",       "Damla Kazan", "Damla Toprak", "Extra Harf",    "Havaifişek0", "Havaifişek1",
                         "Havaifişek2", "Havaifişek3", "Havaifişek4",  "Kadran",        "Zarf"};
  for (int slot = 2; slot < 25; ++slot) {
    const int before = Plays(o, slot);
    o.SesCal(names[slot - 2]);
    EXPECT_EQ(Plays(o, slot), before + 1) << names[slot - 2];
  }
  // Another case, a missing accent, the unnamed slots: nothing plays.
  std::vector<int> before;
  for (int s = 0; s < 25; ++s) before.push_back(Plays(o, s));
  for (const char* wrong : {"düğme", "DÜĞME", "Dugme", "Alkis", "Bolum Sonu", "Zarf ", "Ambiyans", "Kutu", ""})
    o.SesCal(wrong);
  for (int s = 0; s < 25; ++s) EXPECT_EQ(Plays(o, s), before[static_cast<size_t>(s)]) << s;
}

TEST(SoundTable, SoundOffStillRefreshesTheCoinLabel) {
  Game g;
  g.Make();
  g.P().SetInt("ses", 1);
  g.session->Boot();
  g.session->MenuyeKadar();
  OyunYK& o = g.O();
  EXPECT_FALSE(o.sesAcikMi);
  EXPECT_TRUE(g.H().Visible("sesKapali"));
  o.veri.jeton = Gizle(345);
  const int before = Plays(o, 13);
  o.SesCal("Jeton");
  EXPECT_EQ(g.H().Text("txJeton"), "345");
  EXPECT_EQ(Plays(o, 13), before);
}

TEST(Switches, SoundAndBirdSwitchesWorkOnlyInTheMenu) {
  Game g;
  g.StartToMenu();
  OyunYK& o = g.O();
  AudioSource& kus = o.sesler[0]->Audio();
  EXPECT_TRUE(Caliyor(kus));
  ASSERT_TRUE(g.H().Press("btnSes"));
  EXPECT_EQ(g.P().GetInt("ses", 0), 1);
  EXPECT_FALSE(o.sesAcikMi);
  EXPECT_TRUE(g.H().Visible("sesKapali"));
  g.H().Press("btnKuSes");
  EXPECT_EQ(g.P().GetInt("kuses", 0), 1);
  EXPECT_FALSE(Caliyor(kus));
  EXPECT_TRUE(g.H().Visible("kuSesKapali"));
  g.H().Press("btnKuSes");
  EXPECT_TRUE(Caliyor(kus));
  EXPECT_FALSE(g.H().Visible("kuSesKapali"));
  // While a level is shown both switches do nothing.
  o.oyunModu = OyunModu::Oyunda;
  o.SesButon();
  o.KuSesButon();
  EXPECT_EQ(g.P().GetInt("ses", 0), 1);
  EXPECT_EQ(g.P().GetInt("kuses", 0), 0);
  o.oyunModu = OyunModu::Menu;
  g.H().Press("btnSes");
  EXPECT_TRUE(o.sesAcikMi);
  EXPECT_FALSE(g.H().Visible("sesKapali"));
}

TEST(Switches, NightModeShowsTheCurtainExactlyWhileItsMarkerIsHidden) {
  Game g;
  g.StartToMenu();
  EXPECT_TRUE(g.H().Visible("goGeceKapali"));
  EXPECT_FALSE(g.H().Visible("goGecePerde"));
  g.H().Press("btnGece");
  EXPECT_FALSE(g.H().Visible("goGeceKapali"));
  EXPECT_TRUE(g.H().Visible("goGecePerde"));
  g.H().Press("btnGece");
  EXPECT_FALSE(g.H().Visible("goGecePerde"));
}

// Level 11 and 10 from a fresh menu with two levels of the same line.
struct PlayCase {
  int level;
  bool rankScreenFirst;
};

TEST(PlayButton, TheRankScreenOpensOnTheFirstPressOfADayFromLevel11) {
  for (const PlayCase c : {PlayCase{11, true}, PlayCase{10, false}, PlayCase{2999, true}, PlayCase{3000, false}}) {
    Game g;
    g.ayar.offline = true;
    g.WriteSave(test::VeriAt(c.level, 100));
    g.StartToMenu();
    OyunYK& o = g.O();
    g.H().Press("goPlayButon");
    g.H().RunFrames(2);
    EXPECT_EQ(g.H().Visible("goSeviyeler"), c.rankScreenFirst) << c.level;
    EXPECT_EQ(o.panelGecis->ActiveSelf() || o.oyunModu != OyunModu::Menu, !c.rankScreenFirst) << c.level;
    if (!c.rankScreenFirst) continue;
    EXPECT_EQ(g.P().GetString("svytrh", ""), "23 / 12 / 2026");
    // The second press that day starts the level.
    g.H().Press("btnSeviyeKapat");
    g.H().Press("goPlayButon");
    g.H().RunFrames(2);
    EXPECT_FALSE(g.H().Visible("goSeviyeler"));
    EXPECT_TRUE(o.panelGecis->ActiveSelf() || o.oyunModu != OyunModu::Menu) << c.level;
  }
}

TEST(PlayButton, AStoredDateOfAnotherFormIsJustAnotherDay) {
  Game g;
  g.WriteSave(test::VeriAt(40, 100));
  g.Make();
  g.P().SetString("svytrh", "2026-12-23");
  g.session->Boot();
  g.session->MenuyeKadar();
  g.H().Press("goPlayButon");
  EXPECT_TRUE(g.H().Visible("goSeviyeler"));
  EXPECT_EQ(g.P().GetString("svytrh", ""), "23 / 12 / 2026");
}

TEST(PlayButton, FiveStoredDropsOpenTheGardenFirstEveryTimeFromLevel11) {
  Board b;
  b.WriteSave([] {
    Veri v = test::VeriAt(11, 100);
    v.birikenDamla = 5;
    return v;
  }());
  b.StartToMenu();
  OyunYK& o = b.O();
  CicekKod& c = *o.cicekKod;
  b.H().Press("goPlayButon");
  EXPECT_TRUE(b.H().Visible("panelCiceklerim"));
  EXPECT_TRUE(c.onceSulaSonraPlayMi);
  EXPECT_EQ(o.oyunModu, OyunModu::Menu);
  // Closed before the drops are poured, Play sends the player to the garden
  // again; the pouring already under way is not started twice.
  b.H().Press("btnCiceklerimKapat");
  EXPECT_TRUE(b.H().Visible("panelCiceklerim"));
  EXPECT_TRUE(c.onceSulaSonraPlayMi);
  // Once poured, closing the garden opens the level.
  b.H().RunUntil([&] { return o.veri.birikenDamla == 0 && !o.UcanVarMi(false); }, 400);
  b.H().RunGameSeconds(1);
  EXPECT_EQ(o.veri.cicek[1], 5);
  EXPECT_EQ(o.veri.birikenDamla, 0);
  b.H().Press("btnCiceklerimKapat");
  EXPECT_FALSE(b.H().Visible("panelCiceklerim"));
  EXPECT_TRUE(b.H().RunUntil([&] { return o.oyunModu == OyunModu::Oyunda; }, 400));
}

TEST(WelcomeQuestion, NoThenYesLeadsToTheLevelChoiceAndNoThereCloses) {
  Game g("TUR");
  g.StartToMenu();
  OyunYK& o = g.O();
  auto open = [&](const char* text) {
    o.txKarsilama->Text().Set(text);
    o.goKarsilamaEH->Show();
    o.goKarsilamaBLM->Hide();
    o.panelKarsilama->Show();
    o.bilgiEkraniMi = true;
  };
  open("Harf Yağmuru'nu\n\nilk defa mı oynuyorsunuz?");
  g.H().Press("btnKarsilamaHayir");
  EXPECT_NE(g.H().Text("txKarsilama").find("İlerleyen"), std::string::npos);
  g.H().Press("btnKarsilamaEvet");
  EXPECT_EQ(g.H().Text("txKarsilama"), "Atlamak istediğiniz bölümü seçin!");
  EXPECT_FALSE(g.H().Visible("goKarsilamaEH"));
  EXPECT_TRUE(g.H().Visible("goKarsilamaBLM"));

  open("Harf Yağmuru'nu\n\nilk defa mı oynuyorsunuz?");
  g.H().Press("btnKarsilamaHayir");
  g.H().Press("btnKarsilamaHayir");
  EXPECT_FALSE(g.H().Visible("panelKarsilama"));
  EXPECT_FALSE(o.bilgiEkraniMi);

  // Bored question: yes asks the second skip question, whose yes chooses.
  open("Bölümler yavaş yavaş zorlaşacak ama sormak istedik:\n\nÇok mu kolay geldi?\nSıkılıyor musunuz?");
  g.H().Press("btnKarsilamaEvet");
  EXPECT_NE(g.H().Text("txKarsilama").find("geri dönemezsiniz"), std::string::npos);
  g.H().Press("btnKarsilamaEvet");
  EXPECT_TRUE(g.H().Visible("goKarsilamaBLM"));

  // A text with "problem": yes does nothing, no closes.
  open("Bir problem oluştu");
  g.H().Press("btnKarsilamaEvet");
  EXPECT_TRUE(g.H().Visible("panelKarsilama"));
  g.H().Press("btnKarsilamaHayir");
  EXPECT_FALSE(g.H().Visible("panelKarsilama"));
}

TEST(MenuButton, IgnoredDuringAnAutomaticExplosionUnlessTheRankListIsOpen) {
  Board b;
  b.Open("x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
  OyunYK& o = b.O();
  o.fOtoPatlat = 1;
  b.H().Press("btnMenu");
  EXPECT_EQ(o.oyunModu, OyunModu::Oyunda);
  EXPECT_TRUE(b.H().Visible("panelOyun"));
  o.goSeviyeler->Show();
  o.MenuButon();
  EXPECT_EQ(o.oyunModu, OyunModu::Menu);
  EXPECT_TRUE(b.H().Visible("panelMenu"));
  EXPECT_FALSE(o.goSeviyeler->ActiveSelf());
}

class SupportCode : public ::testing::Test {
 protected:
  void SetUp() override {
    Veri v = test::VeriAt(120, 340);
    v.bonusBolum = 3;
    v.cicek[0] = 560;
    v.cicek[1] = 560;
    g.WriteSave(v);
    g.StartToMenu();
    g.O().veri.kutuK = "snapshot";
    // The support button lives in the how-to-play panel, opened from the menu.
    ASSERT_TRUE(g.H().Press("btnNasilOynanir"));
    ASSERT_TRUE(g.H().Visible("panelNasilOynanir"));
  }
  void PressHidden(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(g.H().Press("goHileBtn"));
  }
  Game g;
};

TEST_F(SupportCode, The16thPressShowsTheCodeAndConfirmingWritesItBack) {
  EXPECT_TRUE(g.H().Visible("goHileBtn"));
  PressHidden(15);
  EXPECT_FALSE(g.H().Visible("goHileGiris"));
  PressHidden(1);
  EXPECT_TRUE(g.H().Visible("goHileGiris"));
  OyunYK& o = g.O();
  EXPECT_EQ(o.hileKodTx->Input().text, "120*340*3*560");
  // The button jumps and comes back to rest.
  g.H().RunFrames(12);
  EXPECT_EQ(o.goHileBtn->localPosition, (Vec3{0, 0, 0}));

  // Unchanged: the same values, snapshots cleared, saved and the panel closed.
  g.H().Press("btnHileTamam");
  EXPECT_EQ(o.veri.Level(), 120);
  EXPECT_EQ(o.veri.Coins(), 340);
  EXPECT_EQ(o.veri.bonusBolum, 3);
  EXPECT_EQ(o.veri.cicek[0], 560);
  EXPECT_EQ(o.veri.kutuK, "");
  EXPECT_FALSE(g.H().Visible("panelNasilOynanir"));
  EXPECT_FALSE(g.H().Visible("goHileGiris"));
  EXPECT_EQ(o.iHileSay, 0);

  // A corrected code: the flower total is spread over the flowers in order.
  ASSERT_TRUE(g.H().Press("btnNasilOynanir"));
  PressHidden(16);
  o.hileKodTx->Input().text = "500*1000*7*2300";
  g.H().Press("btnHileTamam");
  EXPECT_EQ(o.veri.Level(), 500);
  EXPECT_EQ(o.veri.Coins(), 1000);
  EXPECT_EQ(o.veri.bonusBolum, 7);
  EXPECT_EQ(o.veri.cicek[1], 2000);
  EXPECT_EQ(o.veri.cicek[2], 300);
  EXPECT_EQ(o.veri.cicek[3], 0);
  EXPECT_EQ(g.H().Text("txJeton"), "1000");
  g.Close();
  const auto bytes = files::ReadAll(g.SaveFile());
  ASSERT_TRUE(bytes);
  const VeriCozumu back = VeriCoz(*bytes);
  ASSERT_EQ(back.durum, VeriDurumu::Tamam);
  EXPECT_EQ(back.veri.Level(), 500);
  EXPECT_EQ(back.veri.cicek[2], 300);
}

TEST_F(SupportCode, BadFormsChangeNothing) {
  OyunYK& o = g.O();
  PressHidden(16);
  for (const char* bad : {"120*340*3", "120*340*x*560", "120**3*560", "0*340*3*560", "120*340*0*560",
                          "120*340*3*-1", "99999999999*1*1*1", "120*500000000*3*560", "12.5*340*3*560", ""}) {
    o.hileKodTx->Input().text = bad;
    g.H().Press("btnHileTamam");
    EXPECT_EQ(o.veri.Level(), 120) << bad;
    EXPECT_EQ(o.veri.Coins(), 340) << bad;
    EXPECT_EQ(o.veri.bonusBolum, 3) << bad;
    EXPECT_EQ(o.veri.cicek[0], 560) << bad;
    EXPECT_EQ(o.veri.kutuK, "snapshot") << bad;
    EXPECT_TRUE(g.H().Visible("goHileGiris")) << bad;
  }
  // A fifth part is ignored.
  o.hileKodTx->Input().text = "121*341*4*561*junk";
  g.H().Press("btnHileTamam");
  EXPECT_EQ(o.veri.Level(), 121);
}

}  // namespace
}  // namespace lr
