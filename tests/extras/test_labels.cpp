// The scene's fixed captions in the edition's language (DilKod), headless
// as in the window.
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "extras/DilKod.h"

namespace lr {
namespace {

TEST(Labels, FixedCaptionsShowTheEditionsLanguage) {
  struct Case {
    const char* name;
    const char* tur;
    const char* eng;
  };
  // txPlay shows on the menu; the rate-us panel's captions take their
  // language when the panel shows.
  const Case cases[] = {
      {"txPlay", "OYNA", "PLAY"},
      {"susDestekBaslik", "BİZİ DEĞERLENDİRİN", "RATE US"},
      {"susDestekEvetYazi", "PUAN VER", "RATE NOW"},
      {"susDestekSonraYazi", "SONRA", "LATER"},
  };
  for (const char* edition : {"TUR", "ENG"}) {
    test::Game g(edition);
    g.StartToMenu();
    const bool tur = std::string(edition) == "TUR";
    g.H().GetScene().Find("panelOyun")->Show();
    g.H().GetScene().Find("panelDestek")->Show();
    for (const Case& c : cases) EXPECT_EQ(g.H().Text(c.name), tur ? c.tur : c.eng) << edition << " " << c.name;
    // Every label of the scene with a language pair has both texts.
    int pairs = 0;
    for (auto& b : g.H().GetScene().Behaviours())
      if (auto* d = dynamic_cast<DilKod*>(b.get())) {
        ++pairs;
        EXPECT_NE(d->s[0], "0") << d->gameObject->Name();
        EXPECT_NE(d->s[1], "0") << d->gameObject->Name();
      }
    EXPECT_GT(pairs, 0);
  }
}

}  // namespace
}  // namespace lr
