#pragma once
// The leaderboards: signing in, reporting the three scores of the edition,
// and the in-game leaderboard screen (top players and the player's own rank
// for the levels, coins and flowers boards).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"
#include "services/Sunucu.h"

namespace lr {

class OyunYK;
struct CevrimiciServisler;

struct ServisAyarlari;

// The board identifier of a leaderboard key in the settings' boards; empty
// for unknown keys.
std::string TabloKimligi(const std::string& tabloID, const std::string& sDil, const ServisAyarlari& ayar);
// The flowers board's value: entries 1 to 49 of the save record's `cicek`.
int64_t CicekSkoru(const OyunYK& o);

class PlayServis : public Behaviour {
 public:
  PlayServis();
  const char* TypeName() const override { return "PlayServis"; }
  void Awake() override;
  void Start() override;
  // Whether the local player is signed in to the leaderboard service.
  bool GirisYapildiMi() const;
  void RekorGoster();
  void RekorYaz(const std::string& tabloID, int64_t deger);
  // The in-game leaderboard screen: board 0 levels, 1 coins, 2 flowers.
  void TabloGoster(int tablo);
  void TabloKapat();
  // Writes a board's answer as rows (rank, name, score), the player's own
  // row marked, and the player's own rank under them.
  void SatirlariYaz(const TabloSonucu& t);

  OyunYK* oyunKod = nullptr;
  bool baglandiMi = false;
  int iGosterilenTablo = 0;
  std::shared_ptr<CevrimiciServisler> servisler;

 private:
  SceneObject* Ref(const char* ad);
  SceneObject *panelRekorlar = nullptr, *txRekorBaslik = nullptr, *txRekorListe = nullptr, *txRekorKendi = nullptr;
  SceneObject *txRekorSira = nullptr, *txRekorAd = nullptr, *txRekorSkor = nullptr;
  uint64_t tabloIstegi_ = 0;
  bool girisBekleniyor_ = false;
  // Waits for the cloud account's login that a press found on its way.
  Task GirisiBekle();
  void Bildir(const char* tur, const char* eng);
};

// One row of a leaderboard list (the scene may use them; the screen above
// writes its rows as text).
class LeaderboardEntry : public Behaviour {
 public:
  const char* TypeName() const override { return "LeaderboardEntry"; }
  void SetUserPicture(const std::string& userPicture);
  void SetUserName(const std::string& userName);
  void SetUserScore(int64_t userScore);
  virtual void SetUserRank(int userRank);
  SceneObject *userPicture = nullptr, *userName = nullptr, *userScore = nullptr, *userRank = nullptr;
  std::vector<SceneObject*> userPositionBox;
};

class LeaderboardEntry2 : public LeaderboardEntry {
 public:
  const char* TypeName() const override { return "LeaderboardEntry2"; }
  void SetUserRank(int userRank) override;
  SceneObject* Rankimage = nullptr;
  Color Gold{1.0f, 0.84f, 0.0f, 1.0f}, Silver{0.75f, 0.75f, 0.78f, 1.0f}, Bronze{0.8f, 0.5f, 0.2f, 1.0f};
};

}  // namespace lr
