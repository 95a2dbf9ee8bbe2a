// The cards of a first start online: the save-game question and the
// message page's card take turns (one open at a time, the later one
// waits), the card opened last lies on top, and the question's SAVE opens
// the account panel at its choice between saving and opening a game.
#include <gtest/gtest.h>

#include "ServisFixture.h"
#include "progress/GeriTus.h"

namespace lr::test {
namespace {

// A page with a message (number 13) and the newest build `surum`.
std::string MesajSayfasi(int surum = 0) {
  std::string b = "+++ Link *\n==13\n==Welcome\n==Glad you are here\n==Read more\n==OPEN\n==https://example.com/news"
                  "\n==1\n==" + std::to_string(surum) + "\n==0\n==0\n==0\n==0\n==0";
  std::string s = "note\n#BASLANGIC#\n" + b + "\n=~=\nnone*none\n#BiTiS#\n";
  return s + std::string(1200 - s.size(), '.');
}

struct Kartlar : ::testing::Test {
  ServisOyunu g;
  void Baslat(bool mesajVar, int surum = 0, int level = 1) {
    g.Hazirla();
    g.WriteSave(VeriAt(level, 100));
    if (mesajVar) {
      WebReply r;
      r.ok = true, r.status = 200, r.body = MesajSayfasi(surum);
      g.H().TestWeb()->SetReply(VarsayilanAyarlar("ENG").mesajSayfasi, r);
    }
    g.Menu();
    g.Kare(5);
  }
  bool Acik(const char* ad) { return g.H().Visible(ad); }
  std::string Ustteki() { return AcikPanel(g.H().GetScene()); }
};

TEST_F(Kartlar, SaveOpensTheChoiceBetweenSavingAndOpeningAGame) {
  Baslat(false);
  ASSERT_TRUE(Acik("panelPopup"));
  EXPECT_EQ(g.O().txPopupBaslik->Text().text, "SAVE GAME");
  g.Saniye(1);
  ASSERT_TRUE(g.H().Press("popupButon"));
  g.Saniye(1);
  EXPECT_TRUE(Acik("panelEMailKayit"));
  EXPECT_TRUE(Acik("goKatdetAc")) << "the choice between SAVE MY GAME and OPEN MY GAME";
  EXPECT_FALSE(Acik("goKaydet")) << "the registration form opened straight away";
  EXPECT_FALSE(Acik("panelPopup"));
  // OPEN MY GAME reaches the login of a game saved on another device.
  ASSERT_TRUE(g.H().Press("btnOyunumuAc"));
  EXPECT_TRUE(Acik("goAc"));
}

TEST_F(Kartlar, TheSaveQuestionWaitsForTheMessageCardAndTheAccountPanelLiesOnTop) {
  Baslat(true);
  ASSERT_TRUE(Acik("panelMesajVar")) << "the message card";
  EXPECT_FALSE(Acik("panelPopup")) << "the save-game question lies over the message card";
  EXPECT_EQ(g.P().GetInt("kaSor", 0), 0) << "the question was not asked yet";
  ASSERT_TRUE(g.H().Press("btnMesajKapat"));
  g.Kare(2);
  ASSERT_TRUE(Acik("panelPopup")) << "the question's turn";
  EXPECT_EQ(g.P().GetInt("kaSor", 0), 1);
  g.Saniye(1);
  ASSERT_TRUE(g.H().Press("popupButon"));
  g.Saniye(1);
  EXPECT_EQ(Ustteki(), "panelEMailKayit");
  // A card opened over another one lies on top of it and takes the
  // touches, whichever of the two the scene lists first.
  Scene& sc = g.H().GetScene();
  g.O().MesajVarButon(false);
  EXPECT_EQ(Ustteki(), "panelMesajVar");
  EXPECT_TRUE(DokunulabilirMi(sc, sc.Find("btnMesajKapat")));
  EXPECT_FALSE(DokunulabilirMi(sc, sc.Find("btnOyunumuAc")));
  g.Kayit().EMailOyunKayitButon();
  EXPECT_EQ(Ustteki(), "panelEMailKayit");
  EXPECT_TRUE(DokunulabilirMi(sc, sc.Find("btnOyunumuAc")));
  EXPECT_FALSE(DokunulabilirMi(sc, sc.Find("btnMesajKapat")));
}

// English players are asked to update too; the notice takes its turn after
// the message card.
TEST_F(Kartlar, ANewerBuildAsksEnglishPlayersToUpdate) {
  Baslat(true, 62, 40);
  ASSERT_TRUE(Acik("panelMesajVar"));
  ASSERT_TRUE(g.H().Press("btnMesajKapat"));
  g.Kare(2);
  ASSERT_TRUE(Acik("panelPopup"));
  EXPECT_EQ(g.O().txPopupBaslik->Text().text, "New Version");
  EXPECT_EQ(g.O().txPopupButon->Text().text, "UPDATE");
  g.Saniye(1);
  g.O().PopupKapatButon();
  g.Saniye(1);
  ASSERT_TRUE(Acik("panelPopup")) << "then the save-game question";
  EXPECT_EQ(g.O().txPopupBaslik->Text().text, "SAVE GAME");
}

TEST_F(Kartlar, NoCardOpensOverTheBoard) {
  g.Hazirla();
  g.P().SetString("svytrh", "");  // nothing in the way of Play
  g.Menu();
  g.O().panelPopup->Hide();
  g.O().kaydetSorusuBekliyor = true;
  g.O().oyunModu = OyunModu::Oyunda;
  g.Saniye(2);
  EXPECT_FALSE(Acik("panelPopup")) << "a card over the board";
  g.O().oyunModu = OyunModu::Menu;
  g.Kare(2);
  EXPECT_TRUE(Acik("panelPopup")) << "back in the menu";
}

}  // namespace
}  // namespace lr::test

namespace lr::test {
namespace {

// Taps from a fresh install to the first trace: offline Play and closing
// the how-to panel; online the save-game question is the one tap more.
TEST(IlkIz, TapsFromAFreshInstallToTheFirstTrace) {
  for (const char* ed : {"ENG", "TUR"}) {
    for (bool cevrimici : {false, true}) {
      ServisOyunu g(ed);
      g.ayar.offline = !cevrimici;
      g.Menu();
      g.Kare(5);
      std::vector<std::string> dokunuslar;
      auto bas = [&](const char* ad) {
        ASSERT_TRUE(g.H().Press(ad)) << ed << ": " << ad;
        dokunuslar.push_back(ad);
        g.Saniye(1);
      };
      if (g.H().Visible("panelPopup")) bas("goPopupKapatBtn");
      bas("goPlayButon");
      g.Saniye(2);
      if (g.H().Visible("panelNasilOynanir")) bas("btnNasilKapat");
      ASSERT_TRUE(g.H().RunUntil([&] { return g.session->TahtaDurgunMu(); }, 4000));
      EXPECT_EQ(g.O().oyunModu, OyunModu::Oyunda) << ed;
      EXPECT_FALSE(g.O().bilgiEkraniMi) << ed << ": a panel still covers the board";
      EXPECT_EQ(dokunuslar.size(), cevrimici ? 3u : 2u) << ed << (cevrimici ? " online" : " offline");
      // The first trace is taken.
      const std::string yol = g.O().kalanKelimeNolar.front();
      const size_t once = g.O().kalanKelimeler.size();
      for (size_t i = 0; i + 1 < yol.size(); i += 2) {
        SceneObject* k = g.O().kutu[static_cast<size_t>((yol[i] - '0') * 10 + (yol[i + 1] - '0'))];
        i == 0 ? g.H().Touch(k) : g.H().Enter(k);
      }
      g.H().Release();
      g.Saniye(2);
      EXPECT_EQ(g.O().kalanKelimeler.size(), once - 1) << ed;
    }
  }
}

}  // namespace
}  // namespace lr::test
