#pragma once
// Where variables live: the frames of the call levels, the global slots, and a reference read once
// from a stored line. Windows-free.

#include <array>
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
// the call returns.
class FrameStack {
 public:
  VarFrame& back() { return *current_; }  // the current call level's
  const VarFrame& back() const { return *current_; }
  VarFrame& front() { return *pool_.front(); }  // the top level's
  const VarFrame& front() const { return *pool_.front(); }
  std::size_t size() const { return depth_; }  // call levels running
  bool empty() const { return depth_ == 0; }

  // An empty frame for a call about to start; given back by Leave, or by Unreserve when the call
  // does not start.
  VarFrame& Reserve() {
    if (reserved_ == pool_.size()) pool_.push_back(std::make_unique<VarFrame>());
    return *pool_[reserved_++];
  }
  void Unreserve() { Clear(*pool_[--reserved_]); }
  // The reserved frame becomes the current one; returns the caller's, for Leave.
  VarFrame* Enter(VarFrame& frame) {
    VarFrame* caller = current_;
    current_ = &frame;
    ++depth_;
    return caller;
  }
  void Leave(VarFrame* caller) {
    --depth_;
    current_ = caller;
    Unreserve();
  }
  // Nothing running and nothing kept: the frames' memory is given back.
  void Release() {
    pool_.clear();
    reserved_ = depth_ = 0;
    current_ = nullptr;
  }

 private:
  static void Clear(VarFrame& frame) {
    for (std::string& slot : frame)
      if (!slot.empty()) slot.clear();
  }
  std::vector<std::unique_ptr<VarFrame>> pool_;
  std::size_t reserved_ = 0;
  std::size_t depth_ = 0;
  VarFrame* current_ = nullptr;
};

}  // namespace taluma
