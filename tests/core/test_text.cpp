// Text services of the puzzle: upper case, the dictionary search with the
// circumflex forms, the question list's substitution, the topic line masks
// and the list of opened words.
#include <gtest/gtest.h>

#include "../support/BoardFixture.h"
#include "core/Utf8.h"

namespace lr {
namespace {

using test::Board;

TEST(UpperCase, TurkishAndEnglishRulesForI) {
  struct Case {
    const char* in;
    bool english;
    const char* out;
  } cases[] = {
      {"istanbul ılık", false, "İSTANBUL ILIK"},
      {"istanbul ılık", true, "ISTANBUL ILIK"},
      {"kâğıt", false, "KÂĞIT"},
      {"kâğıt", true, "KÂĞIT"},
      {"çöğüş 12, x!", false, "ÇÖĞÜŞ 12, X!"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuyukHarfeDonustur(c.in, c.english), c.out) << c.in;
}

TEST(Dictionary, SearchByLengthWithCircumflexForms) {
  Board b("TUR");
  b.StartToMenu();
  OyunYK& o = b.O();
  // The loaded dictionary is emptied first, so the answers below depend on these four words alone.
  // Lists are chosen by letters, not bytes: KÂĞIT takes 7 bytes in UTF-8 but belongs in list 5.
  o.sozluk = Sozluk();
  o.sozluk.Liste(5) = {"KÂĞIT", "ELMAS"};
  o.sozluk.Liste(3) = {"KAR"};
  o.sozluk.Liste(15) = {"ABCDEFGHIJKLMNO"};
  o.SozlukYenilendi();
  EXPECT_TRUE(o.KelimeGecerliMi("KAĞIT"));  // found through its circumflex form
  EXPECT_TRUE(o.KelimeGecerliMi("ELMAS"));
  EXPECT_TRUE(o.KelimeGecerliMi("KAR"));
  EXPECT_TRUE(o.KelimeGecerliMi("ABCDEFGHIJKLMNO"));
  // ELMA is only the start of ELMAS, and a part of a word does not count. The two after it have 2
  // and 16 letters, and no list was filled for those lengths.
  EXPECT_FALSE(o.KelimeGecerliMi("ELMA"));
  EXPECT_FALSE(o.KelimeGecerliMi("KA"));
  EXPECT_FALSE(o.KelimeGecerliMi("ABCDEFGHIJKLMNOP"));
}

TEST(Substitution, RoundTripsAndLeavesOtherCharactersAlone) {
  const std::string plain = "Kedi ağaçta: 3 fare, 1 İĞNE! (x)";
  const std::string coded = OyunYK::YaziDegistir(plain, true);
  EXPECT_NE(coded, plain);
  // Counted in letters because a substitute may differ in byte length; the loop below also relies
  // on equal counts to compare the texts position by position.
  EXPECT_EQ(utf8::HarfSay(coded), utf8::HarfSay(plain));
  EXPECT_EQ(OyunYK::YaziDegistir(coded, false), plain);
  // Spaces are not in the table; upper and lower case are different entries.
  const auto p = utf8::Harfler(plain), c = utf8::Harfler(coded);
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == " ") {
      EXPECT_EQ(c[i], " ");
    }
  }
  EXPECT_NE(OyunYK::YaziDegistir("K", true), OyunYK::YaziDegistir("k", true));
  EXPECT_EQ(OyunYK::YaziDegistir("", true), "");
}

TEST(Questions, NumberedPartsAndErrors) {
  Board b;
  b.StartToMenu();
  OyunYK& o = b.O();
  auto enc = [](const char* s) { return OyunYK::YaziDegistir(s, true); };
  // Entries alternate between a word and its question text, both stored coded. Parts of a text are
  // split at "|" and numbered from 1; a number past the last part, such as 9, gives the first
  // part.
  o.soru.liste = {enc("BEAR"), enc("A big animal|It sleeps in winter"), enc("LION"), enc("ok")};
  EXPECT_EQ(o.KelimeninSorusu("BEAR", 1), "A big animal");
  EXPECT_EQ(o.KelimeninSorusu("BEAR", 2), "It sleeps in winter");
  EXPECT_EQ(o.KelimeninSorusu("BEAR", 9), "A big animal");
  EXPECT_EQ(o.KelimeninSorusu("LION", 1), "# ERROR #02#");
  EXPECT_EQ(o.KelimeninSorusu("WOLF", 1), "# ERROR #01#");
}

TEST(TopicLine, QuestionMaskShowsFirstLetterOnlyWhileMoreThanFourWordsRemain) {
  Board b;
  b.StartToMenu();
  OyunYK& o = b.O();
  o.herSeyMi = true;
  o.kelimeSorulari = {"A big animal"};
  // Five words are left, so B is shown; after the cut to four the same call masks every letter.
  o.kalanKelimeler = {"BEAR", "B", "C", "D", "E"};
  EXPECT_EQ(o.KonuyaKelimeYaz("BEAR", 0, false), o.sYaz[28] + "B•••\nA big animal");
  o.kalanKelimeler.resize(4);
  EXPECT_EQ(o.KonuyaKelimeYaz("BEAR", 0, false), o.sYaz[28] + "••••\nA big animal");
  EXPECT_EQ(o.KonuyaKelimeYaz("BEAR", 2, false), o.sYaz[28] + "BE••\nA big animal");  // hint letters show
  // Without a question: the first letter, and the last while 4 or more remain.
  o.kelimeSorulari = {""};
  EXPECT_EQ(o.KonuyaKelimeYaz("BEAR", 0, false), o.sYaz[28] + "B••R");
  // With three words left the last letter is hidden too, so B••R turns into B•••.
  o.kalanKelimeler.resize(3);
  EXPECT_EQ(o.KonuyaKelimeYaz("BEAR", 0, false), o.sYaz[28] + "B•••");
}

TEST(TopicLine, PasswordTextMasksLongerWordsFirstAndEveryOccurrence) {
  Board b;
  b.StartToMenu();
  OyunYK& o = b.O();
  o.parolaBolumMu = true;
  o.sDil = "ENG";
  // The shorter word comes first on purpose. Masking CAT before CATS would leave the s of "Cats"
  // readable. The word asked for shows its one opened letter, in the text's own case, and CATS is
  // masked whole.
  o.kalanKelimeler = {"CAT", "CATS"};
  o.sParolaKonu = "0<PETS<Cats and a cat//sleep";
  EXPECT_EQ(o.KonuyaKelimeYaz("CAT", 1, false), "﴾ PETS ﴿\n•••• and a c••\nsleep");
  o.sParolaKonu = "3<PETS<xCat";
  EXPECT_EQ(o.KonuyaKelimeYaz("CAT", 3, false), "Cat\nPETS");
}

TEST(OpenedWords, NewestFirstAtMost500CharactersAnd18Shown) {
  Board b;
  b.StartToMenu();
  OyunYK& o = b.O();
  // Dictionary words only: the list shows none that the dictionary lacks.
  const std::vector<std::string>& bes = o.sozluk.Liste(5);
  // The loop reads up to index 149, so a shorter list has to stop the test here.
  ASSERT_GE(bes.size(), 150u);
  // Kept in full, 150 five-letter words with their separators would need 150 * 6 + 1 = 901
  // characters, so the limit of 500 must push out the oldest.
  for (size_t i = 0; i < 150; ++i) o.AcilanKelimeListesiGuncelle(bes[i]);
  EXPECT_LE(o.veri.extKelime.size(), 500u);
  EXPECT_EQ(o.veri.extKelime.substr(0, 7), "*" + bes[149] + "*");
  EXPECT_EQ(o.txSonAcilanKelime->Text().text, bes[149]);
  const std::string shown = o.txAcilanKelimeListesi->Text().text;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 17);
  // A lone "*" is the record with no words in it; the empty word then redraws the list without
  // adding an entry.
  o.veri.extKelime = "*";
  o.AcilanKelimeListesiGuncelle("");
  EXPECT_EQ(o.txAcilanKelimeListesi->Text().text, o.sYaz[10] + "\n");
}

}  // namespace
}  // namespace lr
