/*
 * Builds and keeps, for one line store at a time, the prepared form of each line. PrepareAt sizes
 * the cache to the store and fills an entry when its index is first asked for; gPreparedView
 * mirrors the store and array pointers for lookups without a call. The cache recognises a store by
 * address and line count alone, so refilling one in place needs ResetPreparedLines first.
 */
#include "language/Prepared.h"

#include "language/Runtime.h"
#include "language/Values.h"

#include <array>

namespace taluma {
namespace {

struct Cache {
  bool on = true;
  const LineStore* store = nullptr;
  std::vector<PreparedLine> lines;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

constexpr std::array<bool, 256> kScanStops = [] {
  std::array<bool, 256> t{};
  for (const char ch : {',', ')', '"', '%', '@'}) t[static_cast<unsigned char>(ch)] = true;
  return t;
}();

void Prepare(PreparedLine& p, const std::string& stored) {
  using Kind = PreparedLine::Kind;
  p.rawSize = stored.size();
  p.stored = &stored;
  p.nextSpecial.resize(stored.size() + 1);
  p.nextSpecial[stored.size()] = static_cast<std::uint32_t>(stored.size());
  // Runs backwards so that each offset can copy its right neighbour's answer: "ab,c" gives 2, 2,
  // 2, 4, 4.
  for (std::size_t i = stored.size(); i-- > 0;)
    p.nextSpecial[i] = kScanStops[static_cast<unsigned char>(stored[i])] ? static_cast<std::uint32_t>(i) : p.nextSpecial[i + 1];
  if (stored.empty() || stored[0] == ':') {
    p.kind = Kind::kNoOp;
    return;
  }
  std::size_t end = stored.find(' ');
  if (end == std::string::npos) end = stored.size();
  p.wordEnd = end;
  p.word.assign(stored, 0, end);
  // The word is empty when the line starts with a space.
  if (p.word.empty()) {
    p.kind = Kind::kText;
    return;
  }
  if (p.word[0] == '\r') {
    p.kind = Kind::kNoOp;
    return;
  }
  if (p.word[0] == '%') {
    UpperName(p.word);
    p.kind = Kind::kAssign;
    p.handler = Assignment;
    return;
  }
  UpperInPlace(p.word);
  const BuiltinHooks& hooks = InstalledBuiltins();
  // Without the hook or a table match the word stays kDynamic, so no failed lookup is remembered.
  p.handler = hooks.findTableCommand ? hooks.findTableCommand(p.word) : nullptr;
  p.kind = p.handler ? Kind::kBuiltin : Kind::kDynamic;
}

}  // namespace

namespace detail {
PreparedView gPreparedView;
}

void SetPreparedStatements(bool on) {
  TheCache().on = on;
  ResetPreparedLines();
}
bool PreparedStatementsOn() { return TheCache().on; }

void ResetPreparedLines() {
  Cache& cache = TheCache();
  cache.store = nullptr;
  // Swapping frees the entries, which clear() would not do for the capacity; references into them
  // end here.
  std::vector<PreparedLine>().swap(cache.lines);
  detail::gPreparedView = {};
}

PreparedLine* PrepareAt(const LineStore& lines, std::size_t index) {
  Cache& cache = TheCache();
  if (!cache.on) return nullptr;
  if (cache.store != &lines || cache.lines.size() != lines.size()) {
    // Sized once per script: handlers hold references into it while nested calls run other lines.
    cache.lines.clear();
    cache.lines.resize(lines.size());
    cache.store = &lines;
    detail::gPreparedView = {&lines, cache.lines.data()};
  }
  // `index` is not checked and must be below lines.size().
  PreparedLine& p = cache.lines[index];
  if (p.kind == PreparedLine::Kind::kUnprepared) Prepare(p, lines[index]);
  return &p;
}

}  // namespace taluma
