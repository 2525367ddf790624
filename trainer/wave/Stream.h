#pragma once
// A small byte-stream layer: an abstract stream with exact reads and writes that raise on a short
// transfer, a file stream and a memory stream. Windows-free (the file stream uses the C library).

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace wave {

class StreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class StreamReadError : public StreamError {
 public:
  StreamReadError() : StreamError("Stream read error") {}
};
class StreamWriteError : public StreamError {
 public:
  StreamWriteError() : StreamError("Stream write error") {}
};
class FileOpenError : public StreamError {
 public:
  explicit FileOpenError(const std::string& fileName);
};

enum SeekOrigin : int { kFromBeginning = 0, kFromCurrent = 1, kFromEnd = 2 };

class ByteStream {
 public:
  ByteStream() = default;
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;
  virtual ~ByteStream() = default;

  // Defaults: the size as seen by seeking to the end and back.
  virtual std::int64_t GetSize();
  virtual void SetSize(std::int64_t size) = 0;
  // Plain transfers: return the number of bytes moved, possibly short.
  virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
  virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;

  std::int64_t GetPosition() { return Seek(0, kFromCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, kFromBeginning); }

  // Exact transfers: a short one raises StreamReadError / StreamWriteError.
  void ReadBuffer(void* buffer, std::int32_t count);
  void WriteBuffer(const void* buffer, std::int32_t count);
};

enum class FileMode {
  kCreate,     // create or truncate, read and write
  kOpenRead,   // existing file, read only
  kOpenWrite,  // existing file, read and write
};

class FileByteStream : public ByteStream {
 public:
  // Raises FileOpenError when the file cannot be opened.
  FileByteStream(const std::string& fileName, FileMode mode);
  ~FileByteStream() override;

  std::int64_t GetSize() override;
  void SetSize(std::int64_t size) override;
  std::int32_t Read(void* buffer, std::int32_t count) override;
  std::int32_t Write(const void* buffer, std::int32_t count) override;
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

  const std::string& FileName() const { return fileName_; }
  // Flushes buffered bytes to the system; false when that fails (a full disk, say).
  bool Flush();

 private:
  enum class LastOp { kNone, kRead, kWrite };
  // Moves the C stream to position_ when needed: switching between reading and writing requires a
  // seek, and skipping needless seeks keeps the C library's buffer.
  bool Reposition(LastOp next);

  std::FILE* file_ = nullptr;
  std::string fileName_;
  std::int64_t position_ = 0;
  std::int64_t size_ = 0;
  std::int64_t filePosition_ = 0;
  LastOp lastOp_ = LastOp::kNone;
};

class MemoryByteStream : public ByteStream {
 public:
  MemoryByteStream() = default;
  explicit MemoryByteStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  std::int64_t GetSize() override { return static_cast<std::int64_t>(bytes_.size()); }
  void SetSize(std::int64_t size) override;
  std::int32_t Read(void* buffer, std::int32_t count) override;
  std::int32_t Write(const void* buffer, std::int32_t count) override;
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::int64_t position_ = 0;
};

}  // namespace wave
