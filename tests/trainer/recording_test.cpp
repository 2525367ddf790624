/*
 * Checks how a recording is made: the folder and encoder paths, the encoder's command line, and
 * the WAV and text files a Recorder leaves behind. InitRecordingPaths must run before
 * StartRecording, which opens the WAV; rendered characters then flow into it until EndRecording or
 * DropRecording closes it. Every test that touches the disk works in its own TempDir.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "wave/Recording.h"
#include "morse/MorseCode.h"
#include "morse/ToneSynth.h"
#include "engine/Session.h"

namespace {

TEST(EncoderParameters, QuoteBothFilesAndTagTheTitle) {
  EXPECT_EQ(wave::EncoderParameters("C:\\Prog\\wavfiles", "QSO_20wpm"),
            "\"C:\\Prog\\wavfiles\\QSO_20wpm.wav\" \"C:\\Prog\\wavfiles\\QSO_20wpm.mp3\" -b 32 --resample 16 "
            "--lowpass 1000 --ta \"Dahdit\" --tt\"QSO_20wpm\"");
}

// A bare LF becomes CR LF, an existing CR LF is not doubled, and empty text stays empty.
TEST(TextFileContent, EveryLineEndsInCrLf) {
  const std::pair<const char*, const char*> cases[] = {
      {"cq de g4abc ", "cq de g4abc \r\n"},
      {"one\r\ntwo\r\n", "one\r\ntwo\r\n"},  // no extra empty line after the last line end
      {"one\r\n\r\ntwo", "one\r\n\r\ntwo\r\n"},
      {"a\nb", "a\r\nb\r\n"},
      {"", ""},
  };
  for (auto [shown, saved] : cases) EXPECT_EQ(wave::TextFileContent(shown), saved) << shown;
}

TEST(RecordingPaths, FolderAndEncoderBesideTheProgram) {
  TempDir dir;
  const std::string program = dir.Path() + wave::kPathSeparator;
  wave::Recorder recorder;
  recorder.InitRecordingPaths(program);
  EXPECT_EQ(recorder.WavFolder, program + "wavfiles");
  EXPECT_EQ(recorder.EncoderPath, "");
  // Two bytes are enough here, and the paths are initialised again because EncoderPath is set by
  // that call.
  dir.Write("lame.exe", "MZ");
  recorder.InitRecordingPaths(program);
  EXPECT_EQ(recorder.EncoderPath, program + "lame.exe");
  EXPECT_EQ(wave::FilePathIn("F", "B", ".txt"), std::string("F") + wave::kPathSeparator + "B.txt");
}

TEST(Recording, StartAppendEndWritesWavAndText) {
  TempDir dir;
  engine::Session session;
  session.recorder.InitRecordingPaths(dir.Path() + wave::kPathSeparator);
  ASSERT_TRUE(session.recorder.StartRecording("Letters_25wpm"));  // creates the wavfiles folder
  session.keyer.DotSamples = 384;
  session.keyer.Spacing = 0;
  session.keyer.BuildSineTable();
  // Samples are 16 bits wide, hence the factor 2. E gives 1536 samples and the blank 768, so 4608
  // bytes follow the 46-byte header.
  const std::size_t bytes = 2 * (session.RenderCharacter('E').size() + session.RenderCharacter(' ').size());
  EXPECT_TRUE(session.recorder.EndRecording("e \r\nnext"));
  EXPECT_EQ(session.recorder.Recording, nullptr);
  const std::string folder = dir.Path("wavfiles");
  EXPECT_EQ(std::filesystem::file_size(folder + "/Letters_25wpm.wav"), 46u + static_cast<unsigned>(bytes));
  EXPECT_EQ(ReadFileBytes(folder + "/Letters_25wpm.txt"), "e \r\nnext\r\n");
  EXPECT_FALSE(session.recorder.EndRecording("again"));  // nothing open, nothing written
}

TEST(Recording, FailureToOpenLeavesTheTestUnrecorded) {
  TempDir dir;
  // A plain file already holds the folder's name, so the folder cannot be created.
  dir.Write("wavfiles", "a file where the folder should be");
  engine::Session session;
  session.recorder.InitRecordingPaths(dir.Path() + wave::kPathSeparator);
  EXPECT_FALSE(session.recorder.StartRecording("Koch_02ch_25wpm"));
  EXPECT_EQ(session.recorder.Recording, nullptr);
  EXPECT_GT(session.RenderCharacter('E').size(), 0u);  // rendering goes on regardless
}

TEST(Recording, DropFinishesTheWavWithoutText) {
  TempDir dir;
  wave::Recorder recorder;
  recorder.InitRecordingPaths(dir.Path() + wave::kPathSeparator);
  ASSERT_TRUE(recorder.StartRecording("QSO_30wpm"));
  recorder.Recording->WriteBuffer("abcd", 4);
  recorder.DropRecording();
  const std::string folder = dir.Path("wavfiles");
  const std::string wav = ReadFileBytes(folder + "/QSO_30wpm.wav");
  ASSERT_EQ(wav.size(), 50u);
  // Offset 42 is the low byte of the data size, which must be filled in although EndRecording was
  // not called.
  EXPECT_EQ(static_cast<unsigned char>(wav[42]), 4);
  EXPECT_FALSE(std::filesystem::exists(folder + "/QSO_30wpm.txt"));
}

}  // namespace
