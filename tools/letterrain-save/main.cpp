// letterrain-save: shows a save file as JSON and writes a save file from JSON.
//
//   letterrain-save dump FILE    prints the record of FILE as one JSON object
//   letterrain-save write FILE   reads that JSON on standard input, writes FILE
//
// Exit codes: 0 done, 1 the output could not be written, 2 bad input (usage,
// unreadable or corrupt file, not a save record, bad JSON).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "common/Main.h"
#include "common/Version.h"
#include "engine/Files.h"
#include "progress/VeriDosya.h"

namespace {

// Moves one save record between its stored form and JSON, with Run choosing the direction from the
// first argument. Dumping goes from ReadAll through VeriCoz and VeriJson to standard output;
// writing goes from standard input through VeriJsondan and VeriKodla to WriteAll. Each step must
// succeed before the next starts, and a failure leaves through Fail, whose return value becomes
// the exit code. Standard output carries only the JSON or the requested help, so it can be piped.
constexpr int kOk = 0;
constexpr int kOutputFailed = 1;
constexpr int kBadInput = 2;

const char kUsage[] =
    "Usage: letterrain-save dump FILE\n"
    "       letterrain-save write FILE < record.json\n"
    "\n"
    "dump   prints the save record in FILE as one JSON object: the 19 fields under\n"
    "       their names with their stored values (cicek as an array, bolum and jeton\n"
    "       in hidden form, a null string as null), then \"level\" and \"coins\" with\n"
    "       the shown values. Notes about missing or extra members go to stderr.\n"
    "write  reads such an object on standard input and writes FILE (through a\n"
    "       temporary file, replacing FILE only when all is written). Missing fields\n"
    "       take the fresh values; \"level\" and \"coins\" may stand for bolum and\n"
    "       jeton as shown values (when both are given they must agree); null means\n"
    "       \"\" for a string and 51 zeros for cicek; cicek is padded with zeros or\n"
    "       cut to 51 entries.\n"
    "\n"
    "--version prints the program's version.\n"
    "Exit codes: 0 done, 1 FILE could not be written, 2 bad input.\n";

// Hands `code` back so that a caller can report and leave in one return statement.
int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "letterrain-save: %s\n", message.c_str());
  return code;
}

int Dump(const std::string& path) {
  // Cleared first so that an errno left by an earlier call is not reported as the reason; if it is
  // still 0 after a failed read, the message says "unknown error".
  errno = 0;
  auto bytes = lr::files::ReadAll(path);
  if (!bytes) {
    return Fail(kBadInput, "cannot read '" + path + "': " +
                               (errno ? std::strerror(errno) : "unknown error"));
  }
  lr::VeriCozumu cozum = lr::VeriCoz(*bytes);
  // Both failing states return before anything is printed to standard output.
  switch (cozum.durum) {
    case lr::VeriDurumu::Bozuk:
      return Fail(kBadInput, "'" + path + "' is not a readable save file: " + cozum.hata);
    case lr::VeriDurumu::VeriDegil:
      return Fail(kBadInput, "'" + path + "' holds no save record: " + cozum.hata);
    case lr::VeriDurumu::Tamam:
      break;
  }
  // Notes do not change the exit code: a record that decodes with notes is still printed and gives
  // 0.
  for (const std::string& note : cozum.notlar) {
    std::fprintf(stderr, "letterrain-save: note: %s\n", note.c_str());
  }
  const std::string json = lr::VeriJson(cozum.kayit);
  // fwrite may only fill the stdio buffer, so an error such as a full disk can first show at the
  // flush; both are checked before success is reported.
  if (std::fwrite(json.data(), 1, json.size(), stdout) != json.size() || std::fflush(stdout) != 0) {
    return Fail(kOutputFailed, std::string("cannot write to standard output: ") +
                                   std::strerror(errno));
  }
  return kOk;
}

int Write(const std::string& path) {
  std::string json((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  if (std::cin.bad()) return Fail(kBadInput, "cannot read standard input");
  // The whole input is parsed before `path` is touched, so a rejected record leaves an existing
  // file as it was.
  lr::VeriJsonOkumasi okuma = lr::VeriJsondan(json);
  if (!okuma.ok) return Fail(kBadInput, "bad record on standard input: " + okuma.hata);
  std::string error;
  if (!lr::files::WriteAll(path, lr::VeriKodla(okuma.veri), &error)) {
    return Fail(kOutputFailed, error);
  }
  return kOk;
}

}  // namespace

int Run(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return kOk;
  }
  if (command == "--version") {
    lr::PrintVersion("letterrain-save");
    return kOk;
  }
  if ((command == "dump" || command == "write") && argc == 3) {
    return command == "dump" ? Dump(argv[2]) : Write(argv[2]);
  }
  std::fputs(kUsage, stderr);
  return kBadInput;
}

int main(int argc, char** argv) {
  return lr::GuardedMain("letterrain-save", [&] { return Run(argc, argv); });
}
