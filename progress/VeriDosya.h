#pragma once
// The save file's content: the record `Veri` as one MS-NRBF class object named
// "Assets.Scripts.Veri" (see progress/Nrbf.h), and the JSON form the save tool
// shows and takes.
//
// Decoding matches members by name, so order, extra members and missing
// members are all tolerated: a missing member keeps its fresh value. A null
// string becomes "", a null `cicek` 51 zeros; a short `cicek` is padded with
// zeros and a long one keeps its first 51 entries.
#include <string>
#include <string_view>
#include <vector>

#include "progress/Nrbf.h"
#include "progress/Veri.h"

namespace lr {

// The code library the save file names for the class. The .NET side has to
// load an assembly of this name to read the file without a binder.
inline constexpr const char* kVeriKutuphanesi =
    "LetterRain, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The record as a generic class object: the 19 members in declared order.
nrbf::ClassRecord VeriKaydi(const Veri& veri);

// The bytes of a save file holding `veri`.
std::string VeriKodla(const Veri& veri);

enum class VeriDurumu {
  Tamam,      // the file held a Veri
  Bozuk,      // the file could not be read (truncated, malformed, mistyped member)
  VeriDegil,  // a well-formed stream whose root object is not a Veri
};

struct VeriCozumu {
  VeriDurumu durum = VeriDurumu::Bozuk;
  std::string hata;                // Bozuk, VeriDegil: what was found
  Veri veri;                       // Tamam: the record read; otherwise fresh
  nrbf::ClassRecord kayit;         // Tamam: the root object as stored, nulls kept
  std::vector<std::string> notlar; // Tamam: members missing, ignored or adjusted
};

VeriCozumu VeriCoz(std::string_view bytes);

// One JSON object: the 19 fields under their names with their stored values
// (`cicek` as an array, `bolum` and `jeton` hidden, a null string or array as
// null; a member the record lacks shows its fresh value), then "level" and
// "coins" with the shown values. `kayit` is a record VeriCoz accepted.
std::string VeriJson(const nrbf::ClassRecord& kayit);
std::string VeriJson(const Veri& veri);

struct VeriJsonOkumasi {
  bool ok = false;
  std::string hata;
  Veri veri;
};

// Reads the JSON object VeriJson writes. Every key is optional (a missing
// field keeps its fresh value); "level" and "coins" give `bolum` and `jeton`
// as shown values and must agree with them when both are given. null stands
// for "" in a string field and for 51 zeros in `cicek`; `cicek` is padded or
// cut to 51 entries like a decoded file. Unknown keys, repeated keys, wrong
// types and numbers outside 32 bits are refused.
VeriJsonOkumasi VeriJsondan(std::string_view json);

}  // namespace lr
