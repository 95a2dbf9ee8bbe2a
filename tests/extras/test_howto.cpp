// The how-to-play panel's demonstration: the word of the edition's language
// on its three boxes, and a finger that moves as the tutorial finger does:
// it glides from the first letter over the others and jumps back.
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "extras/NasilOynanirKod.h"

namespace lr {
namespace {

TEST(NasilOynanir, SpellsTheEditionsWordAndTheFingerTracesIt) {
  for (const char* ed : {"ENG", "TUR"}) {
    test::Game g(ed);
    g.StartToMenu();
    g.O().NasilOynanirButon();
    ASSERT_TRUE(g.H().Visible("panelNasilOynanir")) << ed;
    const std::string kelime = NasilOynanirKod::Kelime(ed);
    std::string gorunen;
    for (int k = 0; k < 3; ++k) gorunen += g.H().Text("susNasilHarf" + std::to_string(k));
    EXPECT_EQ(gorunen, kelime) << ed;
    EXPECT_EQ(std::string(ed) == "TUR", kelime != "CAT") << "the Turkish panel spells a Turkish word";

    // Where the finger is over the next seconds: it reaches each letter in
    // turn, left to right, and comes back to the first.
    Scene& sc = g.H().GetScene();
    SceneObject* parmak = sc.Find("susNasilParmak");
    std::vector<float> harfX;
    for (int k = 0; k < 3; ++k) harfX.push_back(sc.Find("susNasilHarf" + std::to_string(k))->WorldPosition().x);
    std::vector<int> ziyaret;
    float onceki = parmak->WorldPosition().x;
    bool geriDondu = false;
    for (int adim = 0; adim < 40 * 4; ++adim) {
      g.H().RunFrames(1);
      float x = parmak->WorldPosition().x;
      if (x < onceki - 0.5f) geriDondu = true;  // the jump back to the first letter
      onceki = x;
      for (int k = 0; k < 3; ++k)
        if (std::fabs(x - harfX[static_cast<size_t>(k)]) < 0.2f && (ziyaret.empty() || ziyaret.back() != k)) ziyaret.push_back(k);
    }
    ASSERT_GE(ziyaret.size(), 4u) << ed;
    EXPECT_EQ(std::vector<int>(ziyaret.begin(), ziyaret.begin() + 4), (std::vector<int>{0, 1, 2, 0})) << ed;
    EXPECT_TRUE(geriDondu) << ed;
  }
}

}  // namespace
}  // namespace lr
