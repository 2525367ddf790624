#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>

#include "TempDir.h"
#include "progress/Record.h"

namespace {

using progress::RecordStore;
using progress::SessionRow;

const std::string kHeader(progress::kRecordHeader);

// What each front end passes: a rename that replaces the record in one step.
bool Replace(const std::string& from, const std::string& to) {
#ifdef _WIN32
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
#else
  return RecordStore::RenameCommit(from, to);
#endif
}

SessionRow SampleRow() {
  SessionRow row;
  row.date = "2024-05-01 14:03:22";
  row.type = "koch";
  row.wpm = 25;
  row.effectiveWpm = 26;
  row.kochLevel = 3;
  row.AddCheck(score::CheckCopy("WBM WBM", "wbn wb;").check);
  return row;
}

TEST(RecordRow, IsTheDocumentedLineAndReadsBack) {
  SessionRow row = SampleRow();
  row.AddResponse('W', 600);
  row.AddResponse('W', 701);
  // A typed ';' has no code: written as ~. Characters in Koch order, W B M.
  const std::string line = progress::FormatRow(row);
  EXPECT_EQ(line, "2024-05-01 14:03:22\tkoch\t25\t26\t3\t6\t4\t67\tW:2:2 B:2:2 M:2:0\tM>N:1 M>~:1\tW:651:2");
  SessionRow back;
  std::string why;
  ASSERT_TRUE(progress::ParseRow(line, back, why)) << why;
  EXPECT_EQ(progress::FormatRow(back), line);
  EXPECT_EQ(back.chars.at('M').typedInstead.at('N'), 1);
  EXPECT_EQ(back.chars.at('W').responses, 2);

  SessionRow dropped;
  dropped.date = "d";
  dropped.type = "letters";
  dropped.AddCheck(score::CheckCopy("AB", "A").check);
  EXPECT_EQ(progress::FormatRow(dropped), "d\tletters\t0\t0\t0\t2\t1\t50\tB:1:0 A:1:1\tB>:1\t");
}

TEST(RecordRow, DamageIsFoundAndNamed) {
  const struct {
    std::string line;
    const char* says;
  } cases[] = {
      {"2024-05-01\tkoch\t25\t26", "4 columns"},
      {"2024-05-01\tKoch!\t25\t26\t2\t1\t1\t100\t\t\t", "type"},
      {"2024-05-01\tkoch\tfast\t26\t2\t1\t1\t100\t\t\t", "wpm"},
      {"2024-05-01\tkoch\t25\t26\t2\t1\t2\t100\t\t\t", "right <= sent"},
      {"2024-05-01\tkoch\t25\t26\t2\t1\t1\t100\tW:1\t\t", "characters entry \"W:1\""},
      {"2024-05-01\tkoch\t25\t26\t2\t1\t1\t100\tW:1:2\t\t", "characters entry"},
      {"2024-05-01\tkoch\t25\t26\t2\t1\t1\t100\tW:1:1\tW=B:1\t", "confusions entry"},
      {"2024-05-01\tkoch\t25\t26\t2\t1\t1\t100\tW:1:1\t\tW:x:1", "response_ms entry"},
      {std::string("2024-05-01\tkoch\t25\t26\t2\t1\t1\t100\tW\0:1:1\t\t", 40), "characters entry"},
  };
  for (const auto& c : cases) {
    SessionRow row;
    std::string why;
    EXPECT_FALSE(progress::ParseRow(c.line, row, why)) << c.line;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

TEST(RecordFile, ParsingKeepsTheReadableRowsAndNamesTheFirstBadLine) {
  const std::string good = progress::FormatRow(SampleRow());
  const auto parsed = progress::ParseRecord(kHeader + "\n" + good + "\nnot a row\n\n" + good + "\n");
  EXPECT_TRUE(parsed.damaged);
  EXPECT_EQ(parsed.problem.rfind("line 3: ", 0), 0u) << parsed.problem;
  EXPECT_EQ(parsed.rows.size(), 2u);

  const auto notOurs = progress::ParseRecord("name,score\nann,3\n");
  EXPECT_TRUE(notOurs.damaged);
  EXPECT_EQ(notOurs.problem.rfind("line 1 ", 0), 0u) << notOurs.problem;

  // As a spreadsheet may save it: a byte-order mark, CR LF, a column of its own, no final line end.
  const auto saved = progress::ParseRecord("\xEF\xBB\xBF" + kHeader + "\tnote\r\n" + good + "\tmine");
  EXPECT_FALSE(saved.damaged) << saved.problem;
  ASSERT_EQ(saved.rows.size(), 1u);
  EXPECT_EQ(saved.rows[0].sent, 6);
}

class RecordStoreTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.Path("record.tsv"); }
  std::string Content() const { return ReadFileBytes(Path()); }
  TempDir dir_;
};

TEST_F(RecordStoreTest, AddingKeepsEveryExistingByteAndReplacesOnlyItsOwnLastLine) {
  const RecordStore store(Path(), Replace);
  EXPECT_EQ(store.Load().state, RecordStore::State::kMissing);
  std::string error;
  const std::string first = store.Add(SampleRow(), "", error);
  ASSERT_FALSE(first.empty()) << error;
  EXPECT_EQ(Content(), kHeader + "\n" + first + "\n");

  // Edited in a spreadsheet: CR LF, an extra column, a comment column in a row. Kept as it is.
  const std::string edited = kHeader + "\tnote\r\n" + first + "\tgood day\r\n";
  dir_.Write("record.tsv", edited);
  SessionRow second = SampleRow();
  second.date = "2024-05-02 09:00:00";
  const std::string line = store.Add(second, "", error);
  EXPECT_EQ(Content(), edited + line + "\r\n");

  // Checked again: the session's own line is replaced, nothing else.
  SessionRow again = second;
  again.AddCheck(score::CheckCopy("K", "K").check);
  const std::string replaced = store.Add(again, line, error);
  EXPECT_EQ(Content(), edited + replaced + "\r\n");
  // A line that is no longer the last one is not touched: the new row is added.
  const std::string third = store.Add(SampleRow(), first + "\tgood day", error);
  EXPECT_EQ(Content(), edited + replaced + "\r\n" + third + "\r\n");
  EXPECT_EQ(store.Load().record.rows.size(), 3u);
}

TEST_F(RecordStoreTest, ADamagedRecordIsLeftAloneUntilSetAside) {
  const std::string good = progress::FormatRow(SampleRow());
  const std::string damaged = kHeader + "\n" + good + "\n2024\tko\xFF\n";
  dir_.Write("record.tsv", damaged);
  const RecordStore store(Path(), Replace);
  const RecordStore::Loaded loaded = store.Load();
  EXPECT_EQ(loaded.state, RecordStore::State::kDamaged);
  EXPECT_NE(loaded.message.find("line 3"), std::string::npos) << loaded.message;
  std::string error;
  EXPECT_TRUE(store.Add(SampleRow(), "", error).empty());
  EXPECT_NE(error.find("damaged"), std::string::npos);
  EXPECT_EQ(Content(), damaged);

  const std::string aside = store.SetAside(error);
  EXPECT_EQ(aside, dir_.Path("record-damaged-1.tsv")) << error;
  EXPECT_EQ(ReadFileBytes(aside), damaged);
  EXPECT_EQ(Content(), kHeader + "\n" + good + "\n");
  EXPECT_FALSE(store.Add(SampleRow(), "", error).empty()) << error;
  // A second damaged record gets the next free name.
  dir_.Write("record.tsv", "garbage");
  EXPECT_EQ(store.SetAside(error), dir_.Path("record-damaged-2.tsv"));
  EXPECT_EQ(Content(), kHeader + "\n");
}

TEST_F(RecordStoreTest, AFailedWriteLeavesTheOldRecordAndNoTemporaryFile) {
  std::string error;
  ASSERT_FALSE(RecordStore(Path(), Replace).Add(SampleRow(), "", error).empty()) << error;
  const std::string before = Content();
  // The rename that would put the new file in place fails, as after a crash between the two steps.
  const RecordStore failing(Path(), [](const std::string&, const std::string&) { return false; });
  EXPECT_TRUE(failing.Add(SampleRow(), "", error).empty());
  EXPECT_NE(error.find("cannot be written"), std::string::npos);
  EXPECT_EQ(Content(), before);
  EXPECT_FALSE(std::filesystem::exists(Path() + ".new"));
  // A temporary file a crash left behind is simply overwritten next time.
  dir_.Write("record.tsv.new", "half a");
  EXPECT_FALSE(RecordStore(Path(), Replace).Add(SampleRow(), "", error).empty()) << error;
  EXPECT_EQ(RecordStore(Path(), Replace).Load().record.rows.size(), 2u);
}

TEST_F(RecordStoreTest, AnOversizedRecordIsNotRead) {
  dir_.Write("record.tsv", kHeader + "\n" + std::string(static_cast<std::size_t>(progress::kMaxRecordBytes), 'x'));
  const RecordStore::Loaded loaded = RecordStore(Path(), Replace).Load();
  EXPECT_EQ(loaded.state, RecordStore::State::kUnreadable);
  EXPECT_NE(loaded.message.find("larger than 64 MiB"), std::string::npos) << loaded.message;
}

}  // namespace
