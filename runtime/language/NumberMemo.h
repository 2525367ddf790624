#pragma once
// Whole numbers a number function wrote into a string (a variable, most often), remembered with the
// text they were written as: a counter read back by the next statement is not parsed again. An entry
// is chosen by the string's address but taken only when the string holds exactly the text it was made
// from, so a string changed any other way is simply not found (and a number found for another string
// with the same text is still that text's number). Texts of up to eight bytes only. Windows-free.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace taluma {

class NumberMemos {
 public:
  // `text` now holds IntText(value).
  void Remember(const std::string& text, std::int32_t value) {
    if (text.size() > 8) return;
    EntryFor(text) = {Bits(text.data(), text.size()), static_cast<std::uint32_t>(text.size()), value};
  }
  // The number `text` reads as, when its entry holds that text.
  bool Recall(const std::string& text, std::int32_t& value) const {
    const Entry& e = entries_[Slot(text)];
    if (e.size != text.size() || e.bits != Bits(text.data(), text.size())) return false;
    value = e.value;
    return true;
  }

 private:
  struct Entry {
    std::uint64_t bits = 0;
    std::uint32_t size = ~0u;  // no text has this size: an unused entry is never taken
    std::int32_t value = 0;
  };
  // Strings of one frame or of the globals lie side by side: consecutive ones get entries of their own.
  static std::size_t Slot(const std::string& text) {
    return (reinterpret_cast<std::uintptr_t>(&text) / sizeof(std::string)) % kEntries;
  }
  Entry& EntryFor(const std::string& text) { return entries_[Slot(text)]; }
  // Up to eight bytes as one word: the first and last four (or two) bytes, overlapping where they
  // meet, so equal words of one length mean equal texts.
  static std::uint64_t Bits(const char* p, std::size_t n) {
    if (n >= 4) {
      std::uint32_t head, tail;
      std::memcpy(&head, p, 4);
      std::memcpy(&tail, p + n - 4, 4);
      return head | std::uint64_t{tail} << (8 * (n - 4));
    }
    if (n >= 2) {
      std::uint16_t head, tail;
      std::memcpy(&head, p, 2);
      std::memcpy(&tail, p + n - 2, 2);
      return head | std::uint64_t{tail} << (8 * (n - 2));
    }
    return n == 1 ? static_cast<unsigned char>(*p) : 0;
  }
  static constexpr std::size_t kEntries = 64;
  std::array<Entry, kEntries> entries_{};
};

}  // namespace taluma
