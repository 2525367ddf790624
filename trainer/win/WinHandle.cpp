#include "WinHandle.h"

namespace win {

GlobalBlock::GlobalBlock(SIZE_T size) {
  // Movable, zeroed and shareable: the kind of memory the wave-output device has always been fed.
  handle_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, size);
  if (handle_) data_ = GlobalLock(handle_);
}

GlobalBlock& GlobalBlock::operator=(GlobalBlock&& other) noexcept {
  if (this != &other) {
    Free();
    handle_ = std::exchange(other.handle_, nullptr);
    data_ = std::exchange(other.data_, nullptr);
  }
  return *this;
}

void* GlobalBlock::Relock() {
  if (!handle_) return nullptr;
  // Every GlobalLock counts; drop ours first so the lock count stays at one.
  if (data_) GlobalUnlock(handle_);
  data_ = GlobalLock(handle_);
  return data_;
}

void GlobalBlock::Free() {
  if (!handle_) return;
  if (data_) GlobalUnlock(handle_);
  GlobalFree(handle_);
  handle_ = nullptr;
  data_ = nullptr;
}

}  // namespace win
