// Fuzzes the save file reader. Any bytes must give an answer (a record or a
// message), never a crash; and whatever it accepts must survive the way back:
// the generic record written again reads back equal, the decoded record
// encodes and decodes to itself, and its JSON dump (nulls included) reads
// back as the same record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "progress/Nrbf.h"
#include "progress/VeriDosya.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_save: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const lr::nrbf::ReadResult read = lr::nrbf::Read(bytes);
  Check(read.ok || !read.error.empty(), "a refusal without a message");
  if (read.ok && read.rootKind == lr::nrbf::RootKind::Class) {
    const lr::nrbf::ReadResult again = lr::nrbf::Read(lr::nrbf::Write(read.record));
    Check(again.ok && again.record == read.record, "the generic record does not round-trip");
  }

  const lr::VeriCozumu cozum = lr::VeriCoz(bytes);
  Check(cozum.durum == lr::VeriDurumu::Tamam || !cozum.hata.empty(), "a refusal without a message");
  if (cozum.durum != lr::VeriDurumu::Tamam) return 0;

  const lr::VeriCozumu back = lr::VeriCoz(lr::VeriKodla(cozum.veri));
  Check(back.durum == lr::VeriDurumu::Tamam && back.veri == cozum.veri,
        "the decoded record does not round-trip");
  const lr::VeriJsonOkumasi dump = lr::VeriJsondan(lr::VeriJson(cozum.kayit));
  Check(dump.ok && dump.veri == cozum.veri, "the dump does not read back as the record");
  return 0;
}
