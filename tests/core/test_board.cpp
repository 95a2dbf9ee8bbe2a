// The board through a finger: selection rules, the word check's decisions,
// the automatic explosion of a word traced elsewhere, and level lines.
#include <gtest/gtest.h>

#include "../support/BoardFixture.h"

namespace lr {
namespace {

using test::Board;
using Words = std::vector<std::string>;

// Column 0 holds B E A R from the top; the first BEAR's path ends on box 09
// (also R); column 2 spells BEAR again on other boxes.
constexpr const char* kTwoBears = "x*34ANIMALS*BEAR03020109*BEAR19181716*RUGS00081011";

TEST(Selection, NeighboursOnlyAndOneStepBack) {
  Board b;
  b.Open(kTwoBears);
  OyunYK& o = b.O();
  b.Trace({3}, false);
  EXPECT_EQ(o.secilenler.size(), 1u);
  EXPECT_EQ(o.cizgi->Line().points.size(), 2u);  // one box: a two-point line of no length
  EXPECT_FLOAT_EQ(o.sesler[1]->Audio().pitch, 1.5f);
  b.Enter(10);  // diagonal
  EXPECT_EQ(o.secilenler.size(), 1u);
  b.Enter(2);
  EXPECT_FLOAT_EQ(o.sesler[1]->Audio().pitch, 1.8f);
  b.Enter(1);
  EXPECT_EQ(o.cevap->Text().text, "BEA");
  b.Enter(3);  // selected, but not the one before the last: nothing
  EXPECT_EQ(o.cevapSecilenKutular, "*03*02*01");
  b.Enter(2);  // back onto the second-to-last box drops the last one
  EXPECT_EQ(o.cevap->Text().text, "BE");
  EXPECT_EQ(o.cevapSecilenKutular, "*03*02");
  EXPECT_EQ(b.K(1).durum, KutuDurumu::Duruyor);
  b.Release();
  EXPECT_TRUE(o.secilenler.empty());
  EXPECT_EQ(b.K(3).durum, KutuDurumu::Duruyor);
}

TEST(Selection, IgnoredWhileBoxesFallOrAPanelIsOpen) {
  Board b;
  b.Open(kTwoBears);
  OyunYK& o = b.O();
  o.bilgiEkraniMi = true;
  b.Trace({3}, false);
  EXPECT_TRUE(o.secilenler.empty());
  o.bilgiEkraniMi = false;
  o.hareketliKutuSayisi = 1;
  b.Trace({3}, false);
  EXPECT_TRUE(o.secilenler.empty());
  o.hareketliKutuSayisi = 0;
  o.fOtoPatlat = 1;
  b.Trace({3}, false);
  EXPECT_TRUE(o.secilenler.empty());
}

TEST(WordCheck, OneBoxOffExplodesInPlaceTwoOffExplodesByItselfLater) {
  {
    Board b;
    b.Open(kTwoBears);
    b.Trace({3, 2, 1, 0});  // the R of box 00 stands in for the R of box 09
    // At once: the word explodes now, with no bombs and no countdown.
    EXPECT_EQ(b.O().oyunModu, OyunModu::KelimePatliyor);
    EXPECT_FALSE(b.O().goBomba[0]->ActiveSelf());
    EXPECT_EQ(b.O().fOtoPatlat, 0.0f);
    b.Idle();
    EXPECT_EQ(b.Remaining(), (Words{"BEAR", "RUGS"}));
    EXPECT_FALSE(b.Shown(9));
    EXPECT_TRUE(b.Shown(19));
  }
  {
    Board b;
    b.Open(kTwoBears);
    b.Trace({19, 18, 17, 16});  // the right letters on none of the word's boxes
    OyunYK& o = b.O();
    EXPECT_EQ(o.sOtoPatlaKelime, "BEAR");
    EXPECT_FLOAT_EQ(o.fOtoPatlat, 2.5f);
    EXPECT_TRUE(o.goBomba[0]->ActiveSelf());
    EXPECT_EQ(b.Remaining().size(), 3u);
    b.H().RunGameSeconds(1.7);
    EXPECT_EQ(b.Remaining().size(), 3u);
    b.H().RunGameSeconds(0.2);
    b.Idle();
    EXPECT_EQ(b.Remaining(), (Words{"BEAR", "RUGS"}));
    EXPECT_FALSE(b.Shown(9));   // its own boxes went
    EXPECT_TRUE(b.Shown(19));   // the traced ones stay
  }
}

TEST(WordCheck, NearMisses) {
  struct Case {
    const char* edition;
    const char* line;
    std::initializer_list<int> trace;
    size_t left;  // words left afterwards
  } cases[] = {
      // One letter too many at the end: KALEMİ explodes KALEM, CATSS explodes CATS.
      {"TUR", "x*45OKUL*KALEM0403020100*İNEK08091011*ATLAMAK12201918171624", {4, 3, 2, 1, 0, 8}, 2},
      {"ENG", "x*34PETS*CATS03020100*DOGS11100908*RATS19181716", {3, 2, 1, 0, 8}, 2},
      // The final K of a Turkish infinitive left off, on the word's own first boxes: -MEK and -MAK.
      {"TUR", "x*45SPOR*YÜZMEK040302010008*KOŞU09101112*ATLAMAK16171819202827", {4, 3, 2, 1, 0}, 2},
      {"TUR", "x*45SPOR*ATLAMAK04030201000809*KOŞU16171819*YÜZMEK202827262524", {4, 3, 2, 1, 0, 8}, 2},
      // The final S of an English word left off.
      {"ENG", "x*34PETS*CATS03020100*DOGS11100908*RATS19181716", {3, 2, 1}, 2},
      // The same letters on boxes that are not the start of the word's path: no near miss.
      {"ENG", "x*34PETS*CATS03020100*DOGS11100908*CATS19181716", {19, 18, 17}, 3},
      // Two letters short is no near miss.
      {"ENG", "x*34PETS*CATS03020100*DOGS11100908*RATS19181716", {3, 2}, 3},
  };
  for (const auto& c : cases) {
    Board b(c.edition);
    b.Open(c.line);
    b.Trace(c.trace);
    b.Idle();
    EXPECT_EQ(b.Remaining().size(), c.left) << c.line;
  }
}

TEST(WordCheck, QuestionLevelsKeepTheirOrder) {
  Board b;
  // The second word is no dictionary word, so tracing it first is only wrong.
  b.Open("x*34#H#*BEAR03020100*LXON11100908*WOLF19181716");
  b.Trace({11, 10, 9, 8});
  EXPECT_GT(b.K(11).fRenkSay, 0);
  EXPECT_FLOAT_EQ(b.K(11).harfObj->Text().color.r, 0.78431374f);  // red
  b.Idle();
  EXPECT_EQ(b.Remaining().size(), 3u);
  b.Trace({3, 2, 1, 0});
  b.Idle();
  EXPECT_EQ(b.Remaining(), (Words{"LXON", "WOLF"}));
}

TEST(WordCheck, BeginningOfTheCurrentWordOpensHintLetters) {
  Board b;
  b.Open("x*38ANIMALS*GIRAFFE07060504030201*OTTERS121110090816*MOLE17181915");
  b.Trace({7, 6, 5, 4, 3});
  EXPECT_EQ(b.O().ipucuHarfSay, 5);
  EXPECT_EQ(b.P().GetInt("ihs0", 0), 5);
  EXPECT_EQ(b.O().txYardimBalon->Text().text, "GIRAF••\nMust be 7 letters ");
  EXPECT_EQ(b.Remaining().size(), 3u);
}

TEST(WordCheck, FourLettersOfTheCurrentWordAreNoHintYet) {
  Board b;
  b.Open("x*38ANIMALS*GIRAFFE07060504030201*OTTERS121110090816*MOLE17181915");
  b.Trace({7, 6, 5, 4});
  EXPECT_EQ(b.O().ipucuHarfSay, 0);
  EXPECT_EQ(b.P().GetInt("ihs0", 0), 0);
  EXPECT_FALSE(b.H().Visible("goYardimBalon"));
}

TEST(WordCheck, ExtraWordsPayOnceThenFlashGreen) {
  Board b;
  // C A T down column 1 is no word of the level but is in the dictionary.
  b.Open("x*34PETS*BIRD03020100*CATE11100908*FISH19181716");
  OyunYK& o = b.O();
  b.Trace({11, 10, 9});
  EXPECT_EQ(o.oyunModu, OyunModu::EkstraHarfler);
  b.Idle();
  EXPECT_EQ(o.oyunModu, OyunModu::Oyunda);
  EXPECT_NE(o.extraKelimeler.find("*CAT*"), std::string::npos);
  EXPECT_NE(o.veri.extKelime.find("*CAT*"), std::string::npos);
  const int gauge = o.veri.ibreW;
  EXPECT_EQ(gauge, 2);  // every letter but the first adds a point when it lands
  b.Trace({11, 10, 9});
  EXPECT_EQ(o.oyunModu, OyunModu::Oyunda);
  EXPECT_FLOAT_EQ(b.K(11).harfObj->Text().color.g, 0.9254902f);  // green
  b.Idle();
  EXPECT_EQ(o.veri.ibreW, gauge);
  // Two letters: the three-letter reminder and a red flash.
  b.Trace({11, 10});
  EXPECT_EQ(o.txExtraBalon->Text().text, o.sYaz[21]);
}

// A found-word list saved before a word left the dictionary (a slur, a word
// since dropped): the list shown leaves it out, tracing it again neither
// flashes green nor shows it as the last word, and the save keeps its list.
TEST(WordCheck, SavedExtraWordsOutsideTheDictionaryAreNotShown) {
  Board b;
  b.StartToMenu();
  OyunYK& o = b.O();
  const std::string saved = "*SHIT*CAT*QXZWV*DOG*";
  o.veri.extKelime = saved;
  // T I H S on boxes 8..11: traced 8, 9, 10, 11 it spells the slur.
  b.Open("x*34PETS*BIRD03020100*TIHS11100908*FISH19181716");
  EXPECT_EQ(o.txAcilanKelimeListesi->Text().text, "CAT\nDOG");
  EXPECT_EQ(o.txSonAcilanKelime->Text().text, "CAT");
  EXPECT_EQ(o.extraKelimeler.find("*SHIT*"), std::string::npos);
  b.Trace({8, 9, 10, 11});
  EXPECT_NE(o.txSonAcilanKelime->Text().text, "SHIT");
  EXPECT_NE(b.K(11).harfObj->Text().color.g, 0.9254902f);  // not the green of a known word
  b.Idle();
  EXPECT_EQ(o.txAcilanKelimeListesi->Text().text, "CAT\nDOG");
  EXPECT_EQ(o.veri.extKelime, saved);
}

TEST(LevelLines, HeadersKindsAndWordEntries) {
  struct Case {
    const char* line;
    int x, y;
    bool hidden;
    Words words;
  } cases[] = {
      {"x*39ANIMALS*BEAR03020100*LION11100908*WOLF19181716*CAT585756", 3, 4, true, {"BEAR", "LION", "WOLF", "CAT"}},
      {"x*45FRUITS*APPLE0403020100*MANGO1211100908*GRAPE2019181716*LEMON2827262524", 4, 5, false,
       {"APPLE", "MANGO", "GRAPE", "LEMON"}},
      {"x*34A*KEDİ00010203*2>AT0809", 3, 4, false, {"KEDİ", "AT"}},
  };
  for (const auto& c : cases) {
    Board b;
    b.Open(c.line);
    EXPECT_EQ(b.O().ebatX, c.x) << c.line;
    EXPECT_EQ(b.O().ebatY, c.y) << c.line;
    EXPECT_EQ(b.O().gizliKutuVarMi, c.hidden) << c.line;
    EXPECT_EQ(b.Remaining(), c.words) << c.line;
    EXPECT_EQ(b.O().oyunModu, OyunModu::Oyunda);
  }
}

TEST(LevelLines, MazeLettersAreFilledTo55) {
  Board b;
  std::string letters(50, 'Q');
  b.Open("x*78#L#" + letters + "*QQ0001*QQ5455");
  EXPECT_TRUE(b.O().labirentBolumMu);
  EXPECT_EQ(b.Letter(50), "Q");
  EXPECT_EQ(b.Letter(51), "Z");
  EXPECT_EQ(b.Letter(52), "C");
  EXPECT_EQ(b.Letter(53), "G");
  EXPECT_EQ(b.Letter(54), "Q");  // the word written over the filler
  EXPECT_FALSE(b.Shown(0));
  EXPECT_FALSE(b.Shown(55));
  EXPECT_TRUE(b.K(20).vidaliMi);
}

struct BrokenCase {
  const char* name;
  const char* line;
  bool bolumhata;  // the next start reloads the content
};

TEST(LevelLines, BrokenLinesReturnToTheMenuAndTheGameStaysUsable) {
  const BrokenCase cases[] = {
      {"too few fields", "x*34A LONG ENOUGH TOPIC TITLE*BEAR03020100", true},
      {"header not digits", "x*A4ANIMALS*BEAR03020100*LION11100908", true},
      {"entry of 7 letters", "x*34ANIMALS*BEAR0302010*LION11100908", false},
      {"entry of 3 letters", "x*34ANIMALS*BEA*LION11100908", false},
      {"box outside the board", "x*34ANIMALS*BEAR03020199*LION11100908", true},
      {"board too small", "x*24ANIMALS*BEAR03020100*LION11100908", true},
  };
  for (const auto& c : cases) {
    Board b;
    b.StartToMenu();
    b.O().sTestBolum = c.line;
    b.H().Press("goPlayButon");
    b.H().RunFrames(60);
    EXPECT_EQ(b.O().oyunModu, OyunModu::Menu) << c.name;
    EXPECT_TRUE(b.H().Visible("panelMenu")) << c.name;
    EXPECT_EQ(b.P().GetInt("bolumhata", 0) == 1, c.bolumhata) << c.name;
    // Every failure remembers the level, so that a second one skips it.
    EXPECT_EQ(b.P().GetInt("hataliblm", 0), 1) << c.name;
    // The game still plays a good level afterwards.
    b.Open("x*34ANIMALS*BEAR03020100*LION11100908*WOLF19181716");
    EXPECT_EQ(b.O().oyunModu, OyunModu::Oyunda) << c.name;
    EXPECT_EQ(b.Remaining().size(), 3u) << c.name;
  }
}

TEST(LevelLines, TheSameBrokenLevelTwiceIsSkipped) {
  Board b;
  b.StartToMenu();
  b.O().veri.bolum = Gizle(5);
  for (int attempt = 0; attempt < 2; ++attempt) {
    b.O().sTestBolum = "x*34ANIMALS*BEAR0302010*LION11100908";
    b.H().Press("goPlayButon");
    b.H().RunFrames(60);
  }
  EXPECT_EQ(b.O().veri.Level(), 6);
}

}  // namespace
}  // namespace lr
