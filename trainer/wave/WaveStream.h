#pragma once
// RIFF/WAVE streams: a base that keeps a position inside the sample data, a variant that owns its
// format block, a view over another stream, and one over a file it owns. Windows-free.
//
// A written stream is finished (the RIFF and data sizes patched) when it is destroyed.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Stream.h"

namespace wave {

class EWaveStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kAlreadyOpenedText = "Stream has already been opened";
inline constexpr const char* kFormatInvalidText = "Format is invalid";
inline constexpr const char* kWaveInvalidText = "Wave is invalid";
inline constexpr const char* kNotOpenedText = "Stream not opened";

// The 18-byte PCM format block, as stored in the "fmt " chunk.
inline constexpr std::int32_t kPcmFormatSize = 18;
inline constexpr std::int32_t kHeaderSize = 46;  // RIFF + WAVE + fmt chunk of 18 + data chunk header

class TCustomWaveStream : public ByteStream {
 public:
  virtual std::uint8_t* GetFormat() = 0;
  virtual std::int32_t GetFormatSize() { return 0; }
  virtual std::int32_t GetDataSize() { return -1; }  // -1: unknown
  virtual std::int32_t ReadData(void* /*buffer*/, std::int32_t /*count*/) { return 0; }
  virtual void SetFormatSize(std::int32_t size) = 0;
  virtual std::int32_t WriteData(const void* /*buffer*/, std::int32_t /*count*/) { return 0; }

  void SetSize(std::int64_t /*size*/) override {}
  std::int32_t Read(void* buffer, std::int32_t count) override;
  std::int32_t Write(const void* buffer, std::int32_t count) override;
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

  // Sets an 18-byte PCM format block and returns it.
  std::uint8_t* SetPCMFormat(std::int32_t rate, std::int32_t bits, std::int32_t channels);

 protected:
  std::int32_t Position = 0;  // byte position inside the sample data
};

class TCustomWaveStream2 : public TCustomWaveStream {
 public:
  ~TCustomWaveStream2() override { TCustomWaveStream2::SetFormatSize(0); }
  std::uint8_t* GetFormat() override { return FormatData.empty() ? nullptr : FormatData.data(); }
  std::int32_t GetFormatSize() override { return FormatSize; }
  void SetFormatSize(std::int32_t size) override;

 protected:
  std::vector<std::uint8_t> FormatData;
  std::int32_t FormatSize = 0;
};

class TWaveStream : public TCustomWaveStream2 {
 public:
  // A view over stream, which must outlive it; the RIFF header starts at its current position.
  explicit TWaveStream(ByteStream& stream);
  ~TWaveStream() override;

  void Open(bool forWriting);
  // Patches the RIFF and data sizes of a written stream now; the destructor does it otherwise.
  // Returns false when a patch could not be written.
  bool Finish();

  std::int32_t GetDataSize() override;
  std::int32_t ReadData(void* buffer, std::int32_t count) override;
  std::int32_t WriteData(const void* buffer, std::int32_t count) override;

 protected:
  void OpenWrite();
  void OpenRead();

  std::int32_t DataOffset = 0;    // underlying position of the first sample byte
  std::int32_t DataChunkPos = 0;  // underlying position of the "data" chunk header
  bool Opened = false;
  std::int32_t StartPos = 0;
  bool ReadMode = false;
  std::int32_t DataSize = 0;      // known in read mode
  ByteStream* Stream;              // the underlying stream, not owned

 private:
  bool finished_ = false;
};

// Owns the file; a base class of TWaveFileStream ahead of TWaveStream, so the file exists before the
// wave stream sees it and is closed only after the wave stream's destructor has finished the header.
struct TWaveFileHolder {
  TWaveFileHolder(const std::string& fileName, FileMode mode) : FileStream(fileName, mode) {}
  FileByteStream FileStream;
};

class TWaveFileStream : private TWaveFileHolder, public TWaveStream {
 public:
  // Raises FileOpenError when the file cannot be opened.
  TWaveFileStream(const std::string& fileName, FileMode mode)
      : TWaveFileHolder(fileName, mode), TWaveStream(FileStream) {}
  ~TWaveFileStream() override = default;

  const std::string& FileName() const { return FileStream.FileName(); }
  // Finishes the header and flushes the file; false when any of it failed.
  bool Close();
};

}  // namespace wave
