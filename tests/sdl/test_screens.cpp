// The game's screens as a player sees them: the real scene and game, driven
// to each screen through its buttons and operations, drawn by the window's
// renderer at 360 x 640 and compared with the committed reference pictures
// in tests/sdl/reference/ within a tolerance (fonts and rounding may move a
// few pixels; a missing panel, a wrong picture or a moved board do not
// pass). The pictures of this run are written to <build>/screens/.
//
// To accept a deliberate change of the look, regenerate the references:
//   LR_UPDATE_REFERENCE=1 <build>/tests/test_sdl --gtest_filter='Screens*'
// and look at every picture before committing them.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "look/Look.h"
#include "app/Galeri.h"
#include "app/Oyun.h"
#include "app/Pencere.h"
#include "core/OyunYK.h"
#include "backends/sdl/Layout.h"
#include "backends/sdl/Pictures.h"
#include "backends/sdl/Png.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Text.h"
#include "extras/CicekKod.h"
#include "extras/ZarfKod.h"
#include "tests/sdl/Support.h"

namespace lr {
namespace {

constexpr int kW = 360, kH = 640;

// Seven animal columns of eight letters: a full 7 x 8 board.
const char* kBuyukTahta =
    "0*78ANIMALS*ELEPHANT0706050403020100*KANGAROO1514131211100908*HEDGEHOG2322212019181716"
    "*SQUIRREL3130292827262524*ANTELOPE3938373635343332*REINDEER4746454443424140*FLAMINGO5554535251504948";

struct Screens : ::testing::Test {
  std::unique_ptr<OyunOturumu> oturum;
  Fonts fonts;

  void Start(const std::string& testLevel = "", const std::string& edition = "ENG") {
    OyunAyarlari a = GaleriAyarlari(edition);
    a.testLevel = testLevel;
    oturum = std::make_unique<OyunOturumu>(a);
    ASSERT_TRUE(oturum->Ok()) << oturum->Error();
    ASSERT_TRUE(oturum->MenuyeKadar());
    ASSERT_TRUE(fonts.Open()) << fonts.Error();
  }
  Headless& H() { return oturum->Backend(); }
  OyunYK& O() { return oturum->Oyun(); }

  std::vector<uint32_t> Draw(std::vector<DrawnPart>* drawn = nullptr) {
    Renderer r(look::Book(), fonts);
    r.SetWorldUnit(100);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_NE(s, nullptr);
    if (!s) return {};
    r.Draw(H().GetScene(), s, CanvasMap::Fit(kW, kH));
    if (drawn) *drawn = r.Drawn();
    std::vector<uint32_t> px(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        px[static_cast<size_t>(y) * kW + x] = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] | 0xff000000u;
    SDL_FreeSurface(s);
    return px;
  }

  // Writes this run's picture and compares it with the reference.
  void Check(const std::string& name) {
    std::vector<uint32_t> px = Draw();
    ASSERT_FALSE(px.empty());
    std::string outDir = std::string(LR_BINARY_DIR) + "/screens";
    std::filesystem::create_directories(outDir);
    std::string err;
    ASSERT_TRUE(WritePng(outDir + "/" + name + ".png", px.data(), kW, kH, &err)) << err;
    std::string ref = std::string(LR_SOURCE_DIR) + "/tests/sdl/reference/" + name + ".png";
    if (const char* u = std::getenv("LR_UPDATE_REFERENCE"); u && *u == '1') {
      std::filesystem::create_directories(std::filesystem::path(ref).parent_path());
      ASSERT_TRUE(WritePng(ref, px.data(), kW, kH, &err)) << err;
      return;
    }
    std::ifstream f(ref, std::ios::binary);
    ASSERT_TRUE(f) << "no reference picture " << ref << " (see the top of this file)";
    test::Image img = test::ReadPng(std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
    ASSERT_EQ(img.problem, "");
    ASSERT_EQ(img.w, kW);
    ASSERT_EQ(img.h, kH);
    long long far = 0;
    double sum = 0;
    for (size_t i = 0; i < px.size(); ++i) {
      int d = 0;
      for (int sh : {0, 8, 16}) d = std::max(d, std::abs(static_cast<int>((px[i] >> sh) & 0xff) - static_cast<int>((img.argb[i] >> sh) & 0xff)));
      sum += d;
      if (d > 60) ++far;
    }
    double mean = sum / static_cast<double>(px.size()), farShare = static_cast<double>(far) / static_cast<double>(px.size());
    EXPECT_LT(mean, 3.0) << name << ": compare " << outDir << "/" << name << ".png with " << ref;
    EXPECT_LT(farShare, 0.01) << name << ": compare " << outDir << "/" << name << ".png with " << ref;
  }
  void Play(double seconds) {
    ASSERT_TRUE(H().Press("goPlayButon"));
    H().RunGameSeconds(seconds);
  }
};

TEST_F(Screens, Menu) {
  Start();
  H().RunGameSeconds(1);
  Check("menu");
}

TEST_F(Screens, SmallBoard) {
  Start();
  Play(4);
  Check("board-3x4");
}

TEST_F(Screens, LargeBoard) {
  Start(kBuyukTahta);
  Play(5);
  Check("board-7x8");
}

// The board's letter boxes sit inside its frame with the same margin on the
// left and on the right (the widest board's right column once touched the
// frame's edge).
TEST_F(Screens, BoardsSitInTheirFrameWithEvenMargins) {
  for (const char* level : {"", kBuyukTahta}) {
    Start(level);
    Play(5);
    std::vector<DrawnPart> drawn;
    Draw(&drawn);
    SDL_Rect frame{};
    int left = 1 << 30, right = -(1 << 30);
    for (const DrawnPart& d : drawn) {
      if (!d.obj || d.text || d.particle) continue;
      if (d.obj->Name() == "tTabloZemin") frame = d.rect;
      const std::string& n = d.obj->Name();
      const int b = n.size() == 6 && n.rfind("kutu", 0) == 0 ? std::stoi(n.substr(4)) : 99;
      if (b < 56 && b / 8 < O().ebatX && b % 8 < O().ebatY) {  // a box of the board's columns and rows
        left = std::min(left, d.rect.x);
        right = std::max(right, d.rect.x + d.rect.w);
      }
    }
    const std::string size = std::to_string(O().ebatX) + " x " + std::to_string(O().ebatY);
    ASSERT_GT(frame.w, 0) << size << ": the frame is drawn";
    ASSERT_LT(left, right) << size << ": the boxes are drawn";
    const int marginLeft = left - frame.x, marginRight = frame.x + frame.w - right;
    EXPECT_GT(marginLeft, 4) << size;
    EXPECT_GT(marginRight, 4) << size << ": the right column reaches the frame's edge";
    EXPECT_LE(std::abs(marginLeft - marginRight), 3) << size << ": margins " << marginLeft << " and " << marginRight;
  }
}

TEST_F(Screens, PopUp) {
  Start();
  Play(4);
  O().PopupGoster(0, "GIFT", "You won 25 coins!", "OK", true);
  H().RunGameSeconds(1.5);
  Check("popup");
}

TEST_F(Screens, Garden) {
  Start();
  O().cicekKod->DamlaButon(0);
  H().RunGameSeconds(2);
  Check("garden");
}

TEST_F(Screens, Envelope) {
  Start();
  O().zarfKod->iSayac = ZarfKod::kHazir;  // fifteen words found today
  O().zarfKod->ZarfGuncelle(false);
  O().zarfKod->ZarfButon();
  H().RunGameSeconds(5);  // the clapping moment, then the paper unfolds
  ASSERT_TRUE(H().Visible("panelZarf"));
  Check("envelope");
}

TEST_F(Screens, RankScreen) {
  Start();
  O().DereceSimgeButon();
  H().RunGameSeconds(2);
  Check("rank");
}

// The Turkish edition's window writes every caption of the look in Turkish
// (a caption added in English only would show through), the English one
// leaves them as they are.
TEST_F(Screens, CaptionsInTheEditionsLanguage) {
  Start();
  std::map<std::string, std::string> english;
  auto words = [](const std::string& t) {  // two letters in a row: not a number or a single letter
    int run = 0;
    for (unsigned char c : t)
      if ((run = std::isalpha(c) ? run + 1 : 0) >= 2) return true;
    return false;
  };
  PencereYazilariniCevir(H().GetScene(), "ENG");
  for (const auto& o : H().GetScene().Objects())
    if (o->HasText() && o->Name().rfind("sus", 0) == 0 && words(o->Text().text)) english[o->Name()] = o->Text().text;
  ASSERT_EQ(english["susDestekEvetYazi"], "RATE NOW");
  Start("", "TUR");
  Scene& scene = H().GetScene();
  PencereYazilariniCevir(scene, "TUR");
  EXPECT_EQ(scene.Find("susDestekEvetYazi")->Text().text, "PUAN VER");
  EXPECT_EQ(scene.Find("txPlay")->Text().text, "OYNA");
  for (const auto& [name, text] : english)
    EXPECT_NE(scene.Find(name)->Text().text, text) << name << " has no Turkish caption";
}

// Pictures of the screens that have no reference, for a person to look at
// while working on the look: LR_LOOK=1 writes them to <build>/look/.
TEST_F(Screens, LookAround) {
  const char* on = std::getenv("LR_LOOK");
  if (!on || *on != '1') GTEST_SKIP() << "set LR_LOOK=1 to write the pictures";
  std::string dir = std::string(LR_BINARY_DIR) + "/look";
  std::filesystem::create_directories(dir);
  auto shot = [&](const std::string& name) {
    std::vector<uint32_t> px = Draw();
    std::string err;
    ASSERT_TRUE(WritePng(dir + "/" + name + ".png", px.data(), kW, kH, &err)) << err;
  };
  Start();
  Play(4);
  H().Press("btnNasilKapat");
  H().RunGameSeconds(3);
  O().BalonMesaj(2, 4, "USE HINT");
  H().RunGameSeconds(0.5);
  shot("board-3x4-hint");
  H().Press("btnKelimeListesi");
  H().RunGameSeconds(1);
  O().txAcilanKelimeListesi->Text().Set("SNOWFLAKES\nICICLE\nBLIZZARD\nSNOWMAN\nMITTENS\nSLEDGE\nFROST\nSCARF\nCHIMNEY\n"
                                        "AVALANCHE\nSKATING\nHAILSTONE\nCOCOA\nFIREPLACE\nGLACIER\nPOLAR\nWOOL\nBOOTS");
  O().txSonAcilanKelime->Text().Set("SNOWFLAKES");  // at rest after its slide
  O().goKelimeBilgi->Show();
  H().RunGameSeconds(2);
  shot("board-3x4-list");
  H().Press("btnKelimeListesi");
  H().RunGameSeconds(1);
  for (int mode = 1; mode <= 3; ++mode) {
    O().PopupGoster(mode, "GIFT", "You won a gift!", "OK", true);
    H().RunGameSeconds(1.5);
    shot("popup-" + std::to_string(mode));
    H().Press("goPopupKapatBtn");
    H().RunGameSeconds(1);
  }
  // The effects, a little after they start and later.
  for (const char* fx : {"patlama3", "patlama25", "psHavaiFisek", "ates"}) {
    SceneObject* e = H().GetScene().Find(fx);
    ASSERT_NE(e, nullptr) << fx;
    e->SetActive(true);
    if (std::string(fx) == "psHavaiFisek") e->localPosition = {0, 2, 0};
    if (std::string(fx) == "patlama3" || std::string(fx) == "ates") e->localPosition = {0, 0, 0};
    e->Particles().Play();
    H().RunGameSeconds(0.3);
    shot(std::string("fx-") + fx + "-a");
    H().RunGameSeconds(0.5);
    shot(std::string("fx-") + fx + "-b");
    e->Particles().Stop();
  }
  // The garden: some flowers at nothing, a third, two thirds and full growth.
  O().cicekKod->DamlaButon(0);
  H().RunGameSeconds(2);
  shot("garden-0");
  for (int n : {1, 2, 4, 6, 8, 12, 19}) {
    O().cicekKod->iSeciliCicek = n;
    for (int part = 1; part <= 3; ++part) {
      O().veri.cicek[static_cast<size_t>(n)] = 1000 * part;
      O().cicekKod->CicekGuncelle(n);
      H().RunGameSeconds(0.2);
      H().GetScene().Find("rtCiceklerKonum")->localPosition = {520.0f - 520.0f * static_cast<float>(n), -480, 0};
      H().RunGameSeconds(0.2);
      shot("garden-" + std::to_string(n) + "-" + std::to_string(part));
    }
  }
  O().cicekKod->CiceklerimKapatButon();
  H().RunGameSeconds(1);
  Scene& scene = H().GetScene();
  for (const char* panel : {"panelEMailKayit", "panelMesajVar", "panelDuzeltme", "panelDestek", "panelWhatsAppPaylas",
                            "panelOnay", "panelRekorlar", "panelVideo", "panelMarket"}) {
    SceneObject* p = scene.Find(panel);
    ASSERT_NE(p, nullptr) << panel;
    p->SetActive(true);
    H().RunGameSeconds(0.5);
    shot(panel);
    if (std::string(panel) == "panelEMailKayit")  // its two forms
      for (const char* form : {"goKaydet", "goAc"}) {
        scene.Find("goKatdetAc")->SetActive(false);
        scene.Find(form)->SetActive(true);
        H().RunGameSeconds(0.5);
        shot(std::string(panel) + "-" + form);
        scene.Find(form)->SetActive(false);
      }
    p->SetActive(false);
  }
}

}  // namespace
}  // namespace lr
