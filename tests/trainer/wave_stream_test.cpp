/*
 * Checks the WAV stream layer, which puts a RIFF header in front of sample data on a memory or
 * file stream and reads it back. For writing, SetPCMFormat comes before Open(true), data follows,
 * and the sizes must be right in the header once the stream is closed or destroyed. For reading,
 * Open(false) finds the format and data chunks, after which positions count from the start of the
 * data and not of the file. The helpers build the expected header and a complete wave in memory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "TempDir.h"
#include "wave/WaveStream.h"
#include "morse/MorseCode.h"
#include "morse/ToneSynth.h"

namespace {

using wave::EWaveStreamError;
using wave::MemoryByteStream;
using wave::TWaveStream;

// Reads four bytes, low byte first, as RIFF stores them. The top byte is cast before the shift
// because 24 places would push a set high bit into the sign of an int.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Text with zero bytes must come as a string built with an explicit length; a bare literal would
// end at its first zero.
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The header the trainer writes for n sample bytes.
std::vector<std::uint8_t> TrainerHeader(std::uint32_t n) {
  // The format part is 18 bytes long: PCM, one channel, 8000 samples and 16000 bytes a second, 2
  // bytes a sample, 16 bits, no extra bytes. The length 46 keeps the embedded zeros.
  std::vector<std::uint8_t> h = Bytes(std::string("RIFF\0\0\0\0WAVEfmt \x12\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0\0\0data\0\0\0\0", 46));
  // The RIFF size leaves out its own first 8 bytes: 46 + n - 8.
  const std::uint32_t riff = n + 38;
  for (int i = 0; i < 4; ++i) {
    h[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(riff >> (8 * i));
    h[42 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
  }
  return h;
}

std::vector<std::uint8_t> WriteWave(const std::vector<std::uint8_t>& samples, std::vector<std::uint8_t> prefix = {}) {
  MemoryByteStream memory(prefix);
  // Moves behind the prefix, so that the header follows it and does not overwrite it.
  memory.Seek(0, wave::kFromEnd);
  {
    // The inner block ends the wave stream's life before the bytes are fetched; Close is not
    // called, so the header must be complete by then.
    TWaveStream wave(memory);
    wave.SetPCMFormat(8000, 16, 1);
    wave.Open(true);
    wave.WriteBuffer(samples.data(), static_cast<std::int32_t>(samples.size()));
  }
  return memory.Bytes();
}

TEST(WaveStream, WritesTheFortySixByteHeader) {
  const std::vector<std::uint8_t> samples = {1, 2, 3, 4, 5, 6};
  const auto bytes = WriteWave(samples);
  ASSERT_EQ(bytes.size(), 52u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 46), TrainerHeader(6));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 46, bytes.end()), samples);
}

TEST(WaveStream, HeaderStartsWhereTheUnderlyingStreamStood) {
  const auto bytes = WriteWave({9, 9}, {0xAA, 0xBB, 0xCC});
  ASSERT_EQ(bytes.size(), 3u + 46 + 2);
  EXPECT_EQ(bytes[0], 0xAA);
  EXPECT_EQ(std::memcmp(bytes.data() + 3, "RIFF", 4), 0);
  // The whole stream has 51 bytes, so the field holds 51 - 3 - 8 = 40.
  EXPECT_EQ(U32(bytes, 3 + 4), 40u);  // underlying size - StartPos - 8
  EXPECT_EQ(U32(bytes, 3 + 42), 2u);
}

TEST(WaveStream, RecordingOfEAndBlankAtTwentyFiveWpm) {
  TempDir dir;
  const std::string fileName = dir.Path("E.wav");
  morse::Keyer keyer;
  keyer.DotSamples = 384;
  keyer.Spacing = 0;
  keyer.VolumeLevel = 8;
  keyer.BuildSineTable();
  {
    wave::TWaveFileStream recording(fileName, wave::FileMode::kCreate);
    recording.SetPCMFormat(8000, 16, 1);
    recording.Open(true);
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(morse::kMaxCharacterSamples));
    for (char c : std::string("E ")) {
      const std::int32_t bytes = keyer.RenderCharacter(buffer.data(), static_cast<unsigned char>(c));
      recording.Write(buffer.data(), bytes);
    }
  }
  const std::string file = ReadFileBytes(fileName);
  const std::vector<std::uint8_t> bytes(file.begin(), file.end());
  // E takes 1536 samples and the blank 768, together 4608 bytes. The header adds 46, and the RIFF
  // size is 4608 + 38 = 4646.
  ASSERT_EQ(bytes.size(), 4654u);
  EXPECT_EQ(U32(bytes, 4), 4646u);
  EXPECT_EQ(U32(bytes, 42), 4608u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 46), TrainerHeader(4608));
}

TEST(WaveStream, ReadsBackWhatWasWritten) {
  std::vector<std::uint8_t> samples(1000);
  // The pattern repeats only after 256 bytes, so data read from a slightly wrong offset would not
  // match.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 7);
  MemoryByteStream memory(WriteWave(samples));
  TWaveStream wave(memory);
  wave.Open(false);
  EXPECT_EQ(wave.GetDataSize(), 1000);
  ASSERT_EQ(wave.GetFormatSize(), 18);
  const auto header = TrainerHeader(0);
  // The format bytes lie at offsets 20 to 37 of the header, behind the chunk's name and size.
  EXPECT_EQ(std::vector<std::uint8_t>(wave.GetFormat(), wave.GetFormat() + 18),
            std::vector<std::uint8_t>(header.begin() + 20, header.begin() + 38));
  std::vector<std::uint8_t> back(1200);
  EXPECT_EQ(wave.Read(back.data(), 1200), 1000);  // the data size limits the read
  back.resize(1000);
  EXPECT_EQ(back, samples);
  EXPECT_EQ(wave.Read(back.data(), 10), 0);
  // Ten bytes before the end of 1000 is 990, so the next read gets 10 although it asks for 100.
  EXPECT_EQ(wave.Seek(-10, wave::kFromEnd), 990);
  EXPECT_EQ(wave.Read(back.data(), 100), 10);
}

TEST(WaveStream, SeekClampsToTheData) {
  MemoryByteStream memory(WriteWave(std::vector<std::uint8_t>(100)));
  TWaveStream wave(memory);
  wave.Open(false);
  struct Case {
    std::int64_t offset;
    wave::SeekOrigin origin;
    std::int64_t expected;
  };
  // The order matters, since kFromCurrent starts from the result before it: 50 + 10 gives 60, and
  // the last case goes from 100 to -100, which is held at 0.
  const Case cases[] = {{50, wave::kFromBeginning, 50}, {10, wave::kFromCurrent, 60},  {500, wave::kFromBeginning, 100},
                        {-5, wave::kFromBeginning, 0},  {-20, wave::kFromEnd, 80},     {20, wave::kFromEnd, 100},
                        {-200, wave::kFromCurrent, 0}};
  for (const Case& c : cases) EXPECT_EQ(wave.Seek(c.offset, c.origin), c.expected) << c.offset << "/" << c.origin;
}

TEST(WaveStream, WritingIntoAStreamOpenedForReadingNeverGrowsIt) {
  MemoryByteStream memory(WriteWave(std::vector<std::uint8_t>(10, 1)));
  const auto before = memory.Bytes().size();
  TWaveStream wave(memory);
  wave.Open(false);
  wave.Seek(6, wave::kFromBeginning);
  const std::vector<std::uint8_t> eights(8, 8);
  // Only 4 of the 8 bytes fit between position 6 and the end of the 10 data bytes.
  EXPECT_EQ(wave.Write(eights.data(), 8), 4);
  EXPECT_EQ(memory.Bytes().size(), before);
  EXPECT_EQ(memory.Bytes()[46 + 6], 8);
  EXPECT_EQ(memory.Bytes()[46 + 5], 1);
}

TEST(WaveStream, ChunkLoopSkipsOtherChunksAndStopsAtTheEnd) {
  // An odd-sized "LIST" chunk before the data (not padded) and a header cut short after it.
  std::string file("RIFF\0\0\0\0WAVEfmt \x10\0\0\0" "0123456789abcdef" "LIST\x03\0\0\0xyz" "data\x04\0\0\0" "wxyz" "ju", 61);
  // The 61 bytes end with two that cannot hold an 8-byte chunk header, and the search must end
  // there quietly. The literal is split after \0 where digits follow, as they would otherwise join
  // the octal escape.
  MemoryByteStream memory(Bytes(file));
  TWaveStream wave(memory);
  wave.Open(false);
  EXPECT_EQ(wave.GetFormatSize(), 16);
  EXPECT_EQ(wave.GetDataSize(), 4);
  char data[4];
  EXPECT_EQ(wave.Read(data, 4), 4);
  EXPECT_EQ(std::string(data, 4), "wxyz");
}

TEST(WaveStream, ErrorsCarryTheirTexts) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to a plain function pointer, so each action builds its own
    // streams.
    void (*action)();
    const char* text;
  };
  const Case cases[] = {
      {"open twice",
       [] {
         MemoryByteStream memory;
         TWaveStream wave(memory);
         wave.SetPCMFormat(8000, 16, 1);
         wave.Open(true);
         wave.Open(false);
       },
       "Stream has already been opened"},
      {"no format",
       [] {
         MemoryByteStream memory;
         TWaveStream wave(memory);
         wave.Open(true);
       },
       "Format is invalid"},
      {"not RIFF",
       [] {
         MemoryByteStream memory(Bytes(std::string("RIFX\0\0\0\0WAVEfmt ", 16)));
         TWaveStream wave(memory);
         wave.Open(false);
       },
       "Wave is invalid"},
      {"not WAVE",
       [] {
         MemoryByteStream memory(Bytes(std::string("RIFF\0\0\0\0AVI fmt ", 16)));
         TWaveStream wave(memory);
         wave.Open(false);
       },
       "Wave is invalid"},
      {"format larger than the file",
       [] {
         // The chunk claims 2147483647 bytes and none follow, so the size has to be checked
         // against the stream before it is used.
         MemoryByteStream memory(Bytes(std::string("RIFF\0\0\0\0WAVEfmt \xff\xff\xff\x7f", 20)));
         TWaveStream wave(memory);
         wave.Open(false);
       },
       "Wave is invalid"},
      {"read before open",
       [] {
         MemoryByteStream memory;
         TWaveStream wave(memory);
         char c;
         wave.ReadData(&c, 1);
       },
       "Stream not opened"},
      {"write before open",
       [] {
         MemoryByteStream memory;
         TWaveStream wave(memory);
         wave.WriteData("x", 1);
       },
       "Stream not opened"},
  };
  // An exception of another type is not caught here and fails the test.
  for (const Case& c : cases) {
    try {
      c.action();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EWaveStreamError& e) {
      EXPECT_STREQ(e.what(), c.text) << c.name;
    }
  }
}

TEST(WaveStream, ShortFileRaisesTheStreamReadError) {
  // The data ends inside the RIFF header, so the read itself fails before the tags can be judged.
  MemoryByteStream memory(Bytes("RIFF"));
  TWaveStream wave(memory);
  EXPECT_THROW(wave.Open(false), wave::StreamReadError);
}

TEST(WaveStream, UnopenedStreamHasNoData) {
  MemoryByteStream memory;
  {
    TWaveStream wave(memory);
    EXPECT_EQ(wave.GetDataSize(), 0);
    EXPECT_THROW(wave.Write("abc", 3), EWaveStreamError);
  }
  EXPECT_TRUE(memory.Bytes().empty());  // and nothing is finished at destruction
}

TEST(WaveFileStream, MissingFileRaisesOpenError) {
  TempDir dir;
  // Creating fails because the folder is missing, opening for reading because the file is.
  EXPECT_THROW(wave::TWaveFileStream(dir.Path("none/x.wav"), wave::FileMode::kCreate), wave::FileOpenError);
  EXPECT_THROW(wave::TWaveFileStream(dir.Path("x.wav"), wave::FileMode::kOpenRead), wave::FileOpenError);
}

TEST(WaveFileStream, RewritingDataInPlaceKeepsTheHeaderRight) {
  TempDir dir;
  const std::string name = dir.Path("rw.wav");
  {
    wave::TWaveFileStream w(name, wave::FileMode::kCreate);
    w.SetPCMFormat(8000, 16, 1);
    w.Open(true);
    w.WriteBuffer("abcdefgh", 8);
    // 12 bytes are written in all, but two of them replace "cd", so the data size must be 10.
    w.Seek(2, wave::kFromBeginning);
    w.WriteBuffer("XY", 2);  // overwrite inside the data, then go on at the end
    w.Seek(0, wave::kFromEnd);
    w.WriteBuffer("ij", 2);
    EXPECT_TRUE(w.Close());
  }
  wave::TWaveFileStream r(name, wave::FileMode::kOpenRead);
  r.Open(false);
  EXPECT_EQ(r.GetDataSize(), 10);
  char data[10];
  r.ReadBuffer(data, 10);
  EXPECT_EQ(std::string(data, 10), "abXYefghij");
}

}  // namespace
