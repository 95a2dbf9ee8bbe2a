#pragma once
// A game session: the backend, the scene built from its description, the
// content files handed to the game manager, and the state line that tools
// and tests read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/TextAsset.h"
#include "backends/headless/Headless.h"
#include "services/Ayarlar.h"

namespace lr {

class OyunYK;
struct CevrimiciServisler;

// The composition root of a game session, built once by the session
// (OyunOturumu): what its parts are handed. The engine gets the services and
// the online services before the scene is built; the behaviours read them
// from the engine when they start. Tests build theirs through OyunAyarlari
// (realNetwork = false: scripted web replies and the test doubles) or hand
// their own online services before Boot (ServisleriKur).
struct OyunKoku {
  Services motor;                                 // the engine's services (the backend's)
  std::shared_ptr<CevrimiciServisler> cevrimici;  // accounts, videos, reminders, sharing...
  std::string veriKoku;                           // the shipped data's folder
  std::string icerikKlasoru;                      // the content files' folder
  std::string sahneDosyasi;                       // the scene description
};

struct OyunAyarlari {
  std::string edition = "ENG";
  std::string dataDir;        // empty: the user's data folder (see files::DataFolder)
  bool memoryOnly = false;    // no data folder at all (tests)
  std::string dataRoot;       // empty: the shipped data found beside the program (files::DataRoot)
  std::string contentDir;     // empty: the shipped content (under the data root)
  std::string sceneFile;      // empty: the shipped scene description (under the data root)
  // The edition's online settings (the program reads its settings file into
  // them, see app/Ayarlar.h); empty: the edition's built-in ones.
  std::optional<ServisAyarlari> cevrimiciAyarlar;
  uint64_t seed = 1;
  bool offline = false;
  bool realNetwork = true;
  std::optional<LocalTime> fixedTime;
  std::optional<LocalTime> startTime;  // --clock: the local clock starts here and runs on
  bool bootLater = false;     // tests set preferences and files first, then Boot()
  std::string testLevel;      // the next level line opened, once
  // The desktop's links and clipboard (the window's, see PencereMasaustu);
  // null: links are recorded and there is no clipboard of the backend's own.
  Links* links = nullptr;
  Clipboard* clipboard = nullptr;
};

// The eight content files in the order the game manager expects them.
std::vector<TextAsset> IcerikDosyalari(const std::string& contentDir);
std::string VarsayilanIcerikKlasoru(const std::string& veriKoku);

class OyunOturumu {
 public:
  explicit OyunOturumu(const OyunAyarlari& ayar);
  ~OyunOturumu();

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  Headless& Backend() { return *backend_; }
  OyunYK& Oyun() { return *oyun_; }
  const OyunAyarlari& Ayarlar() const { return ayar_; }
  const OyunKoku& Kok() const { return kok_; }

  // Runs the creation steps (done by the constructor unless bootLater).
  void Boot();
  // Runs frames until the loading panel has closed (false if it never did).
  bool MenuyeKadar(int maxFrames = 2000);
  // One JSON object with the state of the game.
  std::string DurumSatiri() const;
  // No box moves or comes into view and no sequence of the board runs.
  bool TahtaDurgunMu() const;

 private:
  OyunAyarlari ayar_;
  std::unique_ptr<Headless> backend_;
  OyunKoku kok_;
  OyunYK* oyun_ = nullptr;
  std::string error_;
};

// A session of `ayar` run until its loading panel has closed; null with
// `hata` saying why when it does not load or the panel never closes.
std::unique_ptr<OyunOturumu> MenudeOturum(const OyunAyarlari& ayar, std::string& hata);

}  // namespace lr
