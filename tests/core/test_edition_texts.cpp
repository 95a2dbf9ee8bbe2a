// What each edition writes on screen: Turkish as a Turkish editor writes it
// (no space before "!", "?" or ":", percentages as "%7"), English numbers as
// "78%", and a first start's note that no save exists yet kept for support
// but not shown as an error.
#include <gtest/gtest.h>

#include "../support/BoardFixture.h"
#include "extras/CicekKod.h"
#include "services/KayitServisKod.h"

namespace lr {
namespace {

using test::Game;

TEST(EditionTexts, MessagesHaveNoSpaceBeforeTheirPunctuation) {
  for (const char* ed : {"TUR", "ENG"}) {
    Game g(ed);
    g.StartToMenu();
    for (size_t i = 0; i < g.O().sYaz.size(); ++i)
      for (const char* bad : {" !", " ?", " :"})
        EXPECT_EQ(g.O().sYaz[i].find(bad), std::string::npos) << ed << " sYaz[" << i << "] \"" << g.O().sYaz[i] << "\"";
  }
}

// A Turkish ordinal is the number, a full stop and a space: "7. Bölüm".
TEST(EditionTexts, LevelLabelsReadAsEachEditionWritesThem) {
  for (auto [ed, menu] : {std::pair{"TUR", "1. Bölüm"}, std::pair{"ENG", "Level 1"}}) {
    test::Board b(ed);
    b.Open("1*34WINTER*ICE031119*FIRE02010917*SCARF0008101816");
    EXPECT_EQ(b.H().Text("bolumTx"), menu) << ed;
    EXPECT_EQ(b.H().Text("bolumMenuTx"), menu) << ed;
  }
}

TEST(EditionTexts, PercentagesVersionPlaceholdersAndOfflineInTheEditionsLanguage) {
  struct Case {
    const char* ed;
    const char* loading;  // the loading text's last line at 78 %
    const char* gauge;    // the extra-word gauge at 7 %
    const char* version;
    const char* mail;
    const char* password;
    const char* offline;
  };
  for (Case c : {Case{"TUR", "%78", "%7 TAMAMLANDI", "SÜRÜM 2.20", "e-posta", "şifre", "ÇEVRİMDIŞI"},
                 Case{"ENG", "78%", "7% COMPLETED", "VERSION 1.58", "e-mail", "password", "OFFLINE"}}) {
    test::Board b(c.ed);
    b.ayar.offline = true;
    b.Make();
    b.session->Boot();
    ASSERT_TRUE(b.H().RunUntil([&] { return b.O().fYuklendi >= 78; }, 4000)) << c.ed;
    b.O().fYuklendi = 77.99f;
    b.H().RunFrames(1);
    const std::string yukleniyor = b.H().Text("txYukleniyor");
    EXPECT_EQ(yukleniyor.substr(yukleniyor.rfind('\n') + 1), c.loading) << c.ed;
    b.session->MenuyeKadar();
    EXPECT_EQ(b.H().Text("txSurumYazi"), c.version) << c.ed;
    EXPECT_EQ(b.O().kayitServis->inEMailKaydet->Input().placeholder, c.mail) << c.ed;
    EXPECT_EQ(b.O().kayitServis->inEMailAc->Input().placeholder, c.mail) << c.ed;
    EXPECT_EQ(b.O().kayitServis->inSifre->Input().placeholder, c.password) << c.ed;
    b.O().cicekKod->DamlaButon(0);
    b.H().RunGameSeconds(1);
    EXPECT_EQ(b.H().Text("txSulaReklamGeriSay"), c.offline) << c.ed;
    b.O().cicekKod->CiceklerimKapatButon();
    b.H().RunGameSeconds(1);
    b.Open("1*34WINTER*ICE031119*FIRE02010917*SCARF0008101816");
    b.O().veri.ibreW = 14;  // 7 % of the 200 that pay
    b.O().imIbre->Image().fill = 0.07f;
    b.H().RunGameSeconds(1);
    std::string gauge = b.H().Text("txYuzdeEkstraKelime");
    gauge.erase(0, gauge.find_first_not_of(' '));
    EXPECT_EQ(gauge, c.gauge) << c.ed;
  }
}

TEST(EditionTexts, AFirstStartsNoSaveNoteIsKeptButNotShown) {
  for (const char* ed : {"ENG", "TUR"}) {
    Game g(ed);
    g.StartToMenu();
    EXPECT_EQ(g.ErrorLabel(), "* Backup!\n") << ed << ": the note stays for support";
    // The panel shows again for a content reload; the note still hides.
    g.O().goYukleniyor->Show();
    g.O().fYuklendi = 30;
    g.H().RunFrames(1);
    EXPECT_FALSE(g.O().txYuklemeHata->ActiveInHierarchy()) << ed << ": shown as an error on a first start";
  }
  // A save that cannot be read is an error: shown.
  Game g("ENG");
  files::WriteAll(g.SaveFile(), "not a save");
  g.Make();
  g.session->Boot();
  g.H().RunFrames(2);
  EXPECT_TRUE(g.O().txYuklemeHata->ActiveInHierarchy());
  EXPECT_NE(g.ErrorLabel().find("Data read Error"), std::string::npos);
}

}  // namespace
}  // namespace lr
