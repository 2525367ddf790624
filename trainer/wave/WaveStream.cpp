/*
 * Presents the sample data of a RIFF/WAVE stream as a byte stream of its own. Read, Write and Seek
 * keep Position relative to the first sample byte; ReadData and WriteData add DataOffset to it and
 * do the transfer on the underlying stream. TWaveStream has to be opened before either works, and
 * opening for writing needs a format block set first. A header being written starts with
 * provisional sizes, which Finish replaces once the amount of data is known.
 */
#include "WaveStream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace wave {
namespace {

// Stores the low 16 bits, low byte first, and drops higher bits: 0x1234 becomes 34 12.
void Put16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
  Put16(at, value & 0xFFFFu);
  Put16(at + 2, value >> 16);
}

std::uint32_t Get32(const std::uint8_t* at) {
  // Each byte is widened before its shift; otherwise at[3] << 24 would be computed as a signed int
  // and could reach the sign bit.
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// An identifier and a 32-bit size, as a chunk header is stored.
std::array<std::uint8_t, 8> ChunkHeader(const char* id, std::uint32_t size) {
  std::array<std::uint8_t, 8> header{};
  std::memcpy(header.data(), id, 4);
  Put32(header.data() + 4, size);
  return header;
}

// Saturates instead of wrapping, so a position or size beyond 2147483647 becomes that maximum, not
// a negative number.
std::int32_t ClampTo32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// --- TCustomWaveStream ---

std::int32_t TCustomWaveStream::Read(void* buffer, std::int32_t count) {
  const std::int32_t dataSize = GetDataSize();
  // A negative size means unknown, and count then goes through uncut. Otherwise the read stops at
  // the end of the data: with 100 bytes and Position 90, a request for 20 becomes 10.
  if (dataSize >= 0) {
    Position = std::min(Position, dataSize);
    count = std::min(count, dataSize - Position);
  }
  const std::int32_t got = ReadData(buffer, count);
  // Advances by what was delivered, not by what was asked for, so a short read can be continued.
  Position += got;
  return got;
}

std::int32_t TCustomWaveStream::Write(const void* buffer, std::int32_t count) {
  // Starting no later than the end of the data lets a write overwrite or append, but not leave a
  // gap.
  Position = std::min(Position, GetDataSize());
  const std::int32_t put = WriteData(buffer, count);
  Position += put;
  return put;
}

std::int64_t TCustomWaveStream::Seek(std::int64_t offset, SeekOrigin origin) {
  std::int64_t target = offset;
  if (origin == kFromCurrent) target += Position;
  if (origin == kFromEnd) target += GetDataSize();
  // The sum is formed in 64 bits and then held between 0 and the data size, an unknown size
  // counting as 0. With 100 bytes, -30 from the end gives 70, and 50 from position 80 gives 100.
  // Only Position changes here; the underlying stream moves at the next transfer.
  Position = ClampTo32(std::clamp<std::int64_t>(target, 0, std::max(GetDataSize(), 0)));
  return Position;
}

std::uint8_t* TCustomWaveStream::SetPCMFormat(std::int32_t rate, std::int32_t bits, std::int32_t channels) {
  // Sizing comes before GetFormat, because it may replace the buffer that GetFormat points into.
  // For the same reason the returned pointer holds only until the next SetFormatSize.
  SetFormatSize(kPcmFormatSize);
  std::uint8_t* format = GetFormat();
  // Bytes for one sample across the channels: 16 bits and 2 channels give 4, and at 44100 samples
  // a second the byte rate below becomes 176400.
  const auto blockAlign = static_cast<std::uint32_t>(channels * (bits / 8));
  Put16(format + 0, 1);  // PCM
  Put16(format + 2, static_cast<std::uint32_t>(channels));
  Put32(format + 4, static_cast<std::uint32_t>(rate));
  Put32(format + 8, blockAlign * static_cast<std::uint32_t>(rate));
  Put16(format + 12, blockAlign);
  Put16(format + 14, static_cast<std::uint32_t>(bits));
  Put16(format + 16, 0);  // no extra format bytes
  return format;
}

// --- TCustomWaveStream2 ---

void TCustomWaveStream2::SetFormatSize(std::int32_t size) {
  FormatSize = std::max(size, 0);
  // Refills the block with zeros even if the size is unchanged, so earlier format bytes do not
  // survive a call.
  FormatData.assign(static_cast<std::size_t>(FormatSize), 0);
  if (FormatSize == 0) FormatData.shrink_to_fit();
}

// --- TWaveStream ---

TWaveStream::TWaveStream(ByteStream& stream)
    : StartPos(ClampTo32(stream.GetPosition())), Stream(&stream) {}

TWaveStream::~TWaveStream() {
  try {
    // Does nothing if Finish or Close already ran. Otherwise it writes to the underlying stream,
    // which must therefore still exist.
    Finish();
  } catch (...) {
    // A destructor cannot report; Finish already uses plain writes only.
  }
}

void TWaveStream::Open(bool forWriting) {
  if (forWriting) {
    OpenWrite();
  } else {
    OpenRead();
  }
}

void TWaveStream::OpenWrite() {
  if (Opened) throw EWaveStreamError(kAlreadyOpenedText);
  // The format goes into the header ahead of the samples, so SetPCMFormat or SetFormatSize must
  // come before opening.
  if (GetFormatSize() == 0) throw EWaveStreamError(kFormatInvalidText);
  Opened = true;
  Stream->Seek(StartPos, kFromBeginning);
  // Until Finish runs, these zeros stand where "RIFF" belongs, and OpenRead would refuse the
  // result.
  const std::array<std::uint8_t, 12> placeholder{};  // RIFF size and WAVE, patched by Finish
  Stream->WriteBuffer(placeholder.data(), static_cast<std::int32_t>(placeholder.size()));
  const auto fmt = ChunkHeader("fmt ", static_cast<std::uint32_t>(GetFormatSize()));
  Stream->WriteBuffer(fmt.data(), 8);
  Stream->WriteBuffer(GetFormat(), GetFormatSize());
  // Both positions are kept for Finish. With StartPos 0 and an 18-byte format, the data header is
  // at 12 + 8 + 18 = 38 and the samples begin at 46.
  DataChunkPos = ClampTo32(Stream->GetPosition());
  const auto data = ChunkHeader("data", 0);
  Stream->WriteBuffer(data.data(), 8);
  DataOffset = ClampTo32(Stream->GetPosition());
}

void TWaveStream::OpenRead() {
  if (Opened) throw EWaveStreamError(kAlreadyOpenedText);
  Opened = true;
  // Set before anything is parsed, so that Finish leaves the source untouched even when the header
  // is refused below.
  ReadMode = true;
  Stream->Seek(StartPos, kFromBeginning);
  std::array<std::uint8_t, 12> riff{};
  Stream->ReadBuffer(riff.data(), 12);
  if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
    throw EWaveStreamError(kWaveInvalidText);
  }
  // The end of the underlying stream reads as a zero identifier and ends the loop.
  std::array<std::uint8_t, 8> header{};
  Stream->Read(header.data(), 8);
  while (Get32(header.data()) != 0) {
    const std::uint32_t size = Get32(header.data() + 4);
    const std::int64_t here = Stream->GetPosition();
    if (std::memcmp(header.data(), "fmt ", 4) == 0) {
      // A format block larger than what is left of the stream cannot be real: refuse it rather than
      // allocate whatever a damaged header claims.
      if (static_cast<std::int64_t>(size) > Stream->GetSize() - here) throw EWaveStreamError(kWaveInvalidText);
      SetFormatSize(static_cast<std::int32_t>(size));
      Stream->ReadBuffer(GetFormat(), GetFormatSize());
    } else {
      // Only the place and size of the samples are noted; the walk then goes on past them, so a
      // format chunk after the data is found too.
      if (std::memcmp(header.data(), "data", 4) == 0) {
        DataSize = ClampTo32(size);
        DataOffset = ClampTo32(here);
      }
      Stream->Seek(size, kFromCurrent);
    }
    // Cleared so that a read delivering nothing at the end does not leave the previous identifier
    // in place and keep the loop going.
    header.fill(0);
    Stream->Read(header.data(), 8);
  }
}

bool TWaveStream::Finish() {
  if (!Opened || ReadMode || finished_) return true;
  finished_ = true;
  const std::int64_t size = Stream->GetSize();
  bool ok = Stream->Seek(StartPos, kFromBeginning) == StartPos;
  // Neither size counts its own 8-byte header. With StartPos 0, an 18-byte format and 1000 sample
  // bytes, the stream is 1046 long, the RIFF size 1038 and the data size 1000.
  const auto riff = ChunkHeader("RIFF", static_cast<std::uint32_t>(size - StartPos - 8));
  // ok stands last so that the write is still attempted after an earlier step has failed.
  ok = Stream->Write(riff.data(), 8) == 8 && ok;
  ok = Stream->Write("WAVE", 4) == 4 && ok;
  ok = Stream->Seek(DataChunkPos, kFromBeginning) == DataChunkPos && ok;
  const auto data = ChunkHeader("data", static_cast<std::uint32_t>(size - DataOffset));
  ok = Stream->Write(data.data(), 8) == 8 && ok;
  Stream->Seek(0, kFromEnd);
  return ok;
}

std::int32_t TWaveStream::GetDataSize() {
  if (!Opened) return 0;
  if (ReadMode) return DataSize;
  // While writing, the size follows from the underlying stream's length, so it grows with each
  // append without a counter.
  return ClampTo32(Stream->GetSize() - DataOffset);
}

std::int32_t TWaveStream::ReadData(void* buffer, std::int32_t count) {
  if (!Opened) throw EWaveStreamError(kNotOpenedText);
  // Repositions on each call, so the underlying stream may be moved between reads.
  Stream->Seek(static_cast<std::int64_t>(DataOffset) + Position, kFromBeginning);
  return Stream->Read(buffer, count);
}

std::int32_t TWaveStream::WriteData(const void* buffer, std::int32_t count) {
  if (!Opened) throw EWaveStreamError(kNotOpenedText);
  // A stream opened for reading is never grown by a write.
  if (ReadMode) count = std::max(std::min(count, DataSize - Position), 0);
  Stream->Seek(static_cast<std::int64_t>(DataOffset) + Position, kFromBeginning);
  return Stream->Write(buffer, count);
}

// --- TWaveFileStream ---

bool TWaveFileStream::Close() {
  // The sizes are patched before the flush so that it covers them, and the flush runs even if
  // patching failed.
  const bool finished = Finish();
  return FileStream.Flush() && finished;
}

}  // namespace wave
