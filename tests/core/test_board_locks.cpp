// The board never locks: a level opened, restarted or changed while boxes are
// still falling starts with no box counted as moving; a password level whose
// last word had boxes above it still ends; level lines whose words lie
// outside the board are refused at the opening instead of opening a level
// that can never end.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/BoardFixture.h"

namespace lr {
namespace {

using test::Board;
using Words = std::vector<std::string>;

// A shipped 7 x 8 level; AUTHOR lies in the two bottom rows of columns 1 to
// 3, so tracing it lets most of those three columns fall.
constexpr const char* k7x8 =
    "256*78BOOKS AND READING*AUTHOR242517160809*DIARY1119273332*MYTH43373642*COVER3022141302*CHAPTER00101220182628"
    "*SAGA41495051*TITLE0706050403*POEM54464755*PREFACE21293440445248*NOVEL5345353839*PAGE31231501";
const std::initializer_list<int> kAuthor = {24, 25, 17, 16, 8, 9};

// Runs the smallest frames the engine takes until one more fixed step ran.
void OneFixedStep(Board& b) {
  Engine& e = b.H().Eng();
  const uint64_t n = e.FixedStepCount();
  while (e.FixedStepCount() == n) e.Frame(0.004);
}

bool SomeBoxMoves(Board& b) {
  for (int n = 0; n <= 62; ++n)
    if (b.Shown(n) && (b.K(n).durum == KutuDurumu::Dusuyor || b.K(n).durum == KutuDurumu::Geliyor)) return true;
  return false;
}

// Every word found, and the save record holds them beside the board
// snapshot taken after the last one.
bool RecordHoldsEveryWord(const OyunYK& o) {
  if (!o.kalanKelimeler.empty() || o.veri.kutuK.size() < 189) return false;
  return std::all_of(o.tumKelimeler.begin(), o.tumKelimeler.end(),
                     [&](const std::string& w) { return o.veri.silKelime.find("*" + w + "*") != std::string::npos; });
}

// Level 7 of the level sequence holds `line`, and Play has opened it.
void PlayLevel7(Board& b, const std::string& line, const std::string& next = "") {
  b.StartToMenu();
  OyunYK& o = b.O();
  o.veri.bolum = Gizle(7);
  o.bolum.ilk[7] = line;
  if (!next.empty()) o.bolum.ilk[8] = next;
  b.H().Press("goPlayButon");
  ASSERT_TRUE(b.Idle());
  // The envelope's first pop-up of the day.
  if (b.H().Visible("panelPopup")) b.H().Press("popupButon");
  b.H().RunGameSeconds(1);
  ASSERT_FALSE(o.bilgiEkraniMi);
}

TEST(BoardLocks, RestartAtEveryFixedStepOfAFallGivesABoardThatTakesTouches) {
  Board b;
  PlayLevel7(b, k7x8);
  OyunYK& o = b.O();
  // How long the fall after AUTHOR lasts, in fixed steps from the release.
  b.Trace(kAuthor);
  int steps = 0;
  bool fell = false;
  while (o.oyunModu == OyunModu::KelimePatliyor || o.hareketliKutuSayisi > 0 || SomeBoxMoves(b)) {
    fell = fell || o.hareketliKutuSayisi > 0;
    OneFixedStep(b);
    ASSERT_LT(++steps, 2000);
  }
  ASSERT_TRUE(fell);
  ASSERT_GT(steps, 20);
  int restartedWhileFalling = 0;
  for (int k = 0; k <= steps + 2; ++k) {
    ASSERT_TRUE(b.H().Press("btnBasaAl"));  // back to a fresh board
    ASSERT_TRUE(b.Idle()) << "step " << k;
    ASSERT_EQ(b.Remaining().size(), 11u);
    b.Trace(kAuthor);
    for (int s = 0; s < k; ++s) OneFixedStep(b);
    if (o.oyunModu == OyunModu::Oyunda && o.hareketliKutuSayisi > 0) ++restartedWhileFalling;
    b.H().Press("btnBasaAl");  // ignored while the word explodes
    ASSERT_TRUE(b.Idle()) << "restart " << k << " fixed steps after the release never came to rest";
    EXPECT_EQ(o.hareketliKutuSayisi, 0) << "step " << k;
    // The board takes a touch (once the envelope's pop-up is answered).
    if (b.H().Visible("panelPopup")) b.H().Press("popupButon");
    b.H().RunGameSeconds(0.5);
    b.Trace({0}, false);
    EXPECT_EQ(o.secilenler.size(), 1u) << "step " << k;
    b.Release();
  }
  EXPECT_GT(restartedWhileFalling, 10);
}

TEST(BoardLocks, RestartSixTenthsOfASecondAfterPoemOnTheReportedLevel10) {
  Board b;
  b.WriteSave(test::VeriAt(10, 100));
  b.StartToMenu();
  OyunYK& o = b.O();
  o.bolum.ilk[10] = "10*34BOOKS AND READING*PAGE19110302*SAGA10091718*POEM16080001";  // as shipped when reported
  b.H().Press("goPlayButon");
  ASSERT_TRUE(b.Idle());
  if (b.H().Visible("panelPopup")) b.H().Press("popupButon");
  b.H().RunGameSeconds(1);
  ASSERT_EQ(b.Remaining(), (Words{"PAGE", "SAGA", "POEM"}));
  b.Trace({16, 8, 0, 1});
  b.H().RunGameSeconds(0.6);
  ASSERT_GT(o.hareketliKutuSayisi, 0);  // boxes still falling
  ASSERT_TRUE(b.H().Press("btnBasaAl"));
  ASSERT_TRUE(b.Idle()) << "the restarted level never came to rest";
  EXPECT_EQ(o.hareketliKutuSayisi, 0);
  EXPECT_EQ(b.Remaining().size(), 3u);
  if (b.H().Visible("panelPopup")) b.H().Press("popupButon");
  b.H().RunGameSeconds(0.5);
  b.Trace({16, 8, 0, 1});
  ASSERT_TRUE(b.Idle());
  EXPECT_EQ(std::count(b.Remaining().begin(), b.Remaining().end(), "POEM"), 0);
  EXPECT_EQ(o.oyunModu, OyunModu::Oyunda);
}

TEST(BoardLocks, ALevelEndingWithABoxInTheAirLeavesTheNextLevelPlayable) {
  Board b;
  // Box 03 belongs to no word: exploding ABC leaves it in the air when the
  // level ends.
  PlayLevel7(b, "7*34T*DEF080910*ABC000102", "8*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
  OyunYK& o = b.O();
  b.Trace({8, 9, 10});
  ASSERT_TRUE(b.Idle());
  b.Trace({0, 1, 2});
  ASSERT_TRUE(b.H().RunUntil([&] { return o.veri.Level() == 8; }, 40 * 30));
  ASSERT_TRUE(b.Idle()) << "the next level never came to rest";
  EXPECT_EQ(o.hareketliKutuSayisi, 0);
  b.Trace({3, 2, 1, 0});
  ASSERT_TRUE(b.Idle());
  EXPECT_EQ(b.Remaining(), (Words{"LION", "WOLF"}));
}

TEST(BoardLocks, APasswordLevelWhoseLastWordHadBoxesAboveEnds) {
  Board b;
  // AND (09 17 25) is the last word; the boxes above it in columns 1 to 3
  // belong to no word.
  PlayLevel7(b, "7*44#P#0<TITLE<one and two*TWO010203*ONE081624*AND091725",
             "8*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
  OyunYK& o = b.O();
  ASSERT_TRUE(o.parolaBolumMu);
  b.Trace({1, 2, 3});
  ASSERT_TRUE(b.Idle());
  b.Trace({8, 16, 24});
  ASSERT_TRUE(b.Idle());
  b.Trace({9, 17, 25});
  EXPECT_TRUE(b.H().RunUntil([&] { return o.veri.Level() == 8; }, 40 * 30)) << "oyunModu " << Sayi(o.oyunModu);
  EXPECT_TRUE(b.Idle());
  EXPECT_EQ(b.Remaining().size(), 3u);
}

TEST(BoardLocks, KilledAtTheVeryEndOfAMazeTheNextStartGivesAPlayableLevel) {
  for (const char* edition : {"ENG", "TUR"}) {
    Board b(edition);
    // Up column 0 from box 01 to 07, then along the top row to box 47, next to 55.
    PlayLevel7(b, "7*78#L#" + std::string(54, 'Q') + "*ABCDEFG01020304050607*HIJKL1523313947",
               "8*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
    OyunYK& o = b.O();
    ASSERT_TRUE(o.labirentBolumMu) << edition;
    b.Trace({1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(b.Idle()) << edition;
    b.Trace({15, 23, 31, 39, 47});
    // Every word found and the board snapshot stored; the record is saved
    // (as a coin landing does) and the game is killed before the level changes.
    ASSERT_TRUE(b.H().RunUntil([&] { return RecordHoldsEveryWord(o); }, 400));
    ASSERT_TRUE(o.VeriYaz());
    const std::string levels7 = o.bolum.ilk[7], levels8 = o.bolum.ilk[8];
    b.session.reset();

    b.StartToMenu();
    OyunYK& o2 = b.O();
    o2.bolum.ilk[7] = levels7;
    o2.bolum.ilk[8] = levels8;
    ASSERT_EQ(o2.veri.Level(), 7) << edition;
    b.H().Press("goPlayButon");
    ASSERT_TRUE(b.H().RunUntil([&] { return o2.veri.Level() == 8; }, 400)) << edition;
    ASSERT_TRUE(b.Idle()) << edition << ": the next level never came to rest";
    b.H().RunGameSeconds(5);  // what a walk of the maze would still have done
    ASSERT_TRUE(b.Idle()) << edition;
    if (b.H().Visible("panelPopup")) b.H().Press("popupButon");
    b.H().RunGameSeconds(1);
    EXPECT_EQ(b.Remaining().size(), 3u) << edition;
    for (int n : {3, 2, 1, 0}) EXPECT_TRUE(b.Shown(n)) << edition << " box " << n;
    b.Trace({3, 2, 1, 0});
    ASSERT_TRUE(b.Idle()) << edition;
    EXPECT_EQ(b.Remaining(), (Words{"LION", "WOLF"})) << edition;
  }
}

TEST(BoardLocks, ClosedWhileAMazeWordExplodesTheMazeStillEnds) {
  Board b;
  const std::string maze = "7*78#L#" + std::string(54, 'Q') + "*ABCDEFG01020304050607*HIJKL1523313947";
  PlayLevel7(b, maze, "8*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
  OyunYK& o = b.O();
  b.Trace({1, 2, 3, 4, 5, 6, 7});
  // The app is closed (and saves) just after the word counts as found and
  // before the board snapshot is taken (0.2 s later).
  ASSERT_TRUE(b.H().RunUntil([&] { return o.silinenKelimeler.find("*ABCDEFG*") != std::string::npos; }, 400));
  ASSERT_TRUE(o.veri.kutuK.empty());
  b.Close();

  b.StartToMenu();
  OyunYK& o2 = b.O();
  o2.bolum.ilk[7] = maze;
  o2.bolum.ilk[8] = "8*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716";
  ASSERT_EQ(o2.veri.Level(), 7);
  b.H().Press("goPlayButon");
  ASSERT_TRUE(b.Idle());
  if (b.H().Visible("panelPopup")) b.H().Press("popupButon");
  b.H().RunGameSeconds(1);
  // The board is whole again and so are its words: both can be found and the maze ends.
  EXPECT_EQ(b.Remaining().size(), 2u);
  b.Trace({1, 2, 3, 4, 5, 6, 7});
  ASSERT_TRUE(b.Idle());
  b.Trace({15, 23, 31, 39, 47});
  EXPECT_TRUE(b.H().RunUntil([&] { return o2.veri.Level() == 8; }, 40 * 60)) << "the maze never ended";
}

// The same through shipped levels: the first maze from level 200 on (ENG 210
// and TUR 360 when the fault was seen) with every word traced on its path, the
// record saved after the last one, the game killed, and the next start plays
// the next level through.
TEST(BoardLocks, KilledAtTheEndOfAShippedMazeTheNextLevelPlaysThrough) {
  struct Case {
    const char* edition;
    int maze;
  } cases[] = {{"ENG", 0}, {"TUR", 0}};
  for (Case& c : cases) {
    Board probe(c.edition);
    probe.Make();
    Bolum levels;
    ASSERT_TRUE(IcerikOku(probe.O().txAssetler[std::string(c.edition) == "TUR" ? 5 : 2].text, levels));
    for (size_t n = 200; n < levels.ilk.size() && !c.maze; ++n)
      if (levels.ilk[n].find("#L#") != std::string::npos) c.maze = static_cast<int>(n);
    ASSERT_GT(c.maze, 0) << c.edition;
  }
  auto traceAll = [](Board& b) {
    OyunYK& o = b.O();
    for (int guard = 0; !o.kalanKelimeler.empty() && guard < 30; ++guard) {
      const bool last = o.kalanKelimeler.size() == 1;
      const std::string path = o.kalanKelimeNolar[0];
      bool first = true;
      for (size_t i = 0; i + 1 < path.size(); i += 2) {
        const int box = std::stoi(path.substr(i, 2));
        first ? b.Touch(box) : b.Enter(box);
        first = false;
      }
      b.Release();
      if (last || !b.Idle()) return;  // the level's end is the caller's to see
      if (b.H().Visible("panelPopup")) b.H().Press("popupButon");
    }
  };
  // Play, answering what comes first as a player would (the garden's
  // watering, the envelope's pop-up), until `level` has opened.
  auto playUntil = [](Board& b, int level) {
    OyunYK& o = b.O();
    b.H().Press("goPlayButon");
    for (int k = 0; k < 10 && !(o.veri.Level() == level && o.oyunModu != OyunModu::Menu); ++k) {
      b.H().RunGameSeconds(2);
      if (b.H().Visible("panelPopup")) b.H().Press("popupButon");
      if (b.H().Visible("panelCiceklerim")) b.H().Press("btnCiceklerimKapat");
      if (b.H().Visible("panelMenu") && !o.bilgiEkraniMi) b.H().Press("goPlayButon");
    }
    return o.veri.Level() == level && o.oyunModu != OyunModu::Menu;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edition);
    Board b(c.edition);
    b.WriteSave(test::VeriAt(c.maze, 500));
    b.StartToMenu();
    OyunYK& o = b.O();
    ASSERT_TRUE(playUntil(b, c.maze));
    ASSERT_TRUE(b.Idle());
    ASSERT_TRUE(o.labirentBolumMu);
    ASSERT_EQ(o.veri.Level(), c.maze);
    traceAll(b);
    ASSERT_TRUE(b.H().RunUntil([&] { return RecordHoldsEveryWord(o); }, 400));
    ASSERT_TRUE(o.VeriYaz());
    b.session.reset();  // killed: no quit, no save

    b.StartToMenu();
    OyunYK& o2 = b.O();
    ASSERT_TRUE(playUntil(b, c.maze + 1));
    ASSERT_TRUE(b.Idle()) << "level " << c.maze + 1 << " never came to rest";
    if (b.H().Visible("panelPopup")) b.H().Press("popupButon");
    b.H().RunGameSeconds(5);
    ASSERT_TRUE(b.Idle());
    traceAll(b);
    EXPECT_TRUE(b.H().RunUntil([&] { return o2.veri.Level() == c.maze + 2; }, 40 * 60))
        << "level " << c.maze + 1 << " did not end; words left: " << o2.kalanKelimeler.size();
  }
}

TEST(BoardLocks, WordsOutsideTheBoardAreRefusedAtTheOpening) {
  struct Case {
    const char* name;
    const char* line;
    bool bolumhata;  // the general failure path; else the broken-level path
  } cases[] = {
      {"box of column 5 on a 3 x 4 board", "x*34T*CATS00010240*DOGS08091011", true},
      {"box of row 5 on a 3 x 4 board", "x*34T*CATS00010205*DOGS08091011", true},
      {"hidden box on a board without hidden boxes", "x*34T*CATS00010203*DOGS56575859", false},
      {"hidden box of a column outside the board", "x*39T*CATS00010203*DOG565759", false},
  };
  for (const auto& c : cases) {
    Board b;
    b.StartToMenu();
    b.O().veri.bolum = Gizle(1);
    b.O().sTestBolum = c.line;
    b.H().Press("goPlayButon");
    b.H().RunFrames(60);
    EXPECT_EQ(b.O().oyunModu, OyunModu::Menu) << c.name;
    EXPECT_TRUE(b.H().Visible("panelMenu")) << c.name;
    EXPECT_EQ(b.P().GetInt("bolumhata", 0) == 1, c.bolumhata) << c.name;
    EXPECT_EQ(b.P().GetInt("hataliblm", 0), 1) << c.name;  // a second failure skips it
  }
  // Hidden boxes of the board's own columns still open.
  Board b;
  b.Open("x*39ANIMALS*BEAR03020100*LION11100908*WOLF19181716*CAT565758");
  EXPECT_EQ(b.O().oyunModu, OyunModu::Oyunda);
  EXPECT_EQ(b.Remaining().size(), 4u);
}

TEST(BoardLocks, TheBadHeaderBalloonIsSeenOverTheMenu) {
  Board b;
  b.StartToMenu();
  OyunYK& o = b.O();
  o.sTestBolum = "x*A4ANIMALS*BEAR03020100*LION11100908";
  b.H().Press("goPlayButon");
  b.H().RunFrames(40);
  ASSERT_TRUE(b.H().Visible("panelMenu"));
  EXPECT_TRUE(o.goExtraBalon->ActiveInHierarchy());
  EXPECT_EQ(o.txExtraBalon->Text().text, o.sYaz[7] + " " + o.sYaz[11]);
  // In play the balloon is the game panel's again.
  b.H().RunGameSeconds(12);
  b.Open("x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
  o.BalonMesaj(6, 4, "X");
  EXPECT_TRUE(o.goExtraBalon->ActiveInHierarchy());
  EXPECT_EQ(o.goExtraBalon->Parent(), o.panelOyun);
}

}  // namespace
}  // namespace lr
