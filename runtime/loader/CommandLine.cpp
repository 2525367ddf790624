/*
 * One forward-only reader walks the command line, each word starting where the last one ended; the
 * first word is dropped and the others fill the slots until one comes out empty.
 */
#include "loader/CommandLine.h"

#include <cstddef>

namespace taluma {
namespace {

bool IsBlank(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

class WordReader {
 public:
  explicit WordReader(std::string_view text) : text_(text) {}

  std::string Next() {
    while (pos_ < text_.size()) {
      if (IsBlank(text_[pos_])) {
        ++pos_;
      } else if (text_[pos_] == '"' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
        pos_ += 2;
      } else {
        break;
      }
    }
    std::string word;
    // A quoted stretch never ends the word by itself: a"b c"d reads as ab cd, and a quote that is
    // not closed runs to the end of the text.
    while (pos_ < text_.size() && text_[pos_] != '\0' && !IsBlank(text_[pos_])) {
      if (text_[pos_] != '"') {
        word += text_[pos_++];
        continue;
      }
      const std::size_t close = text_.find('"', pos_ + 1);
      const std::size_t end = close == std::string_view::npos ? text_.size() : close;
      word.append(text_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = close == std::string_view::npos ? text_.size() : close + 1;
    }
    return word;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::array<std::string, 9> SplitParams(std::string_view commandLine) {
  // A NUL ends the command line, as it would in the system's own string.
  commandLine = commandLine.substr(0, commandLine.find('\0'));
  WordReader reader(commandLine);
  reader.Next();  // the program's own name
  std::array<std::string, 9> params;
  for (std::string& p : params) {
    p = reader.Next();
    // Next skips empty quote pairs, so an empty word means the text is used up.
    if (p.empty()) break;
  }
  return params;
}

}  // namespace taluma
