// letterrain-content: builds and checks the lexical content of both editions.
#include <cstring>
#include <iostream>
#include <string>

#include "common/Main.h"
#include "common/Version.h"
#include "tools/letterrain-content/dogrula/Dogrula.h"
#include "tools/letterrain-content/src/Bolumler.h"
#include "tools/letterrain-content/src/Icerik.h"

namespace {

void Kullanim(std::ostream& o) {
  o << "Usage: letterrain-content COMMAND [--root DIR] [--out DIR] [--sources DIR]\n"
       "  build-lexicon          the two dictionaries and core/SapkaTablosu.inc from the sources\n"
       "  build-questions        content/{ENG,TUR}/questions.json from data/questions/\n"
       "  build                  both of the above\n"
       "  build-levels           content/{ENG,TUR}/levels.json and bonus.json (seeded, from the\n"
       "                         topics, password texts and the committed questions.json)\n"
       "  verify                 checks the level files and plays every level with the game's core\n"
       "  check                  checks the data files and that the generated files are current\n"
       "  circumflex-candidates  lists the sources' circumflex spellings for review\n"
       "--root: the repository (default: the current folder); --out: where to write\n"
       "(default: --root); --sources: the folder fetch-sources.sh filled\n"
       "(default: ROOT/build-content/sources). --version: the program's version.\n";
}

}  // namespace

int Calistir(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    Kullanim(argc < 2 ? std::cerr : std::cout);
    return argc < 2 ? 2 : 0;
  }
  if (!std::strcmp(argv[1], "--version")) {
    lr::PrintVersion("letterrain-content");
    return 0;
  }
  const std::string cmd = argv[1];
  lr::content::Yollar y{".", "", ""};
  std::string sources;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--root" || a == "--out" || a == "--sources") && i + 1 < argc) {
      (a == "--root" ? y.root : a == "--out" ? y.out : sources) = argv[++i];
    } else {
      std::cerr << "letterrain-content: unknown argument " << a << "\n";
      Kullanim(std::cerr);
      return 2;
    }
  }
  if (y.out.empty()) y.out = y.root;
  if (sources.empty()) sources = y.root + "/build-content/sources";
  bool ok = false;
  if (cmd == "build-lexicon") ok = lr::content::SozlukleriKur(y, sources, std::cout);
  else if (cmd == "build-questions") ok = lr::content::SorulariKur(y, std::cout);
  else if (cmd == "build") {
    ok = lr::content::SozlukleriKur(y, sources, std::cout);
    if (ok) {
      // The questions are checked against the dictionaries just written.
      lr::content::Yollar w = y;
      w.sozluk = y.out;
      ok = lr::content::SorulariKur(w, std::cout);
    }
  } else if (cmd == "build-levels") ok = lr::content::BolumleriKur(y, std::cout);
  else if (cmd == "verify") ok = lr::content::SeviyeleriDogrula(y, std::cout);
  else if (cmd == "check") ok = lr::content::Denetle(y, std::cout);
  else if (cmd == "circumflex-candidates") ok = lr::content::SapkaAdaylariYaz(sources, std::cout, std::cerr);
  else {
    std::cerr << "letterrain-content: unknown command " << cmd << "\n";
    Kullanim(std::cerr);
    return 2;
  }
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  return lr::GuardedMain("letterrain-content", [&] { return Calistir(argc, argv); });
}
