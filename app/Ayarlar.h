#pragma once
// The online settings of the program: the edition's settings file (the
// shipped app/ayarlar/ENG.conf or TUR.conf, or the file named with
// --settings), then --server URL over it.
#include <string>

#include "services/Ayarlar.h"

namespace lr {

// Reads the settings of `sDil` into `ayar`, which the program hands to its
// sessions (OyunAyarlari::cevrimiciAyarlar). `veriKoku` is the shipped data's
// folder, where the edition's file is looked for when `dosya` is empty.
// Returns false with `hata` set when the named file cannot be read or a line
// is bad; `ayar` then holds the embedded defaults.
bool ProgramAyarlariniYukle(const std::string& sDil, const std::string& veriKoku, const std::string& dosya,
                            const std::string& sunucu, ServisAyarlari& ayar, std::string* hata);
std::string VarsayilanAyarDosyasi(const std::string& sDil, const std::string& veriKoku);

}  // namespace lr
