/*
 * Compares a sent text with a typed copy and returns the formatted alignment or a one-line error.
 * Both files are read whole into memory, the sent text is checked for at least one usable token,
 * and only then does the comparison run. Nothing is printed here.
 */
#include "ScoreCommand.h"

#include <cstdio>
#include <memory>

#include "score/CopyCheck.h"

namespace batch {
namespace {

ScoreResult Failure(const std::string& message) {
  ScoreResult result;
  result.exitStatus = 2;
  result.error = "dahdit: " + message;
  return result;
}

// The whole file, or false with the reason.
bool ReadText(const std::string& path, std::string& text, std::string& error) {
  // The deleter closes the file on every return path and is not called when fopen gave null.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    error = "cannot open \"" + path + "\"";
    return false;
  }
  text.clear();
  char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    text.append(chunk, got);
    // Checked after each chunk, so reading stops soon after the limit is passed. A file of exactly
    // 16777216 bytes is still accepted.
    if (static_cast<long long>(text.size()) > kMaxScoreFileBytes) {
      error = "\"" + path + "\" is larger than " + std::to_string(kMaxScoreFileBytes >> 20) + " MiB";
      return false;
    }
  }
  // A folder opens on some systems and fails only when read.
  if (std::ferror(file.get())) {
    error = "cannot read \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace

ScoreResult RunScoreCommand(const std::vector<std::string>& args) {
  if (args.size() != 3 || args[0] != "--score") return Failure("usage: dahdit --score SENT.txt TYPED.txt");
  std::string sent, typed, error;
  if (!ReadText(args[1], sent, error) || !ReadText(args[2], typed, error)) return Failure(error);
  if (score::SentTokens(sent).empty())
    return Failure("\"" + args[1] + "\" holds no character with a Morse code to check against");
  const score::CheckResult result = score::CheckCopy(sent, typed);
  if (!result.ok) return Failure(result.error);
  ScoreResult out;
  out.output = score::FormatCheck(result.check);
  return out;
}

}  // namespace batch
