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

}  // namespace
}  // namespace lr::test
