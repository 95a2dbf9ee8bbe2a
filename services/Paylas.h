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
  // Opens a link; when it cannot be opened the player is told so on screen
  // and the link is put on the clipboard to paste into a browser.
  void LinkAc(const std::string& link);
  // A short notice on screen (`goUyari`) for a few seconds.
  void Bildir(const std::string& metin);

  bool paylasiliyorMu = false;
  bool isFocus = true;
  OyunYK* oyunKod = nullptr;
  ZarfKod* zarfKod = nullptr;
  std::shared_ptr<CevrimiciServisler> servisler;

 private:
  Task PaylasAdimlari(bool whatsAppMi);
  Task BildiriAdimlari(uint64_t kacinci);
  uint64_t bildiriSay_ = 0;
};

}  // namespace lr
