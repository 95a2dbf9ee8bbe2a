// --offline: the device reports no network and nothing else changes; the
// session keeps the desktop's services (its reminders are scheduled in the
// data folder), and only a session on scripted web replies gets the test
// doubles.
#include <gtest/gtest.h>

#include <typeinfo>

#include "../engine/temp_dir.h"
#include "app/Oyun.h"
#include "engine/Files.h"
#include "services/Servisler.h"

namespace lr {
namespace {

TEST(Offline, OnlyTheNetworkIsGoneAndRemindersAreStillScheduled) {
  test::TempDir dir;
  OyunAyarlari ayar;
  ayar.dataDir = dir.path();
  ayar.offline = true;
  ayar.realNetwork = true;  // as the program runs
  OyunOturumu oturum(ayar);
  ASSERT_TRUE(oturum.Ok()) << oturum.Error();
  ASSERT_TRUE(oturum.MenuyeKadar());
  Engine& e = oturum.Backend().Eng();
  EXPECT_FALSE(e.Net().Online());
  auto servisler = ServisleriAl(e, "ENG");
  EXPECT_EQ(typeid(*servisler->bildirim), typeid(MasaustuBildirim));
  EXPECT_EQ(typeid(*servisler->paylasim), typeid(MasaustuPaylasim));
  ASSERT_EQ(servisler->bildirim->Bekleyenler().size(), 1u);
  auto kayit = files::ReadAll(files::Join(dir.path(), "reminders.tsv"));
  ASSERT_TRUE(kayit.has_value());
  EXPECT_NE(kayit->find("LETTER RAIN"), std::string::npos);
  oturum.Backend().Eng().Quit();
}

TEST(Offline, ASessionOnScriptedRepliesGetsTheTestDoubles) {
  OyunAyarlari ayar;
  ayar.memoryOnly = true;
  ayar.realNetwork = false;
  OyunOturumu oturum(ayar);
  ASSERT_TRUE(oturum.Ok()) << oturum.Error();
  auto servisler = ServisleriAl(oturum.Backend().Eng(), "ENG");
  EXPECT_NE(servisler->Sahte(), nullptr);
  EXPECT_EQ(typeid(*servisler->bildirim), typeid(KayitliBildirim));
  EXPECT_NE(oturum.Backend().TestWeb(), nullptr);
  // The session's root holds what it handed down: these services and the
  // paths found from the data root.
  EXPECT_EQ(oturum.Kok().cevrimici, servisler);
  EXPECT_EQ(oturum.Kok().sahneDosyasi, files::Join(files::DataRoot(), "scene/scene.json"));
  EXPECT_EQ(oturum.Kok().icerikKlasoru, files::Join(files::DataRoot(), "content"));
  EXPECT_EQ(oturum.Kok().motor.prefs, &oturum.Backend().Pref());
}

// What the composition root hands a session is what it uses: the paths come
// from the data root it is given, the online services get the settings it
// is given (no setting of the process's own).
TEST(Offline, ASessionTakesTheDataRootAndSettingsItIsHanded) {
  OyunAyarlari ayar;
  ayar.memoryOnly = true;
  ayar.realNetwork = false;
  ayar.dataRoot = "/nonexistent/letterrain-data";
  OyunOturumu yoksa(ayar);
  EXPECT_FALSE(yoksa.Ok());
  EXPECT_EQ(yoksa.Error(), "cannot read the scene description /nonexistent/letterrain-data/scene/scene.json");
  EXPECT_EQ(yoksa.Kok().icerikKlasoru, "/nonexistent/letterrain-data/content");

  ayar.dataRoot = files::DataRoot();
  ServisAyarlari cevrimici = VarsayilanAyarlar("ENG");
  cevrimici.mesajSayfasi = "http://127.0.0.1:9/messages";
  ayar.cevrimiciAyarlar = cevrimici;
  OyunOturumu oturum(ayar);
  ASSERT_TRUE(oturum.Ok()) << oturum.Error();
  EXPECT_EQ(oturum.Kok().veriKoku, files::DataRoot());
  EXPECT_EQ(ServisleriAl(oturum.Backend().Eng(), "ENG")->ayar.mesajSayfasi, "http://127.0.0.1:9/messages");
  OyunAyarlari varsayilan;
  varsayilan.memoryOnly = true;
  varsayilan.realNetwork = false;
  OyunOturumu ikinci(varsayilan);
  EXPECT_EQ(ServisleriAl(ikinci.Backend().Eng(), "ENG")->ayar.mesajSayfasi, VarsayilanAyarlar("ENG").mesajSayfasi);
}

}  // namespace
}  // namespace lr
