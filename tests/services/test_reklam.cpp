// Rewarded videos: the time lock, the network of each attempt, the offline
// paths, the payment of a watched video and the house-ad button.
#include <gtest/gtest.h>

#include "ServisFixture.h"

namespace lr::test {
namespace {

class Reklam : public ::testing::Test {
 protected:
  void SetUp() override { g.Menu(); }
  // Closes the video card once its countdown has run (watched) or at once.
  void KartKapat() {
    g.Kare(2);
    g.H().Press("btnVideoKapat");
    g.Kare(3);
  }
  bool KartAcik() { return g.H().Visible("panelVideo"); }
  ServisOyunu g;
};

TEST_F(Reklam, TimeLockAfterARewardIs55Seconds) {
  g.O().panelOyun->Show();
  g.Reklam().OdulVer();  // a reward paid now
  g.O().panelPopup->Hide();
  g.Saniye(54);
  const int once = g.Reklam().iOdulRekSay;
  g.Reklam().OdulReklamGoster(0);
  EXPECT_EQ(g.Balon(), g.O().sYaz[30]);
  EXPECT_EQ(g.Reklam().iOdulRekSay, once) << "a locked request makes no attempt";
  g.BalonKapat();
  // 54 + 1.05 = 55.05 seconds since the reward, just past the lock; the refused request in between
  // did not start it again.
  g.Saniye(1.05);
  g.Reklam().OdulReklamGoster(0);
  EXPECT_EQ(g.Reklam().iOdulRekSay, once + 1);
  EXPECT_TRUE(KartAcik());
}

TEST_F(Reklam, RequestWithoutVideoLocksFor15SecondsButNotTheEnvelope) {
  g.servis->ag1->Ayar().doluluk = 0;
  g.servis->ag2->Ayar().doluluk = 0;
  g.Reklam().odulReklam = false;
  g.Reklam().iOdulRekSay = 3;  // the next attempt goes to the first network
  g.Reklam().OdulReklamGoster(3);
  g.Kare(3);
  g.Saniye(10);
  const int once = g.Reklam().iOdulRekSay;
  g.Reklam().OdulReklamGoster(3);
  EXPECT_EQ(g.Reklam().iOdulRekSay, once) << "refused 10 s later";
  g.Reklam().OdulReklamGoster(4);
  EXPECT_EQ(g.Reklam().iOdulRekSay, once + 1) << "the envelope's request is never locked";
  // This makes 25.1 seconds since the first empty request and 15.1 since the envelope's, so the
  // lock has run out whichever of the two it counts from.
  g.Saniye(15.1);
  g.Reklam().OdulReklamGoster(3);
  EXPECT_EQ(g.Reklam().iOdulRekSay, once + 2);
}

// The attempt number decides: those that leave 2 when divided by 3 go to network "2". Each card is
// closed before the next request, and closing it without a reward sets no lock here, so the eight
// follow one another without a wait.
TEST_F(Reklam, AttemptsTwoFiveAndEightGoToTheSecondNetwork) {
  for (int i = 0; i < 8; ++i) {
    g.Reklam().OdulReklamGoster(2);
    g.Kare(3);
    ASSERT_TRUE(KartAcik()) << "attempt " << i + 1;
    KartKapat();
  }
  EXPECT_EQ(g.Reklam().gosterimler, (std::vector<std::string>{"1", "2", "1", "1", "2", "1", "1", "2"}));
}

TEST_F(Reklam, SecondNetworkFreezesTheGameUntilItsShowEnds) {
  // One attempt already counted makes the next one the second, which is the second network's.
  g.Reklam().iOdulRekSay = 1;
  g.Reklam().OdulReklamGoster(2);
  g.Kare(3);
  ASSERT_TRUE(KartAcik());
  EXPECT_EQ(g.H().Eng().timeScale, 0.0f);
  KartKapat();
  EXPECT_EQ(g.H().Eng().timeScale, 1.0f);
}

TEST_F(Reklam, WatchedVideoPaysTheWatchAmountOnlyWhenClaimed) {
  struct Durum {
    int coins;
    const char* shown;
  };
  for (Durum d : {Durum{150, "+15"}, Durum{250, "+10"}}) {
    ServisOyunu o;
    o.Hazirla();
    o.WriteSave(VeriAt(3, d.coins));
    o.Menu();
    o.O().panelPopup->Hide();
    o.Reklam().OdulReklamGoster(0);
    o.Kare(2);
    ASSERT_TRUE(o.H().Visible("panelVideo"));
    o.H().RunFrames(6 * 40);  // the countdown runs out: the reward is earned
    // and shown at once, with no X to press first.
    EXPECT_FALSE(o.H().Visible("panelVideo"));
    o.Kare(30);
    EXPECT_TRUE(o.H().Visible("panelPopup"));
    EXPECT_EQ(o.O().txPopup->Text().text.rfind(d.shown, 0), 0u) << o.O().txPopup->Text().text;
    EXPECT_EQ(o.O().veri.Coins(), d.coins) << "nothing paid before the claim button";
  }
}

TEST_F(Reklam, ClosingEarlyOrFailingToOpenPaysNothing) {
  g.O().panelOyun->Show();
  g.O().panelPopup->Hide();
  g.Reklam().OdulReklamGoster(0);
  g.Kare(10);
  g.H().Press("btnVideoKapat");
  g.Kare(5);
  EXPECT_FALSE(g.O().panelPopup->ActiveSelf());

  g.servis->ag1->Ayar().acilmaHatasi = 1;
  // Puts the last reward far in the past. A locked request answers with the same sYaz[30] as a
  // video that fails to open, so the lock has to be out of the way for the bubble below to prove
  // the failure.
  g.Reklam().fSonOdulRek = -100;
  g.Reklam().iOdulRekSay = 2;  // the next attempt is the first network's
  g.Kare(3);
  g.Reklam().OdulReklamGoster(0);
  g.Kare(3);
  EXPECT_FALSE(KartAcik());
  EXPECT_EQ(g.Balon(), g.O().sYaz[30]);
  EXPECT_FALSE(g.O().panelPopup->ActiveSelf());
}

// Offline, the kind picks the answer: 1, asked with panelCiceklerim open, and 4 bring up the
// connection panel, while 3 gets a bubble. None of them counts as an attempt.
TEST_F(Reklam, OfflinePathsByKind) {
  g.H().TestNetwork()->Set(Reachability::None);
  g.O().panelOyun->Show();
  SceneObject* bahce = g.H().GetScene().Find("panelCiceklerim");
  SceneObject* hata = g.H().GetScene().Find("panelBaglantiHata");
  ASSERT_TRUE(hata);
  if (bahce) {
    bahce->Show();
    g.Reklam().OdulReklamGoster(1);
    EXPECT_TRUE(hata->ActiveSelf());
    bahce->Hide();
    // Hidden again, or the check after kind 3 would find it still open.
    hata->Hide();
  }
  g.Reklam().OdulReklamGoster(3);
  EXPECT_EQ(g.Balon(), g.O().sYaz[29]);
  EXPECT_FALSE(hata->ActiveSelf());
  g.Reklam().OdulReklamGoster(4);
  EXPECT_TRUE(hata->ActiveSelf());
  EXPECT_EQ(g.Reklam().iOdulRekSay, 0);
}

// For TUR the last three digits must be strictly above rekno to give set A: 501 against 500 is A,
// 499 is B, and 998 against 998 is B. A tail that is no number, such as x9z, falls to B. ENG is
// not split.
TEST(ReklamBirimi, ReknoSplitsTurkishPlayersByTheirTail) {
  struct Satir {
    const char* dil;
    const char* no;
    int rekno;
    const char* set;
  } tablo[] = {
      {"TUR", "QWE-123-499", 500, "B"}, {"TUR", "QWE-123-501", 500, "A"}, {"TUR", "QWE-123-100", 0, "A"},
      {"TUR", "QWE-123-998", 998, "B"}, {"TUR", "ABC-000-000", 0, "B"},   {"TUR", "QWE-123-x9z", 0, "B"},
      {"ENG", "QWE-123-501", 500, "ENG"}, {"ENG", "QWE-123-100", 999, "ENG"},
  };
  for (const Satir& s : tablo) EXPECT_EQ(OdulBirimiSec(s.dil, s.no, s.rekno), s.set) << s.dil << " " << s.no;
}

TEST(ReklamButonu, HiddenBelowLevel15AndAdvancesFromTheStoredRow) {
  for (int level : {14, 15}) {
    ServisOyunu g("TUR");
    g.Hazirla();
    g.WriteSave(VeriAt(level, 100));
    g.P().SetInt("rekNo", 1);
    g.Menu();
    auto* b = g.H().GetScene().FindBehaviour<ReklamButonKod>();
    ASSERT_TRUE(b);
    EXPECT_EQ(g.H().Visible("goRekButon"), level >= 15);
    // The stored 1 has moved on to 2 at the start, even at level 14 where the button is hidden. A
    // press stores the row shown, 2, and goes on to 0, so the rows wrap round.
    EXPECT_EQ(b->iRekNo, 2);
    EXPECT_EQ(g.H().Text("txRekOyunIsim"), "KELİME OYUNU\nZEP");
    if (level == 15) {
      g.H().Press("goRekButon");
      EXPECT_EQ(g.P().GetInt("rekNo", -1), 2);
      EXPECT_EQ(b->iRekNo, 0);
      ASSERT_FALSE(g.H().OpenedLinks().opened.empty());
    }
  }
}

}  // namespace
}  // namespace lr::test
