#pragma once
// A small direct-mapped memo of keyword searches. Every statement looks up its command word and
// every call its function name in a packed string; scripts use the same few words over and over,
// so remembering the last answers per slot spares most of the substring searches. Windows-free.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace taluma {

template <typename T, std::size_t kSlots = 64, std::size_t kMaxWord = 15>
class LookupMemo {
  static_assert((kSlots & (kSlots - 1)) == 0, "slots must be a power of two");

 public:
  // The memoised result of `search(word)`; words longer than kMaxWord are searched every time.
  template <typename Search>
  T Find(std::string_view word, Search&& search) {
    if (word.empty() || word.size() > kMaxWord) return search(word);
    std::uint32_t hash = 2166136261u;
    for (const char ch : word) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    Slot& slot = slots_[hash & (kSlots - 1)];
    if (slot.length == word.size() && std::memcmp(slot.word, word.data(), slot.length) == 0) return slot.value;
    slot.value = search(word);
    std::memcpy(slot.word, word.data(), word.size());
    slot.length = word.size();
    return slot.value;
  }

 private:
  struct Slot {
    char word[kMaxWord];
    std::size_t length = 0;  // 0 = empty
    T value{};
  };
  std::array<Slot, kSlots> slots_{};
};

}  // namespace taluma
