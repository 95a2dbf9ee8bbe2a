// The first minutes of a new player: the tutorial finger traces the word
// the player is to find on the board as it will rest, and the last-letter
// ring's help label counts its showings one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../support/BoardFixture.h"
#include "core/KutuKod.h"
#include "extras/ParmakKod.h"

namespace lr {
namespace {

using test::Board;

// The waypoints of the finger that lie on the board, in order (the sweeps
// under the topic and the hint button's taps lie above and below it).
std::vector<Vec3> BoardStops(OyunYK& o) {
  std::vector<Vec3> out;
  const Vec3 konu = o.txKonu->WorldPosition(), ipucu = o.btnIpucu->WorldPosition();
  for (const Vec3& v : o.parmakKod->vMevkiler)
    if (std::fabs(v.y - (konu.y - 2.3f)) > 0.01f && std::fabs(v.x - ipucu.x) > 0.01f) out.push_back(v);
  return out;
}

// The finger's stops on the board land on letters that spell `word`, the
// word the player is to find now.
void ExpectTraces(Board& b, const std::string& word, const char* what) {
  ASSERT_FALSE(b.Remaining().empty()) << what;
  EXPECT_EQ(b.Remaining().front(), word) << what;
  std::string spelt;
  for (const Vec3& v : BoardStops(b.O())) {
    std::string here = "?";
    for (int k = 0; k < 63; ++k) {
      SceneObject* h = b.O().goKutuHarf[static_cast<size_t>(k)];
      if (!b.Shown(k) || !h) continue;
      Vec3 w = h->WorldPosition();
      if (std::fabs(w.x - v.x) < 0.01f && std::fabs(w.y - v.y) < 0.01f) here = b.Letter(k);
    }
    spelt += here;
  }
  EXPECT_EQ(spelt, word + word) << what << ": the finger traces the word twice";
}

constexpr const char* kFirst = "1*34WINTER*ICE031119*FIRE02010917*SCARF0008101816";

TEST(TutorialFinger, TracesTheWordToFindOnTheSettledBoardWhicheverWordWasFoundFirst) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> found;  // traced before looking
    std::string next;                     // the word the finger traces then
  };
  const Case cases[] = {
      {"the level opens", {}, "ICE"},
      {"after the first word", {{3, 11, 19}}, "FIRE"},
      // FIRE first: the fall tears ICE apart, which then explodes by itself.
      {"after a word found out of order", {{2, 1, 9, 17}}, "SCARF"},
  };
  for (const Case& c : cases) {
    Board b;
    b.Open(kFirst);
    OyunYK& o = b.O();
    ASSERT_EQ(o.veri.Level(), 1);
    ASSERT_TRUE(o.goParmak->ActiveInHierarchy()) << c.what;
    for (const auto& w : c.found) {
      bool first = true;
      for (int k : w) {
        first ? b.H().Touch(o.kutu[static_cast<size_t>(k)]) : b.H().Enter(o.kutu[static_cast<size_t>(k)]);
        first = false;
      }
      b.H().Release();
      b.Idle();
      b.H().RunGameSeconds(2);  // the boxes above have fallen
    }
    ASSERT_TRUE(o.parmakKod->hareketMi) << c.what;
    ExpectTraces(b, c.next, c.what);
  }
}

// The trace is shown on the real board: as the finger passes over the
// letters of the word to find, their boxes light up one by one, and no other
// box does; a touch of the player puts the board back as it was.
TEST(TutorialFinger, LightsTheBoxesOfTheWordItTraces) {
  Board b;
  b.Open(kFirst);
  OyunYK& o = b.O();
  ASSERT_TRUE(o.parmakKod->hareketMi);
  auto lit = [&](int k) {
    const Color c = o.kutu[static_cast<size_t>(k)]->Sprite().color;
    return c.r != 1 || c.g != 1 || c.b != 1;
  };
  std::set<int> seen, wrong;
  size_t most = 0;
  for (int f = 0; f < 40 * 20; ++f) {
    b.H().RunFrames(1);
    size_t now = 0;
    for (int k = 0; k < 56; ++k)
      if (b.Shown(k) && lit(k)) {
        ++now;
        (k == 3 || k == 11 || k == 19 ? seen : wrong).insert(k);
      }
    most = std::max(most, now);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 11, 19})) << "the boxes of ICE light up";
  EXPECT_TRUE(wrong.empty()) << "a box off the trace lit up: " << *wrong.begin();
  EXPECT_EQ(most, 3u) << "the whole word stands lit before the trace starts again";
  // The player touches the board: the finger steps aside and its light goes.
  ASSERT_TRUE(b.H().RunUntil([&] { return lit(3); }, 40 * 20));
  b.H().Touch(o.kutu[8]);
  b.H().RunFrames(2);
  EXPECT_FALSE(lit(3)) << "the finger's light stays under the player's trace";
  b.H().Release();
}

TEST(TutorialFinger, StaysStillOnTheSecondLevelUntilItsFirstWordIsFound) {
  Board b;
  b.Open(kFirst);
  for (auto w : {std::vector<int>{3, 11, 19}, {2, 1, 9, 17}, {0, 8, 10, 18, 16}}) {
    bool first = true;
    for (int k : w) {
      first ? b.H().Touch(b.O().kutu[static_cast<size_t>(k)]) : b.H().Enter(b.O().kutu[static_cast<size_t>(k)]);
      first = false;
    }
    b.H().Release();
    b.Idle();
  }
  ASSERT_TRUE(b.H().RunUntil([&] { return b.O().veri.Level() == 2 && b.O().oyunModu == OyunModu::Oyunda; }, 40 * 30));
  b.Idle();
  EXPECT_FALSE(b.O().parmakKod->hareketMi) << "the first level's path carried over";
  EXPECT_GT(b.O().goParmak->WorldPosition().x, 15) << "the finger came onto the board before its time";
}

// The help label of the ring shows on its first nine showings: one showing,
// one count, also when the ring runs out of time (that reset is no showing).
TEST(LastLetterRing, CountsEachShowingOnce) {
  Board b;
  b.StartToMenu();
  OyunYK& o = b.O();
  o.veri.bolum = Gizle(7);
  const std::string line = "7*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
  o.bolum.ilk[7] = line;
  b.H().Press("goPlayButon");
  b.Idle();
  ASSERT_TRUE(o.goSonHarfCemberi->ActiveSelf());
  b.H().RunFrames(4);
  EXPECT_EQ(b.P().GetInt("ikazSnHrf", 0), 1) << "the first showing";
  EXPECT_TRUE(o.goSonHarfCemberi->Child(0)->ActiveSelf()) << "the help label";
  ASSERT_TRUE(b.H().RunUntil([&] { return !o.goSonHarfCemberi->ActiveSelf(); }, 40 * 30));
  b.H().RunFrames(4);
  EXPECT_EQ(b.P().GetInt("ikazSnHrf", 0), 1) << "the ring ran out of time";
  o.goSonHarfCemberi->Show();  // the next level's ring
  b.H().RunFrames(4);
  EXPECT_EQ(b.P().GetInt("ikazSnHrf", 0), 2) << "the second showing";
  b.P().SetInt("ikazSnHrf", 9);
  o.goSonHarfCemberi->Hide();
  o.goSonHarfCemberi->Show();
  b.H().RunFrames(4);
  EXPECT_EQ(b.P().GetInt("ikazSnHrf", 0), 9);
  EXPECT_FALSE(o.goSonHarfCemberi->Child(0)->ActiveSelf()) << "the label after its ninth showing";
}

// The ring's balloon says what it counts down to; when the extra balloon
// (an extra word's praise) is up as the ring shows, it waits for it to go.
TEST(LastLetterRing, ItsBalloonWaitsForTheExtraBalloon) {
  Board b;
  b.StartToMenu();
  OyunYK& o = b.O();
  o.veri.bolum = Gizle(7);
  o.bolum.ilk[7] = "7*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
  b.H().Press("goPlayButon");
  b.Idle();
  ASSERT_TRUE(o.goSonHarfCemberi->ActiveSelf());
  o.goSonHarfCemberi->Hide();
  o.balon->Hide();
  o.BalonMesaj(0, 2, "Well done! Extra words fill the gauge");
  ASSERT_TRUE(o.goExtraBalon->ActiveSelf());
  o.goSonHarfCemberi->Show();  // the ring of the next word
  b.H().RunFrames(4);
  EXPECT_FALSE(o.balon->ActiveSelf()) << "two balloons at once";
  ASSERT_TRUE(b.H().RunUntil([&] { return !o.goExtraBalon->ActiveSelf(); }, 40 * 10));
  b.H().RunFrames(2);
  // The ring's balloon stands on the far side of the board from the ring:
  // the small balloon over the board or the one under it.
  const bool ustte = o.balon->ActiveSelf() && o.balonTx->Text().text.find("+5") != std::string::npos;
  const bool altta = o.goExtraBalon->ActiveSelf() && o.txExtraBalon->Text().text.find("+5") != std::string::npos;
  EXPECT_TRUE(ustte || altta) << "the ring's balloon came after the extra balloon: \"" << o.balonTx->Text().text
                              << "\" / \"" << o.txExtraBalon->Text().text << "\"";
}

// Online the extra-word gauge rises while the player rests; a caption under
// it says why, and goes when the device goes offline (the gauge then stays).
TEST(ExtraWordGauge, SaysItFillsByItselfOnline) {
  Board b;
  b.Open(kFirst);
  OyunYK& o = b.O();
  b.H().TestNetwork()->Set(Reachability::LocalArea);
  ASSERT_TRUE(b.H().RunUntil([&] { return o.txEkstraCevrimici->ActiveInHierarchy(); }, 40 * 20)) << "no caption online";
  b.H().TestNetwork()->Set(Reachability::None);
  EXPECT_TRUE(b.H().RunUntil([&] { return !o.txEkstraCevrimici->ActiveSelf(); }, 40 * 60)) << "the caption stayed offline";
}

// The how-to-play panel of the first level closes with a big GOT IT under
// its line (as with its corner cross), and the board takes the trace at
// once; the support code's entry, when it is opened, takes its place.
TEST(HowToPlay, GotItClosesThePanelAndTheBoardTakesTheTrace) {
  Board b;
  b.StartToMenu();
  OyunYK& o = b.O();
  o.bolum.ilk[1] = kFirst;
  b.H().Press("goPlayButon");
  ASSERT_TRUE(b.H().RunUntil([&] { return b.H().Visible("panelNasilOynanir"); }, 40 * 5));
  ASSERT_TRUE(b.H().Visible("btnNasilTamam"));
  ASSERT_TRUE(b.H().Press("btnNasilTamam"));
  b.H().RunFrames(2);
  EXPECT_FALSE(b.H().Visible("panelNasilOynanir"));
  EXPECT_FALSE(o.bilgiEkraniMi);
  b.Idle();
  b.Trace({3, 11, 19});
  b.Idle();
  EXPECT_EQ(b.Remaining().size(), 2u) << "ICE found straight after GOT IT";
  // From the menu, sixteen presses on the hidden corner open the support entry.
  Board m;
  m.StartToMenu();
  m.O().NasilOynanirButon();
  for (int k = 0; k < 16; ++k) m.O().HileButon();
  EXPECT_TRUE(m.H().Visible("goHileGiris"));
  EXPECT_FALSE(m.H().Visible("btnNasilTamam")) << "the support entry lies where GOT IT stands";
  m.O().NasilOynanirButon();
  m.O().NasilOynanirButon();
  EXPECT_TRUE(m.H().Visible("btnNasilTamam")) << "the panel opened again";
}

// Controls that cannot act now look so or do the obvious thing: the
// fast-forward is dimmed and refuses while the player traces (it hurries a
// level's end), the coin counters open the coin panel.
TEST(Controls, FastForwardOnlyAtALevelsEndAndTheCoinCounterOpensTheCoinPanel) {
  Board b;
  b.Open(kFirst);
  OyunYK& o = b.O();
  SceneObject* ileri = b.H().GetScene().Find("btnHizliGec");
  ASSERT_TRUE(b.H().Press("btnHizliGec"));
  b.H().RunFrames(2);
  EXPECT_FLOAT_EQ(o.engine->timeScale, 1.0f) << "the boxes would fall five times as fast";
  EXPECT_LT(ileri->Image().color.a, 0.5f) << "it looks able to act";
  for (auto w : {std::vector<int>{3, 11, 19}, {2, 1, 9, 17}, {0, 8, 10, 18, 16}}) {
    bool first = true;
    for (int k : w) {
      first ? b.H().Touch(o.kutu[static_cast<size_t>(k)]) : b.H().Enter(o.kutu[static_cast<size_t>(k)]);
      first = false;
    }
    b.H().Release();
    if (w.size() < 5) b.H().RunUntil([&] { return o.oyunModu == OyunModu::Oyunda && b.session->TahtaDurgunMu(); }, 400);
  }
  ASSERT_TRUE(b.H().RunUntil([&] { return o.panelBolumSonu->ActiveInHierarchy(); }, 40 * 20))
      << o.kalanKelimeler.size() << " words left, level " << o.veri.Level() << " mode " << int(o.oyunModu);
  b.H().RunFrames(1);
  EXPECT_FLOAT_EQ(ileri->Image().color.a, 1.0f);
  ASSERT_TRUE(b.H().Press("btnHizliGec"));
  EXPECT_FLOAT_EQ(o.engine->timeScale, 5.0f);
  ASSERT_TRUE(b.H().RunUntil([&] { return o.oyunModu == OyunModu::Oyunda && !o.panelBolumSonu->ActiveInHierarchy(); }, 40 * 20));
  b.Idle();
  ASSERT_TRUE(b.H().Press("txJeton"));
  EXPECT_TRUE(b.H().Visible("panelMarket")) << "the game screen's coin counter";
  ASSERT_TRUE(b.H().Press("btnMarketKapat"));
  b.H().Press("btnMenu");
  b.H().RunFrames(40);
  ASSERT_TRUE(b.H().Press("txJetonMenu"));
  EXPECT_TRUE(b.H().Visible("panelMarket")) << "the menu's coin counter";
}

// The first boxes that ever fall get one short line; later falls none.
TEST(FirstTimes, TheFirstFallIsSaidOnce) {
  Board b;
  b.Open("x*34ANIMALS*OWL000816*BEAR01020311*LION09101817");
  OyunYK& o = b.O();
  b.Trace({1, 2, 3});  // not a word: nothing falls
  b.Idle();
  EXPECT_EQ(b.P().GetInt("ilkDusme", 0), 0);
  b.Trace({0, 8, 16});  // OWL along the bottom row: every box above it falls
  b.H().RunFrames(10);
  EXPECT_EQ(o.txExtraBalon->Text().text, "The letters above fall into the gap: new words can meet");
  EXPECT_EQ(b.P().GetInt("ilkDusme", 0), 1);
  b.Idle();
  o.goExtraBalon->Hide();
  o.txExtraBalon->Text().Set("");
  b.Trace({1, 2, 3, 11});  // BEAR, now one row lower: more boxes fall
  b.H().RunFrames(10);
  EXPECT_NE(o.txExtraBalon->Text().text, "The letters above fall into the gap: new words can meet") << "said once";
}

}  // namespace
}  // namespace lr
