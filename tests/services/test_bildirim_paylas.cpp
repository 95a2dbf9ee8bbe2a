// Reminders, sharing, links, leaderboards and the settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "ServisFixture.h"
#include "services/BildirimKod.h"
#include "services/Paylas.h"
#include "services/PlayServis.h"

namespace lr::test {
namespace {

// Needs g.servis, so Hazirla() or Menu() must have run. The cast gives null if another kind of
// service is installed, and the result is dereferenced unchecked.
KayitliBildirim& Bildirimler(ServisOyunu& g) { return *dynamic_cast<KayitliBildirim*>(g.servis->bildirim.get()); }
KayitliPaylasim& Paylasimlar(ServisOyunu& g) { return *dynamic_cast<KayitliPaylasim*>(g.servis->paylasim.get()); }

TEST(Hatirlatma, ScheduledOnceADayAndPushedOnTheNextDay) {
  ServisOyunu g("TUR");
  g.Menu();
  auto& b = Bildirimler(g);
  ASSERT_EQ(b.liste.size(), 1u);
  // The order matters: the cancel comes before the schedule, so an earlier reminder cannot stay
  // beside the new one.
  EXPECT_EQ(b.olaylar, (std::vector<std::string>{"init", "cancel", "schedule"}));
  const ZamanliBildirim& z = b.liste[0];
  EXPECT_EQ(z.baslik, "HARF YAĞMURU");
  EXPECT_EQ(z.metin, "Hadi biraz Beyin Sporu yapalım :)");
  EXPECT_EQ(z.tekrar, 48 * 3600);
  EXPECT_EQ(z.veri, "Opened Notification");
  auto* k = g.H().GetScene().FindBehaviour<BildirimKod>();
  // The first one is due 24 hours after the start, while the repeat interval checked above is 48
  // hours.
  EXPECT_EQ(z.zaman, k->Simdi() + 24 * 3600);
  EXPECT_EQ(g.P().GetString("bldrmtrh", ""), "23 / 12 / 2026");

  // A second start on the same day schedules nothing.
  k->Start();
  // Still the three events of the first start: not even another init or cancel is recorded.
  EXPECT_EQ(b.olaylar.size(), 3u);
  // The next day: the pending one is cancelled and a new one made.
  g.H().TestClock()->Set(2026, 12, 24, 9);
  // Only the clock's date has changed since the start that did nothing. The same three events are
  // recorded again, which makes six, and the list still holds one reminder.
  k->Start();
  ASSERT_EQ(b.liste.size(), 1u);
  EXPECT_EQ(b.olaylar.size(), 6u);
  EXPECT_EQ(b.liste[0].zaman, k->Simdi() + 24 * 3600);
}

// "24 hours later" is the same time of day tomorrow on the player's clock,
// also when the clocks go forward in the night between.
TEST(Hatirlatma, TomorrowsReminderKeepsItsTimeOfDayAcrossADaylightSavingChange) {
  const char* eski = std::getenv("TZ");
  const std::string eskiTz = eski ? eski : "";
  setenv("TZ", "Europe/Berlin", 1);  // summer time starts on 28 March 2027
  tzset();
  ServisOyunu g;
  g.Menu();
  auto& b = Bildirimler(g);
  auto* k = g.H().GetScene().FindBehaviour<BildirimKod>();
  g.H().TestClock()->Set(2027, 3, 27, 20);
  k->Start();
  ASSERT_EQ(b.liste.size(), 1u);
  const int64_t due = b.liste[0].zaman;
  g.H().TestClock()->Set(2027, 3, 28, 19, 59);
  EXPECT_LT(k->Simdi(), due) << "due before 20:00 the next day";
  g.H().TestClock()->Set(2027, 3, 28, 20);
  EXPECT_EQ(k->Simdi(), due) << "due at 20:00 the next day";
  if (eski) setenv("TZ", eskiTz.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(Hatirlatma, SwitchingOffCancelsAndOnSchedulesNothingUntilTomorrow) {
  ServisOyunu g;
  g.Menu();
  auto& b = Bildirimler(g);
  g.H().Press("goBildirimBtn");
  EXPECT_TRUE(b.liste.empty());
  // The stored value is 1 for off and 0 for on. The default passed here and below is the opposite
  // of the expected value, so a missing key fails the test.
  EXPECT_EQ(g.P().GetInt("bildrm", 0), 1);
  EXPECT_TRUE(g.H().Visible("goBildirimKapali"));
  g.H().Press("goBildirimBtn");
  EXPECT_TRUE(b.liste.empty());
  EXPECT_EQ(g.P().GetInt("bildrm", 1), 0);
}

TEST(Hatirlatma, ScheduleFileRoundTripsAndSkipsBadLines) {
  std::vector<ZamanliBildirim> l = {{100, 3600, "A\tB", "c\nd", "Opened Notification"}};
  // Two bad lines follow the good one: one without tabs, and one with five fields but no numbers.
  // Tabs separate the fields, so a tab inside a title has to come back as a space.
  auto geri = BildirimleriOku(BildirimleriYaz(l) + "garbage\nx\ty\tz\tw\tv\n");
  ASSERT_EQ(geri.size(), 1u);
  EXPECT_EQ(geri[0].baslik, "A B");
  EXPECT_EQ(geri[0].zaman, 100);
}

TEST(Paylasim, FunFactThenTailAndOneSheetForTwoPresses) {
  ServisOyunu g;
  g.Menu();
  SceneObject* zarf = g.H().GetScene().Find("panelZarf");
  ASSERT_TRUE(zarf);
  zarf->Show();
  zarf->FindChild("txAciklama")->Text().Set("Honey never spoils.");
  g.H().Press("goPaylasBtn");
  g.H().Press("goPaylasBtn");
  g.H().RunFrames(80);
  auto& p = Paylasimlar(g);
  ASSERT_EQ(p.gonderilenler.size(), 1u);
  EXPECT_EQ(p.gonderilenler[0].metin, "Honey never spoils.\n\nLetter! Rain Game\nAndroid:\n " +
                                          VarsayilanAyarlar("ENG").Link("Letter Rain"));
  EXPECT_EQ(p.gonderilenler[0].baslik, "Letter Rain Game");
  EXPECT_FALSE(p.gonderilenler[0].whatsApp);
  EXPECT_FALSE(g.O().paylas->paylasiliyorMu);
}

TEST(Paylasim, ShareStaysInProgressUntilTheFocusReturns) {
  ServisOyunu g("TUR");
  g.Menu();
  // Pausing before the share stands for the player being in the other app. The in-progress flag
  // then stays up through the 80 frames.
  g.H().Eng().Pause(true);
  g.O().WhatsAppPaylasButon(1);
  g.H().RunFrames(80);
  auto& p = Paylasimlar(g);
  ASSERT_EQ(p.gonderilenler.size(), 1u);
  EXPECT_TRUE(p.gonderilenler[0].whatsApp);
  // rfind with position 0 matches at the very start only, so this is a "begins with" check.
  EXPECT_EQ(p.gonderilenler[0].metin.rfind("Beyni Aktif tutan", 0), 0u);
  EXPECT_TRUE(g.O().paylas->paylasiliyorMu);
  // A second share while the flag is up is dropped: the count below stays at one.
  g.O().paylas->PaylasButon(false);
  g.H().RunFrames(80);
  EXPECT_EQ(p.gonderilenler.size(), 1u);
  g.H().Eng().Pause(false);
  g.H().RunFrames(2);
  EXPECT_FALSE(g.O().paylas->paylasiliyorMu);
  EXPECT_EQ(g.P().GetInt("whatsappaylas", 0), 2);
}

TEST(Linkler, KeysAndOtherTexts) {
  ServisOyunu g;
  g.Menu();
  auto& acilan = g.H().OpenedLinks().opened;
  g.O().UrlAc("Politika");
  EXPECT_EQ(acilan.back(), VarsayilanAyarlar("ENG").Link("Politika"));
  g.O().UrlAc("https://example.com/x");
  EXPECT_EQ(acilan.back(), "https://example.com/x");
  g.O().YorumButon();
  EXPECT_EQ(acilan.back(), VarsayilanAyarlar("ENG").Link("Letter Rain"));
  g.O().paylas->FacebookPaylasButon();
  EXPECT_EQ(acilan.back(), VarsayilanAyarlar("ENG").Link("Facebook") + "/sharer/sharer.php?u=" +
                               UriKacis(VarsayilanAyarlar("ENG").Link("Letter Rain")));
}

TEST(Skorlar, FirstPressSignsInSecondReportsAndOpens) {
  ServisOyunu g;
  g.Hazirla();
  g.Sunucu().hesaplar["ayse@example.com"].sifre = "482913";
  g.Sunucu().hesaplar["bora@example.com"].skor["levels"] = 9;
  Veri v = VeriAt(30, 500);
  v.cicek[0] = 999;
  v.cicek[1] = 40;
  v.cicek[2] = 40;
  v.cicek[3] = 15;
  g.WriteSave(v);
  g.P().SetString("kaEMail", "ayse@example.com");
  g.P().SetString("kaPass", "482913");
  g.Menu();
  g.Kare(5);
  g.Sunucu().cagrilar.clear();
  g.H().Press("goRekorlarBtn");
  EXPECT_TRUE(g.Sunucu().cagrilar.empty());
  EXPECT_FALSE(g.H().Visible("panelRekorlar"));
  g.H().Press("goRekorlarBtn");
  g.Kare(3);
  EXPECT_EQ(g.Sunucu().cagrilar, (std::vector<std::string>{"score levels=30", "score coins=500", "score flowers=95"}));
  ASSERT_TRUE(g.H().Visible("panelRekorlar"));
  std::string ad = g.O().veri.oyuncuNo;
  std::erase(ad, '-');
  // Rows: rank, name (the player number; the player's own row marked) and score.
  EXPECT_EQ(g.H().Text("txRekorSira"), "1.\n2.");
  EXPECT_EQ(g.H().Text("txRekorAd"), ad + " (you)\n-") << "the display name is the player number";
  EXPECT_EQ(g.H().Text("txRekorSkor"), "30\n9");
  EXPECT_EQ(g.H().Text("txRekorListe"), "");
  EXPECT_EQ(g.H().Text("txRekorKendi"), "Your rank: 1   Score: 30");
  // The tab of the board shown stands out; the others are dimmed.
  for (int tablo : {0, 2}) {
    g.H().Press("btnRekorTablo" + std::to_string(tablo));
    g.Kare(2);
    for (int n = 0; n < 3; ++n) {
      const float a = g.H().GetScene().Find("btnRekorTablo" + std::to_string(n))->Image().color.a;
      if (n == tablo) EXPECT_EQ(a, 1.0f) << "the tab of board " << n;
      else EXPECT_LT(a, 0.6f) << "board " << tablo << " shown, tab " << n;
    }
  }
}

// A press before the automatic login has answered waits for that login
// instead of opening the account form (an account is stored), and every
// press that only signs in says so on screen.
TEST(Skorlar, APressBeforeTheAutomaticLoginSignsInAndSaysSo) {
  struct Case {
    const char* what;
    bool early;  // pressed while the automatic login is on its way
  };
  for (Case c : {Case{"before the login answered", true}, Case{"after the login answered", false}}) {
    ServisOyunu g;
    g.Hazirla();
    g.Sunucu().hesaplar["ayse@example.com"].sifre = "482913";
    g.WriteSave(VeriAt(30, 500));
    g.P().SetString("kaEMail", "ayse@example.com");
    g.P().SetString("kaPass", "482913");
    g.session->Boot();
    if (c.early) {
      ASSERT_TRUE(g.H().RunUntil([&] { return g.O().kayitServis && g.Kayit().girisSuruyorMu; }, 4000)) << c.what;
      g.H().Press("goRekorlarBtn");
      EXPECT_FALSE(g.H().Visible("panelEMailKayit")) << c.what << ": the account form, though an account is stored";
      EXPECT_EQ(g.H().Text("txUyari"), "Signing in to the leaderboards…") << c.what;
    }
    g.session->MenuyeKadar();
    g.O().panelPopup->Hide();
    g.Kare(5);
    if (!c.early) g.H().Press("goRekorlarBtn");
    EXPECT_TRUE(g.H().Visible("goUyari")) << c.what;
    EXPECT_EQ(g.H().Text("txUyari"), "Signed in: press the trophy again to see the leaderboards") << c.what;
    EXPECT_FALSE(g.H().Visible("panelRekorlar")) << c.what << ": the press that signs in opens nothing else";
    EXPECT_FALSE(g.H().Visible("panelEMailKayit")) << c.what;
    g.H().Press("goRekorlarBtn");
    g.Kare(3);
    EXPECT_TRUE(g.H().Visible("panelRekorlar")) << c.what << ": the next press";
  }
}

TEST(Skorlar, EachEditionUsesOnlyItsOwnKeys) {
  EXPECT_EQ(TabloKimligi("Level", "ENG", VarsayilanAyarlar("ENG")), "levels");
  EXPECT_EQ(TabloKimligi("Bölüm", "ENG", VarsayilanAyarlar("ENG")), "");
  EXPECT_EQ(TabloKimligi("Çiçek", "TUR", VarsayilanAyarlar("TUR")), "flowers");
  EXPECT_EQ(TabloKimligi("Coin", "TUR", VarsayilanAyarlar("TUR")), "");
  EXPECT_EQ(TabloKimligi("other", "TUR", VarsayilanAyarlar("TUR")), "");
}

TEST(AyarDosyasi, ReadsKnownKeysAndNamesTheBadLine) {
  ServisAyarlari a = VarsayilanAyarlar("ENG");
  std::string hata;
  EXPECT_TRUE(AyarMetniOku("# c\nserver = https://play.example.com\nnetwork1.fill = 0.25\nlink.ZEP = https://z\n", a, &hata));
  EXPECT_EQ(a.sunucu, "https://play.example.com");
  // 0.25 has an exact binary form, so comparing for equality works.
  EXPECT_EQ(a.ag1.doluluk, 0.25);
  EXPECT_EQ(a.Link("ZEP"), "https://z");
  EXPECT_FALSE(AyarMetniOku("title = x\nnetwork2.fill = 3\n", a, &hata));
  EXPECT_EQ(hata, "line 2: bad value for network2.fill");
  // The trailing slash must not be doubled when the page's path is added.
  SunucuDegistir(a, "http://127.0.0.1:9999/", "ENG");
  EXPECT_EQ(a.mesajSayfasi, "http://127.0.0.1:9999/lr-android");
}

TEST(AyarDosyasi, PasswordsGoOnlyOverHttpsOrToThisMachine) {
  // Plain http passes for this machine by address, by name or as IPv6, with or without a port or
  // path.
  for (const char* ok : {"https://play.example.com", "http://127.0.0.1:8640/v1", "http://localhost", "http://[::1]:80"})
    EXPECT_TRUE(GuvenliAdresMi(ok)) << ok;
  for (const char* no : {"http://play.example.com", "http://127.0.0.1.evil.com", "http://user@127.0.0.1", "ftp://x",
                         "http://127.0.0.2", "https://"})
    EXPECT_FALSE(GuvenliAdresMi(no)) << no;
}

}  // namespace
}  // namespace lr::test
