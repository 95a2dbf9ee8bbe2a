// A new player registers an account in the real window: the real letterrain
// program under Xvfb, pointed at a real letterrain-server on 127.0.0.1; real
// xdotool clicks open the account panel from the leaderboard button and the
// registration form, real key presses type the e-mail and Return confirms.
// The server then has the account, and the game kept it in its preferences.
// The back key then closes the panel and, in the menu, asks before quitting.
//
// Where to click comes from the same game drawn in this process at the
// window's size (as in GameWindowTest); the test waits until the window
// shows each screen around its next target.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "look/Look.h"
#include "app/Oyun.h"
#include "core/OyunYK.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "backends/sdl/Layout.h"
#include "backends/sdl/Pictures.h"
#include "backends/sdl/Png.h"
#include "backends/sdl/Renderer.h"
#include "backends/sdl/Text.h"
#include "backends/sdl/VirtualDisplay.h"
#include "services/KayitServisKod.h"
#include "tests/sdl/XScreen.h"

namespace lr {
namespace {

constexpr int kW = 540, kH = 960;
constexpr uint64_t kSeed = 11;

std::string Oku(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct Resim {
  std::vector<uint32_t> px;
  std::vector<InputTarget> targets;
};

// The game in this process, drawn as the window draws it.
class Beklenen {
 public:
  Beklenen() {
    OyunAyarlari a;
    a.memoryOnly = true;
    a.seed = kSeed;
    a.realNetwork = false;
    oturum = std::make_unique<OyunOturumu>(a);
  }
  bool Ok() { return oturum->Ok() && fonts.Open(); }
  Headless& H() { return oturum->Backend(); }
  Resim Ciz() {
    Resim r;
    Renderer ren(look::Book(), fonts);
    ren.SetWorldUnit(100);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ren.Draw(H().GetScene(), s, CanvasMap::Fit(kW, kH));
    r.px.resize(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        r.px[static_cast<size_t>(y) * kW + x] = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] & 0xffffff;
    SDL_FreeSurface(s);
    r.targets = ren.Targets();
    return r;
  }
  std::unique_ptr<OyunOturumu> oturum;
  Fonts fonts;
};

bool Hedef(const Resim& r, const std::string& ad, const Scene& sc, SDL_Rect* out) {
  const SceneObject* o = sc.Find(ad);
  CanvasMap map = CanvasMap::Fit(kW, kH);
  for (auto it = r.targets.rbegin(); it != r.targets.rend(); ++it) {
    if (it->obj != o) continue;
    int x0 = static_cast<int>(std::lround(map.PxX(it->rect.x0))), x1 = static_cast<int>(std::lround(map.PxX(it->rect.x1)));
    int y0 = static_cast<int>(std::lround(map.PxY(it->rect.y1))), y1 = static_cast<int>(std::lround(map.PxY(it->rect.y0)));
    *out = {x0, y0, x1 - x0, y1 - y0};
    return out->w > 4 && out->h > 4;
  }
  return false;
}

double Fark(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const SDL_Rect& r) {
  double sum = 0;
  int n = 0;
  for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kH); ++y)
    for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, kW); ++x) {
      uint32_t p = a[static_cast<size_t>(y) * kW + x], q = b[static_cast<size_t>(y) * kW + x];
      for (int sh : {0, 8, 16}) sum += std::abs(static_cast<int>((p >> sh) & 0xff) - static_cast<int>((q >> sh) & 0xff));
      n += 3;
    }
  return n ? sum / n : 255;
}

// letterrain-server on a free loopback port; its address from its first line.
class Sunucu {
 public:
  bool Baslat(const std::string& klasor, std::string* hata) {
    std::filesystem::create_directories(klasor + "/pages");
    const std::string bin = std::string(LR_BINARY_DIR) + "/server/letterrain-server", log = klasor + "/server.log";
    std::vector<std::string> args = {bin, "--listen", "127.0.0.1:0", "--db", "sqlite:" + klasor + "/server.sqlite", "--pages",
                                     klasor + "/pages", "--hash-cost", "minimal", "--mail-dir", klasor};
    if (!proc_.Start(args, hata, log)) return false;
    // Its first line names the address it listens on.
    const std::string on = "listening on ";
    for (int i = 0; i < 300; ++i) {
      std::string metin = Oku(log);
      size_t at = metin.find(on);
      if (at != std::string::npos && metin.find('\n', at) != std::string::npos) {
        url = metin.substr(at + on.size(), metin.find('\n', at) - at - on.size());
        return true;
      }
      if (!proc_.Running()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    *hata = "the server did not start: " + Oku(log);
    return false;
  }
  std::string url;

 private:
  ChildProcess proc_;
};

class AccountWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("lr-account-window-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data");
    std::string error;
    ASSERT_TRUE(display_.Start(1080, 1920, &error)) << error;
  }
  void TearDown() override {
    game_.Stop();
    display_.Stop();
    std::filesystem::remove_all(dir_);
  }
  void Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), {"env", "DISPLAY=" + display_.Name(), "xdotool"});
    ChildProcess p;
    std::string error, log = (dir_ / "xdotool.log").string();
    ASSERT_TRUE(p.Start(args, &error, log)) << error << " (install the xdotool package)";
    ASSERT_EQ(p.Wait(30), 0) << "xdotool failed: " << Oku(log);
  }
  void Tikla(const SDL_Rect& r) {
    Xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(r.x + r.w / 2), std::to_string(r.y + r.h / 2),
             "sleep", "0.1", "click", "1"});
  }
  bool Bekle(test::XScreen& x, const Resim& want, const SDL_Rect& r, double saniye, double* son) {
    SDL_Rect around{r.x - 6, r.y - 6, r.w + 12, r.h + 12};
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(saniye);
    do {
      std::vector<uint32_t> got = x.Grab(window_, kW, kH);
      if (!got.empty() && (*son = Fark(got, want.px, around)) < 3) return true;
      if (!game_.Running()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  std::filesystem::path dir_;
  VirtualDisplay display_;
  ChildProcess game_;
  unsigned long window_ = 0;
};

TEST_F(AccountWindow, ANewPlayerRegistersByTypingAnEmail) {
  if (!std::filesystem::exists(std::string(LR_BINARY_DIR) + "/server/letterrain-server"))
    GTEST_SKIP() << "letterrain-server is not built in this build folder";
  if (!SystemNetwork().Online())
    GTEST_SKIP() << "the game sees no network on this machine (no interface but loopback is up), so it does not try to register";
  const std::string eposta = "yeni.oyuncu@example.com";
  // The screens and their targets.
  Beklenen b;
  ASSERT_TRUE(b.Ok()) << b.oturum->Error();
  ASSERT_TRUE(b.oturum->MenuyeKadar());
  const Scene& sc = b.H().GetScene();
  auto geri = [&] {
    for (auto& beh : b.H().GetScene().Behaviours())
      if (beh->HasOp("GeriTus")) beh->CallOp("GeriTus");
    b.H().RunGameSeconds(0.5);
  };
  // The first start asks whether to save the game; the back key says no.
  ASSERT_TRUE(b.H().RunUntil([&] { return b.H().Visible("panelPopup"); }, 40 * 20)) << "no save-game question";
  b.H().RunGameSeconds(1);
  Resim ilk = b.Ciz();
  SDL_Rect rekor{}, kaydet{}, alan{}, evet{}, soruKapat{};
  ASSERT_TRUE(Hedef(ilk, "popupButon", sc, &soruKapat));
  geri();
  b.H().RunGameSeconds(1);
  ASSERT_FALSE(b.H().Visible("panelPopup"));
  ASSERT_FALSE(b.H().Visible("panelEMailKayit"));
  Resim menu = b.Ciz();
  ASSERT_TRUE(Hedef(menu, "goRekorlarBtn", sc, &rekor));
  ASSERT_TRUE(b.H().Press("goRekorlarBtn"));
  b.H().RunGameSeconds(0.5);
  ASSERT_TRUE(b.H().Visible("panelEMailKayit"));
  Resim secim = b.Ciz();
  ASSERT_TRUE(Hedef(secim, "btnOyunumuKaydet", sc, &kaydet));
  ASSERT_TRUE(b.H().Press("btnOyunumuKaydet"));
  b.H().RunGameSeconds(0.5);
  Resim form = b.Ciz();
  ASSERT_TRUE(Hedef(form, "inEMailKaydet", sc, &alan));
  b.H().GetScene().Find("panelEMailKayit")->Hide();
  b.H().RunGameSeconds(0.5);
  geri();
  ASSERT_TRUE(b.H().Visible("panelCikis"));
  Resim soru = b.Ciz();
  ASSERT_TRUE(Hedef(soru, "btnCikisEvet", sc, &evet));

  Sunucu sunucu;
  std::string error;
  ASSERT_TRUE(sunucu.Baslat((dir_ / "server").string(), &error)) << error;
  std::string log = (dir_ / "game.log").string();
  ASSERT_TRUE(game_.Start({"env", "DISPLAY=" + display_.Name(), "SDL_AUDIODRIVER=dummy", std::string(LR_BINARY_DIR) + "/app/letterrain",
                           "--window", std::to_string(kW) + "x" + std::to_string(kH), "--seed", std::to_string(kSeed),
                           "--data-dir", (dir_ / "data").string(), "--server", sunucu.url, "--frames", "6000"},
                          &error, log))
      << error;
  Xdotool({"search", "--sync", "--onlyvisible", "--name", "Letter Rain"});
  window_ = std::strtoul(Oku((dir_ / "xdotool.log").string()).c_str(), nullptr, 10);
  ASSERT_NE(window_, 0u) << Oku(log);
  test::XScreen x(display_.Name());
  ASSERT_TRUE(x.Ok());
  double d = 0;
  ASSERT_TRUE(Bekle(x, ilk, soruKapat, 60, &d)) << "the save-game question never showed (difference " << d << "): " << Oku(log);
  Xdotool({"key", "--window", std::to_string(window_), "Escape"});
  ASSERT_TRUE(Bekle(x, menu, rekor, 30, &d)) << "the menu never showed (difference " << d << "): " << Oku(log);
  Tikla(rekor);
  ASSERT_TRUE(Bekle(x, secim, kaydet, 30, &d)) << "the account panel never showed (difference " << d << "): " << Oku(log);
  Tikla(kaydet);
  ASSERT_TRUE(Bekle(x, form, alan, 30, &d)) << "the registration form never showed (difference " << d << "): " << Oku(log);
  Tikla(alan);
  Xdotool({"type", "--delay", "40", eposta});
  Xdotool({"sleep", "0.3", "key", "Return", "sleep", "4"});
  {
    std::vector<uint32_t> got = x.Grab(window_, kW, kH);
    for (uint32_t& p : got) p |= 0xff000000u;
    std::filesystem::create_directories(std::string(LR_BINARY_DIR) + "/screens");
    WritePng(std::string(LR_BINARY_DIR) + "/screens/account-registered.png", got.data(), kW, kH, nullptr);
  }

  // The back key closes the account panel; in the menu it asks first.
  Xdotool({"key", "Escape"});
  bool soruldu = false;
  for (int deneme = 0; deneme < 4 && !soruldu; ++deneme) {
    Xdotool({"sleep", "1", "key", "Escape"});
    soruldu = Bekle(x, soru, evet, 5, &d);
  }
  if (!soruldu) {
    std::vector<uint32_t> got = x.Grab(window_, kW, kH);
    for (uint32_t& p : got) p |= 0xff000000u;
    std::filesystem::create_directories(std::string(LR_BINARY_DIR) + "/screens");
    WritePng(std::string(LR_BINARY_DIR) + "/screens/account-window.png", got.data(), kW, kH, nullptr);
    FAIL() << "the quit question never showed (difference " << d << "; screens/account-window.png): " << Oku(log);
  }
  Tikla(evet);
  int status = game_.Wait(60);
  std::string out = Oku(log);
  ASSERT_EQ(status, 0) << out;
  ASSERT_NE(out.find("{\"edition\""), std::string::npos) << "no state line: " << out;

  SqlitePrefs prefs((dir_ / "data" / "lrtercih.sqlite").string());
  EXPECT_EQ(prefs.GetString("kaEMail"), eposta) << out;
  EXPECT_NE(prefs.GetString("kaPass"), "") << "the generated password is kept (encrypted)";
  // The server has the account, and the game logged in with it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir_ / "server" / "server.sqlite").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*), max(last_login_at) FROM players WHERE email = ?", -1, &st, nullptr), SQLITE_OK);
  sqlite3_bind_text(st, 1, eposta.c_str(), -1, SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 1) << "the server has no account for " << eposta;
  EXPECT_GT(sqlite3_column_int64(st, 1), 0) << "the game did not log in after registering";
  sqlite3_finalize(st);
  sqlite3_close(db);
}

}  // namespace
}  // namespace lr
