/*
 * Converts the save record between three forms: the Veri struct, the bytes of the save file and
 * JSON text. The generic class record sits in the middle: VeriKaydi builds it from a Veri for
 * writing, and VeriCoz takes it from the decoded bytes, checks it and fills a Veri. VeriJson
 * prints such a record, and VeriJsondan parses JSON straight into a Veri. The table kAlanlar
 * drives these conversions, so names, types and order are kept in one place. Failures come back as
 * text in the result structs, together with a fresh record.
 */
#include "progress/VeriDosya.h"

#include "engine/Json.h"

#include <simdjson.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

namespace lr {

namespace {

using nrbf::MemberKind;

// The record's fields in declared order, which is also the stored order.
struct Alan {
  const char* ad;
  MemberKind tur;
  // An Int32 field sets sayi and a string field sets metin. The array field leaves both null and
  // is reached as veri.cicek, so a switch on tur has to come before either pointer is used.
  int32_t Veri::*sayi = nullptr;
  std::string Veri::*metin = nullptr;
};

// The order here becomes the member order of the file and the key order of the JSON. A new number
// or string in Veri needs an entry here to be saved at all. A second array would need more than an
// entry, because the Int32Array branches read and write cicek directly.
const Alan kAlanlar[] = {
    {"cicek", MemberKind::Int32Array},
    {"ibreW", MemberKind::Int32, &Veri::ibreW},
    {"ibreWgeri", MemberKind::Int32, &Veri::ibreWgeri},
    {"bolum", MemberKind::Int32, &Veri::bolum},
    {"rastBolum", MemberKind::Int32, &Veri::rastBolum},
    {"jeton", MemberKind::Int32, &Veri::jeton},
    {"bonusBolum", MemberKind::Int32, &Veri::bonusBolum},
    {"birikenDamla", MemberKind::Int32, &Veri::birikenDamla},
    {"dakika", MemberKind::Int32, &Veri::dakika},
    {"oyuncuNo", MemberKind::String, nullptr, &Veri::oyuncuNo},
    {"kutuK", MemberKind::String, nullptr, &Veri::kutuK},
    {"kutuKrast", MemberKind::String, nullptr, &Veri::kutuKrast},
    {"silKelime", MemberKind::String, nullptr, &Veri::silKelime},
    {"silKelimeRast", MemberKind::String, nullptr, &Veri::silKelimeRast},
    {"extKelime", MemberKind::String, nullptr, &Veri::extKelime},
    {"extKelimeRast", MemberKind::String, nullptr, &Veri::extKelimeRast},
    {"kutuBonusBlm", MemberKind::String, nullptr, &Veri::kutuBonusBlm},
    {"silKelimeBonusBlm", MemberKind::String, nullptr, &Veri::silKelimeBonusBlm},
    {"extKelimeBonusBlm", MemberKind::String, nullptr, &Veri::extKelimeBonusBlm},
};

// Returns a pointer into the static table, so it stays valid, or null for an unknown name. VeriCoz
// only notes such a name, while VeriJsondan refuses the whole input.
const Alan* AlanBul(std::string_view ad) {
  for (const Alan& a : kAlanlar) {
    if (ad == a.ad) return &a;
  }
  return nullptr;
}

const char* TurAdi(MemberKind tur) {
  switch (tur) {
    case MemberKind::Int32: return "an Int32";
    case MemberKind::String: return "a string";
    case MemberKind::Int32Array: return "an Int32 array";
  }
  return "?";
}

// Fits any stored flower list into the record's 51 entries.
std::array<int32_t, Veri::kCicekSayisi> CicekYerlestir(const std::vector<int32_t>& dizi) {
  std::array<int32_t, Veri::kCicekSayisi> cicek{};
  // Both bounds are needed, since the list may be shorter or longer than the record. A list of 3
  // entries fills [0] to [2] and leaves the other 48 at zero.
  for (size_t i = 0; i < cicek.size() && i < dizi.size(); ++i) cicek[i] = dizi[i];
  return cicek;
}

// A shown level or coin count in hidden form, if the hidden form fits 32 bits.
std::optional<int32_t> GizliBicim(int64_t shown) {
  const int64_t hidden = shown * GizliSayiAyar::kCarpan - GizliSayiAyar::kFark;
  if (shown > std::numeric_limits<int32_t>::max() || shown < std::numeric_limits<int32_t>::min() ||
      hidden > std::numeric_limits<int32_t>::max() || hidden < std::numeric_limits<int32_t>::min()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(hidden);
}

void JsonMetin(std::string& out, std::string_view s) {
  // A record filled by the game may hold bytes that are not UTF-8; the JSON
  // shows them as U+FFFD, as the save file stores them.
  std::string repaired;
  if (!nrbf::IsValidUtf8(s)) {
    repaired = nrbf::RepairUtf8(s);
    // From here s views repaired, which is why that string is declared outside the block: it has
    // to live until AppendQuoted has run.
    s = repaired;
  }
  json::AppendQuoted(out, s);
}

}  // namespace

nrbf::ClassRecord VeriKaydi(const Veri& veri) {
  nrbf::ClassRecord kayit;
  kayit.className = Veri::kSinifAdi;
  kayit.libraryName = kVeriKutuphanesi;
  kayit.members.reserve(std::size(kAlanlar));
  for (const Alan& a : kAlanlar) {
    switch (a.tur) {
      case MemberKind::Int32:
        // The dot in a.sayi binds tighter than .* does, so this reads the field of veri that the
        // table entry points to.
        kayit.members.push_back(nrbf::Member::Int(a.ad, veri.*a.sayi));
        break;
      case MemberKind::String:
        kayit.members.push_back(nrbf::Member::Str(a.ad, veri.*a.metin));
        break;
      case MemberKind::Int32Array:
        kayit.members.push_back(nrbf::Member::Array(
            a.ad, std::vector<int32_t>(veri.cicek.begin(), veri.cicek.end())));
        break;
    }
  }
  return kayit;
}

std::string VeriKodla(const Veri& veri) { return nrbf::Write(VeriKaydi(veri)); }

// Checks go from the outside in: the stream, the kind of the root object, its class name, then
// each field. Only the class name is compared, so a file naming another library is still accepted.
VeriCozumu VeriCoz(std::string_view bytes) {
  VeriCozumu sonuc;
  nrbf::ReadResult okuma = nrbf::Read(bytes);
  if (!okuma.ok) {
    sonuc.durum = VeriDurumu::Bozuk;
    sonuc.hata = okuma.error;
    return sonuc;
  }
  const std::string kok = "the root object (id " + std::to_string(okuma.rootId) + ")";
  if (okuma.rootKind == nrbf::RootKind::String) {
    sonuc.durum = VeriDurumu::VeriDegil;
    sonuc.hata = kok + " is a string, not an " + Veri::kSinifAdi;
    return sonuc;
  }
  if (okuma.rootKind == nrbf::RootKind::Int32Array) {
    sonuc.durum = VeriDurumu::VeriDegil;
    sonuc.hata = kok + " is an Int32 array, not an " + Veri::kSinifAdi;
    return sonuc;
  }
  if (okuma.record.className != Veri::kSinifAdi) {
    sonuc.durum = VeriDurumu::VeriDegil;
    sonuc.hata = kok + " is of class '" + okuma.record.className + "', not " + Veri::kSinifAdi;
    return sonuc;
  }

  // Filled apart from the result and moved there only at the end, so a return halfway leaves
  // sonuc.veri fresh.
  Veri veri;
  for (const Alan& a : kAlanlar) {
    const nrbf::Member* m = okuma.record.Find(a.ad);
    if (!m) {
      sonuc.notlar.push_back(std::string("member '") + a.ad +
                             "' is not in the file; it keeps its fresh value");
      continue;
    }
    // A missing member is only noted, but one of the wrong type fails the whole file, even if the
    // fields before it were read.
    if (m->kind != a.tur) {
      sonuc.durum = VeriDurumu::Bozuk;
      sonuc.hata = std::string("member '") + a.ad + "' is stored as " + TurAdi(m->kind) +
                   "; the record keeps " + TurAdi(a.tur) + " there";
      return sonuc;
    }
    switch (a.tur) {
      case MemberKind::Int32:
        veri.*a.sayi = m->int32;
        break;
      case MemberKind::String:
        // The null is lost only in veri; the record moved into kayit below still has it, so
        // VeriJson can print null.
        veri.*a.metin = m->string.value_or("");
        break;
      case MemberKind::Int32Array:
        if (!m->array) {
          veri.cicek.fill(0);
          sonuc.notlar.push_back("member 'cicek' is null; read as 51 zeros");
        } else {
          veri.cicek = CicekYerlestir(*m->array);
          if (m->array->size() != Veri::kCicekSayisi) {
            sonuc.notlar.push_back("member 'cicek' holds " + std::to_string(m->array->size()) +
                                   " entries; " +
                                   (m->array->size() < Veri::kCicekSayisi
                                        ? "padded with zeros to 51"
                                        : "only the first 51 were kept"));
          }
        }
        break;
    }
  }
  // The loop above looks up table names in the file; this one goes the other way to find stored
  // names the table lacks. It has to run before okuma.record is moved away.
  for (const nrbf::Member& m : okuma.record.members) {
    if (!AlanBul(m.name)) {
      sonuc.notlar.push_back("member '" + m.name + "' is not part of the record; ignored");
    }
  }
  sonuc.durum = VeriDurumu::Tamam;
  sonuc.veri = std::move(veri);
  // Kept as stored, without the adjustments made to veri: a cicek of 60 entries still has 60 here
  // and in the JSON printed from it.
  sonuc.kayit = std::move(okuma.record);
  return sonuc;
}

std::string VeriJson(const nrbf::ClassRecord& kayit) {
  const nrbf::ClassRecord taze = VeriKaydi(Veri{});
  std::string out = "{\n";
  int32_t bolum = Veri{}.bolum;
  int32_t jeton = Veri{}.jeton;
  for (size_t i = 0; i < std::size(kAlanlar); ++i) {
    const Alan& a = kAlanlar[i];
    const nrbf::Member* m = kayit.Find(a.ad);
    // VeriKaydi adds its members in table order, so index i of the fresh record is the same field.
    // The fallback covers a missing member and one of another type, so m is never null below.
    if (!m || m->kind != a.tur) m = &taze.members[i];
    out += "  ";
    JsonMetin(out, a.ad);
    out += ": ";
    switch (a.tur) {
      case MemberKind::Int32:
        out += std::to_string(m->int32);
        // Comparing member pointers picks out the two hidden fields. Their values are remembered
        // for the shown level and coins written after the loop.
        if (a.sayi == &Veri::bolum) bolum = m->int32;
        if (a.sayi == &Veri::jeton) jeton = m->int32;
        break;
      case MemberKind::String:
        if (m->string) {
          JsonMetin(out, *m->string);
        } else {
          out += "null";
        }
        break;
      case MemberKind::Int32Array:
        if (m->array) {
          out += '[';
          for (size_t k = 0; k < m->array->size(); ++k) {
            if (k) out += ", ";
            out += std::to_string((*m->array)[k]);
          }
          out += ']';
        } else {
          out += "null";
        }
        break;
    }
    // The last field gets a comma too, because "level" and "coins" always follow.
    out += ",\n";
  }
  out += "  \"level\": " + std::to_string(Goster(bolum)) + ",\n";
  out += "  \"coins\": " + std::to_string(Goster(jeton)) + "\n}\n";
  return out;
}

std::string VeriJson(const Veri& veri) { return VeriJson(VeriKaydi(veri)); }

namespace {

namespace dom = simdjson::dom;

// Why a key's value is refused; empty when it was taken.
using Red = std::optional<std::string>;

// A 32-bit integer from a JSON number; anything else is refused.
const char* Tamsayi(dom::element e, int64_t& out) {
  // Returns null when the number was taken, else the reason for the message. The get call yields
  // an error code, so a zero result means success. simdjson reports UINT64 only for values above
  // the int64 range, so 9223372036854775808 is out of range, while 5.0 is a double and not
  // accepted as an integer.
  if (e.type() == dom::element_type::INT64 && !e.get_int64().get(out)) return nullptr;
  if (e.type() == dom::element_type::UINT64) return "is out of range";
  return "must be an integer";
}

bool Sigar(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// "level" or "coins": a shown value, which must have a hidden form.
Red GosterilenDeger(const std::string& ad, dom::element deger, std::optional<int64_t>& hedef) {
  int64_t n = 0;
  if (const char* neden = Tamsayi(deger, n)) return "'" + ad + "' " + neden;
  if (!GizliBicim(n)) return "'" + ad + "' " + std::to_string(n) + " has no hidden form in 32 bits";
  // Only remembered here; the hidden field may still follow as a later key, so Birlestir does the
  // conversion after the loop.
  hedef = n;
  return {};
}

Red SayiAlani(const Alan& a, const std::string& ad, dom::element deger, Veri& veri) {
  int64_t n = 0;
  if (const char* neden = Tamsayi(deger, n)) return "'" + ad + "' " + neden;
  if (!Sigar(n)) return "'" + ad + "' " + std::to_string(n) + " does not fit 32 bits";
  veri.*a.sayi = static_cast<int32_t>(n);
  return {};
}

// null stands for the empty string.
Red MetinAlani(const Alan& a, const std::string& ad, dom::element deger, Veri& veri) {
  if (deger.is_null()) {
    veri.*a.metin = "";
    return {};
  }
  std::string_view s;
  if (deger.get_string().get(s)) return "'" + ad + "' must be a string or null";
  // Copied, because the view points into memory of the parser, which ends with VeriJsondan.
  veri.*a.metin = std::string(s);
  return {};
}

// `cicek`: null stands for 51 zeros; every entry is checked, the first 51
// are kept and a shorter array is padded.
Red CicekAlani(dom::element deger, Veri& veri) {
  if (deger.is_null()) {
    veri.cicek.fill(0);
    return {};
  }
  dom::array dizi;
  if (deger.get_array().get(dizi)) return "'cicek' must be an array of integers or null";
  std::vector<int32_t> sayilar;
  size_t k = 0;
  for (dom::element e : dizi) {
    int64_t n = 0;
    // Entries count from 0, as in the record: [1, "x"] is refused with "'cicek' entry 1 must be an
    // integer".
    const std::string yer = "'cicek' entry " + std::to_string(k++);
    if (const char* neden = Tamsayi(e, n)) return yer + " " + neden;
    if (!Sigar(n)) return yer + " " + std::to_string(n) + " does not fit 32 bits";
    // Entries past the record's 51 are checked but not kept.
    if (sayilar.size() < Veri::kCicekSayisi) sayilar.push_back(static_cast<int32_t>(n));
  }
  veri.cicek = CicekYerlestir(sayilar);
  return {};
}

// One field of the record, by its stored type.
Red AlanDegeri(const Alan& a, const std::string& ad, dom::element deger, Veri& veri) {
  switch (a.tur) {
    case MemberKind::Int32: return SayiAlani(a, ad, deger, veri);
    case MemberKind::String: return MetinAlani(a, ad, deger, veri);
    case MemberKind::Int32Array: return CicekAlani(deger, veri);
  }
  return {};
}

// A shown value ("level", "coins") gives its hidden field unless that was
// given too, when the two must agree.
Red Birlestir(std::optional<int64_t> shown, bool gizliVar, int32_t Veri::*alan, const char* gizliAd,
              const char* gosterAd, Veri& veri) {
  if (!shown) return {};
  // Without gizliVar, the fresh value of a field that was not given would be compared with the
  // shown one and reported as a conflict.
  if (gizliVar && Goster(veri.*alan) != *shown) {
    return std::string("'") + gizliAd + "' (shown " + std::to_string(Goster(veri.*alan)) + ") and '" + gosterAd +
           "' (" + std::to_string(*shown) + ") disagree; give only one of them";
  }
  // The optional holds a value here, because GosterilenDeger has already refused numbers without a
  // hidden form.
  if (!gizliVar) veri.*alan = *GizliBicim(*shown);
  return {};
}

}  // namespace

VeriJsonOkumasi VeriJsondan(std::string_view json) {
  VeriJsonOkumasi sonuc;
  auto hata = [&](std::string metin) {
    sonuc.ok = false;
    sonuc.hata = std::move(metin);
    // Keys read before the failure have already changed sonuc.veri, so it is reset to keep a
    // refused input from leaving half a record behind.
    sonuc.veri = Veri{};
    return sonuc;
  };
  // One JSON object.
  dom::parser parser;
  // Copies the input and adds the spare bytes simdjson needs to read past the end of the text.
  simdjson::padded_string metin(json);
  dom::element kok;
  if (auto err = parser.parse(metin).get(kok)) {
    return hata(std::string("not valid JSON: ") + simdjson::error_message(err));
  }
  dom::object nesne;
  if (kok.get_object().get(nesne)) return hata("the JSON must be one object");

  // Each key once: a shown value or a field of the record.
  Veri& veri = sonuc.veri;
  std::optional<int64_t> level, coins;
  bool bolumVar = false, jetonVar = false;
  // The views point into the parsed document, so they hold only as long as parser lives and parses
  // nothing else.
  std::vector<std::string_view> gorulen;
  for (auto [anahtar, deger] : nesne) {
    const std::string ad(anahtar);
    for (std::string_view g : gorulen) {
      // The parser keeps repeated keys, so they are caught here, before the value is looked at.
      // Two equal values are refused as well.
      if (g == anahtar) return hata("key '" + ad + "' appears twice");
    }
    gorulen.push_back(anahtar);
    Red red;
    if (anahtar == "level" || anahtar == "coins") {
      red = GosterilenDeger(ad, deger, anahtar == "level" ? level : coins);
    } else if (const Alan* a = AlanBul(anahtar)) {
      red = AlanDegeri(*a, ad, deger, veri);
      // Set only for a key that was present and accepted; Birlestir uses it to tell a given value
      // from the fresh one.
      if (!red && a->sayi == &Veri::bolum) bolumVar = true;
      if (!red && a->sayi == &Veri::jeton) jetonVar = true;
    } else {
      red = "unknown key '" + ad + "'";
    }
    if (red) return hata(std::move(*red));
  }

  // The shown values into their hidden fields.
  if (Red red = Birlestir(level, bolumVar, &Veri::bolum, "bolum", "level", veri)) return hata(std::move(*red));
  if (Red red = Birlestir(coins, jetonVar, &Veri::jeton, "jeton", "coins", veri)) return hata(std::move(*red));
  sonuc.ok = true;
  return sonuc;
}

}  // namespace lr
