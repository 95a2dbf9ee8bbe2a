/*
 * Schedules a repeating reminder at most once per calendar day and lets a button switch reminders
 * off. Awake finds the game manager and the "off" marker, and Start needs both before it reads the
 * stored switch and date. While the game runs, FixedUpdate hands the current time to the
 * notification service so that it can check for due reminders.
 */
#include "services/BildirimKod.h"

#include <ctime>

#include "core/OyunYK.h"
#include "engine/Engine.h"
#include "services/Servisler.h"

namespace lr {

BildirimKod::BildirimKod() { BindOp("BildirimButon", [this] { BildirimButon(); }); }

void BildirimKod::Awake() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
  goBildirimKapali = engine->GetScene().Find("goBildirimKapali");
}

int64_t BildirimKod::Simdi() const {
  LocalTime t = engine->LocalClock().Now();
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // A negative value lets mktime work out whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

void BildirimKod::Start() {
  servisler = ServisleriAl(*engine, oyunKod ? oyunKod->sDil : "ENG");
  Prefs& p = engine->Pref();
  bildirimKapaliMi = p.GetInt("bildrm", 0) == 1;
  if (goBildirimKapali) goBildirimKapali->SetActive(bildirimKapaliMi);
  const std::string bugun = engine->LocalClock().Format("dd / MM / yyyy");
  // With reminders off the date is not stored, so a later start on the same day can still schedule
  // once they are on.
  if (p.GetString("bldrmtrh", "bo?") == bugun || bildirimKapaliMi) return;
  p.SetString("bldrmtrh", bugun);
  const bool tr = oyunKod && oyunKod->sDil == "TUR";
  servisler->bildirim->Baslat();
  // Clears what earlier days scheduled, so repeating reminders do not pile up.
  servisler->bildirim->HepsiniIptal();
  BildirimTekrar(tr ? "HARF YAĞMURU" : "LETTER RAIN",
                 tr ? "Hadi biraz Beyin Sporu yapalım :)" : "Gear up for a brain workout!", 24, 48);
}

void BildirimKod::BildirimTekrar(const std::string& baslik, const std::string& mesaj, int saat_sonra,
                                 int tekrar_saat_sanra) {
  if (saat_sonra <= 0 || !servisler) return;
  ZamanliBildirim b;
  // For 24 and 48 hours this gives a first reminder after 86400 seconds and a repeat every 172800.
  b.zaman = Simdi() + static_cast<int64_t>(saat_sonra) * 3600;
  b.tekrar = tekrar_saat_sanra > 0 ? static_cast<int64_t>(tekrar_saat_sanra) * 3600 : 0;
  b.baslik = baslik;
  b.metin = mesaj;
  b.veri = "Opened Notification";
  servisler->bildirim->Zamanla(b);
}

void BildirimKod::BildirimButon() {
  bildirimKapaliMi = !bildirimKapaliMi;
  if (goBildirimKapali) goBildirimKapali->SetActive(bildirimKapaliMi);
  // Switching on schedules nothing here; that is left to Start.
  if (bildirimKapaliMi && servisler) servisler->bildirim->HepsiniIptal();
  engine->Pref().SetInt("bildrm", bildirimKapaliMi ? 1 : 0);
  if (oyunKod) oyunKod->SesCal("Düğme");
}

void BildirimKod::FixedUpdate() {
  // Due reminders are shown while the game runs; a look every half minute.
  if (!servisler || engine->RealTime() - sonDenetim_ < 30) return;
  sonDenetim_ = engine->RealTime();
  servisler->bildirim->Denetle(Simdi());
}

}  // namespace lr
