// End to end against a real letterrain-server on 127.0.0.1: two devices
// (two data folders) share one account; the leaderboards, a change code set
// with letterrain-admin and a message page served by the server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "../engine/temp_dir.h"
#include "../support/GameFixture.h"
#include "app/Ag.h"
#include "app/Otomatik.h"
#include "core/OyunYK.h"
#include "services/KayitServisKod.h"
#include "services/PlayServis.h"
#include "services/Servisler.h"

// Passed to posix_spawn so that the child programs run with the test's own environment.
extern char** environ;

namespace lr::test {
namespace {

const std::string kSunucu = std::string(LR_BINARY_DIR) + "/server/letterrain-server";
const std::string kYonetici = std::string(LR_BINARY_DIR) + "/server/letterrain-admin";

// Runs a program without a shell; its standard output, and the exit status.
struct Cikti {
  int durum = -1;
  std::string metin;
};
// Collects the output through a pipe and reads it to the end before waiting for the program. The
// other way round, a program with more output than the pipe holds would block on writing while the
// test blocks on waiting.
Cikti Calistir(const std::vector<std::string>& args) {
  int p[2];
  if (pipe(p) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, p[1], 1);
  posix_spawn_file_actions_addclose(&fa, p[0]);
  std::vector<char*> argv;
  // The pointers borrow the strings in args, which outlive the call. posix_spawn wants a null at
  // the end of the list and does no PATH search, so argv[0] has to be a path.
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent's copy of the write end must go, or the read below would never see the end of the
  // output.
  close(p[1]);
  Cikti c;
  if (rc != 0) {
    close(p[0]);
    return c;
  }
  char buf[4096];
  ssize_t n;
  while ((n = read(p[0], buf, sizeof buf)) > 0) c.metin.append(buf, static_cast<size_t>(n));
  close(p[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  c.durum = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return c;
}

class SunucuSureci {
 public:
  bool Baslat(const std::string& klasor) {
    db = "sqlite:" + klasor + "/server.sqlite";
    sayfalar = klasor + "/pages";
    mkdir(sayfalar.c_str(), 0700);
    int p[2];
    if (pipe(p) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, p[1], 1);
    posix_spawn_file_actions_addclose(&fa, p[0]);
    hatalar = klasor + "/server.err";
    posix_spawn_file_actions_addopen(&fa, 2, hatalar.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args = {kSunucu, "--listen", "127.0.0.1:0", "--db", db, "--pages", sayfalar,
                                     "--hash-cost", "minimal", "--mail-dir", klasor};
    args.insert(args.end(), ekler.begin(), ekler.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(p[1]);
    if (rc != 0) {
      close(p[0]);
      pid_ = -1;
      return false;
    }
    std::string satir;
    char c;
    while (read(p[0], &c, 1) == 1 && c != '\n') satir += c;
    close(p[0]);
    const std::string on = "listening on ";
    if (satir.rfind(on, 0) != 0) return false;
    url = satir.substr(on.size());
    return url.rfind("http://127.0.0.1:", 0) == 0;
  }
  ~SunucuSureci() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int st = 0;
      waitpid(pid_, &st, 0);
    }
  }
  Cikti Yonet(std::vector<std::string> args) {
    args.insert(args.begin(), {kYonetici, "--db", db, "--pages", sayfalar});
    return Calistir(args);
  }
  // With "--metrics 127.0.0.1:0" among `ekler`: how many requests the
  // server answered on `metrik` (a line of its metrics without the count),
  // -1 when it cannot tell.
  long Sayac(const std::string& metrik) {
    std::ifstream f(hatalar);
    std::string log((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const size_t at = log.find("metrics on http://127.0.0.1:");
    if (at == std::string::npos) return -1;
    const int port = std::atoi(log.c_str() + at + 28);
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string cevap;
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      const std::string istek = "GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
      if (send(fd, istek.data(), istek.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(istek.size())) {
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) cevap.append(buf, static_cast<size_t>(n));
      }
    }
    if (fd >= 0) close(fd);
    if (cevap.find(" 200 ") == std::string::npos) return -1;
    const size_t m = cevap.find("\n" + metrik + " ");
    return m == std::string::npos ? 0 : std::atol(cevap.c_str() + m + metrik.size() + 2);
  }
  std::vector<std::string> ekler;
  std::string url, db, sayfalar, hatalar;

 private:
  pid_t pid_ = -1;
};

// One device: its own data folder, the real services pointed at the server.
struct Cihaz {
  // `ayar`: the settings pointing at the test's server, handed to the session
  // as the program hands its own.
  Cihaz(const std::string& klasor, uint64_t tohum, const ServisAyarlari& ayar) {
    g.ayar.dataDir = klasor;
    g.ayar.seed = tohum;
    g.ayar.cevrimiciAyarlar = ayar;
    g.Make();
    ServisleriKur(g.H().Eng(), GercekServisler(g.H().Eng(), ayar, true, BuPlatformunAgi().istemciler));
    g.session->Boot();
  }
  // Runs frames, giving the request worker real time, until `tamam` holds.
  bool Bekle(const std::function<bool()>& tamam, double saniye = 15) {
    auto son = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(saniye * 1000));
    while (!tamam()) {
      if (std::chrono::steady_clock::now() > son) return false;
      g.H().RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  void Menu() { ASSERT_TRUE(Bekle([&] { return !g.O().goYukleniyor->ActiveInHierarchy(); })); }
  KayitServisKod& K() { return *g.O().kayitServis; }
  void Kaydol(const std::string& e) {
    K().EMailOyunKayitButon();
    K().OyunumuKaydetButon();
    K().inEMailKaydet->Input().text = e;
    K().EMailKaydetButon();
  }
  void PanelleriKapat() {
    g.O().MesajVarButon(true);
    K().panelEMailKayit->Hide();
    K().goKayitUygulandiPanel->Hide();
    g.O().panelPopup->Hide();
    g.O().bilgiEkraniMi = false;
  }
  Game g;
};

TEST(UctanUca, TwoDevicesOneAccountBoardsChangeCodeAndMessage) {
  if (access(kSunucu.c_str(), X_OK) != 0 || access(kYonetici.c_str(), X_OK) != 0)
    GTEST_SKIP() << "letterrain-server is not built";
  TempDir kok;
  SunucuSureci s;
  ASSERT_TRUE(s.Baslat(kok.path())) << "the server did not start";
  ServisAyarlari a = VarsayilanAyarlar("ENG");
  SunucuDegistir(a, s.url, "ENG");

  ASSERT_EQ(s.Yonet({"publish", "--edition", "ENG", "--number", "7", "--title", "Hello", "--description",
                     "From the server", "--min-level", "1"}).durum, 0);

  const std::string klasorA = kok.path() + "/deviceA", klasorB = kok.path() + "/deviceB";
  std::string sifre;
  int coins = 0;
  {
    Cihaz A(klasorA, 11, a);
    A.Menu();
    ASSERT_TRUE(A.Bekle([&] { return A.g.H().Visible("panelMesajVar"); })) << "the served message is shown";
    EXPECT_EQ(A.g.H().Text("txMsjBaslik"), "Hello");
    A.Kaydol("ayse@example.com");
    ASSERT_TRUE(A.Bekle([&] { return A.K().iBaglantiMod == 2; })) << A.K().txKaydetHata->Text().text;
    sifre = A.g.H().Text("txSifre");
    ASSERT_EQ(sifre.size(), 6u);
    A.PanelleriKapat();
    OtomatikSonuc r = OtomatikOyna(*A.g.session, 4);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(A.g.O().veri.Level(), 5);
    // Each level end uploads the level it ends; the last one is level 4's.
    ASSERT_TRUE(A.Bekle([&] { return A.K().iiiBolum == 4; })) << "the level ends uploaded";
    coins = A.g.O().veri.Coins();
    A.K().SetStats(true);  // level 5 and the coins as they are now
    ASSERT_TRUE(A.Bekle([&] { return A.K().iiiBolum == 5; }));
    ASSERT_TRUE(A.Bekle([&] {
      Cikti c = s.Yonet({"player", "--email", "ayse@example.com", "--title", "letterrain"});
      return c.metin.find("Jeton") != std::string::npos && c.metin.find(std::to_string(coins)) != std::string::npos;
    }));
    // The leaderboard button: the first press signs in, the second reports.
    A.g.O().gps->RekorGoster();
    A.g.O().gps->RekorGoster();
    ASSERT_TRUE(A.Bekle([&] { return A.g.H().Text("txRekorKendi") == "Your rank: 1   Score: 5"; }))
        << A.g.H().Text("txRekorKendi");
    A.g.Close();
  }
  {
    Cihaz B(klasorB, 12, a);
    B.Menu();
    ASSERT_TRUE(B.Bekle([&] { return B.g.H().Visible("panelMesajVar"); }));
    B.Kaydol("bora@example.com");
    ASSERT_TRUE(B.Bekle([&] { return B.K().iBaglantiMod == 2; }));
    B.PanelleriKapat();
    B.g.H().Press("goRekorlarBtn");  // signs in
    B.g.H().Press("goRekorlarBtn");  // reports and opens
    ASSERT_TRUE(B.Bekle([&] { return B.g.H().Text("txRekorSira") == "1.\n2."; })) << B.g.H().Text("txRekorListe");
    EXPECT_EQ(B.g.H().Text("txRekorSkor"), "5\n1");
    EXPECT_NE(B.g.H().Text("txRekorAd").find(" (you)"), std::string::npos) << "the player's own row is marked";
    EXPECT_EQ(B.g.H().Text("txRekorKendi"), "Your rank: 2   Score: 1");
    B.g.O().bilgiEkraniMi = false;
    B.g.H().Press("btnRekorKapat");

    // Continue the first device's game here.
    B.K().EMailOyunKayitButon();
    B.K().OyunumuAcButon();
    B.K().inEMailAc->Input().text = "ayse@example.com";
    B.K().inSifre->Input().text = sifre;
    B.K().EMailKayitAcButon(1);
    ASSERT_TRUE(B.Bekle([&] { return B.g.O().veri.Level() == 5; }));
    EXPECT_EQ(B.g.O().veri.Coins(), coins);
    EXPECT_TRUE(B.g.H().Visible("goKayitUygulandiPanel"));
    B.g.Close();
  }
  ASSERT_EQ(s.Yonet({"change-code", "--email", "ayse@example.com", "--title", "letterrain", "--code", "300"}).durum, 0);
  {
    // Device B again, its coins changed on the device: the change code takes
    // the record's coins over and is acknowledged.
    Cihaz B(klasorB, 12, a);
    B.g.O().veri.jeton = Gizle(5);
    B.Menu();
    ASSERT_TRUE(B.Bekle([&] { return B.K().iBaglantiMod == 2; }));
    ASSERT_TRUE(B.Bekle([&] { return B.g.O().veri.Coins() == coins; }));
    EXPECT_FALSE(B.g.H().Visible("panelMesajVar")) << "message 7 was shown on this device already";
    B.g.H().RunGameSeconds(3.5);
    ASSERT_TRUE(B.Bekle([&] {
      Cikti c = s.Yonet({"player", "--email", "ayse@example.com", "--title", "letterrain"});
      size_t i = c.metin.find("Degisim");
      return i != std::string::npos && c.metin.find("300", i) == std::string::npos;
    })) << s.Yonet({"player", "--email", "ayse@example.com", "--title", "letterrain"}).metin;
    B.g.Close();
  }
}

// Statistics go up only when the device is ahead of the account's record:
// a start that finds the record as the device left it sends none.
TEST(UctanUca, NothingChangedSinceTheLastUploadSendsNoStatistics) {
  if (access(kSunucu.c_str(), X_OK) != 0) GTEST_SKIP() << "letterrain-server is not built";
  TempDir kok;
  SunucuSureci s;
  s.ekler = {"--metrics", "127.0.0.1:0"};
  ASSERT_TRUE(s.Baslat(kok.path())) << "the server did not start";
  ServisAyarlari a = VarsayilanAyarlar("ENG");
  SunucuDegistir(a, s.url, "ENG");
  const std::string yukleme = "lrs_http_requests_total{method=\"POST\",route=\"/v1/me/statistics\",status=\"200\"}";
  const std::string klasor = kok.path() + "/device";
  {
    Cihaz A(klasor, 31, a);
    A.Menu();
    A.Kaydol("same@example.com");
    ASSERT_TRUE(A.Bekle([&] { return A.K().iBaglantiMod == 2; })) << A.K().txKaydetHata->Text().text;
    A.PanelleriKapat();
    OtomatikSonuc r = OtomatikOyna(*A.g.session, 3);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(A.g.O().veri.Level(), 4);
    ASSERT_TRUE(A.Bekle([&] { return A.K().iiiBolum == 3; })) << "level 3's end uploaded";
    A.g.Close();
  }
  {
    // The device is a level ahead of the record: it sends its statistics.
    Cihaz A(klasor, 31, a);
    A.Menu();
    ASSERT_TRUE(A.Bekle([&] { return A.K().iiiBolum == 4; })) << "the start brought the record up to level 4";
    A.g.Close();
  }
  const long once = s.Sayac(yukleme);
  ASSERT_GT(once, 0) << "the server's metrics give no count of statistics uploads";
  {
    // Nothing changed since: the record is read, nothing is sent.
    Cihaz A(klasor, 31, a);
    A.Menu();
    ASSERT_TRUE(A.Bekle([&] { return A.K().iiiBolum == 4; })) << "the record was read";
    A.Bekle([] { return false; }, 1.5);  // time for an upload to arrive if one were sent
    EXPECT_EQ(A.g.O().veri.dakika, A.K().iiiDakika) << "minutes went by, the device is ahead";
    A.g.Close();
  }
  EXPECT_EQ(s.Sayac(yukleme), once) << "the same statistics were sent again";
}

// Wrong passwords until the server's rate limit answers 429: the form shows
// the game's own text with the wait from Retry-After, not "Connection error".
TEST(UctanUca, TooManyAttemptsShowsTheWaitInMinutes) {
  if (access(kSunucu.c_str(), X_OK) != 0) GTEST_SKIP() << "letterrain-server is not built";
  TempDir kok;
  SunucuSureci s;
  ASSERT_TRUE(s.Baslat(kok.path())) << "the server did not start";
  ServisAyarlari a = VarsayilanAyarlar("ENG");
  SunucuDegistir(a, s.url, "ENG");
  {
    Cihaz A(kok.path() + "/deviceA", 21, a);
    A.Menu();
    A.Kaydol("many@example.com");
    ASSERT_TRUE(A.Bekle([&] { return A.K().iBaglantiMod == 2; })) << A.K().txKaydetHata->Text().text;
    A.g.Close();
  }
  Cihaz B(kok.path() + "/deviceB", 22, a);
  B.Menu();
  B.PanelleriKapat();
  std::vector<std::string> texts;
  for (int i = 0; i < 6; ++i) {
    B.K().EMailOyunKayitButon();
    B.K().OyunumuAcButon();
    B.K().txAcHata->Text().Set("");
    B.K().inEMailAc->Input().text = "many@example.com";
    B.K().inSifre->Input().text = "00000" + std::to_string(i);
    B.K().EMailKayitAcButon(1);
    ASSERT_TRUE(B.Bekle([&] { return !B.K().txAcHata->Text().text.empty(); })) << "attempt " << i;
    texts.push_back(B.K().txAcHata->Text().text);
  }
  EXPECT_EQ(texts[4], "Invalid email or password");
  EXPECT_EQ(texts[5], "Too many attempts. Try again in 15 minutes.");
  B.g.Close();
}

}  // namespace
}  // namespace lr::test
