// Variety of the level builder's topic levels, on small topics made for the
// case: a level never takes the word set of the level before it (even from
// another topic with the same words), and a topic shows five different word
// sets before any comes back.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/letterrain-content/src/Bolumler.h"

namespace lr::content {
namespace {

Konu Topic(const std::string& title, std::vector<std::string> words) {
  Konu k;
  k.baslik = title;
  k.kelimeler = std::move(words);
  return k;
}

// A 3 x 4 topic level: three four-letter words fill its twelve boxes.
BolumIstegi SmallTopicLevel() {
  BolumIstegi is;
  is.tur = BolumTuru::Konu;
  is.ebat = {3, 4};
  is.ortalamaUzunluk = 4;
  return is;
}

// What the sequence hands the next level about this one: its topic and its
// word set.
std::vector<std::string> NeighbourKeys(const BolumSatiri& b) { return {KomsuAnahtari(b), "S:" + KelimeKumesi(b)}; }

TEST(LevelVariety, ALevelNeverTakesItsNeighboursWordSet) {
  // Two topics of exactly the same three words (one set each), and a third
  // topic with words of its own.
  Kaynak k;
  k.konular = {Topic("WILD", {"BEAR", "LION", "WOLF"}), Topic("ZOO", {"BEAR", "LION", "WOLF"}),
               Topic("BIRDS", {"CROW", "DUCK", "SWAN"})};
  int made = 0;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    Rastgele r(seed);
    std::map<std::string, int> uses;
    BolumSatiri first;
    ASSERT_TRUE(BolumYap(k, SmallTopicLevel(), r, {}, uses, first));
    BolumSatiri next;
    if (!BolumYap(k, SmallTopicLevel(), r, NeighbourKeys(first), uses, next)) continue;
    ++made;
    EXPECT_NE(next.konu, first.konu) << "seed " << seed;
    EXPECT_NE(KelimeKumesi(next), KelimeKumesi(first))
        << "seed " << seed << ": " << next.konu << " repeats the words of " << first.konu;
  }
  EXPECT_GE(made, 8) << "the level after another was hardly ever made";
}

TEST(LevelVariety, ATopicShowsFiveDifferentWordSetsBeforeAnyComesBack) {
  // One topic of six words: twenty sets of three. Its levels are drawn as
  // the sequence draws them (a seed per level, the word uses shared), far
  // apart in the sequence; many runs, so that chance alone would bring a
  // set back early in some of them.
  Kaynak k;
  k.konular = {Topic("ANIMALS", {"BEAR", "LION", "WOLF", "DEER", "MOLE", "HARE"})};
  for (uint64_t run = 1; run <= 40; ++run) {
    KumeGecmisi history;
    std::map<std::string, int> uses;
    std::vector<std::string> sets;
    for (int level = 0; level < 5; ++level) {
      BolumIstegi is = SmallTopicLevel();
      is.yerler = {1000 * level};
      is.gecmis = &history;
      Rastgele r(run * 1000 + static_cast<uint64_t>(level));
      BolumSatiri b;
      ASSERT_TRUE(BolumYap(k, is, r, {}, uses, b)) << "run " << run << ", level " << level;
      sets.push_back(KelimeKumesi(b));
      history.konu[b.konu].push_back({is.yerler, sets.back()});
    }
    EXPECT_EQ(std::set<std::string>(sets.begin(), sets.end()).size(), 5u)
        << "run " << run << ": " << ::testing::PrintToString(sets);
  }
}

}  // namespace
}  // namespace lr::content
