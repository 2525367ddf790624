// Times the copy check and the learner's record at their largest usual sizes:
//   - aligning a one-hour Koch test at 20 wpm (about 6,000 characters) against a copy with 10 %
//     of its characters wrong, missed or extra;
//   - loading a record of 10,000 sessions, adding one session to it, and weighting from it.
// Each figure is the best of several runs.
//
//   learning_bench [SESSIONS]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "morse/MorseCode.h"
#include "practice/PracticeText.h"
#include "practice/Random.h"
#include "progress/Learning.h"
#include "progress/Record.h"
#include "score/CopyCheck.h"

namespace {

// The work hands its result back through captured references, so after the last run the caller
// still holds what that run produced.
template <typename Work>
double BestMs(int runs, Work work) {
  double best = 1e300;
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Koch groups of all 40 characters until they last `minutes` at `wpm`.
std::string HourOfKoch(int minutes, int wpm) {
  // Widened to 64 bits before multiplying, so a long duration in samples cannot overflow an int.
  const std::int64_t target = std::int64_t{minutes} * 60 * morse::kSampleRate;
  const std::int32_t dot = morse::DotSamplesForWpm(wpm);
  std::string text;
  std::int64_t samples = 0;
  while (samples < target) {
    std::string group;
    // Each group goes into a fresh string because only its own characters may be added to the
    // sample count. Groups are kept whole, so the text ends at the first group that reaches the
    // target.
    practice::AppendKochGroups(group, 1, 40);
    for (const char c : group) samples += morse::CharacterSamples(static_cast<unsigned char>(c), dot, 0);
    text += group;
  }
  return text;
}

// A copy with `percent` % of the characters wrong, missed or extra, a third each.
std::string CopyWithErrors(const std::string& sent, int percent, std::mt19937& random) {
  const std::string_view pool = morse::KochOrder;
  std::string typed;
  for (const char c : sent) {
    // Spaces are copied unchanged, so errors fall only on the other characters. With percent at
    // 10, draws of 0 to 9 make an error and 10 to 99 copy the character.
    if (c == ' ' || static_cast<int>(random() % 100) >= percent) {
      typed += c;
      continue;
    }
    switch (random() % 3) {
      case 0: typed += pool[random() % pool.size()]; break;
      case 1: break;
      // An extra character follows the right one, so this case makes the copy longer by one, while
      // the missed case above makes it shorter by one.
      default: typed += c; typed += pool[random() % pool.size()]; break;
    }
  }
  return typed;
}

// The number k fixes the kind of session and the random draws fill it in. For k = 49 it is a
// recognition session at 29 wpm and level 12, as 49 % 7 is 0, 49 % 10 is 9 and 49 % 39 is 10; k =
// 45 gives a Koch session at 25 wpm and level 8. The date is left for the caller to set.
progress::SessionRow RandomSession(std::mt19937& random, int k) {
  std::string sent;
  practice::AppendKochGroups(sent, 100, 2 + k % 39);
  progress::SessionRow row;
  row.type = k % 7 == 0 ? progress::kRecognitionType : "koch";
  row.wpm = 20 + k % 10;
  row.effectiveWpm = row.wpm;
  row.kochLevel = 2 + k % 39;
  row.AddCheck(score::CheckCopy(sent, CopyWithErrors(sent, 10, random)).check);
  if (k % 7 == 0)
    for (const char c : morse::KochOrder.substr(0, 10)) row.AddResponse(c, 400 + static_cast<std::int64_t>(random() % 800));
  return row;
}

// This is a high-water mark for the whole process and never falls, so the figure for the alignment
// must be read before the record is built.
long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const int sessions = argc > 1 ? std::atoi(argv[1]) : 10000;
  // Both generators start from fixed seeds, so the texts and errors do not change from one run to
  // the next.
  practice::SeedRandom(1);
  std::mt19937 random(1);

  const std::string sent = HourOfKoch(60, 20);
  const std::string typed = CopyWithErrors(sent, 10, random);
  score::CheckResult result;
  const double alignMs = BestMs(5, [&] { result = score::CheckCopy(sent, typed); });
  std::printf("align: one hour at 20 wpm, %zu characters sent, %zu typed with 10%% errors: %.1f ms "
              "(%lld of %lld right, %zu columns; peak memory %ld KiB)\n",
              sent.size(), typed.size(), alignMs, static_cast<long long>(result.check.right),
              static_cast<long long>(result.check.sent), result.check.columns.size(), PeakKiB());

  // The process number in the name keeps two runs at the same time out of each other's record.
  const auto dir = std::filesystem::temp_directory_path() / ("learning_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "record.tsv").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << progress::kRecordHeader << "\n";
    // A hundred different sessions over and over, each with its own date.
    std::vector<progress::SessionRow> kinds;
    // Only these hundred sessions go through the copy check; the loop below repeats them, which
    // keeps a large record quick to write.
    for (int k = 0; k < 100; ++k) kinds.push_back(RandomSession(random, k));
    for (int k = 0; k < sessions; ++k) {
      progress::SessionRow row = kinds[static_cast<std::size_t>(k % 100)];
      // Sessions start an hour apart. The last of 10,000 is at 1735996400, still before the
      // 1800000000 given to the session added later.
      row.date = progress::LocalDateTime(1700000000 + std::int64_t{k} * 3600);
      out << progress::FormatRow(row) << "\n";
    }
  }
  // The block above has closed the output stream by now, so the whole file is written before it is
  // loaded.
  const progress::RecordStore store(path, progress::RecordStore::RenameCommit);
  progress::RecordStore::Loaded loaded;
  const double loadMs = BestMs(3, [&] { loaded = store.Load(); });
  std::printf("record: %zu sessions, %lld bytes, loaded in %.1f ms%s\n", loaded.record.rows.size(),
              static_cast<long long>(std::filesystem::file_size(path)), loadMs,
              loaded.state == progress::RecordStore::State::kReadable ? "" : " (NOT READABLE)");
  practice::CharacterWeights weights{};
  const double weightMs = BestMs(3, [&] { weights = progress::WeakCharacterWeights(loaded.record.rows); });
  std::printf("weights from the last %zu sessions: %.2f ms (W %u, X %u)\n", progress::kRecentSessions, weightMs,
              weights['W'], weights['X']);
  std::string error;
  progress::SessionRow extra = RandomSession(random, 1);
  extra.date = progress::LocalDateTime(1800000000);
  // Each run adds the same row again. An empty return is taken as failure: the message is printed,
  // but the run's time still counts. This comes after loading and weighting, so those figures are
  // for the record as first written.
  const double addMs = BestMs(3, [&] {
    if (store.Add(extra, "", error).empty()) std::fprintf(stderr, "add: %s\n", error.c_str());
  });
  std::printf("adding one session to it (read, check, rewrite, rename): %.1f ms\n", addMs);
  std::filesystem::remove_all(dir);
  return 0;
}
