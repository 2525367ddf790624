/*
 * Tests the batch command from its arguments to the files it writes. The first group parses
 * options and looks at defaults, limits and refusals without touching the disk. The second runs
 * the whole command in a fresh temporary folder and judges it by exit status, messages and the
 * exact list of files left there, so an unexpected extra file fails a test too.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Batch.h"
#include "practice/PracticeText.h"
#include "TempDir.h"

namespace {

using batch::BatchOptions;

// Works in two ways. Without an error pointer the options must parse, or the test fails; with one,
// nothing is asserted here and the caller judges the message, which is how the refusal test uses
// it.
BatchOptions Parse(std::vector<std::string> args, std::string* error = nullptr) {
  BatchOptions options;
  std::string message;
  const bool ok = batch::ParseBatchOptions(args, options, message);
  if (error) {
    *error = message;
  } else {
    EXPECT_TRUE(ok) << message;
  }
  return options;
}

TEST(BatchOptions, DefaultsAreTheFirstRunSettings) {
  const BatchOptions o = Parse({"--out", "d"});
  EXPECT_EQ(o.outDir, "d");
  EXPECT_EQ(o.type, 0);
  EXPECT_EQ(o.kochChars, 2);
  EXPECT_EQ(o.wpm, 25);
  EXPECT_EQ(o.spacing, 0);
  EXPECT_EQ(o.pitch, 800);
  EXPECT_EQ(o.volume, 8);
  EXPECT_FALSE(o.mp3);
}

TEST(BatchOptions, ValuesAreClampedAsTheControlsClampThem) {
  // The member pointer says which option a row is about, so one loop can check them all.
  struct Case {
    std::vector<std::string> args;
    int BatchOptions::*field;
    int expected;
  };
  // Pitch goes to the nearest hundred and stays within 400 to 1000: 649 gives 600, 650 gives 700
  // and 120 gives 400. The speed with fourteen digits is too large for an int and still has to end
  // at the upper limit of 60, neither wrapped round nor refused. The words for --type turn into
  // the numbers by which the practice types are known.
  const Case cases[] = {
      {{"--wpm", "5"}, &BatchOptions::wpm, 10},           {{"--wpm", "99"}, &BatchOptions::wpm, 60},
      {{"--wpm=33"}, &BatchOptions::wpm, 33},             {{"--spacing", "-3"}, &BatchOptions::spacing, 0},
      {{"--spacing", "13"}, &BatchOptions::spacing, 12},  {{"--koch", "1"}, &BatchOptions::kochChars, 2},
      {{"--koch", "41"}, &BatchOptions::kochChars, 40},   {{"--pitch", "649"}, &BatchOptions::pitch, 600},
      {{"--pitch", "650"}, &BatchOptions::pitch, 700},    {{"--pitch", "120"}, &BatchOptions::pitch, 400},
      {{"--pitch", "5000"}, &BatchOptions::pitch, 1000},  {{"--volume", "9"}, &BatchOptions::volume, 8},
      {{"--volume", "-1"}, &BatchOptions::volume, 0},     {{"--volume", "3"}, &BatchOptions::volume, 3},
      {{"--wpm", "99999999999999"}, &BatchOptions::wpm, 60},
      {{"--type", "qso"}, &BatchOptions::type, 4},        {{"--type", "numbers"}, &BatchOptions::type, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--out", "d"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Parse(args).*c.field, c.expected) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
  }
  EXPECT_TRUE(Parse({"--mp3", "--out", "d"}).mp3);
}

TEST(BatchOptions, BadInputIsRefusedWithOneLine) {
  // These rows hold the complete arguments, since a missing --out is itself one of the faults.
  // Only the start of each message is given, and the rest of its wording is free.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--out", "d", "--speed", "20"}, "unknown option --speed"},
      {{"--out", "d", "extra"}, "unknown option extra"},
      {{"--wpm", "20"}, "option --out DIR is required"},
      {{"--out"}, "option --out needs a value"},
      {{"--out", "d", "--wpm", "fast"}, "option --wpm needs a whole number"},
      {{"--out", "d", "--type", "morse"}, "unknown practice type \"morse\""},
      {{"--out", "d", "--type", "file"}, "No test file selected!"},
      {{"--out", "d", "--mp3=yes"}, "unknown option --mp3=yes"},
  };
  for (const auto& [args, start] : cases) {
    std::string error;
    Parse(args, &error);
    EXPECT_EQ(error.rfind(start, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // The order in which a folder lists its files is not defined, so they are sorted before being
  // compared with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RunBatch, WritesWavAndLowerCaseText) {
  TempDir dir;
  const auto result = batch::RunBatchCommand({"--out", dir.Path("out"), "--type", "letters", "--wpm", "30"}, "");
  ASSERT_EQ(result.exitStatus, 0) << result.error;
  EXPECT_EQ(FilesIn(dir.Path("out")), (std::vector<std::string>{"Letters_30wpm.txt", "Letters_30wpm.wav"}));
  const std::string text = ReadFileBytes(dir.Path("out/Letters_30wpm.txt"));
  // 720 characters and the closing CR LF make 722 bytes. The next check shows that the last of the
  // 720 is a blank.
  EXPECT_EQ(text.size(), 6u * 120 + 2);
  EXPECT_EQ(text.substr(text.size() - 3), " \r\n");
  EXPECT_EQ(text.find_first_not_of("abcdefghijklmnopqrstuvwxyz \r\n"), std::string::npos);
  EXPECT_GT(std::filesystem::file_size(dir.Path("out/Letters_30wpm.wav")), 46u);
}

TEST(RunBatch, FileTextKeepsItsLines) {
  TempDir dir;
  const std::string file = dir.Write("story.txt", "CQ cq\nde G4ABC\n");
  const auto result = batch::RunBatchCommand({"--out", dir.Path(), "--type", "file", "--file", file, "--wpm", "12"}, "");
  ASSERT_EQ(result.exitStatus, 0) << result.error;
  // Lone line feeds come out as CR LF and letters in lower case, while the division into lines
  // stays. The output name keeps the source's extension, hence story.txt_12wpm.txt.
  EXPECT_EQ(ReadFileBytes(dir.Path("story.txt_12wpm.txt")), "cq cq\r\nde g4abc\r\n");
}

TEST(RunBatch, FailuresLeaveNothingBehind) {
  TempDir dir;
  // A plain file where a folder is wanted makes the output folder impossible, both under this very
  // name and for a folder below it.
  dir.Write("blocker", "a file, not a folder");
  dir.Write("empty.txt", "");
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--out", dir.Path("blocker"), "--type", "qso"}, "dahdit: cannot write to the folder"},
      {{"--out", dir.Path("blocker/sub"), "--type", "qso"}, "dahdit: cannot write to the folder"},
      {{"--out", dir.Path(), "--type", "file", "--file", dir.Path("missing.txt")}, "dahdit: cannot open the text file"},
      {{"--out", dir.Path(), "--type", "file", "--file", dir.Path("empty.txt")}, "dahdit: the test is empty"},
      {{"--out", dir.Path(), "--volume", "x"}, "dahdit: option --volume needs a whole number"},
  };
  for (const Case& c : cases) {
    const auto result = batch::RunBatchCommand(c.args, "");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
    // The two files made above are the only ones allowed, which would reveal an output file
    // started before the failure. It is checked after every row, so the message points to the one
    // that left something.
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"blocker", "empty.txt"})) << result.error;
  }
}

// Text files no test can be made of are refused before anything is written, with the words the
// window shows in its status line.
TEST(RunBatch, HostileTextFilesAreRefusedBeforeRendering) {
  TempDir dir;
  struct Case {
    std::string name;
    std::string content;
    // Builds the expected message from the file's path with the practice code's own functions, so
    // the wording is not repeated here.
    std::string (*message)(const std::string&);
  };
  const Case cases[] = {
      {"no-code.txt", "~^{}|<>;:()[]\\_\r\n", practice::NoTextText},
      {"blank.txt", "\r\n\r\n", practice::NoTextText},
      // At 10 wpm and the widest spacing, a few megabytes would run past what a WAV file holds.
      {"long.txt", std::string(3 << 20, 'E'), practice::TooLongText},
      {"zeros.txt", std::string(43000, '0'), practice::TooLongText},  // short, but 49 hours of sound
  };
  for (const Case& c : cases) {
    const std::string file = dir.Write(c.name, c.content);
    // The slowest speed and the widest spacing the options allow make the longest sound from a
    // given text, which is what the two overlong rows depend on.
    const auto result = batch::RunBatchCommand(
        {"--out", dir.Path("out"), "--type", "file", "--file", file, "--wpm", "10", "--spacing", "12"}, "");
    EXPECT_EQ(result.exitStatus, 2) << c.name;
    EXPECT_EQ(result.error, "dahdit: " + c.message(file));
    // The output folder is made just before rendering: its absence shows the refusal came first.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("out"))) << c.name;
  }
}

TEST(RunBatch, Mp3NeedsTheEncoderBesideTheProgram) {
  TempDir dir;
  // The trailing slash is needed, because the encoder's path is expected to be this string with
  // the file name put straight after it.
  const std::string program = dir.Path() + "/";
  auto result = batch::RunBatchCommand({"--out", dir.Path("out"), "--type", "qso", "--wpm", "20", "--mp3"}, program);
  ASSERT_EQ(result.exitStatus, 0) << result.error;
  // A missing encoder is no failure: the status stays 0, the path is empty and a note tells the
  // user.
  EXPECT_EQ(result.encoderPath, "");
  EXPECT_NE(result.note.find("no lame.exe"), std::string::npos);

  // Two bytes are enough, as the test only looks at the path and parameters handed back.
  dir.Write("lame.exe", "MZ");
  result = batch::RunBatchCommand({"--out", dir.Path("out"), "--type", "qso", "--wpm", "20", "--mp3"}, program);
  ASSERT_EQ(result.exitStatus, 0) << result.error;
  EXPECT_EQ(result.encoderPath, program + "lame.exe");
  // The parameters are written with the system's own separators, so the expected folder is
  // converted first. The quotes around the path keep one with blanks together as a single
  // argument.
  const std::string folder = std::filesystem::path(dir.Path("out")).make_preferred().string();
  EXPECT_EQ(result.encoderParameters.rfind("\"" + folder + "\\QSO_20wpm.wav\" ", 0), 0u) << result.encoderParameters;
  // The second run replaced the files of the first under the same names. No MP3 is listed, so
  // running the encoder is left to whoever receives its path and parameters.
  EXPECT_EQ(FilesIn(dir.Path("out")), (std::vector<std::string>{"QSO_20wpm.txt", "QSO_20wpm.wav"}));
}

}  // namespace
