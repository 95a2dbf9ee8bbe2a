#pragma once
// The online settings of the program: the edition's settings file (the
// shipped app/ayarlar/ENG.conf or TUR.conf, or the file named with
// --settings), then --server URL over it.
#include <string>

namespace lr {

// Reads the settings of `sDil` and puts them in force for the sessions of
// this process. Returns false with `hata` set when the named file cannot be
// read or a line is bad; the embedded defaults then stay in force.
bool ProgramAyarlariniYukle(const std::string& sDil, const std::string& dosya, const std::string& sunucu,
                            std::string* hata);
std::string VarsayilanAyarDosyasi(const std::string& sDil);

}  // namespace lr
