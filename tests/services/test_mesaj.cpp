// The remote message page: its limits and markers, the message block, the
// corrections for this player, and how the panels take turns.
#include <gtest/gtest.h>

#include "ServisFixture.h"
#include "services/MesajSayfasi.h"

namespace lr::test {
namespace {

// Joins the fields with a newline and "==". Index 1 is the message number and index 7 the lowest
// level that may see it; alanlar cuts the list from the back, so 9 keeps both of these and drops
// five of the closing zeros.
std::string Blok(int numara, int limit = 1, const std::string& baslik = "+++ Link *", int alanlar = 14) {
  std::vector<std::string> f = {baslik, std::to_string(numara), "News", "Something new", "Read more", "OPEN",
                                "https://example.com/news", std::to_string(limit), "0", "0", "0", "0", "0", "0"};
  f.resize(static_cast<size_t>(alanlar));
  std::string b;
  for (size_t i = 0; i < f.size(); ++i) b += (i ? "\n==" : "") + f[i];
  return b;
}

// A page of exactly `uzunluk` characters (padding after the end marker).
std::string Sayfa(const std::string& mesaj, const std::string& duzeltmeler, size_t uzunluk = 1200) {
  std::string s = "note\n#BASLANGIC#\n" + mesaj + "\n=~=\n" + duzeltmeler + "\n#BiTiS#\n";
  if (s.size() < uzunluk) s += std::string(uzunluk - s.size(), '.');
  return s;
}

class Mesaj : public ::testing::Test {
 protected:
  void Ac(const std::string& sayfa, int level = 40, int lrmsjno = 0, int duzeltmeNo = 0) {
    G().Hazirla();
    Veri v = VeriAt(level, 100);
    v.oyuncuNo = "QWE-123-456";
    G().WriteSave(v);
    G().P().SetString("hyoynn", "QWE-123-456");
    G().P().SetInt("lrmsjno", lrmsjno);
    G().P().SetInt("duzeltmeNo", duzeltmeNo);
    url = VarsayilanAyarlar("ENG").mesajSayfasi;
    WebReply r;
    r.ok = true;
    r.status = 200;
    r.body = sayfa;
    G().H().TestWeb()->SetReply(url, r);
    G().Menu();
    G().Kare(5);
  }
  ServisOyunu& G() { return *p; }
  bool MesajAcik() { return G().H().Visible("panelMesajVar"); }
  bool DuzeltmeAcik() { return G().H().Visible("panelDuzeltme"); }
  std::unique_ptr<ServisOyunu> p = std::make_unique<ServisOyunu>();
  std::string url;
};

TEST_F(Mesaj, PageOf1000CharactersIsIgnoredAnd1001IsRead) {
  for (size_t n : {1000u, 1001u}) {
    std::string icerik;
    EXPECT_EQ(SayfaIceriginiAl(Sayfa(Blok(13), "x*y", n), icerik), n == 1001) << n;
  }
  // Characters, not bytes: 1000 characters of which some take two bytes.
  std::string s = Sayfa(Blok(13), "x*y", 990);
  // 990 + 5 + 5 makes 1000 characters but 1005 bytes, as each ç takes two in UTF-8; a byte count
  // would let this page through.
  s += std::string(5, 'a');
  for (int i = 0; i < 5; ++i) s += "ç";
  std::string icerik;
  EXPECT_FALSE(SayfaIceriginiAl(s, icerik));
}

TEST_F(Mesaj, CleaningAndMarkers) {
  std::string icerik, neden;
  EXPECT_FALSE(SayfaIceriginiAl(std::string(2000, 'x'), icerik, &neden));
  // The page is cut after 40 characters, so its own end marker is lost and the one left stands
  // before the start marker. At 7 + 40 + 1000 = 1047 characters the length is not what refuses it.
  EXPECT_FALSE(SayfaIceriginiAl("#BiTiS#" + Sayfa(Blok(1), "a*b").substr(0, 40) + std::string(1000, 'p'), icerik));
  std::string s = Sayfa("&Ccedil;i&ccedil;ek<br class=\"wixui-rich-text__text\"> &Ouml;&ouml;&Uuml;&uuml;\n==" + Blok(2),
                        "a*b");
  ASSERT_TRUE(SayfaIceriginiAl(s, icerik));
  // The content begins right behind the start marker, newline included, with the entities turned
  // into letters and the br tag gone.
  EXPECT_EQ(icerik.rfind("\nÇiçek ÖöÜü\n==", 0), 0u);
}

TEST_F(Mesaj, MessageNumberMustBeAboveTheLastShown) {
  for (int numara : {12, 13}) {
    p = std::make_unique<ServisOyunu>();
    // Limit 30 is under the player's level 40, so the number alone decides: 12 is not above the
    // stored 12, 13 is.
    Ac(Sayfa(Blok(numara, 30), "none*none"), 40, 12);
    EXPECT_EQ(MesajAcik(), numara == 13) << numara;
    if (numara == 13) {
      EXPECT_EQ(G().H().Text("txMsjBaslik"), "News");
      EXPECT_TRUE(G().H().Visible("goMesajLinkVar"));
      EXPECT_FALSE(G().H().Visible("goMesajKapatAltButon"));
      EXPECT_EQ(G().P().GetInt("lrmsjno", 0), 13);
      G().H().Press("btnMesajLink");
      EXPECT_EQ(G().H().OpenedLinks().opened.back(), "https://example.com/news");
    }
  }
}

TEST_F(Mesaj, BelowTheLowestLevelTheMessageWaits) {
  Ac(Sayfa(Blok(13, 50), "none*none"), 40, 12);
  EXPECT_FALSE(MesajAcik());
  EXPECT_EQ(G().O().iMesajGosterLimit, 50);
}

TEST_F(Mesaj, BlockWithNineFieldsIsAnError) {
  Ac(Sayfa(Blok(13, 1, "+++ Link *", 9), "none*none"), 40, 0);
  EXPECT_FALSE(MesajAcik());
  EXPECT_NE(G().ErrorLabel().find("* MVC Error\n"), std::string::npos);
  EXPECT_EQ(G().O().sMesaj[2], "BAŞLIK") << "the defaults stay";
}

TEST_F(Mesaj, BlockWithoutLinkWordIsAReadError) {
  // Number 13 against a stored 13 keeps the panel shut at the start. The block without the word is
  // then handed straight to MesajAlindi, as 14, so that its number cannot be the reason it is
  // refused.
  Ac(Sayfa(Blok(13), "none*none"), 40, 13);
  EXPECT_EQ(MesajBloguOku("short\n==x", false).durum, MesajBlogu::Gecersiz);
  G().O().MesajAlindi(Blok(14, 1, "+++ *"));
  EXPECT_NE(G().ErrorLabel().find("* MVC Read Error\n"), std::string::npos);
  EXPECT_FALSE(G().O().mesajVarGosterMi);
  EXPECT_EQ(G().O().sMesaj[1], "0000");
}

TEST_F(Mesaj, GiftCorrectionIsOfferedOnceWhateverTheAnswer) {
  const std::string sayfa = Sayfa(Blok(13), "OTHER-000-111\n9*999*999*0*0*0\nQWE-123-456\n5*0*0*50*0*0");
  for (bool evet : {true, false}) {
    p = std::make_unique<ServisOyunu>();
    Ac(sayfa, 40, 0, 4);
    ASSERT_TRUE(DuzeltmeAcik());
    EXPECT_EQ(G().H().Text("txDuzeltmeYazi"), "You have a gift\n------------------\n+ 50 " + G().O().sYaz[33] +
                                                 "\n\nDo you confirm?");
    EXPECT_FALSE(MesajAcik()) << "the message waits while the correction is up";
    EXPECT_TRUE(G().O().mesajVarGosterMi);
    G().H().Press(evet ? "btnDuzeltmeEvet" : "btnDuzeltmeHayir");
    EXPECT_EQ(G().O().veri.Coins(), evet ? 150 : 100);
    EXPECT_EQ(G().P().GetInt("duzeltmeNo", 0), 5);
    EXPECT_FALSE(DuzeltmeAcik());
    // The same page on the next run offers nothing.
    G().O().DuzeltmeVarsaGoster();
    EXPECT_FALSE(DuzeltmeAcik());
  }
}

TEST_F(Mesaj, LevelCorrections) {
  struct Satir {
    const char* satir;
    bool panel;
    int level;
  } tablo[] = {{"6*120*0*0*0*0", true, 120}, {"6*8*0*0*0*0", false, 40}, {"6*120*0*0*0", false, 40},
               {"6*12x*0*0*0*0", false, 40}, {"3*120*0*0*0*0", false, 40}};
  for (const Satir& t : tablo) {
    p = std::make_unique<ServisOyunu>();
    Ac(Sayfa(Blok(1), std::string("QWE-123-456\n") + t.satir), 40, 99, 4);
    EXPECT_EQ(DuzeltmeAcik(), t.panel) << t.satir;
    if (t.panel) {
      EXPECT_EQ(G().H().Text("txDuzeltmeYazi"), "The game will change\n------------------\n" + G().O().sYaz[7] +
                                                   " = 120\n------------------\n\nDo you confirm?");
      G().H().Press("btnDuzeltmeEvet");
      G().H().Press("btnDuzeltmeEvet");  // a second press finds the panel closed
    }
    EXPECT_EQ(G().O().veri.Level(), t.level) << t.satir;
    EXPECT_EQ(G().P().GetInt("duzeltmeNo", 0), std::string(t.satir) == "6*8*0*0*0*0" || t.panel ? 6 : 4) << t.satir;
  }
}

TEST_F(Mesaj, ACorrectionOnThePagesLastLineIsApplied) {
  // The correction line runs straight into the end marker: it is the block's last line.
  std::string sayfa = "note\n#BASLANGIC#\n" + Blok(1) + "\n=~=\nQWE-123-456\n6*120*0*0*0*0#BiTiS#\n";
  sayfa += std::string(1200 - sayfa.size(), '.');
  Ac(sayfa, 40, 99, 4);
  ASSERT_TRUE(DuzeltmeAcik());
  G().H().Press("btnDuzeltmeEvet");
  EXPECT_EQ(G().O().veri.Level(), 120);
}

TEST_F(Mesaj, HugeFieldsAreCutAndNothingBreaks) {
  std::string blok = Blok(13);
  blok.replace(blok.find("Something new"), 13, std::string(500000, 'w'));
  Ac(Sayfa(blok, "QWE-123-456\n7*" + std::string(100, '9') + "*0*0*0*0"), 40, 0);
  // The unusable correction does not hold back the message, whose text is cut to 2000 characters.
  ASSERT_TRUE(MesajAcik());
  EXPECT_EQ(G().H().Text("txMsjAciklama").size(), 2000u);
  EXPECT_FALSE(DuzeltmeAcik()) << "a number that does not fit is no correction";
}

TEST_F(Mesaj, NetworkErrorShowsNothing) {
  G().Hazirla();
  G().Menu();  // no reply scripted: the request fails
  G().Kare(5);
  EXPECT_FALSE(MesajAcik());
  EXPECT_EQ(G().H().TestWeb()->Requests().size(), 1u);
}

}  // namespace
}  // namespace lr::test
