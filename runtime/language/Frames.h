#pragma once
// Where variables live: the frames of the call levels, the global slots, and a reference read once
// from a stored line. Windows-free.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace taluma {

// 35 slots per call level: %1..%9 are slots 1..9, %A..%Z slots 10..35 (index 0 unused).
inline constexpr std::size_t kFrameSlots = 35;
inline constexpr std::size_t kMaxFrames = 16;
inline constexpr std::size_t kGlobalSlots = 256;
using VarFrame = std::array<std::string, kFrameSlots + 1>;

// A reference read once: where its value lives, found again in a step each time it is read (the
// current frame changes with every call level).
struct VariableRef {
  enum class Where : std::uint8_t { kNone, kProgramPath, kFrame, kGlobal, kEmpty };
  Where where = Where::kNone;
  std::uint16_t index = 0;
};
inline bool operator==(VariableRef a, VariableRef b) { return a.where == b.where && a.index == b.index; }

// The frames of the running call levels, kept from call to call so that a call allocates none. A
// call's frame is reserved before its arguments are read (they are read while the caller's frame is
// still the current one, and may call again), entered once they are in it, and left, cleared, when
// the call returns. Slots are written through Slot and Reserved::Slot only, which note what to clear.
class FrameStack {
  struct Frame {
    VarFrame slots;
    std::uint64_t written = 0;  // slots that may hold text
  };

 public:
  const VarFrame& back() const { return *slots_; }  // the current call level's
  const VarFrame& front() const { return pool_.front()->slots; }   // the top level's
  std::size_t size() const { return depth_; }                        // call levels running
  bool empty() const { return depth_ == 0; }
  // A slot of the current frame, to be written.
  std::string& Slot(std::size_t index) { return Mark(*frame_, index); }

  // An empty frame for a call about to start, given back by Leave, or by Unreserve when the call does
  // not start.
  class Reserved {
   public:
    std::string& Slot(std::size_t index) { return Mark(frame_, index); }

   private:
    friend class FrameStack;
    Reserved(std::size_t at, Frame& frame) : at_(at), frame_(frame) {}
    std::size_t at_;
    Frame& frame_;
  };
  Reserved Reserve() {
    if (reserved_ == pool_.size()) pool_.push_back(std::make_unique<Frame>());
    const std::size_t at = reserved_++;
    return {at, *pool_[at]};
  }
  void Unreserve() { Clear(*pool_[--reserved_]); }
  // The reserved frame becomes the current one; returns the caller's, for Leave.
  std::size_t Enter(const Reserved& frame) {
    const std::size_t caller = current_;
    Point(frame.at_);
    ++depth_;
    return caller;
  }
  void Leave(std::size_t caller) {
    --depth_;
    Point(caller);
    Unreserve();
  }
  // Nothing running and nothing kept: the frames' memory is given back.
  void Release() {
    pool_.clear();
    reserved_ = depth_ = current_ = 0;
    frame_ = nullptr;
    slots_ = nullptr;
  }

 private:
  void Point(std::size_t at) {
    current_ = at;
    frame_ = pool_[at].get();
    slots_ = &frame_->slots;
  }
  static std::string& Mark(Frame& f, std::size_t index) {
    f.written |= std::uint64_t{1} << index;
    return f.slots[index];
  }
  static void Clear(Frame& f) {
    for (std::uint64_t bits = f.written; bits != 0; bits &= bits - 1)
      f.slots[static_cast<std::size_t>(std::countr_zero(bits))].clear();
    f.written = 0;
  }
  std::vector<std::unique_ptr<Frame>> pool_;
  std::size_t reserved_ = 0;
  std::size_t depth_ = 0;
  std::size_t current_ = 0;
  Frame* frame_ = nullptr;  // pool_[current_], reached on every variable a statement reads
  const VarFrame* slots_ = nullptr;
};

}  // namespace taluma
