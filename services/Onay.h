#pragma once
// Privacy consent: the consent flow at start (GDPRSKod) over a consent
// service. This build's service is an in-game form shown when the edition's
// settings say consent is required and the player has not answered yet.
#include <functional>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "services/Masaustu.h"

namespace lr {

struct CevrimiciServisler;

class OyunIciOnay : public OnayServisi {
 public:
  OyunIciOnay(Prefs& p, bool gerekli, SceneObject* form) : prefs_(p), gerekli_(gerekli), form_(form) {}
  void BilgiGuncelle(std::function<void(const std::string&)> bitti) override;
  bool FormVarMi() const override { return gerekli_ && form_ != nullptr; }
  void FormYukle(std::function<void(const std::string&)> bitti) override;
  Durum GetDurum() const override;
  void FormGoster(std::function<void(const std::string&)> kapandi) override;
  // The form's answer (the player's press).
  void Cevap(bool kabul);

 private:
  Prefs& prefs_;
  bool gerekli_;
  SceneObject* form_;
  bool yuklendi_ = false;
  std::function<void(const std::string&)> kapandi_;
};

class GDPRSKod : public Behaviour {
 public:
  GDPRSKod();
  const char* TypeName() const override { return "GDPRSKod"; }
  void Start() override;
  void FormYukle();
  OnayServisi* _consentForm = nullptr;  // the loaded form's service
  std::shared_ptr<CevrimiciServisler> servisler;
};

}  // namespace lr
