// What a traced word feels like: a refused word shakes its boxes with the
// refusal's sound and every letter comes back to its place; a single tap
// only flashes.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/BoardFixture.h"

namespace lr::test {
namespace {

int HataCalma(Board& b) { return b.H().GetScene().Find("Hata")->Audio().plays; }

TEST(Feedback, AWrongWordShakesWithItsSoundAndSettlesBack) {
  Board b;
  b.Open("x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
  const Vec3 yer = b.K(3).harfObj->localPosition;
  const int once = HataCalma(b);
  b.Trace({3, 11, 19});  // R, N, F: not a word
  EXPECT_EQ(HataCalma(b), once + 1);
  float enUzak = 0;
  for (int k = 0; k < 40; ++k) {
    b.H().RunFrames(1);
    enUzak = std::max(enUzak, std::fabs(b.K(3).harfObj->localPosition.x - yer.x));
  }
  EXPECT_GT(enUzak, 0.1f) << "the letter did not shake";
  EXPECT_FLOAT_EQ(b.K(3).harfObj->localPosition.x, yer.x) << "the letter is back in its place";
  EXPECT_FLOAT_EQ(b.K(3).gameObject->Sprite().color.g, 1.0f) << "the box is white again";

  b.Trace({3});  // one tap: a flash, no shake, no sound
  EXPECT_EQ(HataCalma(b), once + 1);
  EXPECT_LE(b.K(3).fSallaSay, 0.0f);
}

TEST(Feedback, AnExtraWordLandsInItsOwnPlaceOverTheLabelledGauge) {
  Board b;
  b.Open("x*34PETS*BIRD03020100*CATE11100908*FISH19181716");
  EXPECT_EQ(b.H().Text("txEkstraBaslik"), "EXTRA WORDS");
  EXPECT_FALSE(b.H().Visible("goEkstraKelime"));
  b.Trace({11, 10, 9});  // CAT: a dictionary word, not one of the level's
  ASSERT_EQ(b.O().oyunModu, OyunModu::EkstraHarfler) << "not taken as an extra word";
  b.H().RunFrames(20);
  EXPECT_TRUE(b.H().Visible("goEkstraKelime"));
  EXPECT_EQ(b.H().Text("txEkstraKelime"), "+ CAT");
  b.Idle();
  b.H().RunGameSeconds(3);
  EXPECT_FALSE(b.H().Visible("goEkstraKelime")) << "the extra word goes after a moment";
  EXPECT_EQ(b.O().veri.ibreW, 2) << "its letters fed the gauge";
  b.Trace({11, 10, 9});  // found before: it shows there again, and pays nothing
  b.H().RunFrames(20);
  EXPECT_EQ(b.H().Text("txEkstraKelime"), "+ CAT");
  EXPECT_TRUE(b.H().Visible("goEkstraKelime"));
}

TEST(Feedback, TheGaugesCaptionIsInTheEditionsLanguage) {
  Board b("TUR");
  b.StartToMenu();
  b.H().Press("goPlayButon");  // the first level: the play screen is up
  b.Idle();
  ASSERT_TRUE(b.H().Visible("panelOyun"));
  EXPECT_EQ(b.H().Text("txEkstraBaslik"), "EKSTRA KELİMELER");
}

}  // namespace
}  // namespace lr::test
