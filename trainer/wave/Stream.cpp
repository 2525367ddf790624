/*
 * Implements byte streams over a C file and over a byte vector. Seek only changes a number in
 * memory; the file stream's Read and Write call Reposition to bring the C file to that place, then
 * advance by the bytes really moved. ReadBuffer and WriteBuffer build on the virtual Read and
 * Write and turn a short transfer into an exception. The file stream keeps its own size, measured
 * once at opening and updated by Write and SetSize.
 */
#include "Stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace wave {
namespace {

int Seek64(std::FILE* file, std::int64_t offset, int origin) {
#ifdef _WIN32
  return _fseeki64(file, offset, origin);
#else
  return fseeko(file, static_cast<off_t>(offset), origin);
#endif
}

std::int64_t Tell64(std::FILE* file) {
#ifdef _WIN32
  return _ftelli64(file);
#else
  return static_cast<std::int64_t>(ftello(file));
#endif
}

}  // namespace

// Reads errno, so it must be constructed right after the failed open, before another call can
// change it.
FileOpenError::FileOpenError(const std::string& fileName)
    : StreamError("Cannot open file \"" + fileName + "\": " + std::strerror(errno)) {}

// Moves to the end and back, so the caller's position is the same afterwards.
std::int64_t ByteStream::GetSize() {
  const std::int64_t position = Seek(0, kFromCurrent);
  const std::int64_t size = Seek(0, kFromEnd);
  Seek(position, kFromBeginning);
  return size;
}

void ByteStream::ReadBuffer(void* buffer, std::int32_t count) {
  // A count of 0 succeeds without calling Read at all.
  if (count != 0 && Read(buffer, count) != count) throw StreamReadError();
}

void ByteStream::WriteBuffer(const void* buffer, std::int32_t count) {
  if (count != 0 && Write(buffer, count) != count) throw StreamWriteError();
}

// --- FileByteStream ---

FileByteStream::FileByteStream(const std::string& fileName, FileMode mode) : fileName_(fileName) {
  // "w+b" empties an existing file, while "r+b" keeps its content and fails if there is none.
  const char* how = mode == FileMode::kCreate ? "w+b" : mode == FileMode::kOpenRead ? "rb" : "r+b";
  file_ = std::fopen(fileName.c_str(), how);
  if (!file_) throw FileOpenError(fileName);
  // If the end cannot be sought, size_ stays 0.
  if (Seek64(file_, 0, SEEK_END) == 0) size_ = std::max<std::int64_t>(Tell64(file_), 0);
  Seek64(file_, 0, SEEK_SET);
}

// A failure while closing goes unreported; a caller that must know calls Flush first.
FileByteStream::~FileByteStream() {
  if (file_) std::fclose(file_);
}

bool FileByteStream::Reposition(LastOp next) {
  // The C library wants a seek between a write and a read in either order.
  if (filePosition_ != position_ || (lastOp_ != LastOp::kNone && lastOp_ != next)) {
    // On failure filePosition_ and lastOp_ keep their old values, so the next transfer tries the
    // seek again.
    if (Seek64(file_, position_, SEEK_SET) != 0) return false;
    filePosition_ = position_;
  }
  lastOp_ = next;
  return true;
}

std::int64_t FileByteStream::GetSize() { return size_; }

void FileByteStream::SetSize(std::int64_t size) {
  // Buffered bytes must reach the file before its length changes, or a later flush could write
  // them behind the new end.
  if (size < 0 || std::fflush(file_) != 0) throw StreamWriteError();
#ifdef _WIN32
  if (_chsize_s(_fileno(file_), size) != 0) throw StreamWriteError();
#else
  if (ftruncate(fileno(file_), static_cast<off_t>(size)) != 0) throw StreamWriteError();
#endif
  size_ = size;
  lastOp_ = LastOp::kNone;
  // position_ is never negative, so -1 cannot match it.
  filePosition_ = -1;  // force a seek before the next transfer
  // Cutting 100 bytes to 50 moves position 80 back to 50; growing the file leaves the position
  // alone.
  position_ = std::min(position_, size_);
}

std::int32_t FileByteStream::Read(void* buffer, std::int32_t count) {
  if (count <= 0 || !Reposition(LastOp::kRead)) return 0;
  const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(count), file_);
  position_ += static_cast<std::int64_t>(got);
  filePosition_ = position_;
  return static_cast<std::int32_t>(got);
}

std::int32_t FileByteStream::Write(const void* buffer, std::int32_t count) {
  if (count <= 0 || !Reposition(LastOp::kWrite)) return 0;
  const std::size_t put = std::fwrite(buffer, 1, static_cast<std::size_t>(count), file_);
  position_ += static_cast<std::int64_t>(put);
  filePosition_ = position_;
  // Only writing past the end grows the size: with 100 bytes, 20 written at 40 leave it at 100, 20
  // written at 90 make it 110.
  size_ = std::max(size_, position_);
  return static_cast<std::int32_t>(put);
}

std::int64_t FileByteStream::Seek(std::int64_t offset, SeekOrigin origin) {
  const std::int64_t base = origin == kFromBeginning ? 0 : origin == kFromCurrent ? position_ : size_;
  // A target before the start becomes 0, one past the end is allowed: with 100 bytes, -10 from the
  // end gives 90 and -200 gives 0.
  position_ = std::max<std::int64_t>(base + offset, 0);
  return position_;
}

// The error flag outlasts the call that set it, so an earlier failed transfer also gives false.
bool FileByteStream::Flush() { return std::fflush(file_) == 0 && !std::ferror(file_); }

// --- MemoryByteStream ---

void MemoryByteStream::SetSize(std::int64_t size) {
  bytes_.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
  position_ = std::min(position_, size);
}

std::int32_t MemoryByteStream::Read(void* buffer, std::int32_t count) {
  // Zero or negative when a seek went to or past the end, which reads as no bytes. With 10 bytes
  // and position 8, a request for 5 yields 2.
  const std::int64_t available = GetSize() - position_;
  if (count <= 0 || available <= 0) return 0;
  const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(count, available));
  std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int32_t MemoryByteStream::Write(const void* buffer, std::int32_t count) {
  if (count <= 0) return 0;
  const std::int64_t end = position_ + count;
  // After a seek past the end, resize fills the gap with zeros: 4 bytes, position 6 and count 2
  // give 8 bytes, with numbers 4 and 5 zero. The copy must come after it, since resizing may move
  // the data.
  if (end > GetSize()) bytes_.resize(static_cast<std::size_t>(end));
  std::memcpy(bytes_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ = end;
  return count;
}

std::int64_t MemoryByteStream::Seek(std::int64_t offset, SeekOrigin origin) {
  const std::int64_t base = origin == kFromBeginning ? 0 : origin == kFromCurrent ? position_ : GetSize();
  position_ = std::max<std::int64_t>(base + offset, 0);
  return position_;
}

}  // namespace wave
