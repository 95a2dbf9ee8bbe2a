#pragma once
// The reminder notification: rescheduled at the first start of each day
// while reminders are on, and the switch that turns them off.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;
struct CevrimiciServisler;

class BildirimKod : public Behaviour {
 public:
  BildirimKod();
  const char* TypeName() const override { return "BildirimKod"; }
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void BildirimButon();
  void BildirimTekrar(const std::string& baslik, const std::string& mesaj, int saat_sonra, int tekrar_saat_sanra);
  // The local clock in seconds of the local calendar (CalendarSeconds).
  int64_t Simdi() const;

  bool bildirimKapaliMi = false;
  SceneObject* goBildirimKapali = nullptr;
  OyunYK* oyunKod = nullptr;
  std::shared_ptr<CevrimiciServisler> servisler;

 private:
  double sonDenetim_ = -1e9;
};

}  // namespace lr
