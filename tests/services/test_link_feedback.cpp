// Links and shares tell the player what happened: a link that cannot be
// opened is said on screen and put on the clipboard; a share says its text
// is on the clipboard. The desktop's sharing reads the clipboard and links
// the window installs after the game started.
#include <gtest/gtest.h>

#include "ServisFixture.h"
#include "services/Paylas.h"

namespace lr::test {
namespace {

struct KapaliLinkler : Links {
  void Open(const std::string& url) override { TryOpen(url); }
  bool TryOpen(const std::string& url) override {
    denenen.push_back(url);
    return false;
  }
  std::vector<std::string> denenen;
};

struct KayitliPano : Clipboard {
  bool Copy(const std::string& t) override {
    metin = t;
    return calisir;
  }
  std::string metin;
  bool calisir = true;
};

class Bildiri : public ::testing::Test {
 protected:
  void SetUp() override {
    g.Menu();
    Services s = g.H().Eng().Svc();
    s.links = &linkler;
    s.clipboard = &pano;
    g.H().Eng().SetServices(s);
  }
  std::string Uyari() { return g.H().Visible("goUyari") ? g.H().Text("txUyari") : ""; }
  ServisOyunu g;
  KapaliLinkler linkler;
  KayitliPano pano;
};

TEST_F(Bildiri, ALinkThatCannotOpenIsSaidOnScreenAndCopied) {
  const std::string magaza = VarsayilanAyarlar("ENG").Link("Letter Rain");
  g.O().YorumButon();
  ASSERT_EQ(linkler.denenen, std::vector<std::string>{magaza});
  EXPECT_EQ(pano.metin, magaza);
  EXPECT_EQ(Uyari(), "The link could not be opened; it is on the clipboard:\n" + magaza);
  g.H().RunFrames(40 * 5);  // four seconds later the notice is gone
  EXPECT_EQ(Uyari(), "");

  pano.calisir = false;  // without a clipboard the link is still shown
  g.O().UrlAc("https://example.com/x");
  EXPECT_EQ(Uyari(), "The link could not be opened:\nhttps://example.com/x");
}

TEST_F(Bildiri, AShareSaysItsTextIsOnTheClipboard) {
  g.H().Press("goPaylasBtn");
  g.H().RunFrames(80);
  EXPECT_EQ(Uyari(), "The text to share is on the clipboard:\npaste it to send it");
}

TEST(MasaustuPaylasimTest, UsesTheClipboardAndLinksInstalledAfterItWasMade) {
  ServisOyunu g;
  g.Menu();
  MasaustuPaylasim p(g.H().Eng(), "https://wa.example/send");
  RecordingLinks linkler;
  KayitliPano pano;
  Services s = g.H().Eng().Svc();
  s.links = &linkler;
  s.clipboard = &pano;
  g.H().Eng().SetServices(s);
  EXPECT_TRUE(p.Gonder("a b", true, "t"));
  EXPECT_EQ(pano.metin, "a b");
  EXPECT_EQ(linkler.opened, std::vector<std::string>{"https://wa.example/send?text=a%20b"});
}

}  // namespace
}  // namespace lr::test
