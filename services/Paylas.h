#pragma once
// Sharing the game as text (the envelope's fun fact when it is shown), to
// WhatsApp, and through Facebook's web share page.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/SceneObject.h"

namespace lr {

class OyunYK;
class ZarfKod;
struct CevrimiciServisler;

class Paylas : public Behaviour {
 public:
  Paylas();
  const char* TypeName() const override { return "Paylas"; }
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override { isFocus = !paused; }
  void PaylasButon(bool whatsAppMi);
  void FacebookPaylasButon();
  // The text a share sends now.
  std::string PaylasimMetni() const;

  bool paylasiliyorMu = false;
  bool isFocus = true;
  OyunYK* oyunKod = nullptr;
  ZarfKod* zarfKod = nullptr;
  std::shared_ptr<CevrimiciServisler> servisler;

 private:
  Task PaylasAdimlari(bool whatsAppMi);
};

}  // namespace lr
