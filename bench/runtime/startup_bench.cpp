// Prints how long start-up takes for a 10000-line script (unpacking, descrambling, the label
// table, the interpreter with its empty table of prepared lines) and how fast talpack packs. Run: build/host/bench/runtime/startup_bench [repeats]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <span>
#include <vector>

#include "language/Labels.h"
#include "language/Runtime.h"
#include "loader/Container.h"
#include "loader/Decompress.h"
#include "Packer.h"
#include "ScriptGen.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class F>
double BestMs(int repeats, F&& f) {
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) {
    const auto t0 = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return best;
}

// Lines as an installer script has them: command words, paths, quoted texts, labels, indentation.
std::string TypicalScript(std::size_t lines) {
  const char* templates[] = {
      "  FILE COPY \"%1\\dahdit.exe\", \"%%target\\dahdit.exe\"",
      "  REGISTRY WRITE DEFAULT, Software\\Quenby\\Dahdit, Speed, INTEGER, 20",
      "  IF @ok()",
      "    INFO \"Dahdit has been installed in %%target.\"",
      "  END",
      "  %%count = @sum(%%count, 1)",
      "  DIALOG ADD BUTTON, OK, 200, 120, 80, 24, \"&OK\"",
      "  REM the next step removes the old version",
      "",
      ":step",
  };
  std::string out;
  for (std::size_t i = 0; i < lines; ++i) {
    out += templates[i % 10];
    if (i % 10 == 9) out += std::to_string(i);
    out += "\n";
  }
  return out;
}

void Measure(const char* title, const std::string& source, int repeats) {
  const std::string header = "0500" "12345678" "23456789" "34567890" "1234";
  talpack::PackResult packed;
  const double packMs = BestMs(repeats, [&] { packed = talpack::PackScript(source, header); });
  if (packed.error) {
    std::fprintf(stderr, "packing failed: %s\n", packed.error->message.c_str());
    std::exit(1);
  }
  const auto& c = packed.container;
  const auto hdr = taluma::ReadContainerHeader(c);
  const auto packedData = std::span(c).subspan(hdr->dataOffset);
  std::vector<char> work(static_cast<std::size_t>(hdr->packedLength) * 3 / 2);

  taluma::UnpackResult unpacked;
  const double unpackMs = BestMs(repeats, [&] { unpacked = taluma::Unpack(packedData, work); });
  std::optional<taluma::LoadedScript> loaded;
  const double loadMs = BestMs(repeats, [&] {
    taluma::Rng rng;
    loaded = taluma::LoadContainer(c, rng);
  });
  taluma::LabelTable labels;
  const double labelMs = BestMs(repeats, [&] { labels.Build(loaded->lines); });
  // The interpreter's own start (settings, label table, frames) and its first statement's share:
  // lines are compiled when they first run, so only the empty table of compiled lines is made here.
  const taluma::ProgramIdentity program{"C:\\bench\\setup.exe", "C:\\bench\\", "setup.exe", header};
  const double interpMs = BestMs(repeats, [&] {
    taluma::ResetInterpreter(loaded->lines, program, {});
    taluma::TheRuntime().compiled.At(loaded->lines, 0);
  });

  const double sourceMb = static_cast<double>(source.size()) / 1e6;
  std::printf("%s: 10000 lines, %zu source bytes, %zu text bytes, container %zu bytes (%.1f%% of the text)\n",
              title, source.size(), unpacked.length, c.size(),
              100.0 * static_cast<double>(c.size()) / static_cast<double>(unpacked.length));
  std::printf("  start-up, best of %d runs:\n", repeats);
  std::printf("    %-36s%8.3f ms\n", "unpack only", unpackMs);
  std::printf("    %-36s%8.3f ms\n", "unpack + split + check + descramble", loadMs);
  const std::string labelRow = "label table (" + std::to_string(labels.Entries().size()) + " labels)";
  std::printf("    %-36s%8.3f ms\n", labelRow.c_str(), labelMs);
  std::printf("    %-36s%8.3f ms\n", "interpreter + first line compiled", interpMs);
  std::printf("    %-36s%8.3f ms\n", "total start-up", loadMs + interpMs);
  std::printf("  packer: %.3f ms = %.1f MB/s of source, %.0f lines/ms\n", packMs, sourceMb / (packMs / 1000.0),
              10000.0 / packMs);
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  Measure("typical installer script", TypicalScript(10000), repeats);
  // Every byte value, random: the worst case for the run-length code.
  Measure("random bytes 1..255", testgen::Generate(10000, 42, 200, 80).source, repeats);
  return 0;
}
