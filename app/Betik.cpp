#include "app/Betik.h"

#include <algorithm>

#include "app/Ekransiz.h"
#include "app/Oyun.h"
#include "core/OyunYK.h"
#include "engine/Json.h"
#include "engine/TextInput.h"

namespace lr {

namespace {
bool Sayi(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}
// The next line of `metin` from `konum` (without its newline), as
// std::getline reads them: false when none is left.
bool SonrakiSatir(const std::string& metin, size_t& konum, std::string& satir) {
  if (konum >= metin.size()) return false;
  size_t son = metin.find('\n', konum);
  if (son == std::string::npos) son = metin.size();
  satir.assign(metin, konum, son - konum);
  konum = son + 1;
  return true;
}

}  // namespace

BetikSonucu BetikCalistir(OyunOturumu& oturum, const std::string& metin,
                          const std::function<void(const std::string&)>& yaz) {
  BetikSonucu r;
  size_t konum = 0;  // where the next line of the script starts
  std::string satir;
  Headless& h = oturum.Backend();
  OyunYK& o = oturum.Oyun();
  BetikKlavyesi klavye(oturum);
  auto hata = [&](const std::string& why) {
    r.ok = false;
    r.error = "line " + std::to_string(r.lines) + ": " + why + ": " + satir;
    return r;
  };
  // A stop signal (or the game quitting) ends the script where it is.
  while (!h.Eng().QuitRequested() && SonrakiSatir(metin, konum, satir)) {
    ++r.lines;
    if (!satir.empty() && satir.back() == '\r') satir.pop_back();
    // The command is the first word; its argument the rest after the spaces.
    const char* bosluk = " \t\n\v\f\r";
    const size_t c0 = std::min(satir.find_first_not_of(bosluk), satir.size());
    const size_t c1 = std::min(satir.find_first_of(bosluk, c0), satir.size());
    const size_t a0 = std::min(satir.find_first_not_of(bosluk, c1), satir.size());
    std::string cmd = satir.substr(c0, c1 - c0), arg = satir.substr(a0);
    if (cmd.empty() || cmd[0] == '#') continue;
    double n = 0;
    auto kutu = [&]() -> SceneObject* {
      if (!Sayi(arg, n) || n < 0 || n > 62 || n != static_cast<int>(n)) return nullptr;
      return o.kutu[static_cast<size_t>(n)];
    };
    if (cmd == "play") {
      if (!h.Press("goPlayButon")) return hata("the play button cannot be pressed now");
    } else if (cmd == "press") {
      if (!h.Press(arg)) return hata("no button of that name can be pressed now");
    } else if (cmd == "touch" || cmd == "enter") {
      SceneObject* k = kutu();
      if (!k) return hata("a box number 0 to 62 is needed");
      cmd == "touch" ? h.Touch(k) : h.Enter(k);
    } else if (cmd == "release") {
      h.Release();
    } else if (cmd == "frames") {
      if (!Sayi(arg, n) || n < 0) return hata("a number of frames is needed");
      h.RunFrames(static_cast<int>(n));
    } else if (cmd == "seconds") {
      if (!Sayi(arg, n) || n < 0) return hata("a number of game seconds is needed");
      h.RunGameSeconds(n);
    } else if (cmd == "idle") {
      if (!h.RunUntil([&] { return oturum.TahtaDurgunMu(); }, 40 * 120))
        return hata("the board did not come to rest within two minutes");
    } else if (cmd == "state") {
      yaz(oturum.DurumSatiri());
    } else if (cmd == "type") {
      // type NAME TEXT: the text is the rest of the line after one space.
      size_t sp = arg.find(' ');
      std::string alan = arg.substr(0, sp), neden;
      if (alan.empty()) return hata("an input field's name is needed");
      if (!klavye.Yaz(alan, sp == std::string::npos ? "" : arg.substr(sp + 1), &neden)) return hata(neden);
    } else if (cmd == "key") {
      std::string neden;
      if (!klavye.Tus(arg, &neden)) return hata(neden);
    } else if (cmd == "text") {
      SceneObject* nesne = nullptr;
      for (SceneObject* x : h.GetScene().FindAll(arg))
        if (!nesne || x->ActiveInHierarchy()) nesne = x;
      if (!nesne) return hata("no object of that name");
      std::string metin;
      if (nesne->HasText()) {
        metin = nesne->Text().text;
      } else if (nesne->HasInput()) {
        const InputField& f = nesne->Input();
        if (!f.password) metin = f.text;
        else  // what the player sees: a bullet for each character
          for (size_t k = 0, n = CharacterCount(f.text); k < n; ++k) metin += "\xE2\x80\xA2";
      }
      std::string satirJ = "{\"object\":";
      json::AppendQuoted(satirJ, arg);
      satirJ += ",\"text\":";
      json::AppendQuoted(satirJ, metin);
      satirJ += std::string(",\"visible\":") + (nesne->ActiveInHierarchy() ? "true" : "false") + "}";
      yaz(satirJ);
    } else if (cmd == "clock") {
      LocalTime t;
      if (!ParseLocalTime(arg, t)) return hata("a date and time like 2026-12-23 10:00 is needed");
      h.SetClock(t);
    } else {
      return hata("unknown command");
    }
  }
  return r;
}

}  // namespace lr
