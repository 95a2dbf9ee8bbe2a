// Reading the save record at start with its repairs from the backups, and
// writing it with the backups.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/resource.h>

#include <csignal>

#include "../support/GameFixture.h"
#include "engine/TextInput.h"

namespace lr {
namespace {

using test::Game;

// One start of the game: what stands in the data folder, what the backup store holds, and what the
// start must make of the two. bar is fYuklendi right after Boot: 1 in the cases without a save
// file, 25 in those with one, readable or not.
struct ReadCase {
  const char* name;
  std::function<void(Game&)> files;  // before the session exists
  std::function<void(Prefs&)> prefs;  // before the creation step
  int level, coins, bonus;
  const char* notes;
  float bar;
};

// With no save file the note is "* Backup!"; when the backup level is higher or the file cannot be
// read, it is "* Backup" without the exclamation mark. Coins in a record are put in order without
// a note: 103 becomes 105, 2000003 becomes 1999999 and -5 becomes 0.
TEST(SaveRead, RecordsAndBackups) {
  const ReadCase cases[] = {
      {"fresh install", nullptr, nullptr, 1, 100, 1, "* Backup!\n", 1},
      {"oldest backups", nullptr,
       [](Prefs& p) {
         // These two keys hold plain numbers, not Gizle forms. A hint is worth ten coins, so 3
         // hints give the 30 coins expected below.
         p.SetInt("blmsglm", 7);
         p.SetInt("ipsglm", 3);
       },
       7, 30, 0 + 1, "* Backup!\n", 1},
      {"middle backups: hints become coins", nullptr,
       [](Prefs& p) {
         p.SetInt("blmXsglm", Gizle(9));
         p.SetInt("ipXsglm", Gizle(4));
       },
       9, 40, 1, "* Backup!\n", 1},
      {"backup stored under another type", nullptr,
       [](Prefs& p) {
         p.SetString("blmXsglm", "12");
         p.SetFloat("jtnXsglm", 3.5f);
       },
       1, 100, 1, "* Backup!\n", 1},  // each read under the other type gives its default
      {"record kept", [](Game& g) { g.WriteSave(test::VeriAt(5, 250)); },
       [](Prefs& p) { p.SetInt("blmXsglm", Gizle(5)); }, 5, 250, 1, "", 25},
      {"record behind its backup", [](Game& g) { g.WriteSave(test::VeriAt(10, 500)); },
       [](Prefs& p) {
         // Level 12 is above the record's 10, so the backup's coins and bonus level are taken with
         // it, though 75 coins are fewer than the record's 500.
         p.SetInt("blmXsglm", Gizle(12));
         p.SetInt("jtnXsglm", Gizle(75));
         p.SetInt("bnsbXsglm", 3);
       },
       12, 75, 3, "* Backup\n", 25},
      {"unreadable file", [](Game& g) { files::WriteAll(g.SaveFile(), "garbage that is no save"); },
       [](Prefs& p) { p.SetInt("blmXsglm", Gizle(4)); }, 4, 100, 1, "* Data read Error\n* Backup\n", 25},
      {"truncated file",
       [](Game& g) {
         // Only the last byte is missing, yet nothing of the record is used: with no backups set,
         // the start gives level 1 and 100 coins, not 6 and 200.
         std::string b = VeriKodla(test::VeriAt(6, 200));
         files::WriteAll(g.SaveFile(), b.substr(0, b.size() - 1));
       },
       nullptr, 1, 100, 1, "* Data read Error\n* Backup\n", 25},
      {"coins rounded up to 5", [](Game& g) { g.WriteSave(test::VeriAt(3, 103)); }, nullptr, 3, 105, 1, "", 25},
      {"coins capped", [](Game& g) { g.WriteSave(test::VeriAt(3, 2000003)); }, nullptr, 3, 1999999, 1, "", 25},
      {"negative coins", [](Game& g) { g.WriteSave(test::VeriAt(3, -5)); }, nullptr, 3, 0, 1, "", 25},
  };
  for (const auto& c : cases) {
    Game g;
    // Calling an empty std::function throws, hence the tests here and for prefs. The store must be
    // filled before Boot, which acts on it.
    if (c.files) c.files(g);
    g.Make();
    if (c.prefs) c.prefs(g.P());
    g.session->Boot();
    const OyunYK& o = g.O();
    EXPECT_EQ(o.veri.Level(), c.level) << c.name;
    EXPECT_EQ(o.veri.Coins(), c.coins) << c.name;
    EXPECT_EQ(o.veri.bonusBolum, c.bonus) << c.name;
    EXPECT_EQ(g.ErrorLabel(), c.notes) << c.name;
    EXPECT_EQ(o.fYuklendi, c.bar) << c.name;
  }
}

// Level 8 over the record's 2 sets off the restore. Flower 1 has two keys, cicek1 and cicek01, and
// the larger of 40 and 55 wins. The minutes lose their fraction: 321.5 becomes 321, and fDakikaSay
// is 0.
TEST(SaveRead, BackupRestoreTakesFlowersMinutesAndTheLargerFirstFlower) {
  Game g;
  g.WriteSave(test::VeriAt(2, 100));
  g.Make();
  Prefs& p = g.P();
  p.SetInt("blmXsglm", Gizle(8));
  p.SetInt("cicek1", 40);
  p.SetInt("cicek01", 55);
  p.SetInt("cicek50", 9);
  p.SetInt("rastXsglm", 14);
  p.SetFloat("dakika", 321.5f);
  g.session->Boot();
  const Veri& v = g.O().veri;
  EXPECT_EQ(v.Level(), 8);
  EXPECT_EQ(v.cicek[1], 55);
  EXPECT_EQ(v.cicek[50], 9);
  EXPECT_EQ(v.rastBolum, 14);
  EXPECT_EQ(v.dakika, 321);
  EXPECT_EQ(g.O().fDakikaSay, 0);
}

// A bonus level of 0 becomes 1, and the saved bonus board and word list go back to the values of a
// fresh record, "" and "*".
TEST(SaveRead, BonusLevelBelowOneIsRepairedWithItsSnapshot) {
  Game g;
  Veri v = test::VeriAt(4, 100);
  v.bonusBolum = 0;
  v.kutuBonusBlm = "abc";
  v.silKelimeBonusBlm = "*X*";
  g.WriteSave(v);
  g.Make();
  g.P().SetInt("duzeltme", 61);
  g.session->Boot();
  EXPECT_EQ(g.O().veri.bonusBolum, 1);
  EXPECT_EQ(g.O().veri.kutuBonusBlm, "");
  EXPECT_EQ(g.O().veri.silKelimeBonusBlm, "*");
}

// A long-played game writes a record of about 5 KB (full opened-word lists
// in Turkish letters, found words, board snapshots of all three level kinds,
// watered flowers): the next start reads it back whole, and it can be
// brought in as a saved game.
TEST(SaveRead, ALongPlayedGamesRecordIsReadBackWhole) {
  // Turkish words, two bytes for most of their letters; the opened-word
  // lists are cut at their 500 characters as the game cuts them.
  auto words = [](size_t from, size_t letters, bool opened) {
    const char* const kWords[] = {"GÜÇLÜ", "ÖĞÜT", "ÇİÇEK", "ŞİŞKİN", "DÜĞÜM", "ÜZÜM", "ÖZGÜR", "ÇÖZÜM", "SÜTÇÜ", "KÖŞE"};
    std::string s = opened ? "" : "*";
    size_t count = 0;
    for (size_t i = from; count < letters; ++i) {
      const std::string w = kWords[i % 10];
      s += opened ? "*" + w : "*" + w + "*";
      count = CharacterCount(s);
    }
    if (opened) {
      while (CharacterCount(s) > letters) s.pop_back();
      while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0xC0) s.pop_back();  // no half letter
      s += "*";
    }
    return s;
  };
  auto snapshot = [](size_t salt) {
    const char* const kLetters[] = {"Ç", "Ğ", "İ", "Ö", "Ş", "Ü", "A", "K"};
    std::string s;
    for (int b = 0; b < 63; ++b)
      s += b % 9 == 8 ? std::string("*--")
                      : std::string(kLetters[(b + salt) % 8]) + std::to_string(b / 8) + std::to_string(b % 8);
    return s;
  };
  Veri v = test::VeriAt(1234, 98765);
  for (size_t i = 1; i <= 49; ++i) v.cicek[i] = 1785;  // every flower of the garden full
  v.cicek[0] = 49 * 1785;
  v.ibreW = 180;
  v.ibreWgeri = 150;
  v.rastBolum = 977;
  v.bonusBolum = 95;
  v.birikenDamla = 44;
  v.dakika = 25210;
  v.oyuncuNo = "QWE-123-456";
  v.kutuK = snapshot(1);
  v.kutuKrast = snapshot(2);
  v.kutuBonusBlm = snapshot(3);
  v.silKelime = words(0, 160, false);  // a level of many short words, most found
  v.silKelimeRast = words(3, 160, false);
  v.silKelimeBonusBlm = words(6, 160, false);
  v.extKelime = words(1, 500, true);
  v.extKelimeRast = words(4, 500, true);
  v.extKelimeBonusBlm = words(7, 500, true);
  const std::string bytes = VeriKodla(v);
  ASSERT_GT(bytes.size(), 4200u) << "the record is smaller than a long-played game's (over 4 KiB)";
  ASSERT_LT(bytes.size(), 6000u);

  Game g("TUR");
  g.WriteSave(v);
  g.Make();
  g.P().SetInt("blmXsglm", Gizle(1234));
  g.session->Boot();
  EXPECT_EQ(g.ErrorLabel(), "");
  EXPECT_EQ(VeriJson(g.O().veri), VeriJson(v));

  Game other("TUR");
  other.StartToMenu();
  EXPECT_EQ(other.O().KayitIceAl(bytes), "");
  EXPECT_EQ(other.O().veri.Level(), 1234);
  EXPECT_EQ(*files::ReadAll(other.SaveFile()), bytes);
}

// At level 2 VeriYaz returns true though it writes neither file nor backups: true means that
// nothing failed, not that a save exists.
TEST(SaveWrite, NothingBeforeLevelThreeThenFileAndBackupsTogether) {
  Game g;
  g.StartToMenu();
  OyunYK& o = g.O();
  o.veri.bolum = Gizle(2);
  EXPECT_TRUE(o.VeriYaz());
  EXPECT_FALSE(files::Exists(g.SaveFile()));
  EXPECT_FALSE(g.P().HasKey("blmXsglm"));

  o.veri.bolum = Gizle(3);
  o.veri.jeton = Gizle(145);
  o.veri.cicek[7] = 12;
  o.veri.dakika = 42;
  ASSERT_TRUE(o.VeriYaz());
  auto bytes = files::ReadAll(g.SaveFile());
  ASSERT_TRUE(bytes);
  VeriCozumu c = VeriCoz(*bytes);
  ASSERT_EQ(c.durum, VeriDurumu::Tamam);
  EXPECT_EQ(c.veri, o.veri);
  EXPECT_EQ(g.P().GetInt("blmXsglm", 0), Gizle(3));
  EXPECT_EQ(g.P().GetInt("jtnXsglm", 0), Gizle(145));
  EXPECT_EQ(g.P().GetInt("cicek7", 0), 12);
  EXPECT_EQ(g.P().GetFloat("dakika", 0), 42.0f);
}

// A save file the player brings: a record the game reads replaces the save
// file and the record with its backups, and survives a restart; anything
// else is refused with a message and changes nothing.
TEST(SaveImport, TakesAReadableSaveAndRefusesAnythingElse) {
  Game g;
  g.WriteSave(test::VeriAt(7, 300));
  g.StartToMenu();
  OyunYK& o = g.O();
  const std::string before = *files::ReadAll(g.SaveFile());
  const int backup = g.P().GetInt("blmXsglm", 0);
  Veri nrbfNotVeri = test::VeriAt(9, 10);
  std::string notVeri = VeriKodla(nrbfNotVeri);
  const size_t at = notVeri.find("Assets.Scripts.Veri");
  ASSERT_NE(at, std::string::npos);
  // Offset 15 is the V after "Assets.Scripts.". Swapping one letter keeps the name's length, so
  // the length stored before it stays right and the class name is the only thing wrong.
  notVeri[at + 15] = 'X';  // a well-formed stream of another class
  for (const std::string& bad : {std::string(), std::string("not a save at all"), before.substr(0, before.size() / 2),
                                 notVeri, std::string(2 << 20, 'a')}) {
    const std::string why = o.KayitIceAl(bad);
    EXPECT_EQ(why, "This file is not a saved game.");
    EXPECT_EQ(o.veri.Level(), 7);
    EXPECT_EQ(*files::ReadAll(g.SaveFile()), before);
    EXPECT_EQ(g.P().GetInt("blmXsglm", 0), backup);
  }

  Veri v = test::VeriAt(42, 555);
  v.cicek[3] = 9;
  const std::string bytes = VeriKodla(v);
  // An empty string means that the save was taken; otherwise the text says why not.
  EXPECT_EQ(o.KayitIceAl(bytes), "");
  EXPECT_EQ(o.veri.Level(), 42);
  EXPECT_EQ(*files::ReadAll(g.SaveFile()), bytes);
  EXPECT_EQ(g.P().GetInt("blmXsglm", 0), Gizle(42));
  EXPECT_NE(o.bolumMenuTx->Text().text.find("42"), std::string::npos) << o.bolumMenuTx->Text().text;
  g.Close();

  g.StartToMenu();
  EXPECT_EQ(g.O().veri.Level(), 42);
  EXPECT_EQ(g.O().veri.cicek[3], 9);

  // An older save is taken as well: the backups no longer hold the level.
  EXPECT_EQ(g.O().KayitIceAl(VeriKodla(test::VeriAt(5, 100))), "");
  g.Close();
  g.StartToMenu();
  // Had the backups kept level 42, this start would have put it back over the 5, as it does for a
  // record behind its backup.
  EXPECT_EQ(g.O().veri.Level(), 5);
}

TEST(SaveWrite, AFailedWriteKeepsThePreviousSaveIntact) {
  Game g;
  g.StartToMenu();
  OyunYK& o = g.O();
  o.veri.bolum = Gizle(5);
  o.veri.kutuK = std::string(189, 'A');
  ASSERT_TRUE(o.VeriYaz());
  const auto before = files::ReadAll(g.SaveFile());
  ASSERT_TRUE(before);
  // A file size limit below the record's size makes the write stop half way,
  // as a full disk or a crash would (and it binds root too).
  o.veri.bolum = Gizle(6);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with EFBIG and VeriYaz has an error to report.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered: raising it again, up to the unchanged hard limit, needs no
  // privileges.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  // The result is checked only after the old limit is back, because the limit holds for the whole
  // process and not just for the save file.
  bool ok = o.VeriYaz();
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(ok);
  EXPECT_EQ(files::ReadAll(g.SaveFile()), before);
  VeriCozumu c = VeriCoz(*files::ReadAll(g.SaveFile()));
  EXPECT_EQ(c.durum, VeriDurumu::Tamam);
  EXPECT_EQ(c.veri.Level(), 5);
  // No temporary file is left behind.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(g.dir.path()))
    entries += e.path().filename().string().rfind("lrveri01", 0) == 0;
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace lr
