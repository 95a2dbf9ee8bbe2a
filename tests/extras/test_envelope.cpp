// The daily surprise envelope: the counter across days, the counting of
// arriving pieces, the balloons, the opening with its gift, and the facts.
#include <gtest/gtest.h>

#include "../support/BoardFixture.h"
#include "extras/CicekKod.h"
#include "extras/ZarfKod.h"
#include "extras/ZarfOyunu.h"
#include "../support/BareEngine.h"

namespace lr {
namespace {

using test::Board;
using test::Game;

// Runs whole game sessions to check the daily envelope's counter, its gift and its daily text. The
// counter and its day are stored as "izsay" and "izgun"; tests write them after Make and before
// Boot, which reads and repairs them. Below 0 the counter is in warm-up, 0 to 14 counts words, 15
// is ready to open and 16 means opened today. Envelope tests work from the menu, while Counting
// tests open a level and report arriving pieces, either directly or by tracing a word.
struct DayCase {
  int stored;      // "izsay"; INT32_MIN: not stored
  int storedDay;   // "izgun"
  int lo, hi;      // expected counter range
};

TEST(EnvelopeStart, ANewDayStartsTheWarmUpAndOddStoredCountersAreRepaired) {
  const int today = 357;  // 23 December 2026
  const DayCase cases[] = {
      {INT32_MIN, 0, -10, -10},      // a new player needs ten warm-up words
      {-1, 356, -5, -3},             // another day: three to five warm-up words
      {16, 356, -5, -3},
      {-7, 356, -7, -7},             // -2 and below carry over
      {8, today, 8, 8},              // the same day keeps counting
      {8, today - 365 + 365, 8, 8},  // only the day of the year counts
      {2000000000, today, 16, 16},   // huge: opened today
      {-2000000000, today, -10, -10},
      {2000000000, 12, -5, -3},
  };
  for (const DayCase& c : cases) {
    Game g;
    g.Make();
    // INT32_MIN marks a case that leaves the key unset, which differs from storing 0, a valid
    // counter.
    if (c.stored != INT32_MIN) g.P().SetInt("izsay", c.stored);
    g.P().SetInt("izgun", c.storedDay);
    g.session->Boot();
    g.H().RunFrames(1);
    ZarfKod& z = *g.O().zarfKod;
    // A range is checked because a new day may give any warm-up from -5 to -3; the other cases
    // allow a single value.
    EXPECT_GE(z.iSayac, c.lo) << c.stored << " day " << c.storedDay;
    EXPECT_LE(z.iSayac, c.hi) << c.stored << " day " << c.storedDay;
    EXPECT_EQ(z.iGun, today);
    // The fallback 99 lies outside the counter's range, so a key that was not written back fails
    // the comparison.
    EXPECT_EQ(g.P().GetInt("izsay", 99), z.iSayac);
    EXPECT_EQ(g.P().GetInt("izgun", 0), today);
  }
}

// The menu with the envelope counter set; the garden state as given.
class Envelope : public ::testing::Test {
 protected:
  // The order matters: the save file must exist before Make, and the preferences go in between
  // Make and Boot. Day 357 is the session's own date, so the counter is kept as given and not
  // restarted for a new day.
  void Open(int sayac, int coins = 100) {
    g.WriteSave(test::VeriAt(30, coins));
    g.Make();
    g.P().SetInt("izsay", sayac);
    g.P().SetInt("izgun", 357);
    g.session->Boot();
    g.session->MenuyeKadar();
  }
  ZarfKod& Z() { return *g.O().zarfKod; }
  Game g;
};

TEST_F(Envelope, CountStatesOfTheScreens) {
  struct Case {
    int sayac;
    bool zemin, menu;
    const char* text;
  };
  for (const Case c : {Case{-3, false, false, "-3/15"}, Case{0, true, true, "0/15"}, Case{14, true, true, "14/15"},
                       Case{15, true, true, "READY"}, Case{16, false, true, "READY"}}) {
    // Each case needs its own start, because the counter is read at boot; the fixture's game is
    // not used here.
    Game h;
    h.Make();
    h.P().SetInt("izsay", c.sayac);
    h.P().SetInt("izgun", 357);
    h.session->Boot();
    h.H().RunFrames(1);
    ZarfKod& z = *h.O().zarfKod;
    EXPECT_EQ(z.goZarfZemin->ActiveSelf(), c.zemin) << c.sayac;
    // The two objects exclude each other: ates shows during warm-up and again once the envelope
    // has been opened.
    EXPECT_EQ(h.O().ates->ActiveSelf(), !c.zemin) << c.sayac;
    EXPECT_EQ(z.goMenuZarf->ActiveSelf(), c.menu) << c.sayac;
    EXPECT_EQ(z.txSayac->Text().text, c.text) << c.sayac;
    EXPECT_EQ(z.txMenuSayac->Text().text, c.text) << c.sayac;
  }
}

TEST_F(Envelope, AtCount7ItExplainsAndChangesNothingElse) {
  Open(7);
  ASSERT_TRUE(g.H().Press("goMenuZarf"));
  g.H().RunGameSeconds(1);
  EXPECT_TRUE(g.H().Visible("panelPopup"));
  EXPECT_EQ(g.H().Text("txPopupBaslik"), "Daily Surprise Envelope");
  EXPECT_EQ(g.H().Text("txPopup"), "7 / 15\n" + g.O().sYaz[46]);
  EXPECT_EQ(g.H().Text("txPopupButon"), "OK");
  EXPECT_FALSE(g.H().Visible("goPopupKapatBtn"));
  EXPECT_FALSE(g.H().Visible("panelZarf"));
  EXPECT_EQ(Z().iSayac, 7);
  EXPECT_TRUE(Z().zarfPopupGosterildiMi);
}

TEST_F(Envelope, ReadyItOpensWithAGiftAfterTheFireworksAndOnceTakenWithout) {
  Open(15);
  ASSERT_TRUE(g.H().Press("goMenuZarf"));
  EXPECT_TRUE(g.H().Visible("panelZarf"));
  EXPECT_TRUE(g.H().Visible("btnZarfOdul"));
  EXPECT_TRUE(g.H().Visible("btnZarfOdul2X"));
  // 100 coins are not more than 100: always coins.
  EXPECT_FALSE(Z().damlaOdulMu);
  EXPECT_TRUE(g.H().Visible("goZarfJeton"));
  EXPECT_FALSE(g.H().Visible("goZarfDamla"));
  g.H().RunGameSeconds(2.5);
  // The paper is still shrunk to almost nothing at 2.5 s; at 5 s it has reached its full scale of
  // 0.011.
  EXPECT_LT(Z().goKagit->localScale.x, 0.001f);  // the fireworks come first
  g.H().RunGameSeconds(2.5);
  EXPECT_FLOAT_EQ(Z().goKagit->localScale.x, 0.011f);
  // Kept for the second opening, which must show the same text.
  const std::string fact = g.H().Text("txAciklama");
  EXPECT_FALSE(fact.empty());

  g.H().Press("btnZarfOdul");
  EXPECT_FALSE(g.H().Visible("panelZarf"));
  EXPECT_EQ(Z().iSayac, 16);
  // The coins are added as flying pieces arrive, so the balance is read only when none is left in
  // the air: 100 + 25 = 125.
  g.H().RunUntil([&] { return !g.O().UcanVarMi(false); }, 400);
  EXPECT_EQ(g.O().veri.Coins(), 125);

  // Opened again: the same fact, no gift, no wait.
  g.H().Press("goMenuZarf");
  EXPECT_FALSE(g.H().Visible("btnZarfOdul"));
  EXPECT_FALSE(g.H().Visible("btnZarfOdul2X"));
  // One second is enough this time, while the first opening was still hiding the paper after 2.5.
  g.H().RunGameSeconds(1);
  EXPECT_FLOAT_EQ(Z().goKagit->localScale.x, 0.011f);
  EXPECT_EQ(g.H().Text("txAciklama"), fact);
}

TEST(EnvelopeGift, DropsOnlyWhenAFlowerNeedsWaterAndCoinsAreAbove100) {
  struct Case {
    int coins;
    bool bahceTamam;
    bool dropsSeen;
  };
  // 101 and 100 sit on either side of the limit, which is strictly above 100. The third case has
  // coins enough but no flower left to water, so drops must still not appear.
  for (const Case c : {Case{101, false, true}, Case{100, false, false}, Case{500, true, false}}) {
    Game g;
    Veri v = test::VeriAt(30, c.coins);
    if (c.bahceTamam)
      for (int n = 1; n <= 21; ++n) v.cicek[static_cast<size_t>(n)] = 99999;
    g.WriteSave(v);
    g.StartToMenu();
    ZarfKod& z = *g.O().zarfKod;
    int drops = 0;
    const int kOpenings = 40;
    for (int i = 0; i < kOpenings; ++i) {
      // Back to ready before each press, so that each opening draws a gift afresh.
      z.iSayac = 15;
      z.ZarfButon();
      drops += z.damlaOdulMu;
      EXPECT_EQ(g.H().Visible("goZarfDamla"), z.damlaOdulMu);
      EXPECT_EQ(g.H().Visible("goZarfJeton"), !z.damlaOdulMu);
    }
    if (c.dropsSeen) {
      // 59 in 100: well inside 5 to 35 of 40.
      EXPECT_GT(drops, 5) << c.coins;
      EXPECT_LT(drops, 35) << c.coins;
    } else {
      EXPECT_EQ(drops, 0) << c.coins;
    }
  }
}

TEST_F(Envelope, TheDropGiftOpensTheGardenWith15Drops) {
  Open(15, 500);
  ZarfKod& z = Z();
  z.ZarfButon();
  // Set after the press, since opening the envelope makes its own draw and would overwrite an
  // earlier value.
  z.damlaOdulMu = true;
  g.H().Press("btnZarfOdul");
  EXPECT_TRUE(g.H().Visible("panelCiceklerim"));
  EXPECT_EQ(z.iSayac, 16);
  EXPECT_FALSE(g.H().Visible("panelZarf"));
  // The drops arrive over time, so the test runs until flower 1 has 15 of them or the limit of 400
  // is used up.
  EXPECT_TRUE(g.H().RunUntil([&] { return g.O().veri.cicek[1] == 15; }, 40 * 10));
}

TEST(EnvelopeDays, SlotsRepeatWithin320DaysOfTheYear) {
  struct Case {
    int month, day;  // 2026: 16 November is day 320, 17 November day 321
    size_t slot;
  };
  // The slot is the day of the year modulo 320: 320 gives 0, 321 gives 1, day 1 gives 1 and day
  // 357 gives 37. Days 1 and 321 therefore share a slot.
  for (const Case c : {Case{11, 16, 0}, Case{11, 17, 1}, Case{1, 1, 1}, Case{12, 23, 37}}) {
    Game g;
    g.ayar.fixedTime = MakeLocalTime(2026, c.month, c.day, 10, 0, 0);
    g.Make();
    g.P().SetInt("izsay", 16);
    // The stored day must match the fixed date; otherwise boot would begin a new day and replace
    // the 16 with a warm-up.
    g.P().SetInt("izgun", g.ayar.fixedTime->dayOfYear);
    g.session->Boot();
    g.session->MenuyeKadar();
    ZarfKod& z = *g.O().zarfKod;
    z.ZarfButon();
    EXPECT_EQ(z.imResim->Image().picture, z.resim[c.slot]) << c.month << "/" << c.day;
    // The texts lie in pairs, Turkish at 2k and the other language at 2k + 1, where k comes from
    // the slot's index entry.
    std::string fact = z.aciklama[2 * static_cast<size_t>(z.iAciklamaIndex[c.slot]) + 1];
    // Three spaces in a stored text stand for a line break. The search restarts after each
    // replacement until none is left.
    for (size_t p; (p = fact.find("   ")) != std::string::npos;) fact.replace(p, 3, "\n");
    EXPECT_EQ(z.txAciklama->Text().text, fact);
  }
  Game g;
  g.StartToMenu();
  const ZarfKod& z = *g.O().zarfKod;
  ASSERT_GE(z.resim.size(), 320u);
  ASSERT_GE(z.iAciklamaIndex.size(), 320u);
  EXPECT_EQ(z.resim[1], "gun002");
  for (int k : z.iAciklamaIndex) {
    EXPECT_GE(k, 0);
    // With k at most 318, the pair it selects ends at entry 2 * 318 + 1 = 637.
    EXPECT_LT(k, 319);  // every day shows a written fact
  }
}

TEST(EnvelopeDays, TheTurkishEditionShowsTheTurkishTextWithLineBreaks) {
  Game g("TUR");
  g.Make();
  g.P().SetInt("izsay", 16);
  g.P().SetInt("izgun", 357);
  g.session->Boot();
  g.session->MenuyeKadar();
  ZarfKod& z = *g.O().zarfKod;
  // Slot 37 belongs to day 357 (357 - 320), and the even entry is the Turkish one, so this text is
  // the one to be shown.
  z.aciklama[2 * static_cast<size_t>(z.iAciklamaIndex[37])] = "Bir   iki   üç";
  z.ZarfButon();
  EXPECT_EQ(z.txAciklama->Text().text, "Bir\niki\nüç");
}

// Counting on the game screen: the first arriving piece of a word.
class Counting : public ::testing::Test {
 protected:
  void SetUp() override {
    b.Open("x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
    z = b.O().zarfKod;
  }
  // Shows the pieces first, so that finding them hidden afterwards proves the arrival hid them.
  void Arrive() {
    for (SceneObject* p : b.O().parca) p->Show();
    z->ParcaGeldi();
  }
  Board b;
  ZarfKod* z = nullptr;
};

TEST_F(Counting, TwoQuickWordsCountOnceAndEveryWordHidesThePieces) {
  z->iSayac = 3;
  z->ZarfGuncelle(false);
  // Marks the explanation as already given, so its popup does not come into a test about counting.
  z->zarfPopupGosterildiMi = true;
  Arrive();
  EXPECT_EQ(z->iSayac, 4);
  for (SceneObject* p : b.O().parca) EXPECT_FALSE(p->ActiveSelf());
  Arrive();  // the burst of the first is still on
  EXPECT_EQ(z->iSayac, 4);
  // Arrivals during the burst are not counted; after 1.1 s it is over and the next word counts
  // again.
  b.H().RunGameSeconds(1.1);
  Arrive();
  EXPECT_EQ(z->iSayac, 5);
  EXPECT_EQ(b.P().GetInt("izsay", 0), 5);
}

TEST_F(Counting, BalloonsAt5_10_12And15) {
  OyunYK& o = b.O();
  struct Case {
    int from;
    int entry;  // -1: none
  };
  for (const Case c : {Case{4, 41}, Case{5, -1}, Case{9, 42}, Case{11, 43}, Case{13, -1}, Case{14, 44}}) {
    // Hidden before each case so that a balloon seen below must come from this arrival and not an
    // earlier one.
    o.goExtraBalon->Hide();
    z->iSayac = c.from;
    z->ZarfGuncelle(false);
    // Lets the previous case's burst end; without this the arrival would be ignored and the
    // counter would stay at c.from.
    b.H().RunGameSeconds(1.1);
    Arrive();
    EXPECT_EQ(z->iSayac, c.from + 1);
    if (c.entry < 0) {
      EXPECT_FALSE(o.goExtraBalon->ActiveSelf()) << c.from;
    } else {
      EXPECT_TRUE(o.goExtraBalon->ActiveSelf()) << c.from;
      EXPECT_EQ(o.txExtraBalon->Text().text, o.sYaz[static_cast<size_t>(c.entry)]) << c.from;
    }
  }
}

TEST_F(Counting, WarmUpWordsStokeTheFireAndTheLastOneExplainsTheEnvelope) {
  OyunYK& o = b.O();
  z->iSayac = -2;
  // Allows the explanation to appear when the counter reaches 0 at the end of this test.
  z->zarfPopupGosterildiMi = false;
  z->ZarfGuncelle(false);
  Arrive();
  EXPECT_EQ(z->iSayac, -1);
  EXPECT_TRUE(o.extrAtes->Particles().IsPlaying());
  Arrive();  // the fire still flares: nothing
  EXPECT_EQ(z->iSayac, -1);
  // The flare has to finish before another warm-up word counts, as the ignored arrival above
  // shows.
  b.H().RunGameSeconds(1.5);
  Arrive();
  EXPECT_EQ(z->iSayac, 0);
  EXPECT_TRUE(z->goZarfZemin->ActiveSelf());
  EXPECT_TRUE(o.panelPopup->ActiveSelf());  // the explanation, once in the run
  EXPECT_EQ(o.txPopup->Text().text, "0 / 15\n" + o.sYaz[46]);
}

TEST(EnvelopeExplanation, ALevelOpensWithItByItselfAtCounts0To4Only) {
  for (int count : {-1, 0, 4, 5, 6}) {
    Board b;
    b.StartToMenu();
    ZarfKod& z = *b.O().zarfKod;
    z.iSayac = count;
    z.zarfPopupGosterildiMi = false;
    b.Open("x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
    const bool expected = count >= 0 && count <= 4;
    EXPECT_EQ(b.O().panelPopup->ActiveSelf(), expected) << count;
    EXPECT_EQ(z.zarfPopupGosterildiMi, expected) << count;
  }
}

TEST_F(Counting, OneExplodedWordCountsOnceThroughTheRealPieces) {
  z->iSayac = 6;
  z->zarfPopupGosterildiMi = true;
  z->ZarfGuncelle(false);
  // These are the cells of BEAR as the level text gives them, 03 02 01 00. The word sends several
  // pieces, but the counter may rise by only one, from 6 to 7.
  b.Trace({3, 2, 1, 0});
  b.Idle();
  b.H().RunGameSeconds(2);
  EXPECT_EQ(z->iSayac, 7);
}

TEST_F(Counting, InAMazeLevelTheFireShowsAtTheLevelEnd) {
  OyunYK& o = b.O();
  z->iSayac = 9;
  o.labirentBolumMu = true;
  o.oyunModu = OyunModu::BolumSonu;
  z->ZarfGuncelle(false);
  EXPECT_TRUE(o.ates->ActiveSelf());
  EXPECT_FALSE(z->goZarfZemin->ActiveSelf());
  // At the level end the envelope ignores presses.
  z->ZarfButon();
  EXPECT_FALSE(o.panelPopup->ActiveSelf());
}

// The envelope on its own: a scene with the envelope and nothing of the game
// manager, the game being a recording stand-in of the envelope's interface.
// Everything the envelope does to the game arrives as these requests.
struct KayitliZarfOyunu final : ZarfOyunu {
  bool bolumSonu = false;
  std::vector<std::string> istekler;
  std::vector<std::string> yazilar;
  KayitliZarfOyunu() {
    for (int n = 0; n < 60; ++n) yazilar.push_back("text" + std::to_string(n));
  }
  bool BolumSonuMu() const override { return bolumSonu; }
  bool LabirentBolumMu() const override { return false; }
  bool KelimeKaldiMi() const override { return true; }
  bool UcanVarMi() const override { return false; }
  bool TurkceMi() const override { return false; }
  int64_t Jeton() const override { return 500; }
  const std::string& Yazi(size_t n) const override { return yazilar.at(n); }
  SceneObject* Ates() const override { return nullptr; }
  SceneObject* EkstraAtes() const override { return nullptr; }
  SceneObject* HavaiFisek() const override { return nullptr; }
  SceneObject* PatlamaEfekti(size_t) const override { return nullptr; }
  void ParcalariGizle(size_t n) override { istekler.push_back("hide pieces " + std::to_string(n)); }
  void SesCal(const std::string& k) override { istekler.push_back("sound " + k); }
  void BalonMesaj(int, float, const std::string& m) override { istekler.push_back("balloon " + m); }
  void PopupGoster(int, const std::string&, const std::string& y, const std::string&) override {
    istekler.push_back("popup " + y);
  }
  void JetonKazandir(int n) override { istekler.push_back("coins " + std::to_string(n)); }
  void OdulVideosuIste(int t) override { istekler.push_back("video " + std::to_string(t)); }
};

TEST(EnvelopeAlone, CountsOpensAndGivesThroughTheGamesInterfaceOnly) {
  test::BareEngine e(MakeLocalTime(2026, 12, 23, 10, 0, 0));
  MemoryPrefs& prefs = e.prefs;
  prefs.SetInt("izsay", 13);
  prefs.SetInt("izgun", e.clock.Now().dayOfYear);
  ZarfKod& z = e.Add<ZarfKod>("Zarf");
  KayitliZarfOyunu oyun;
  z.Bagla(&oyun);
  e.Start();
  ASSERT_EQ(z.iSayac, 13);
  z.ParcaGeldi();
  z.ParcaGeldi();
  EXPECT_EQ(z.iSayac, ZarfKod::kHazir);
  EXPECT_EQ(z.txSayac->Text().text, "text40");  // the edition's READY
  z.ZarfButon();
  z.OdulButon();
  z.Odul2XButon();
  const std::vector<std::string> beklenen = {
      "sound Zarf",   "hide pieces 15", "sound Zarf",   "hide pieces 15", "balloon text44",
      "sound Düğme", "sound Alkış",    "sound Düğme", "coins 25",       "sound Düğme", "video 4"};
  EXPECT_EQ(oyun.istekler, beklenen);
  EXPECT_EQ(prefs.GetInt("izsay", 0), ZarfKod::kHazir + 1);  // taken: opened today
  // At the level end a press asks nothing of the game.
  oyun.istekler.clear();
  oyun.bolumSonu = true;
  z.ZarfButon();
  EXPECT_TRUE(oyun.istekler.empty());
}

}  // namespace
}  // namespace lr
