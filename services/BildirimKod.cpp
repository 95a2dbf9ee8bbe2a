#include "services/BildirimKod.h"

#include "core/OyunYK.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "services/Servisler.h"

namespace lr {

BildirimKod::BildirimKod() { BindOp("BildirimButon", [this] { BildirimButon(); }); }

void BildirimKod::Awake() {
  oyunKod = engine->GetScene().FindBehaviour<OyunYK>();
  goBildirimKapali = engine->GetScene().Find("goBildirimKapali");
}

// On the local calendar (the wall clock counted as UTC): a reminder "24
// hours later" comes at the same time of day tomorrow, also across a
// daylight-saving change, as the player reads it.
int64_t BildirimKod::Simdi() const { return CalendarSeconds(engine->LocalClock().Now()); }

void BildirimKod::Start() {
  servisler = ServisleriAl(*engine, oyunKod ? oyunKod->sDil : "ENG");
  Prefs& p = engine->Pref();
  bildirimKapaliMi = p.GetInt("bildrm", 0) == 1;
  if (goBildirimKapali) goBildirimKapali->SetActive(bildirimKapaliMi);
  const std::string bugun = engine->LocalClock().Format("dd / MM / yyyy");
  if (p.GetString("bldrmtrh", "bo?") == bugun || bildirimKapaliMi) return;
  p.SetString("bldrmtrh", bugun);
  const bool tr = TurkceMi(oyunKod);
  servisler->bildirim->Baslat();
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
