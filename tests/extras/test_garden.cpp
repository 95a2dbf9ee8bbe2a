// The flower garden: buying and storing drops, pouring, the new-flower
// celebration, the last flower, the reminder, and how flowers are drawn.
#include <gtest/gtest.h>

#include "../support/BoardFixture.h"
#include "../support/BareEngine.h"
#include "extras/CicekKod.h"
#include "extras/CicekOyunu.h"

namespace lr {
namespace {

using test::Game;

// A menu whose save holds the given flowers and stored drops.
class Garden : public ::testing::Test {
 protected:
  // Each pair is a flower number and its drops. The save is written before the game starts, so the
  // values pass through the game's own loading, including its limits, and the target flower is
  // chosen from them.
  void Open(int coins, std::initializer_list<std::pair<int, int>> flowers = {}, int biriken = 0) {
    Veri v = test::VeriAt(30, coins);
    for (auto [n, d] : flowers) v.cicek[static_cast<size_t>(n)] = d;
    v.birikenDamla = biriken;
    g.WriteSave(v);
    g.StartToMenu();
  }
  // Everything poured and every celebration over.
  bool Settle(int seconds = 60) {
    // Waits until no drop is stored or in flight, the celebration panel is closed and no garden
    // sequence runs. All four are needed, since between two steps of a pouring one of them alone
    // can already hold. The result is false if the limit is reached first, so callers assert it.
    return g.H().RunUntil(
        [&] {
          return O().veri.birikenDamla == 0 && !O().UcanVarMi(false) && !O().panelKutlama->ActiveSelf() &&
                 C().SequenceCount() == 0;
        },
        40 * seconds);
  }
  OyunYK& O() { return g.O(); }
  CicekKod& C() { return *g.O().cicekKod; }
  Game g;
};

// Five drops cost 25 coins, but 15 are enough to buy: 20 coins become -5, while 14 are refused and
// stay 14.
TEST_F(Garden, BuyingDropsMayLeaveADebtButNeedsAtLeast15Coins) {
  Open(20);
  g.H().Press("btnMenuBahce");
  ASSERT_TRUE(g.H().Visible("panelCiceklerim"));
  g.H().Press("goDamlaAlButon");
  EXPECT_EQ(O().veri.Coins(), -5);
  EXPECT_EQ(C().iSulaJetonGeriSay, 60);
  EXPECT_TRUE(C().goSulaJetonEngel->ActiveSelf());
  EXPECT_EQ(g.H().Text("txJeton"), "-5");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(O().veri.cicek[1], 5);
  // Blocked: a press plays the refusal and buys nothing.
  const int hata = O().sesler[9]->Audio().plays;
  // Calls the handler directly, so the refusal is shown to come from the purchase itself and not
  // only from the blocker covering the button.
  C().DamlaButon(2);
  EXPECT_EQ(O().sesler[9]->Audio().plays, hata + 1);
  // The countdown shows on the blocker and ends after a minute.
  g.H().RunGameSeconds(2);
  // Comparing only "0:5" accepts 0:50 to 0:59, so the check does not hang on the exact frame at
  // which the countdown steps.
  EXPECT_EQ(g.H().Text("txSulaJetonGeriSay").substr(0, 3), "0:5");
  g.H().RunGameSeconds(60);
  EXPECT_FALSE(C().goSulaJetonEngel->ActiveSelf());

  Game h;
  h.StartToMenu();
  // The coin field holds its value in the form Gizle makes, and Coins() reads it back, so a plain
  // 14 must not be assigned here.
  h.O().veri.jeton = Gizle(14);
  h.H().Press("btnMenuBahce");
  h.H().Press("goDamlaAlButon");
  EXPECT_EQ(h.O().veri.Coins(), 14);
  EXPECT_EQ(h.O().veri.birikenDamla, 0);
  EXPECT_EQ(h.H().Text("txSulaJetonGeriSay"), "NO COINS");
  h.H().RunGameSeconds(3);
  EXPECT_TRUE(h.O().cicekKod->goSulaJetonEngel->ActiveSelf());  // stays while coins are short
}

TEST_F(Garden, StoredDropsStopAt99FromFoundWordsButGiftsGoAbove) {
  Open(100);
  struct Case {
    int before, after;
  };
  // The count is brought into range as well as raised: 120 is cut to 99, 98 reaches the limit, and
  // -3 is treated as 0 before the one drop is added.
  for (const Case c : {Case{120, 99}, Case{99, 99}, Case{98, 99}, Case{0, 1}, Case{-3, 1}}) {
    O().veri.birikenDamla = c.before;
    C().BirikenDamlaArttir();
    EXPECT_EQ(O().veri.birikenDamla, c.after) << c.before;
  }
  O().veri.birikenDamla = 95;
  C().DamlaButon(5);  // a doubled envelope gift
  // The gift adds 30 at once, 95 + 30 = 125, without the limit of 99 that found words obey.
  EXPECT_EQ(O().veri.birikenDamla, 125);
}

TEST_F(Garden, FiftyDropsIntoAFlowerMissingTenFinishItAndTheRestGoesToTheNext) {
  // Flower 1 holds 2000, so 10 of the 50 drops finish it and 40 are left for flower 2.
  Open(100, {{1, 1990}}, 50);
  g.H().Press("btnMenuBahce");
  // Stops at the moment the celebration opens, because the transition object and the dokunmaMi
  // flag are set only while it runs; after Settle the same flag must be cleared again.
  ASSERT_TRUE(g.H().RunUntil([&] { return O().panelKutlama->ActiveSelf(); }, 40 * 10));
  EXPECT_TRUE(O().goYeniCicekGecis->ActiveSelf());
  EXPECT_TRUE(O().dokunmaMi);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(O().veri.cicek[1], 2000);
  EXPECT_EQ(O().veri.cicek[2], 40);
  EXPECT_EQ(C().iHedefCicek, 2);
  EXPECT_FALSE(O().dokunmaMi);
  EXPECT_FALSE(C().yeniCicekGecisYapildiMi);
  EXPECT_TRUE(g.H().RunUntil([&] { return O().panelPopup->ActiveSelf(); }, 40 * 3));
  EXPECT_EQ(g.H().Text("txPopup"), "+100 COINS");
  // Entry 0 is the total of all flowers, here 2000 + 40, so real flowers start at 1.
  EXPECT_EQ(O().veri.cicek[0], 2040);
}

TEST_F(Garden, AfterACelebrationOnePouringCompletesAtMostOneFlower) {
  // Flower 2 misses 20: the 40 drops left after flower 1 would fill it.
  Open(100, {{1, 1990}, {2, 2980}}, 50);
  g.H().Press("btnMenuBahce");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(O().veri.cicek[1], 2000);
  EXPECT_EQ(O().veri.cicek[2], 2980);
  // The 40 left over are neither poured into flower 2 nor kept in store. Without this rule a
  // second celebration would start inside the first pouring.
  EXPECT_EQ(O().veri.birikenDamla, 0);
}

TEST_F(Garden, TheLastFlowerFilledLeavesNothingToGrowAndStillOffersTheCoins) {
  // Flowers 1 to 20 are at capacity and flower 21 misses 3 of its 5300, so the 10 drops fill the
  // garden and 7 have nowhere to go. The store must still end at 0, or Settle would never succeed.
  std::initializer_list<std::pair<int, int>> full = {
      {1, 2000},  {2, 3000},  {3, 3000},  {4, 3300},  {5, 3600},  {6, 3750},  {7, 3750},
      {8, 4000},  {9, 4250},  {10, 4500}, {11, 4500}, {12, 4600}, {13, 4700}, {14, 4800},
      {15, 4900}, {16, 5000}, {17, 5000}, {18, 5000}, {19, 5100}, {20, 5200}, {21, 5297}};
  Open(100, full, 10);
  EXPECT_EQ(C().iHedefCicek, 21);
  EXPECT_TRUE(C().sulanacakCicekKaldiMi);
  g.H().Press("btnMenuBahce");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(O().veri.cicek[21], 5300);
  EXPECT_FALSE(C().sulanacakCicekKaldiMi);
  EXPECT_TRUE(C().BahceTamamMi());
  EXPECT_EQ(O().veri.birikenDamla, 0);
  EXPECT_TRUE(g.H().RunUntil([&] { return O().panelPopup->ActiveSelf(); }, 40 * 3));
  EXPECT_EQ(g.H().Text("txPopup"), "+100 COINS");
  // Nothing to grow: found words no longer store drops, the controls go.
  g.H().RunGameSeconds(1.1);
  EXPECT_FALSE(C().goDamlaAlButon->ActiveSelf());
  EXPECT_FALSE(C().goDamlaReklamButon->ActiveSelf());
}

TEST_F(Garden, CountsAboveCapacityAreCutBackAndNegativeOnesRaised) {
  // Loading repairs the counts: 999999 is cut to flower 1's 2000, -40 becomes 0, and 99999 becomes
  // flower 21's 5300. Flower 1 then counts as full, which makes 2 the target.
  Open(100, {{1, 999999}, {2, -40}, {21, 99999}});
  EXPECT_EQ(O().veri.cicek[1], 2000);
  EXPECT_EQ(O().veri.cicek[2], 0);
  EXPECT_EQ(O().veri.cicek[21], 5300);
  EXPECT_EQ(C().iHedefCicek, 2);
  C().CicekGuncelle(1);
  EXPECT_FLOAT_EQ(C().fCicek, 1000);  // drawn at its full form
}

TEST_F(Garden, TheDailyWateringReminderNeedsThreeMinutesAndANewDate) {
  struct Case {
    int dakika;
    float last;
    const char* date;
    bool shown;
  };
  // The minutes are those played since the last reminder, and exactly three are not enough: 10 - 7
  // = 3 shows nothing, 10 - 0 does. The third case stores the test's current day, so it is too
  // soon again. An unreadable date simply differs from today and does not block the reminder.
  for (const Case c : {Case{10, 0, "200620", true}, Case{10, 7, "200620", false}, Case{10, 0, "261223", false},
                       Case{10, 0, "not a date", true}}) {
    Game h;
    Veri v = test::VeriAt(30, 100);
    v.dakika = c.dakika;
    h.WriteSave(v);
    // Make, Boot and MenuyeKadar are called separately so that the preferences can be set after
    // the session exists but before starting reads them.
    h.Make();
    h.P().SetInt("duzeltme", 1000);  // no board-record reset at start, which would re-arm the minutes
    h.P().SetFloat("DamlaSulamaDakika", c.last);
    h.P().SetString("DamlaSulamaTarih", c.date);
    h.session->Boot();
    h.session->MenuyeKadar();
    CicekKod& k = *h.O().cicekKod;
    EXPECT_EQ(k.goSulamaIkazi->ActiveSelf(), c.shown) << c.date << " " << c.last;
    // The remaining checks concern taking the gift, which exists only where the reminder showed.
    if (!c.shown) continue;
    // Opening the garden gives the gift of 5 and stores the day.
    h.H().Press("btnMenuBahce");
    EXPECT_EQ(h.O().veri.birikenDamla, 5);
    EXPECT_FALSE(k.goSulamaIkazi->ActiveSelf());
    EXPECT_EQ(h.P().GetString("DamlaSulamaTarih", ""), "261223");
    // Stores the current play minutes, 10, as the new starting point, so both conditions must be
    // met afresh before the next reminder.
    EXPECT_FLOAT_EQ(h.P().GetFloat("DamlaSulamaDakika", 0), 10);
  }
}

TEST_F(Garden, NoExtraDropsAfterHalfAnHourOfTheRun) {
  Open(100);
  g.H().Press("btnMenuBahce");
  ASSERT_TRUE(C().extraDamlaUretMi);
  // One long frame takes the run's real time near half an hour; the game's
  // time of a frame is capped, so little else happens.
  g.H().Eng().Frame(1790);
  // A reference into the image, so later reads see the game's progress and the assignment below
  // changes the real fill.
  float& fill = C().imDakika->Image().fill;
  const float before = fill;
  g.H().RunGameSeconds(2);
  EXPECT_GT(fill, before);  // still filling before 1800 s
  // Takes the run's real time past 1800 seconds; the assertion after it makes sure the limit
  // really was crossed.
  g.H().Eng().Frame(10);
  ASSERT_GE(g.H().Eng().RealTime(), 1800);
  fill = 0.995f;  // a drop about half a second away
  const int drops = O().veri.cicek[1];
  g.H().RunGameSeconds(20);
  // The fill must stand still, not just grow slowly: in 20 seconds a working timer would pass 1
  // from 0.995, and then a drop would fly or land in flower 1.
  EXPECT_FLOAT_EQ(fill, 0.995f);
  EXPECT_EQ(O().veri.cicek[1], drops);
  EXPECT_FALSE(O().UcanVarMi(false));
}

TEST_F(Garden, BrowsingAndTheGardenButtonRefusingDuringALevelEnd) {
  Open(100);
  g.H().Press("btnMenuBahce");
  EXPECT_FALSE(C().goSolaButon->ActiveSelf());
  g.H().Press("goSagaButon");
  g.H().Press("goSagaButon");
  EXPECT_EQ(C().iSeciliCicek, 3);  // flowers beyond the target can be viewed
  EXPECT_EQ(g.H().Text("txDamlaPanel"), "0 / 3000");
  g.H().RunGameSeconds(2);
  EXPECT_NEAR(C().rtCiceklerKonum->localPosition.x, 520 - 520 * 3, 3);
  g.H().Press("btnCiceklerimKapat");
  EXPECT_FALSE(g.H().Visible("panelCiceklerim"));
  EXPECT_FALSE(O().bilgiEkraniMi);
  O().oyunModu = OyunModu::BolumSonu;
  const int hata = O().sesler[9]->Audio().plays;
  C().DamlaButon(0);
  EXPECT_EQ(O().sesler[9]->Audio().plays, hata + 1);
  EXPECT_FALSE(g.H().Visible("panelCiceklerim"));
}

TEST(GardenLevelEnd, TheLevelsDropsArePouredOnTheGameScreen) {
  test::Board b;
  b.WriteSave(test::VeriAt(30, 100));
  b.StartToMenu();
  OyunYK& o = b.O();
  // Replaces the level's text before play is pressed. Each word is followed by two-digit cell
  // numbers in spelling order, so BEAR03020100 is traced as 3, 2, 1, 0.
  o.bolum.ilk[30] = "30*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
  o.veri.birikenDamla = 2;
  b.H().Press("goPlayButon");
  b.Idle();
  b.Trace({3, 2, 1, 0});
  b.Idle();
  b.Trace({11, 10, 9, 8});
  b.Idle();
  b.Trace({19, 18, 17, 16});
  // The level number moves to 31 only at the end of the level-end sequence, so by then the pouring
  // is over and the counts are final.
  ASSERT_TRUE(b.H().RunUntil([&] { return o.veri.Level() == 31; }, 40 * 30));
  EXPECT_EQ(o.veri.cicek[1], 5);  // two stored and one for each word
  EXPECT_EQ(o.veri.birikenDamla, 0);
}

TEST(GardenLevelEnd, DropsThatExactlyFillTheFlowerTakeTheFullFlowerPath) {
  test::Board b;
  b.WriteSave(test::VeriAt(30, 100));
  b.StartToMenu();
  OyunYK& o = b.O();
  o.bolum.ilk[30] = "30*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
  // Capacity is read from the game's table, so the exact fill still holds if the flower's size
  // changes.
  const int capacity = o.cicekKod->iCicekDamlaKapasite[1];
  o.veri.cicek[1] = capacity - 5;  // two stored and one for each of the three words fill it exactly
  o.veri.birikenDamla = 2;
  b.H().Press("goPlayButon");
  b.Idle();
  b.Trace({3, 2, 1, 0});
  b.Idle();
  b.Trace({11, 10, 9, 8});
  b.Idle();
  b.Trace({19, 18, 17, 16});
  ASSERT_TRUE(b.H().RunUntil([&] { return o.veri.Level() == 31; }, 40 * 60));
  EXPECT_EQ(o.veri.cicek[1], capacity);
  // The full-flower path adds one drop of its own, which goes on to the next flower.
  EXPECT_EQ(o.veri.cicek[2] + o.veri.birikenDamla, 1);
}

// How flowers are drawn.
class Drawing : public Garden {
 protected:
  void SetUp() override { Open(100); }
  // The part index is checked by at(), which throws for a part the flower lacks; the flower number
  // is not checked.
  SceneObject* Part(int n, int k) { return C().tfCicekParcalar[static_cast<size_t>(n)].at(static_cast<size_t>(k)); }
  // Sets the count and redraws at once, with no frame run and no drop poured, so each drawing
  // depends on the given count alone.
  void Draw(int n, int drops) {
    O().veri.cicek[static_cast<size_t>(n)] = drops;
    C().CicekGuncelle(n);
  }
};

TEST_F(Drawing, Flower1AtZeroDrops) {
  Draw(1, 0);
  EXPECT_FLOAT_EQ(C().fCicek, 0);
  EXPECT_FLOAT_EQ(Part(1, 1)->localScale.y, 32);
  EXPECT_FLOAT_EQ(Part(1, 1)->localScale.x, 65);
  EXPECT_FLOAT_EQ(Part(1, 2)->localScale.y, 2);
  // Below its threshold a part's height formula goes negative. Such a part must be inactive, or it
  // would be drawn upside down.
  EXPECT_LT(Part(1, 3)->localScale.y, 0);
  EXPECT_LT(Part(1, 4)->localScale.y, 0);
  EXPECT_FALSE(Part(1, 3)->ActiveSelf());
  EXPECT_FLOAT_EQ(Part(1, 5)->localScale.y, 22);
  EXPECT_FLOAT_EQ(Part(1, 6)->localScale.y, 65);
  EXPECT_FLOAT_EQ(Part(1, 7)->localScale.y, 65);
  EXPECT_FLOAT_EQ(Part(1, 8)->localScale.y, 20);
  EXPECT_FLOAT_EQ(Part(1, 11)->localRotation.z, -15);
  EXPECT_FLOAT_EQ(Part(1, 12)->localRotation.y, 180);
  const float buds[3] = {0.145f, 0.188f, 0.188f};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(C().goCicekTomurcuklar[static_cast<size_t>(k)]->localScale.x, buds[k], 1e-5);
}

TEST_F(Drawing, Flower1BranchesStepAtTheirThresholdsAndStopAt1500Drops) {
  // Flower 1 grows one unit of g for 1.5 drops: 750 / 1.5 = 500. The branch's height is then (350
  // - 540) * 0.6 + 40 = -74, still negative although its rotation has already stepped.
  Draw(1, 750);  // g = 500: branch 2's threshold on g, its formula on g - 150
  EXPECT_FLOAT_EQ(Part(1, 13)->localRotation.z, 15);
  EXPECT_FLOAT_EQ(Part(1, 9)->localScale.y, (350 - 540) * 0.6f + 40);
  Draw(1, 1500);
  EXPECT_FLOAT_EQ(C().fCicek, 1000);
  const float h = Part(1, 5)->localScale.y;
  // g is capped at 1000, reached at 1500 drops, so the last 500 drops up to capacity change
  // nothing in the drawing.
  Draw(1, 2000);
  EXPECT_FLOAT_EQ(Part(1, 5)->localScale.y, h);
  EXPECT_FLOAT_EQ(Part(1, 5)->localScale.y, 407);
  EXPECT_FLOAT_EQ(Part(1, 8)->localScale.y, 160);
  EXPECT_FLOAT_EQ(Part(1, 11)->localRotation.z, -60);
}

TEST_F(Drawing, Flower2BlossomOpensJustAbove110) {
  // Flower 2 takes 3 drops for one unit of g. At 110 the blossom keeps its tiny starting scale,
  // and at 111 it is 0.0025, with part 8 at 0.875 of part 7.
  Draw(2, 330);  // g = 110
  EXPECT_FLOAT_EQ(Part(2, 7)->localScale.x, 0.001f);
  EXPECT_FLOAT_EQ(Part(2, 8)->localScale.x, 0.001f);
  Draw(2, 333);  // g = 111
  EXPECT_NEAR(Part(2, 7)->localScale.x, 0.0025f, 1e-6);
  EXPECT_NEAR(Part(2, 7)->localScale.y, 0.0025f, 1e-6);
  EXPECT_FLOAT_EQ(Part(2, 7)->localScale.z, 1);
  EXPECT_NEAR(Part(2, 8)->localScale.x, 0.875f * 0.0025f, 1e-6);
  EXPECT_FLOAT_EQ(Part(2, 9)->localScale.y, 1);
  // 2100 drops give g = 700, so the hairs measure 110 * 0.25 + 1 = 28.5.
  Draw(2, 3 * 700);  // hairs grow past 590
  EXPECT_FLOAT_EQ(Part(2, 9)->localScale.y, (700 - 590) * 0.25f + 1);
  EXPECT_FLOAT_EQ(Part(2, 22)->localScale.x, 30);
  EXPECT_FLOAT_EQ(Part(2, 4)->localScale.y, 700 * 0.5f + 41);
}

TEST_F(Drawing, Flower12FillsInStages) {
  struct Case {
    float g;
    float w1, h1, w2, h2, w3, h3;
  };
  // The three parts fill one after another, each stopping at its own full height: at 500 the first
  // is complete at 180, the second is at 40 of 120, and the third has not begun.
  for (const Case c : {Case{100, 180, 59, 0, 0, 0, 0}, Case{500, 180, 180, 120, 40, 0, 0},
                       Case{1000, 180, 180, 120, 120, 75, 75}}) {
    // One unit of g is 3.75 drops here: 100, 500 and 1000 become 375, 1875 and 3750, all whole, so
    // the cast loses nothing.
    Draw(12, static_cast<int>(c.g * 3.75f));
    EXPECT_FLOAT_EQ(Part(12, 1)->localScale.x, c.w1) << c.g;
    EXPECT_NEAR(Part(12, 1)->localScale.y, c.h1, 1e-3) << c.g;
    EXPECT_FLOAT_EQ(Part(12, 2)->localScale.x, c.w2) << c.g;
    EXPECT_NEAR(Part(12, 2)->localScale.y, c.h2, 1e-3) << c.g;
    EXPECT_FLOAT_EQ(Part(12, 3)->localScale.x, c.w3) << c.g;
    EXPECT_NEAR(Part(12, 3)->localScale.y, c.h3, 1e-3) << c.g;
    EXPECT_EQ(Part(12, 3)->ActiveSelf(), c.h3 > 0) << c.g;
  }
}

TEST_F(Drawing, EveryFlowerGrowsFromASeedlingToItsFullForm) {
  auto shown = [&](int n) {
    int k = 0;
    for (SceneObject* p : C().tfCicekParcalar[static_cast<size_t>(n)]) k += p->ActiveSelf();
    return k;
  };
  auto size = [&](int n) {
    float s = 0;
    // Starts at 1 to leave the soil out of the summed areas; its constant size would hide how much
    // the plant itself grows.
    for (size_t k = 1; k < C().tfCicekParcalar[static_cast<size_t>(n)].size(); ++k) {
      SceneObject* p = C().tfCicekParcalar[static_cast<size_t>(n)][k];
      if (p->ActiveSelf()) s += p->localScale.x * p->localScale.y;
    }
    return s;
  };
  for (int n = 1; n <= 21; ++n) {
    ASSERT_GE(C().tfCicekParcalar[static_cast<size_t>(n)].size(), 4u) << n;
    Draw(n, 0);
    const int seedling = shown(n);
    const float small = size(n);
    EXPECT_GE(seedling, 2) << n;  // the soil and at least one part
    Draw(n, C().Kapasite(n));
    // Six flowers reach their full form at 750 and the others at 1000; the check accepts 90
    // percent of that, 675 or 900.
    const float tam = n == 2 || n == 6 || n == 10 || n == 13 || n == 17 || n == 18 ? 750 : 1000;
    EXPECT_GE(C().fCicek, 0.9f * tam) << n;  // flower 7 completes a little before its full form
    EXPECT_GT(shown(n), seedling) << n;
    EXPECT_GT(size(n), 2 * small) << n;
  }
}

TEST_F(Drawing, FlowerZeroIsTheSelectedOneAndOutsideNumbersOnlyRefreshTexts) {
  O().veri.cicek[3] = 600;
  C().iSeciliCicek = 3;
  C().CicekGuncelle(0);
  // Number 0 draws flower 3, the selected one: 600 / 3 = 200.
  EXPECT_FLOAT_EQ(C().fCicek, 200);
  EXPECT_EQ(g.H().Text("txDamlaPanel"), "600 / 3000");
  O().veri.cicek[3] = 900;
  C().CicekGuncelle(22);
  // Drawing flower 3 again would give 900 / 3 = 300, so the unchanged 200 proves that 22 draws
  // nothing, while both texts follow the new count.
  EXPECT_FLOAT_EQ(C().fCicek, 200);
  EXPECT_EQ(g.H().Text("txDamlaPanel"), "900 / 3000");
  EXPECT_EQ(g.H().Text("txCicekPuanMenu"), "900");
}

TEST(StateLine, ShowsTheEnvelopeAndTheGarden) {
  Game g;
  Veri v = test::VeriAt(30, 100);
  v.cicek[1] = 120;
  v.birikenDamla = 7;
  g.WriteSave(v);
  // The envelope's counters live in the preferences and the flowers in the save, so both are in
  // place before Boot loads them.
  g.Make();
  g.P().SetInt("izsay", 4);
  g.P().SetInt("izgun", 357);
  g.session->Boot();
  g.session->MenuyeKadar();
  const std::string s = g.session->DurumSatiri();
  // Searches for fragments, so the order of the fields and further fields are free to change. The
  // total of 120 leaves out the 7 stored drops, which stay unpoured because the garden is not
  // opened.
  for (const char* part : {"\"iSayac\":4", "\"birikenDamla\":7", "\"iHedefCicek\":1", "\"cicekToplam\":120"})
    EXPECT_NE(s.find(part), std::string::npos) << part << " in " << s;
}

// The garden on its own: a scene with the garden and nothing of the game
// manager, the game being a recording stand-in of the garden's interface.
// The garden keeps its flowers in the save record it is handed and asks the
// game for everything else.
struct KayitliCicekOyunu final : CicekOyunu {
  Veri veri;
  bool menude = false, oynaniyor = false, ucan = false;
  std::vector<std::string> istekler;
  std::vector<std::string> yazilar;
  KayitliCicekOyunu() {
    for (int n = 0; n < 60; ++n) yazilar.push_back("text" + std::to_string(n));
  }
  Veri& Kayit() override { return veri; }
  bool KayitYaz() override {
    istekler.push_back("write");
    return true;
  }
  void JetonYazisiniGuncelle() override { istekler.push_back("coin texts"); }
  bool TurkceMi() const override { return false; }
  bool MenudeMi() const override { return menude; }
  bool OynaniyorMu() const override { return oynaniyor; }
  bool KelimeKaldiMi() const override { return false; }
  bool UcanVarMi() const override { return ucan; }
  bool DokunmaKapaliMi() const override { return false; }
  bool OyunEkraniAcikMi() const override { return false; }
  bool SeviyeninSonBolumuMu() const override { return false; }
  const std::string& Yazi(size_t n) const override { return yazilar.at(n); }
  SceneObject* Kutlama() const override { return nullptr; }
  SceneObject* YeniSeviyeGecisi() const override { return nullptr; }
  SceneObject* YeniCicekGecisi() const override { return nullptr; }
  SceneObject* HavaiFisek() const override { return nullptr; }
  SceneObject* PatlamaEfekti(size_t) const override { return nullptr; }
  void DokunmayiKapat(bool k) override { istekler.push_back(k ? "block touches" : "allow touches"); }
  void BilgiEkrani(bool a) override { istekler.push_back(a ? "information screen" : "no information screen"); }
  void SeviyeGecisindeCiftOdul() override { istekler.push_back("double reward"); }
  void SesCal(const std::string& k) override { istekler.push_back("sound " + k); }
  void PopupGoster(int, const std::string&, const std::string& y, const std::string&) override {
    istekler.push_back("popup " + y);
  }
  void OdulVideosuIste(int t) override { istekler.push_back("video " + std::to_string(t)); }
  void BolumSonuMuKontrol() override { istekler.push_back("level end check"); }
  void PlayButon() override { istekler.push_back("play"); }
};

TEST(GardenAlone, KeepsItsFlowersInTheHandedRecordAndAsksTheGameForTheRest) {
  test::BareEngine e(MakeLocalTime(2026, 12, 23, 10, 0, 0));
  CicekKod& c = e.Add<CicekKod>("Bahce");
  KayitliCicekOyunu oyun;
  c.Bagla(&oyun);
  e.Start();
  oyun.istekler.clear();
  // Drops given to the garden as a whole fill the flowers in order, in the
  // record the game handed over.
  c.CicekToplamiCiceklereDagit(c.Kapasite(1) + 3);
  EXPECT_EQ(oyun.veri.cicek[1], c.Kapasite(1));
  EXPECT_EQ(oyun.veri.cicek[2], 3);
  c.HedefCicegiBul(false);
  EXPECT_EQ(c.iHedefCicek, 2);
  EXPECT_TRUE(c.HedefDolarMi(c.Kapasite(2) - 3));
  EXPECT_FALSE(c.HedefDolarMi(c.Kapasite(2) - 4));
  // The garden button outside the menu and a level is refused with the
  // game's refusal sound; a purchase while drops fly asks nothing.
  c.DamlaButon(0);
  oyun.ucan = true;
  c.DamlaButon(2);
  EXPECT_EQ(oyun.istekler, std::vector<std::string>{"sound Hata"});
  EXPECT_EQ(oyun.veri.birikenDamla, 0);
}

}  // namespace
}  // namespace lr
