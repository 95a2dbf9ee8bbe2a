#include "services/Masaustu.h"

#include "engine/Engine.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sodium.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "engine/Files.h"
#include "engine/Log.h"

extern char** environ;

namespace lr {

namespace {

// The program's path when it is on PATH, else empty.
std::string ProgramBul(const std::string& ad) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t pos = 0;
  while (pos <= p.size()) {
    size_t c = p.find(':', pos);
    std::string dir = p.substr(pos, c == std::string::npos ? std::string::npos : c - pos);
    pos = c == std::string::npos ? p.size() + 1 : c + 1;
    // An empty PATH entry traditionally means the current directory; skipping it keeps a helper
    // from being picked up there.
    if (dir.empty()) continue;
    std::string f = dir + "/" + ad;
    if (access(f.c_str(), X_OK) == 0) return f;
  }
  return "";
}

// Starts a program with these arguments (no shell), optionally writing
// `girdi` to its standard input; does not wait for it to finish.
bool Calistir(const std::string& program, const std::vector<std::string>& args, const std::string* girdi) {
  return StartProgram(program, args, girdi);
}

// Tabs separate the fields and line breaks the records, so either one inside a text would shift or
// split the entry when it is read back.
std::string Tek(const std::string& s) {
  std::string o;
  for (char c : s) o += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
  return o;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reminders

std::string BildirimleriYaz(const std::vector<ZamanliBildirim>& l) {
  std::string s;
  for (const auto& b : l)
    s += std::to_string(b.zaman) + "\t" + std::to_string(b.tekrar) + "\t" + Tek(b.baslik) + "\t" + Tek(b.metin) + "\t" +
         Tek(b.veri) + "\n";
  return s;
}

std::vector<ZamanliBildirim> BildirimleriOku(const std::string& metin) {
  std::vector<ZamanliBildirim> out;
  for (size_t at = 0, end; at < metin.size() && out.size() < 64; at = end + 1) {
    end = metin.find('\n', at);
    if (end == std::string::npos) end = metin.size();
    const std::string satir = metin.substr(at, end - at);
    std::vector<std::string> p;
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
      size_t t = satir.find('\t', pos);
      if (t == std::string::npos) break;
      p.push_back(satir.substr(pos, t - pos));
      pos = t + 1;
    }
    if (p.size() != 4) continue;
    p.push_back(satir.substr(pos));
    char* e1 = nullptr;
    char* e2 = nullptr;
    long long z = std::strtoll(p[0].c_str(), &e1, 10), t = std::strtoll(p[1].c_str(), &e2, 10);
    if (*e1 || *e2 || p[0].empty() || p[1].empty() || t < 0) continue;
    out.push_back({z, t, p[2], p[3], p[4]});
  }
  return out;
}

MasaustuBildirim::MasaustuBildirim(std::string klasor)
    : dosya_(klasor.empty() ? "" : files::Join(klasor, "reminders.tsv")) {
  // Without a folder the schedule lives in memory alone, and Kaydet does nothing.
  if (dosya_.empty()) return;
  if (auto t = files::ReadAll(dosya_)) liste_ = BildirimleriOku(*t);
}

void MasaustuBildirim::Baslat() { yuklendi_ = true; }

void MasaustuBildirim::Kaydet() {
  if (dosya_.empty()) return;
  std::string hata;
  if (!files::WriteAll(dosya_, BildirimleriYaz(liste_), &hata)) Log("reminders: cannot keep the schedule: " + hata);
}

void MasaustuBildirim::HepsiniIptal() {
  liste_.clear();
  Kaydet();
}

void MasaustuBildirim::Zamanla(const ZamanliBildirim& b) {
  liste_.push_back(b);
  Kaydet();
}

void MasaustuBildirim::Denetle(int64_t simdi) {
  bool degisti = false;
  static const std::string program = ProgramBul("notify-send");
  // A repeating entry skips the periods it missed: due at 1000 with a repeat of 86400, at time
  // 200000 it is shown once and moves to 260200.
  for (auto& b : liste_) {
    if (b.zaman > simdi) continue;
    if (!program.empty()) {
      // The "--" ends the options, so a title that begins with a dash is still taken as text.
      if (!Calistir(program, {"--app-name=Letter Rain", "--", b.baslik, b.metin}, nullptr))
        Log("reminders: the desktop's notification service did not start");
    }
    // One showing per due time, however long the game was closed.
    if (b.tekrar > 0) {
      while (b.zaman <= simdi) b.zaman += b.tekrar;
    } else {
      // Marks a finished single reminder. It is erased after the loop, since erasing here would
      // invalidate the loop's iterators.
      b.zaman = INT64_MAX;
    }
    degisti = true;
  }
  if (degisti) {
    std::erase_if(liste_, [](const ZamanliBildirim& b) { return b.zaman == INT64_MAX; });
    Kaydet();
  }
}

// ---------------------------------------------------------------------------
// Sharing

std::string UriKacis(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string o;
  // Works on unsigned bytes, so both hex indexes stay within 0 to 15. A space becomes %20 and "ş"
  // becomes %C5%9F.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      o += static_cast<char>(c);
    } else {
      o += '%';
      o += hex[c >> 4];
      o += hex[c & 15];
    }
  }
  return o;
}

bool MasaustuPaylasim::Gonder(const std::string& metin, bool whatsAppMi, const std::string&) {
  Clipboard* pano = engine_.Svc().clipboard;
  bool panoda = pano && pano->Copy(metin);
  const std::pair<const char*, std::vector<std::string>> yardimcilar[] = {
      {"wl-copy", {}}, {"xclip", {"-selection", "clipboard"}}, {"xsel", {"--clipboard", "--input"}}};
  for (const auto& [ad, args] : yardimcilar) {
    if (panoda) break;
    std::string p = ProgramBul(ad);
    // A helper counts as having copied the text once it has started. The result speaks of the
    // clipboard alone; the WhatsApp link opens whether or not the copy worked.
    if (!p.empty() && Calistir(p, args, &metin)) {
      panoda = true;
      break;
    }
  }
  if (!panoda) Log("share: no clipboard helper found; the text was not copied");
  if (whatsAppMi && engine_.Svc().links) engine_.Svc().links->Open(whatsApp_ + "?text=" + UriKacis(metin));
  return panoda;
}

// ---------------------------------------------------------------------------
// The account password

SifreKasasi::SifreKasasi(std::string klasor) : klasor_(std::move(klasor)) {}

bool SifreKasasi::AnahtarHazirla() {
  // One attempt per object: a failure is remembered too, and later calls return false without
  // touching the disk.
  if (denendi_) return anahtarVar_;
  denendi_ = true;
  if (sodium_init() < 0) {
    Log("account: the crypto library did not start");
    return false;
  }
  if (klasor_.empty()) {
    // A run without a data folder keeps its key in memory only.
    randombytes_buf(anahtar_, sizeof anahtar_);
    return anahtarVar_ = true;
  }
  const std::string yol = files::Join(klasor_, "device.key");
  int fd = open(yol.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    struct stat st {};
    // The read is tried only when the file is exactly 32 bytes long; otherwise n stays -1 and the
    // file is replaced below.
    ssize_t n = (fstat(fd, &st) == 0 && st.st_size == 32) ? read(fd, anahtar_, sizeof anahtar_) : -1;
    close(fd);
    if (n == 32) {
      if ((st.st_mode & 077) != 0) {
        Log("account: the device key was readable by others; now owner-only");
        chmod(yol.c_str(), 0600);
      }
      return anahtarVar_ = true;
    }
    Log("account: the device key is damaged; a new one is made and the kept password is lost");
    unlink(yol.c_str());
  }
  randombytes_buf(anahtar_, sizeof anahtar_);
  const std::string gecici = yol + ".tmp";
  // Removes what an interrupted run may have left, since O_EXCL refuses an existing file. The key
  // is written and synced under this name before the rename, so device.key does not appear half
  // written.
  unlink(gecici.c_str());
  fd = open(gecici.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    Log("account: cannot write the device key");
    return false;
  }
  bool ok = write(fd, anahtar_, sizeof anahtar_) == 32 && fsync(fd) == 0;
  close(fd);
  if (!ok || rename(gecici.c_str(), yol.c_str()) != 0) {
    unlink(gecici.c_str());
    Log("account: cannot write the device key");
    return false;
  }
  return anahtarVar_ = true;
}

std::string SifreKasasi::Oku(Prefs& p, const std::string& anahtar) {
  std::string v = p.GetString(anahtar, "");
  if (v.empty()) return "";
  if (v.rfind("enc1:", 0) != 0) {
    // Kept in the clear by an earlier build: move it into the encrypted form.
    Yaz(p, anahtar, v);
    return v;
  }
  if (!AnahtarHazirla()) return "";
  std::string b64 = v.substr(5);
  std::vector<unsigned char> bin(b64.size());
  size_t n = 0;
  // Nonce and MAC take 24 + 16 = 40 bytes. Anything shorter must stop here, or the unsigned
  // subtraction for the text length below would wrap to a huge size.
  if (sodium_base642bin(bin.data(), bin.size(), b64.c_str(), b64.size(), nullptr, &n, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      n < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    Log("account: the kept password is damaged");
    return "";
  }
  std::string acik(n - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  // The nonce is the first part of the stored bytes. Opening also verifies the MAC, so a different
  // key or a changed byte fails instead of yielding garbage.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(acik.data()), bin.data() + crypto_secretbox_NONCEBYTES,
                                 n - crypto_secretbox_NONCEBYTES, bin.data(), anahtar_) != 0) {
    Log("account: the kept password does not open with this device's key");
    return "";
  }
  return acik;
}

void SifreKasasi::Yaz(Prefs& p, const std::string& anahtar, const std::string& sifre) {
  if (sifre.empty()) {
    p.SetString(anahtar, "");
    p.Save();
    return;
  }
  if (!AnahtarHazirla()) {
    // Never in the clear: without a key the password is not kept at all.
    p.SetString(anahtar, "");
    p.Save();
    return;
  }
  std::vector<unsigned char> kutu(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + sifre.size());
  // A fresh nonce for every write, because secretbox must not use one twice with the same key.
  randombytes_buf(kutu.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(kutu.data() + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(sifre.data()),
                        sifre.size(), kutu.data(), anahtar_);
  std::string b64(sodium_base64_ENCODED_LEN(kutu.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(b64.data(), b64.size(), kutu.data(), kutu.size(), sodium_base64_VARIANT_ORIGINAL);
  // The buffer has room for a closing zero that must not reach the preference: six characters make
  // 46 bytes, 64 in base64, in a buffer of 65.
  b64.resize(std::strlen(b64.c_str()));
  p.SetString(anahtar, "enc1:" + b64);
  p.Save();
}

std::string GuvenliSifre() {
  if (sodium_init() < 0) return "";
  // The uniform draw favours no number, and adding 100000 rules out a leading zero, so the length
  // is always six. The empty result above is the sign of failure that callers must test.
  return std::to_string(100000 + randombytes_uniform(899999));
}

}  // namespace lr
