// The cloud save account: applying or uploading after a login, the change
// code, the local refusals, the error texts, the password at rest.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ServisFixture.h"
#include "engine/Files.h"

namespace lr::test {
namespace {

// The account's record in most login tests. Its 900 minutes are what the device's own minutes are
// set above or below to choose between uploading and applying.
Istatistikler Kayit120() {
  return {{"Bolum", 120}, {"Jeton", 3400}, {"RastgeleBolum", 7}, {"BonusBolum", 12},
          {"CicekToplam", 5000}, {"Dakika", 900}};
}

// Kur prepares the service and the device and then starts the game, so a remembered account logs
// in during Kur itself. Tests without one call ElleGiris afterwards. What reached the service is
// read from its recorded calls.
class Hesap : public ::testing::Test {
 protected:
  // An account on the service with these statistics, and the device's save.
  void Kur(const Istatistikler& kayit, Veri cihaz, bool hatirla) {
    // Has to come first: Sunucu() reads the services that this call installs.
    g.Hazirla();
    auto& h = g.Sunucu().hesaplar["ayse@example.com"];
    h.sifre = "482913";
    for (auto& [k, v] : kayit) h.istatistik[k] = v;
    // The save and the remembered login are written before Menu(), which boots the session.
    g.WriteSave(cihaz);
    if (hatirla) {
      g.P().SetString("kaEMail", "ayse@example.com");
      g.P().SetString("kaPass", "482913");  // in the clear, as an older build kept it
    }
    g.Menu();
    // Gives the login and the answers that follow it a few frames to arrive.
    g.Kare(5);
  }
  // Logs in as a player would, through the account panel and its form, and then runs frames for
  // the answer.
  void ElleGiris(const std::string& e, const std::string& s) {
    g.Kayit().EMailOyunKayitButon();
    g.Kayit().OyunumuAcButon();
    g.Kayit().inEMailAc->Input().text = e;
    g.Kayit().inSifre->Input().text = s;
    g.Kayit().EMailKayitAcButon(1);
    g.Kare(5);
  }
  // Keeps the recorded calls that begin with "stats", so logins and other requests do not disturb
  // the upload checks.
  std::vector<std::string> Istatistikler() {
    std::vector<std::string> out;
    for (auto& c : g.Sunucu().cagrilar)
      if (c.rfind("stats", 0) == 0) out.push_back(c);
    return out;
  }
  ServisOyunu g;
};

TEST_F(Hesap, ManualFirstLoginAppliesALevel120RecordWithItsNotice) {
  Kur(Kayit120(), VeriAt(1, 100), false);
  // The game panel is opened first so that the checks below can see the applied record bring the
  // player back to the menu.
  g.O().panelOyun->Show();
  ElleGiris("ayse@example.com", "482913");
  const Veri& v = g.O().veri;
  EXPECT_EQ(v.Level(), 120);
  EXPECT_EQ(v.Coins(), 3400);
  EXPECT_EQ(v.bonusBolum, 12);
  EXPECT_EQ(v.cicek[0], 5000);
  EXPECT_EQ(v.dakika, 900);
  EXPECT_TRUE(g.H().Visible("goKayitUygulandiPanel"));
  EXPECT_EQ(g.H().Text("txKayUygAciklamasi"), "The saved game is loaded;\n\nLevel: 120\nCoins: 3400\nGrowth: 5000");
  EXPECT_TRUE(g.O().panelMenu->ActiveSelf());
  EXPECT_FALSE(g.O().panelOyun->ActiveSelf());
  EXPECT_EQ(g.Kayit().iKayitAcilisModu, 0);
  EXPECT_EQ(g.P().GetString("kaEMail", ""), "ayse@example.com");
}

TEST_F(Hesap, AutomaticLoginAheadOfTheRecordUploadsInstead) {
  Veri cihaz = VeriAt(130, 999);
  // 1000 minutes against the record's 900 puts the device ahead, so its values are uploaded and
  // not replaced.
  cihaz.dakika = 1000;
  Kur(Kayit120(), cihaz, true);
  EXPECT_EQ(g.Kayit().iBaglantiMod, 2);
  EXPECT_EQ(g.O().veri.Level(), 130);
  EXPECT_FALSE(g.H().Visible("goKayitUygulandiPanel"));
  auto s = Istatistikler();
  ASSERT_EQ(s.size(), 1u);
  // The coins are read from the running game because they need not still be the 999 of the save.
  EXPECT_EQ(s[0], "stats Bolum=130 Jeton=" + std::to_string(g.O().veri.Coins()) +
                      " RastgeleBolum=0 BonusBolum=1 VersiyonNo=61 CicekToplam=0 Dakika=1000");
}

TEST_F(Hesap, AutomaticLoginBehindInMinutesAppliesWithoutNotice) {
  Veri cihaz = VeriAt(130, 999);
  // 10 minutes against 900 puts the device behind, so the record's coins and minutes are taken.
  // The level is the exception: of 130 and 120 the higher one is kept.
  cihaz.dakika = 10;
  Kur(Kayit120(), cihaz, true);
  EXPECT_EQ(g.O().veri.Level(), 130) << "the higher level stays";
  EXPECT_EQ(g.O().veri.Coins(), 3400);
  EXPECT_EQ(g.O().veri.dakika, 900);
  EXPECT_FALSE(g.H().Visible("goKayitUygulandiPanel"));
}

TEST_F(Hesap, LevelTwoNeverUploads) {
  Veri cihaz = VeriAt(2, 100);
  // Many minutes against an empty record, so being behind cannot be the reason that nothing is
  // uploaded.
  cihaz.dakika = 5000;
  Kur({}, cihaz, true);
  ASSERT_EQ(g.Kayit().iBaglantiMod, 2);
  g.Kayit().SetStats(true);
  g.Kare(3);
  EXPECT_TRUE(Istatistikler().empty());
}

// Each decimal digit of the code picks one field: the ones take the level, the tens the bonus, the
// hundreds the coins and the ten-thousands the flowers. So 321 takes level 120, bonus 12 and 3400
// coins, 50321 adds the 5000 flowers, and 300 takes the coins alone. A coins value of -1 in the
// table means that they must not be taken over.
TEST_F(Hesap, ChangeCodeDigitsPickTheFieldsAndAreAcknowledged) {
  struct Satir {
    int kod;
    int level, bonus, coins, cicek;
  } tablo[] = {{321, 120, 12, 3400, 0}, {50321, 120, 12, 3400, 5000}, {300, 40, 1, 3400, 0}, {1, 120, 1, -1, 0}};
  for (const Satir& t : tablo) {
    // Every row needs a fresh game and service; the fixture's g would carry the previous row's
    // save along.
    ServisOyunu o;
    o.Hazirla();
    auto& h = o.Sunucu().hesaplar["ayse@example.com"];
    h.sifre = "482913";
    for (auto& [k, v] : Kayit120()) h.istatistik[k] = v;
    h.istatistik["Degisim"] = t.kod;
    Veri cihaz = VeriAt(40, 777);
    // Far above the record's 900 minutes, so what is taken over comes from the code and not from
    // the device being behind.
    cihaz.dakika = 5000;
    o.WriteSave(cihaz);
    o.P().SetString("kaEMail", "ayse@example.com");
    o.P().SetString("kaPass", "482913");
    o.Menu();
    o.Kare(5);
    const Veri& v = o.O().veri;
    EXPECT_EQ(v.Level(), t.level) << t.kod;
    EXPECT_EQ(v.bonusBolum, t.bonus) << t.kod;
    if (t.coins >= 0) EXPECT_EQ(v.Coins(), t.coins) << t.kod;
    else EXPECT_LT(v.Coins(), 1000) << t.kod << ": the coins are not taken over";
    EXPECT_EQ(v.cicek[0], t.cicek) << t.kod;
    // Acknowledging means writing the code back as 0, which happens only after a delay.
    EXPECT_EQ(h.istatistik["Degisim"], t.kod) << "not acknowledged before 3 seconds";
    o.Saniye(3.1);
    o.Kare(3);
    EXPECT_EQ(h.istatistik["Degisim"], 0) << t.kod;
    // The first write holds the acknowledgement alone, with no other statistics. The lr:: is
    // needed because the plain name means the fixture's method here.
    EXPECT_EQ(o.Sunucu().yazilanlar.front(), (lr::Istatistikler{{"Degisim", 0}}));
  }
}

TEST_F(Hesap, RepeatedStatisticsAnswerAppliesOnce) {
  Veri cihaz = VeriAt(40, 777);
  cihaz.dakika = 5000;
  Kur({{"Bolum", 120}, {"Dakika", 900}}, cihaz, true);
  // A stale copy of an earlier download arrives again: nothing is applied.
  g.Kayit().iiiDegisim = 0;
  g.Sunucu().hesaplar["ayse@example.com"].istatistik["Degisim"] = 321;
  // Both requests are made before any frame runs, so two answers carrying the same code are on
  // their way together.
  g.Kayit().GetStats();
  g.Kayit().GetStats();  // the first answer is now stale
  g.Kare(5);
  g.Saniye(3.1);
  g.Kare(3);
  int onay = 0;
  for (auto& l : g.Sunucu().yazilanlar)
    if (l == lr::Istatistikler{{"Degisim", 0}}) ++onay;
  // Applying twice would show up as a second acknowledgement.
  EXPECT_EQ(onay, 1);
}

TEST_F(Hesap, LocalRefusalsSendNothing) {
  Kur({}, VeriAt(1, 100), false);
  // Cleared after the start so that the final check covers the two refused forms alone.
  g.Sunucu().cagrilar.clear();
  g.Kayit().EMailOyunKayitButon();
  g.Kayit().OyunumuKaydetButon();
  g.Kayit().inEMailKaydet->Input().text = "a@b";
  g.Kayit().EMailKaydetButon();
  EXPECT_EQ(g.H().Text("txKaydetHata"), "Invalid email address");
  // Four digits where a registered password has six: refused on the device before a login is sent.
  ElleGiris("ayse@example.com", "4829");
  EXPECT_EQ(g.H().Text("txAcHata"), "Invalid email or password");
  EXPECT_TRUE(g.Sunucu().cagrilar.empty());
}

TEST_F(Hesap, TheBoardsShowAnAccountUnderTheNameItFirstGot) {
  // Signing in names an unnamed account after this device's player number;
  // an account another device already named keeps its name on every board.
  struct Satir {
    const char* onceki;
    const char* sonra;
  } tablo[] = {{"", "QWE123456"}, {"ZXC987654", "ZXC987654"}};
  for (const Satir& t : tablo) {
    ServisOyunu o;
    o.Hazirla();
    auto& h = o.Sunucu().hesaplar["ayse@example.com"];
    h.sifre = "482913";
    h.ad = t.onceki;
    Veri cihaz = VeriAt(40, 777);
    cihaz.oyuncuNo = "QWE-123-456";
    o.WriteSave(cihaz);
    o.P().SetString("kaEMail", "ayse@example.com");
    o.P().SetString("kaPass", "482913");
    o.Menu();
    o.Kare(5);
    ASSERT_EQ(o.Kayit().iBaglantiMod, 2) << t.onceki;
    EXPECT_EQ(o.Sunucu().hesaplar["ayse@example.com"].ad, t.sonra) << "account named '" << t.onceki << "' before";
  }
}

TEST_F(Hesap, RegistrationMakesASecurePasswordAndKeepsItEncrypted) {
  Kur({}, VeriAt(1, 100), false);
  g.Kayit().EMailOyunKayitButon();
  g.Kayit().OyunumuKaydetButon();
  g.Kayit().inEMailKaydet->Input().text = "bora@example.com";
  g.Kayit().EMailKaydetButon();
  g.Kare(5);
  const std::string sifre = g.Sunucu().hesaplar["bora@example.com"].sifre;
  ASSERT_EQ(sifre.size(), 6u);
  // The lower bound rules out a leading zero, so the number has six digits in any notation.
  EXPECT_GE(std::stoi(sifre), 100000);
  EXPECT_EQ(g.H().Text("txSifre"), sifre);
  EXPECT_EQ(g.Kayit().iBaglantiMod, 2);
  const std::string kayitli = g.P().GetString("kaPass", "");
  // The stored text carries a marker in front and must not contain the password; KayitliSifre()
  // has to give the original back.
  EXPECT_EQ(kayitli.rfind("enc1:", 0), 0u);
  EXPECT_EQ(kayitli.find(sifre), std::string::npos);
  EXPECT_EQ(g.Kayit().KayitliSifre(), sifre);
  struct stat st {};
  ASSERT_EQ(stat(files::Join(g.dir.path(), "device.key").c_str(), &st), 0);
  // The key file may be read and written by its owner only. The mask removes the file type bits
  // from st_mode.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Registering the same address again.
  g.Kayit().EMailOyunKayitButon();
  g.Kayit().OyunumuKaydetButon();
  g.Kayit().inEMailKaydet->Input().text = "bora@example.com";
  g.Kayit().EMailKaydetButon();
  g.Kare(5);
  EXPECT_EQ(g.H().Text("txKaydetHata"), "Email address not available");
}

TEST_F(Hesap, PasswordFoundInTheClearIsMoved) {
  Kur({}, VeriAt(1, 100), true);
  EXPECT_EQ(g.Kayit().iBaglantiMod, 2) << "the old password still logs in";
  // The login that succeeded also rewrote the stored password in the marked form.
  EXPECT_EQ(g.P().GetString("kaPass", "").rfind("enc1:", 0), 0u);
}

TEST_F(Hesap, OfflineLoginFailsAtOnceWithTheConnectionText) {
  Kur({}, VeriAt(1, 100), false);
  // The network goes away after the start, so the manual login is the first thing to meet it.
  g.H().TestNetwork()->Set(Reachability::None);
  g.Sunucu().cagrilar.clear();
  ElleGiris("ayse@example.com", "482913");
  EXPECT_EQ(g.H().Text("txAcHata"), "Connection error");
  EXPECT_FALSE(g.H().Visible("goBekle"));
  EXPECT_TRUE(g.Sunucu().cagrilar.empty());
}

TEST(HataMetni, TableRunsInOrder) {
  struct Satir {
    const char* mesaj;
    int tur;
    bool tr;
    const char* yazi;
    int64_t bekle = 0;
  } tablo[] = {
      {"", 2, false, "Connection error"},
      {"Invalid input", 1, true, "Geçersiz e-mail adresi!"},
      {"Invalid input", 2, true, "Geçersiz e-mail ya da şifre!"},
      {"Email address not available", 1, true, "Bu e-mail ile daha önce başka bir kayıt yapılmış"},
      {"User not found", 2, false, "User not found"},
      {"User not found", 3, true, "Geçersiz ya da kayıtlı olmayan e-mail adresi!"},
      // The rate limit's own text, the wait from Retry-After in whole minutes rounded up.
      {"Too many attempts, try again later", 2, false, "Too many attempts. Try again in 15 minutes.", 900},
      {"Too many attempts, try again later", 2, true, "Çok fazla deneme. 15 dakika sonra tekrar deneyin.", 900},
      {"Too many attempts, try again later", 2, true, "Çok fazla deneme. 2 dakika sonra tekrar deneyin.", 61},
      {"Too many attempts, try again later", 1, false, "Too many attempts. Try again in 60 minutes.", 3600},
      {"Too many attempts, try again later", 3, true, "Çok fazla deneme. 60 dakika sonra tekrar deneyin.", 3600},
      {"Too many attempts, try again later", 2, false, "Too many attempts. Try again in 1 minutes.", 0},
  };
  for (const Satir& s : tablo)
    EXPECT_EQ(HataYazisi(s.mesaj, s.tur, s.tr, s.bekle), s.yazi) << s.mesaj << " " << s.tur << " " << s.bekle;
}

TEST(CicekDagitimi, FillsInOrderUpToEachCapacity) {
  std::array<int32_t, 51> c{};
  c[0] = 77;
  c[50] = 9;
  c[5] = 300;
  // 25 flowers with room for 10 in each of the first three slots give 10, 10 and 5. The old 300 in
  // slot 5 is overwritten with 0, while slots 0 and 50 are left alone.
  CicekDagit(c, 25, [](int n) { return n <= 3 ? 10 : 1000; });
  EXPECT_EQ(c[1], 10);
  EXPECT_EQ(c[2], 10);
  EXPECT_EQ(c[3], 5);
  EXPECT_EQ(c[4], 0);
  EXPECT_EQ(c[5], 0) << "later flowers get nothing";
  EXPECT_EQ(c[0], 77);
  EXPECT_EQ(c[50], 9);
}

}  // namespace
}  // namespace lr::test
