// letterrain: the game. With --headless it runs without a window for tests,
// tools and bots and prints its state as one JSON line at the end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>

#include "app/Ayarlar.h"
#include "app/Betik.h"
#include "app/Ekransiz.h"
#include "app/Galeri.h"
#include "app/Otomatik.h"
#include "app/Pencere.h"
#include "app/Oyun.h"
#include "core/OyunYK.h"
#include "core/Utf8.h"
#include "common/Main.h"
#include "common/Version.h"
#include "engine/Files.h"
#include "engine/FolderLock.h"
#include "engine/Log.h"
#include "engine/Stop.h"

namespace {

void Usage() {
  std::puts(
      "Usage: letterrain [options]\n"
      "  --headless          run without a window; print the state line at the end\n"
      "                      (one JSON object; its \"saveError\" is \"\" while saving works,\n"
      "                      else why progress cannot be saved)\n"
      "  --edition ENG|TUR   the edition (default ENG)\n"
      "  --data-dir DIR      the data folder (default $XDG_DATA_HOME/letterrain)\n"
      "  --content-dir DIR   the content files (default: the shipped content)\n"
      "  --data-root DIR     the shipped data: content/, scene/, settings/ (default:\n"
      "                      share/letterrain beside the program's folder or a parent)\n"
      "  --frames N          run N frames and exit (headless: default 400)\n"
      "  --seed S            fix the random numbers\n"
      "  --offline           the device reports no network\n"
      "  --test-level LINE   open LINE as the next level (once)\n"
      "  --autoplay N        play N levels from the saved state as a player would,\n"
      "                      then print the state line\n"
      "  --script FILE       once the loading panel has closed, run the player actions\n"
      "                      of FILE (play, press NAME, touch NN, enter NN, release,\n"
      "                      frames K, seconds S, idle, state, # comments), then print\n"
      "                      the state line and exit; also:\n"
      "                        type NAME TEXT  tap input field NAME and type TEXT (the\n"
      "                                        rest of the line, UTF-8)\n"
      "                        key NAME        press Escape, Enter, Tab, Backspace, Space,\n"
      "                                        Up, Down, Left or Right as the window does\n"
      "                        text NAME       print {\"object\": NAME, \"text\": ...,\n"
      "                                        \"visible\": ...} for a label or input field\n"
      "                      the state line's \"panel\" names the topmost open panel\n"
      "  --window WxH        the window's size (default: 0.75 of the display, portrait)\n"
      "  --fullscreen        full screen\n"
      "  --screenshot FILE   write a PNG of the frame after --frames N (default 120); with\n"
      "                      --script or --autoplay, of the last frame (at the --window\n"
      "                      size, 540x960 without one)\n"
      "  --offscreen         draw in a hidden window, without a display (tests, --screenshot);\n"
      "                      without it and without a display the window refuses to start\n"
      "  --gallery DIR       write one PNG of every screen state of the edition into DIR\n"
      "                      (menu, panels, pop-ups, balloons, boards, garden...), without\n"
      "                      a display, then exit\n"
      "  --server URL        the online services' base address (https, or http to 127.0.0.1)\n"
      "  --settings FILE     the edition's online settings (default: ENG.conf or TUR.conf in\n"
      "                      settings/ of the shipped data, /usr/share/letterrain/settings\n"
      "                      when installed from the package)\n"
      "  --clock \"YYYY-MM-DD HH:MM\"\n"
      "                      start the game's local clock at that time; it then runs on\n"
      "                      (the script command clock YYYY-MM-DD HH:MM moves it)\n"
      "  --verbose           developer log lines on standard error\n"
      "  --version           the program's version\n"
      "  --help              this text");
}

// Accepts a string only when all of it was read: "12" gives 12, while "12x" stops at the x and ""
// leaves end at s, so both are refused. strtoll also takes leading blanks and a sign, which is why
// callers that need a count test for n < 0 themselves.
bool ParseInt(const char* s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s, &end, 10);
  return end && *end == '\0' && end != s;
}

// What the command line asks for.
struct Secenekler {
  lr::OyunAyarlari ayar;
  bool headless = false, verbose = false;
  std::string script, sunucu, ayarDosyasi, galeri;
  // -1 means the option was not given, here and for frames. 0 is a real request: --autoplay 0
  // plays no level but still takes the autoplay path and prints its state line.
  int autoplay = -1;
  long long frames = -1;
  lr::PencereAyarlari pencere;
};

// Cannot be mistaken for an exit status, as SecenekleriOku itself ends with 0 for the help text or
// 2 for a wrong argument.
constexpr int kDevam = -1;

// Reads the arguments into `s`; kDevam, or the status to end with.
int SecenekleriOku(int argc, char** argv, Secenekler& s) {
  lr::OyunAyarlari& ayar = s.ayar;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    {
      std::string hata;
      if (lr::PencereSecenegiOku(argc, argv, i, s.pencere, hata)) {
        if (!hata.empty()) {
          std::fprintf(stderr, "letterrain: %s\n", hata.c_str());
          return 2;
        }
        continue;
      }
    }
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "letterrain: %s needs %s\n", a.c_str(), what);
        std::exit(2);
      }
      return argv[++i];
    };
    long long n;
    if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else if (a == "--version") {
      lr::PrintVersion("letterrain");
      return 0;
    } else if (a == "--headless") {
      s.headless = true;
    } else if (a == "--edition") {
      ayar.edition = value("ENG or TUR");
      if (ayar.edition != "ENG" && ayar.edition != "TUR") {
        std::fprintf(stderr, "letterrain: unknown edition %s (ENG or TUR)\n", ayar.edition.c_str());
        return 2;
      }
    } else if (a == "--data-dir") {
      ayar.dataDir = value("a folder");
    } else if (a == "--content-dir") {
      ayar.contentDir = value("a folder");
    } else if (a == "--data-root") {
      ayar.dataRoot = value("a folder");
    } else if (a == "--frames") {
      if (!ParseInt(value("a number"), n) || n < 0) {
        std::fprintf(stderr, "letterrain: --frames needs a number of frames\n");
        return 2;
      }
      s.frames = n;
    } else if (a == "--seed") {
      if (!ParseInt(value("a number"), n)) {
        std::fprintf(stderr, "letterrain: --seed needs a number\n");
        return 2;
      }
      ayar.seed = static_cast<uint64_t>(n);
    } else if (a == "--test-level") {
      ayar.testLevel = value("a level line");
      // The game opens only a line longer than 25 characters as a test level.
      if (lr::utf8::HarfSay(ayar.testLevel) <= 25)
        std::fprintf(stderr,
                     "letterrain: --test-level: a line of 25 characters or fewer is not opened; "
                     "the saved level opens instead\n");
    } else if (a == "--autoplay") {
      if (!ParseInt(value("a number of levels"), n) || n < 0) {
        std::fprintf(stderr, "letterrain: --autoplay needs a number of levels\n");
        return 2;
      }
      s.autoplay = static_cast<int>(n);
    } else if (a == "--script") {
      s.script = value("a file");
    } else if (a == "--offline") {
      ayar.offline = true;
    } else if (a == "--verbose") {
      s.verbose = true;
    } else if (a == "--server") {
      s.sunucu = value("an address");
    } else if (a == "--gallery") {
      s.galeri = value("a folder");
    } else if (a == "--clock") {
      lr::LocalTime t;
      if (!lr::ParseLocalTime(value("a date and time"), t)) {
        std::fprintf(stderr, "letterrain: --clock needs a date and time like \"2026-12-23 10:00\", not %s\n", argv[i]);
        return 2;
      }
      ayar.startTime = t;
    } else if (a == "--settings") {
      s.ayarDosyasi = value("a file");
    } else {
      std::fprintf(stderr, "letterrain: unknown option %s (see --help)\n", a.c_str());
      return 2;
    }
  }
  return kDevam;
}

// The state line with the autoplay's own fields added.
std::string OtomatikDurumSatiri(lr::OyunOturumu& oturum, const lr::OtomatikSonuc& r, bool sure) {
  std::string line = oturum.DurumSatiri();
  char extra[256];
  // Only the headless autoplay asks for the time and the ok flag; the windowed one reports just
  // the two counts.
  if (sure)
    std::snprintf(extra, sizeof extra, ",\"levelsPlayed\":%d,\"brokenLevels\":%d,\"ms\":%.1f,\"autoplayOk\":%s}",
                  r.levelsPlayed, r.brokenLevels, r.ms, r.ok ? "true" : "false");
  else
    std::snprintf(extra, sizeof extra, ",\"levelsPlayed\":%d,\"brokenLevels\":%d}", r.levelsPlayed, r.brokenLevels);
  // The closing brace is taken off and extra brings its own: {"level":4} becomes
  // {"level":4,"levelsPlayed":3,"brokenLevels":0}. The leading comma is valid because DurumSatiri
  // writes at least one field, even for a session without a game.
  line.pop_back();
  return line + extra;
}

// The autoplay shown in the window; closing the window ends it.
int PenceredeOtomatik(lr::OyunOturumu& oturum, const Secenekler& s) {
  lr::OtomatikOyuncu oyuncu(oturum, s.autoplay);
  // With a screenshot the run lasts until the autoplay is done, not 120 frames.
  long long kareler =
      s.frames >= 0 || s.pencere.ekranGoruntusu.empty() ? s.frames : std::numeric_limits<long long>::max();
  // The callback runs before every frame and holds oyuncu by reference, so oyuncu has to outlive
  // this call. Once the play is done it asks the engine to quit, which ends the window's loop.
  int rc = lr::Pencerede(oturum, s.pencere, kareler, [&] {
    oyuncu.Adim();
    if (oyuncu.Bitti()) oturum.Backend().Eng().RequestQuit();
  });
  // Needed also when the window was closed early. Bitir may still run frames, so it has to come
  // before Quit, and the state line after Quit shows how the session ended.
  lr::OtomatikSonuc r = oyuncu.Bitir();
  oturum.Backend().Eng().Quit();
  std::cout << OtomatikDurumSatiri(oturum, r, false) << std::endl;
  return rc;
}

// Headless runs draw their last frame when a screenshot is asked for.
bool SonKareResmi(lr::OyunOturumu& oturum, const lr::PencereAyarlari& pencere) {
  // No picture asked for counts as success, so callers can turn the result straight into their
  // exit status.
  if (pencere.ekranGoruntusu.empty()) return true;
  std::string neden;
  // Width and height are still 0 here when --window was not given; choosing a size is then left to
  // SahneResmiYaz.
  if (lr::SahneResmiYaz(oturum, pencere.ekranGoruntusu, pencere.genislik, pencere.yukseklik, &neden)) return true;
  std::fprintf(stderr, "letterrain: %s\n", neden.c_str());
  return false;
}

int EkransizOtomatik(lr::OyunOturumu& oturum, const Secenekler& s) {
  lr::OtomatikSonuc r = lr::OtomatikOyna(oturum, s.autoplay);
  // Drawn before Quit, while the session still stands as the last frame left it. A failed picture
  // does not stop the run: the quit and the state line follow, and the failure only shows in the
  // status.
  bool resimOk = SonKareResmi(oturum, s.pencere);
  oturum.Backend().Eng().Quit();
  std::cout << OtomatikDurumSatiri(oturum, r, true) << std::endl;
  // A level that did not end gives 3 and hides the 1 of a failed picture. After a stop signal an
  // unfinished play is no error, so the status then depends on the picture alone.
  if (!r.ok && !lr::StopSignalled()) {
    std::fprintf(stderr, "letterrain: autoplay stopped: %s\n", r.error.c_str());
    return 3;
  }
  return resimOk ? 0 : 1;
}

int Betikle(lr::OyunOturumu& oturum, const Secenekler& s) {
  // Read before any frame is run, so a wrong file name ends the run at once with status 2.
  lr::TextAsset metin = lr::LoadTextAsset(s.script);
  if (!metin.loaded) {
    std::fprintf(stderr, "letterrain: cannot read the script %s\n", s.script.c_str());
    return 2;
  }
  // A stop signal may cut the wait for the menu short. That is not reported as a loading failure;
  // the run goes on to its usual end with the quit and the state line.
  if (!oturum.MenuyeKadar() && !lr::StopSignalled()) {
    std::fprintf(stderr, "letterrain: the loading panel did not close\n");
    std::cout << oturum.DurumSatiri() << std::endl;
    return 1;
  }
  // Each output line is flushed as it is written, so a program reading along gets it while the
  // script is still running.
  lr::BetikSonucu r = lr::BetikCalistir(oturum, metin.text, [](const std::string& l) { std::cout << l << std::endl; });
  bool resimOk = SonKareResmi(oturum, s.pencere);
  oturum.Backend().Eng().Quit();
  std::cout << oturum.DurumSatiri() << std::endl;
  // As with the autoplay, a script error gives 3 ahead of the 1 for a failed picture, unless a
  // stop signal ended the run.
  if (!r.ok && !lr::StopSignalled()) {
    std::fprintf(stderr, "letterrain: script %s\n", r.error.c_str());
    return 3;
  }
  return resimOk ? 0 : 1;
}

}  // namespace

int Oyna(int argc, char** argv) {
  Secenekler s;
  s.ayar.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  if (int son = SecenekleriOku(argc, argv, s); son != kDevam) return son;
  lr::OyunAyarlari& ayar = s.ayar;
  // A stop signal ends the run as a quit does: saved, state line, status 0.
  lr::InstallStopSignals();
  if (s.verbose) lr::SetLogSink([](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); });
  // The composition root: the data root and the edition's online settings
  // are chosen here once and handed to every session.
  if (ayar.dataRoot.empty()) ayar.dataRoot = lr::files::DataRoot();
  lr::ServisAyarlari cevrimici;
  if (std::string hata;
      !lr::ProgramAyarlariniYukle(ayar.edition, ayar.dataRoot, s.ayarDosyasi, s.sunucu, cevrimici, &hata)) {
    std::fprintf(stderr, "letterrain: %s\n", hata.c_str());
    return 2;
  }
  ayar.cevrimiciAyarlar = std::move(cevrimici);
  if (!s.galeri.empty())
    return lr::GaleriYaz(s.galeri, ayar.edition, 720, 1280, [](const std::string& l) { std::cout << l << std::endl; },
                         &ayar);
  if (!s.headless && !lr::PencereVar()) {
    std::fprintf(stderr, "letterrain: this build has no window (SDL2 was not found); running headless\n");
    s.headless = true;
  }
  // One game per data folder: a second one would overwrite the first one's
  // progress when it quits.
  lr::FolderLock kilit;
  const std::string veriKlasoru = lr::files::DataFolder(ayar.dataDir);
  if (std::string neden; kilit.Take(veriKlasoru, &neden) == lr::FolderLock::Result::Busy) {
    std::fprintf(stderr, "letterrain: the game is already running with this data folder (%s)\n", veriKlasoru.c_str());
    return 1;
  } else if (!neden.empty()) {
    lr::Log("files: " + neden + "; running without the data folder's lock");
  }
  // In the window, links open in the desktop's browser and texts go to SDL's clipboard.
  if (!s.headless) lr::PencereMasaustu(ayar);
  lr::OyunOturumu oturum(ayar);
  // An unexpected error still saves the record before the program ends.
  lr::SaveOnFailure kaydet([&] { oturum.Backend().Eng().Quit(); });
  if (!oturum.Ok()) {
    std::fprintf(stderr, "letterrain: %s\n", oturum.Error().c_str());
    std::cout << oturum.DurumSatiri() << std::endl;
    return 1;
  }
  if (!s.headless && s.autoplay >= 0) return PenceredeOtomatik(oturum, s);
  if (!s.headless && s.script.empty()) {
    int rc = lr::Pencerede(oturum, s.pencere, s.frames);
    oturum.Backend().Eng().Quit();
    std::cout << oturum.DurumSatiri() << std::endl;
    return rc;
  }
  if (s.autoplay >= 0) return EkransizOtomatik(oturum, s);
  if (!s.script.empty()) return Betikle(oturum, s);
  oturum.Backend().RunFrames(static_cast<int>(s.frames >= 0 ? s.frames : 400));
  bool resimOk = SonKareResmi(oturum, s.pencere);
  oturum.Backend().Eng().Quit();
  std::cout << oturum.DurumSatiri() << std::endl;
  return resimOk ? 0 : 1;
}

// What escapes the game is one line on standard error and status 70.
int main(int argc, char** argv) {
  return lr::GuardedMain("letterrain", [&] { return Oyna(argc, argv); });
}
