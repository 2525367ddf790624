/*
 * Reads a script without running it and returns a list of findings, each with a line number, a
 * severity and a message. CheckScript builds one Checker, which splits the source into lines,
 * gathers all labels first and then goes through the lines in order. For command and assignment
 * lines a LineReader cuts the text into arguments and function calls, and the checks that follow
 * work on that result and the vocabulary tables. Reader and checker append to the same findings
 * vector, sorted by line at the end. PrintFindings and CheckStatus turn the list into text and an
 * exit status.
 */
#include "Checker.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <unordered_map>

#include "Packer.h"
#include "builtins/Vocabulary.h"
#include "language/Labels.h"
#include "loader/Container.h"

namespace talpack {
namespace {

using Severity = Finding::Severity;
using taluma::WordSet;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// No built-in function name is longer: a longer name can only be a label.
constexpr std::size_t kMaxBuiltinName = 15;
// A user-defined command gets at most this many arguments, in %1..%9.
constexpr std::size_t kUserCommandArgs = 9;

// Goes through unsigned char because std::toupper is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Strips blanks but neither tabs nor carriage returns. Text of blanks alone gives an empty view,
// tested first because find_first_not_of then returns npos, which substr would reject with an
// exception.
std::string_view Trim(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Whether the '%' at `i` starts a variable reference (in the source, before %%names are stored).
bool IsReference(std::string_view line, std::size_t i) {
  // True for the '%' in "%A", "%1" and the first one in "%%name"; false at the end of the line,
  // before a blank, or for "%%" with no name character after it. An underscore counts only in the
  // "%%" form.
  if (i + 1 >= line.size()) return false;
  const char c = line[i + 1];
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  return c == '%' && i + 2 < line.size() && IsNameChar(line[i + 2]);
}

// An @-call met while reading a line.
struct Call {
  std::string name;  // as written
  std::size_t args = 0;
};

// One argument of a command as the argument reader will take it.
struct Arg {
  std::string value;     // the text with quotes removed, when nothing in it is computed
  // When this is set, value holds just the literal pieces: ab%Ac leaves "abc" there. Test it
  // before relying on value.
  bool computed = false;  // holds a variable or a call: its value is known only at run time
  // Quotes are already gone from value, so a quoted empty text or quoted blanks count as empty
  // too. A computed argument is never empty, since its value can't be known here.
  bool Empty() const { return !computed && Trim(value).empty(); }
  // The value when it is known, upper-cased and trimmed.
  std::optional<std::string> Word() const {
    if (computed) return std::nullopt;
    return Upper(Trim(value));
  }
};

// calls gathers the calls of the whole line, nested ones included, with an outer call ahead of
// those inside its arguments.
struct ParsedLine {
  std::vector<Arg> args;
  std::vector<Call> calls;
};

// Reads the arguments after the command word as the runtime's readers do: quotes run to the next
// quote (or the line's end), '%' starts a reference, '@' a call whose arguments end at ')'.
class LineReader {
 public:
  // Keeps a view of the line and a reference to the findings, so both must outlive the reader. Use
  // a new reader for each line: stopped_ is not reset once set.
  LineReader(std::string_view line, std::size_t line_no, std::vector<Finding>& out)
      : line_(line), lineNo_(line_no), out_(out) {}

  // Blank text after the command word gives no arguments at all, whereas a comma promises one
  // more: "a," yields two, the second empty. The argument count checks depend on that difference.
  // The std::min keeps substr from throwing if from lies past the end.
  ParsedLine Read(std::size_t from) {
    ParsedLine parsed;
    pos_ = from;
    if (Trim(line_.substr(std::min(from, line_.size()))).empty()) return parsed;
    for (;;) {
      Arg arg;
      const bool comma = Scan(arg, parsed.calls, false);
      if (stopped_) {
        // After a broken call the rest of the line can't be split reliably. Marking this argument
        // as computed keeps the later checks from judging its partial text or calling it empty.
        arg.computed = true;
        parsed.args.push_back(std::move(arg));
        break;
      }
      parsed.args.push_back(std::move(arg));
      if (!comma) break;
    }
    return parsed;
  }

 private:
  void Report(Severity severity, std::string message) { out_.push_back({lineNo_, severity, std::move(message)}); }

  // Scans one argument from pos_; true when it ended at a comma (pos_ then past it). In a call
  // (`inCall`), it also ends at ')' and leaves pos_ on the ',' or ')'.
  bool Scan(Arg& arg, std::vector<Call>& calls, bool inCall) {
    // Leading blanks are dropped for a command's arguments but stay in the value inside a call.
    // Trailing blanks stay in both cases.
    if (!inCall)
      while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
    while (pos_ < line_.size() && !stopped_) {
      const char c = line_[pos_];
      if (c == ',') {
        // Read wants to go on behind the comma, while ReadCall needs to see which character ended
        // the argument and steps over it itself.
        if (!inCall) ++pos_;
        return true;
      }
      if (c == ')' && inCall) return false;
      if (c == '"') {
        // Quoted text is copied as it stands, so commas, '%', '@' and ')' lose their meaning in
        // it. Quotes may start in mid-argument, and the pieces are joined: ab"c,d"e gives abc,de.
        const std::size_t close = line_.find('"', pos_ + 1);
        if (close == std::string_view::npos) {
          Report(Severity::kWarning, "unterminated quote: the text runs to the end of the line");
          arg.value += line_.substr(pos_ + 1);
          pos_ = line_.size();
          return false;
        }
        arg.value += line_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        continue;
      }
      if (c == '%' && IsReference(line_, pos_)) {
        arg.computed = true;
        const bool named = line_[pos_ + 1] == '%';
        // Two characters go by in either form, '%' with its single letter or digit, or "%%". Only
        // the second form takes more name characters, so in %AB the B is literal text after the
        // reference %A.
        pos_ += 2;
        if (named)
          while (pos_ < line_.size() && IsNameChar(line_[pos_])) ++pos_;
        continue;
      }
      if (c == '@') {
        arg.computed = true;
        ReadCall(calls);
        continue;
      }
      arg.value += c;
      ++pos_;
    }
    return false;
  }

  // A call at pos_ (on its '@'): its name up to '(', then its arguments up to ')'.
  void ReadCall(std::vector<Call>& calls) {
    // Recurses through Scan for nested calls. For "@f(a,@g(b))" it records f, reads a, then meets
    // the inner '@' while scanning the second argument and records g. On success pos_ ends just
    // past the closing ')'.
    const std::size_t at = pos_;
    // The runtime looks for '(' from two characters after the '@', and not on the line's last one.
    std::size_t open = at + 2;
    while (open + 1 < line_.size() && line_[open] != '(') ++open;
    if (open + 1 >= line_.size()) {
      Report(Severity::kError,
             "'@' starts a function call but no '(' follows on the line (error 8); write @chr(64) for a "
             "plain @, or put the text in quotes");
      // Ends the scan at each level of nesting, so one broken call gives one error rather than a
      // chain of them.
      stopped_ = true;
      return;
    }
    Call call{std::string(line_.substr(at + 1, open - at - 1))};
    // An index and not a reference, because nested calls are pushed onto the same vector and may
    // move its elements.
    const std::size_t index = calls.size();
    calls.push_back(call);
    pos_ = open;
    std::size_t count = 0;
    for (;;) {
      if (pos_ >= line_.size()) break;
      if (line_[pos_] == ')') {
        ++pos_;
        calls[index].args = count;
        return;
      }
      ++pos_;  // the '(' or the ',' that ended the argument before
      Arg inner;
      Scan(inner, calls, true);
      if (stopped_) return;
      // Keeps "@f()" at zero arguments: the first scan stops at once on ')' with nothing read. In
      // "@f(,)" the first scan stops on the comma instead, so both empty arguments count and the
      // result is 2.
      if (!(count == 0 && Trim(inner.value).empty() && !inner.computed && pos_ < line_.size() &&
            line_[pos_] == ')'))
        ++count;
    }
    // Reached when the line runs out before a ')', also after an unterminated quote in an
    // argument, which has then added its own warning.
    Report(Severity::kError, "@" + call.name + "( is not closed by ')' on the line (error 24)");
    stopped_ = true;
  }

  std::string_view line_;
  std::size_t lineNo_;
  std::vector<Finding>& out_;
  std::size_t pos_ = 0;
  bool stopped_ = false;
};

// The closest of `words` to `word` when it is near enough to be a slip of the keyboard.
std::string Suggestion(std::string_view word, const std::vector<std::string_view>& words, std::string_view prefix = {}) {
  // Edit distance over two rows: prev[j] is the cost of turning the letters of word read so far
  // into the first j letters of w. The comparison is exact, so callers pass word upper-cased. On a
  // tie the earlier candidate stays.
  std::string_view best;
  std::size_t bestCost = 3;
  std::vector<std::size_t> row, prev;
  for (std::string_view w : words) {
    prev.assign(w.size() + 1, 0);
    for (std::size_t j = 0; j <= w.size(); ++j) prev[j] = j;
    for (std::size_t i = 1; i <= word.size(); ++i) {
      row.assign(w.size() + 1, i);
      for (std::size_t j = 1; j <= w.size(); ++j)
        row[j] = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (word[i - 1] == w[j - 1] ? 0 : 1)});
      prev.swap(row);
    }
    // Short words allow one edit, longer ones two, as two edits could turn a short word into
    // nearly anything. A swap of neighbours costs two: WHLIE is near enough to WHILE, but LSIT is
    // too far from LIST.
    const std::size_t allowed = word.size() <= 4 ? 1 : 2;
    if (prev[w.size()] < bestCost && prev[w.size()] <= allowed) {
      bestCost = prev[w.size()];
      best = w;
    }
  }
  return best.empty() ? std::string() : " (did you mean " + std::string(prefix) + std::string(best) + "?)";
}

// An open block on the checker's stack. opener is a view that is kept after its line has been
// checked, so it must refer to the vocabulary's text and not to a string local to CheckLine.
struct Block {
  std::string_view opener;  // IF, WHILE or REPEAT
  std::size_t line;
};

// Holds the state that passes from line to line: labels, open blocks, and whether data lines may
// follow. Meant for a single Run, which moves the findings out and clears none of the rest.
class Checker {
 public:
  explicit Checker(std::string_view source) {
    if (source.starts_with(kUtf8Bom)) source.remove_prefix(kUtf8Bom.size());
    for (std::string& line : taluma::SplitLines(source)) {
      // A line of blanks alone becomes empty, as find_first_not_of gives npos and std::min turns
      // that into the whole length. Emptied lines are still stored, which keeps index + 1 equal to
      // the line number.
      line.erase(0, std::min(line.find_first_not_of(" \t"), line.size()));
      lines_.push_back(std::move(line));
    }
  }

  // Takes the source once more because PrepareLines gets the text as it was given, while lines_
  // has lost its indentation.
  std::vector<Finding> Run(std::string_view source) {
    if (const PrepareResult prepared = PrepareLines(source); prepared.error)
      Report(prepared.error->line, Severity::kError, prepared.error->message);
    // Must come before the first CheckLine: a script may jump to or call a label defined further
    // down, and an EXTERNAL anywhere changes how unknown names are reported on every line.
    CollectLabels();
    for (std::size_t i = 0; i < lines_.size(); ++i) CheckLine(i);
    // What is left on the stack after the last line was never closed. It is reported at the
    // opener's line, which is one reason the findings need sorting.
    for (const Block& b : blocks_) Report(b.line, Severity::kError, std::string(b.opener) + " is never closed by " + CloserOf(b.opener));
    // Stable, so that findings for the same line keep the order in which they were made, such as a
    // reader's complaint about a quote before the checks on the arguments.
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(findings_);
  }

 private:
  void Report(std::size_t lineNo, Severity severity, std::string message) {
    findings_.push_back({lineNo, severity, std::move(message)});
  }

  static std::string CloserOf(std::string_view opener) {
    // Only IF, WHILE and REPEAT are ever pushed as openers, so the last return stands for REPEAT.
    if (opener == "IF") return "END";
    if (opener == "WHILE") return "WEND";
    return "UNTIL";
  }

  // This and Functions rely on the order of the vocabulary table: commands at index 0, functions
  // at 1.
  const WordSet& Commands() const { return taluma::Vocabulary()[0]; }
  const WordSet& Functions() const { return taluma::Vocabulary()[1]; }

  // The built-in a command word selects; empty when none.
  std::string_view Builtin(const std::string& upper) const { return Commands().Selected(upper); }

  // Ends at the first blank only, so a tab stays part of the word; CheckLine has a special message
  // for that. The view points into line, which must therefore outlive it.
  static std::string_view Word(const std::string& line) { return std::string_view(line).substr(0, line.find(' ')); }

  void CollectLabels() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const std::string& line = lines_[i];
      if (line.size() > 1 && line[0] == ':') {
        const std::string name = Upper(line.substr(1, taluma::LabelTable::kMaxName));
        const auto [it, added] = labels_.try_emplace(name, i + 1);
        if (added) labelNames_.push_back(name);
        else
          Report(i + 1, Severity::kWarning,
                 "label '" + line.substr(1) + "' is already defined at line " + std::to_string(it->second) +
                     ": jumps and calls find only that one");
      } else if (!line.empty() && line[0] != ':' && line[0] != '%' && line[0] != '"' &&
                 Builtin(Upper(Word(line))) == "EXTERNAL") {
        // Set by an EXTERNAL on any line, before or after the names it may supply. From then on
        // unknown commands and functions get a note in place of an error, as a library may define
        // them.
        extensions_ = true;
      }
    }
  }

  // Upper-cases the name but does not shorten it or trim blanks, so those must match the stored
  // label.
  bool IsLabel(std::string_view name) const { return labels_.contains(Upper(name)); }

  void CheckLine(std::size_t i) {
    const std::string& line = lines_[i];
    const std::size_t lineNo = i + 1;
    if (line.empty() || line[0] == ':' || line[0] == '\r') {
      // An empty line or a label ends the run of data lines, so a '"' line after it is reported.
      dataLines_ = false;
      return;
    }
    if (line[0] == '"') {
      // Leaves dataLines_ as it is, so a whole run of '"' lines is accepted after one LIST
      // LOADTEXT.
      if (!dataLines_)
        Report(lineNo, Severity::kError,
               "a line starting with '\"' is data for LIST LOADTEXT; here it runs as a command word (error 1)");
      return;
    }
    dataLines_ = false;
    // Never empty: the constructor removed leading blanks and empty lines have returned above, so
    // word[0] below is valid.
    const std::string word(Word(line));
    const std::size_t argsFrom = word.size();
    if (word[0] == '%') {
      CheckAssignment(line, lineNo, word);
      return;
    }
    const std::string upper = Upper(word);
    const std::string_view builtin = Builtin(upper);
    // Must return before the reader is used, or a stray quote or '@' in a remark would be
    // reported.
    if (builtin == "REM") return;
    LineReader reader(line, lineNo, findings_);
    const ParsedLine parsed = reader.Read(argsFrom);
    CheckCalls(parsed.calls, lineNo);
    // Runs before built-ins and labels part ways, because a label used as a command can begin with
    // those letters too.
    CheckSkipHeads(upper, builtin, lineNo);
    if (builtin.empty()) {
      // A label used as a command word is a user-defined command. It is looked up only after the
      // built-ins, which take precedence.
      if (IsLabel(word)) {
        if (parsed.args.size() > kUserCommandArgs)
          Report(lineNo, Severity::kWarning,
                 word + " gets only its first 9 arguments (%1..%9); the rest are not passed");
        return;
      }
      std::string message = "unknown command word " + word;
      if (word.find('\t') != std::string::npos) message += " (a tab does not end a command word; use a blank)";
      else message += Suggestion(upper, Commands().Words());
      if (extensions_) Report(lineNo, Severity::kNote, "not checked: " + word + " may be a command of an extension library");
      else Report(lineNo, Severity::kError, message + " (error 1)");
      return;
    }
    if (IsLabel(word))
      Report(lineNo, Severity::kWarning,
             "the label " + word + " never runs as a command: " + word + " is the built-in command " +
                 std::string(builtin));
    CheckBlocks(builtin, lineNo);
    CheckWords(builtin, parsed.args, lineNo);
    CheckTargets(builtin, parsed.args, lineNo);
    if (builtin == "LIST" && !parsed.args.empty()) {
      const std::optional<std::string> op = parsed.args[0].Word();
      const WordSet* list = taluma::FindWordSet("LIST", "subcommand");
      // A computed subcommand leaves this false, so '"' lines after it are reported as errors.
      dataLines_ = op && list && list->Selected(*op) == "LOADTEXT";
    }
  }

  void CheckAssignment(const std::string& line, std::size_t lineNo, const std::string& word) {
    // Skips blanks and '=' signs in any mix and needs at least one '='. For "%A = 5" the word is
    // "%A" and reading starts at the 5. In "%A=5" no blank ends the word, so it takes in the whole
    // text and no '=' is found after it.
    std::size_t p = word.size();
    bool equals = false;
    while (p < line.size() && (line[p] == ' ' || line[p] == '=')) equals |= line[p++] == '=';
    if (!equals) {
      Report(lineNo, Severity::kError,
             "no '=' after " + word + " (error 6); an assignment is written '%A = value', with a blank after the name");
      return;
    }
    // Only one letter counts after a single '%', so "%AB = 1" sets %A. The "%%" form is exempt
    // from this warning.
    if (word == "%0") Report(lineNo, Severity::kError, "%0 is the program's path and cannot be assigned (error 5)");
    else if (word.size() > 2 && word[1] != '%')
      Report(lineNo, Severity::kWarning,
             word + " assigns %" + std::string(1, word[1]) + ": a name of more letters is written %%" + word.substr(1));
    LineReader reader(line, lineNo, findings_);
    const ParsedLine parsed = reader.Read(p);
    CheckCalls(parsed.calls, lineNo);
    if (parsed.args.size() > 1)
      Report(lineNo, Severity::kWarning,
             "the value ends at the first comma; the rest is not assigned (put a value that holds commas in quotes)");
  }

  void CheckCalls(const std::vector<Call>& calls, std::size_t lineNo) {
    for (const Call& call : calls) {
      // Follows the order built-in, label, extension library, unknown. A built-in wins even where
      // its name differs from what was written, and the warning then says which function is taken
      // and whether a label is hidden by it.
      const std::string upper = Upper(call.name);
      const std::string_view builtin =
          upper.empty() || upper.size() > kMaxBuiltinName ? std::string_view() : Functions().Selected(upper);
      if (!builtin.empty()) {
        if (builtin != upper) {
          std::string message = "@" + call.name + "( is taken as the built-in @" + std::string(builtin) + "(";
          if (IsLabel(call.name)) message += "; the label " + call.name + " is never called";
          Report(lineNo, Severity::kWarning, message);
        }
        continue;
      }
      if (IsLabel(call.name)) continue;
      if (extensions_) {
        Report(lineNo, Severity::kNote, "not checked: @" + call.name + "( may be a function of an extension library");
        continue;
      }
      Report(lineNo, Severity::kError,
             "unknown function @" + call.name + "(, neither built in nor a label (error 7)" +
                 Suggestion(upper, Functions().Words(), "@"));
    }
  }

  // The block skips count lines by their first letters: IF or EN (after a branch that ran), WHIL or
  // WEND (after a false WHILE). A command of another name that begins so is counted all the same.
  void CheckSkipHeads(const std::string& upper, std::string_view builtin, std::size_t lineNo) {
    // Works on the letters and not on the command, so a word such as IFFY or ENTER is reported
    // even though it opens or closes nothing. Two letters are enough for IF and EN, while the loop
    // words need four.
    const std::string_view head(upper);
    if ((head.starts_with("IF") && builtin != "IF") || (head.starts_with("EN") && builtin != "END"))
      Report(lineNo, Severity::kWarning,
             upper + " begins with the letters of " + (head.starts_with("IF") ? "IF" : "END") +
                 ": when a block is skipped this line counts as one");
    if ((head.starts_with("WHIL") && builtin != "WHILE") || (head.starts_with("WEND") && builtin != "WEND"))
      Report(lineNo, Severity::kWarning,
             upper + " begins with the letters of " + (head.starts_with("WHIL") ? "WHILE" : "WEND") +
                 ": when a loop is skipped this line counts as one");
  }

  // blocks_ is a stack with the innermost block last. Openers push, closers pop, and commands that
  // are neither return without touching it.
  void CheckBlocks(std::string_view builtin, std::size_t lineNo) {
    if (builtin == "IF" || builtin == "WHILE" || builtin == "REPEAT") {
      blocks_.push_back({builtin, lineNo});
      return;
    }
    std::string_view opener;
    bool closes = true;
    // ELSE and ELSIF need an open IF but do not end it, so it stays on the stack for its END.
    if (builtin == "ELSE" || builtin == "ELSIF") opener = "IF", closes = false;
    else if (builtin == "END") opener = "IF";
    else if (builtin == "WEND") opener = "WHILE";
    else if (builtin == "UNTIL") opener = "REPEAT";
    else return;
    if (!blocks_.empty() && blocks_.back().opener == opener) {
      if (closes) blocks_.pop_back();
      return;
    }
    // The innermost block is of another kind, so look outwards for the nearest one that fits. If
    // there is none, the stack stays as it is and the blocks still open can meet their own closers
    // later.
    const auto open = std::find_if(blocks_.rbegin(), blocks_.rend(), [&](const Block& b) { return b.opener == opener; });
    if (open == blocks_.rend()) {
      Report(lineNo, Severity::kError, std::string(builtin) + " without " + std::string(opener));
      return;
    }
    // The blocks opened inside this one are not closed before it ends.
    for (auto it = blocks_.rbegin(); it != open; ++it)
      Report(it->line, Severity::kError,
             std::string(it->opener) + " is not closed by " + CloserOf(it->opener) + " before the " +
                 std::string(builtin) + " at line " + std::to_string(lineNo));
    // base() of a reverse iterator points one element past the block found. With IF, WHILE on the
    // stack, END steps back one and removes both, while ELSE removes just the WHILE and keeps the
    // IF. Dropping the inner blocks here also stops Run from reporting them a second time.
    blocks_.erase(open.base() - (closes ? 1 : 0), blocks_.end());
  }

  // Subcommands, the words arguments take, and argument counts.
  void CheckWords(std::string_view builtin, const std::vector<Arg>& args, std::size_t lineNo) {
    const std::string command(builtin);
    std::string shapeName = command;
    // OPTION's first argument is filed under the role "option", that of other commands under
    // "subcommand". A command without such a set goes straight to the word and count checks.
    const WordSet* subs = taluma::FindWordSet(command, command == "OPTION" ? "option" : "subcommand");
    if (subs && !args.empty()) {
      const std::optional<std::string> word = args[0].Word();
      if (!word) return;  // computed: nothing more can be told
      const std::string_view selected = subs->Selected(*word);
      const taluma::ArgumentShape* alone = taluma::FindArgumentShape(command);
      if (word->empty() && alone && alone->shape.starts_with('o')) return;  // EXITWIN alone shuts down
      if (selected.empty()) {
        if (!word->empty())
          Report(lineNo, Severity::kError,
                 "unknown " + command + " " + std::string(subs->role) + " " + *word + " (error 14)" +
                     Suggestion(*word, subs->Words()));
        else Report(lineNo, Severity::kError, command + " needs a " + std::string(subs->role) + " (error 2)");
        return;
      }
      // Uses the name from the vocabulary and not the word as typed, since word sets and shapes
      // are looked up under it, as in "LIST LOADTEXT".
      shapeName = command + " " + std::string(selected);
    }
    for (const WordSet& set : taluma::Vocabulary()) {
      // A set may belong to the command as a whole or to one subcommand. The two skipped roles
      // were dealt with above.
      if ((set.owner != command && set.owner != shapeName) || set.role == "subcommand" || set.role == "option") continue;
      // set.argument counts from 1. A repeated set applies to each argument from there on, up to
      // the first empty one; any other set looks at a single argument.
      for (std::size_t k = set.argument - 1; k < args.size(); ++k) {
        if (args[k].Empty() && set.repeated) break;
        std::optional<std::string> word = args[k].Word();
        // Only the text up to the first blank is compared, so "ABC 5" is looked up as "ABC".
        // Without a blank, find gives npos and std::min keeps the full length.
        if (word && set.leadingWord) word->resize(std::min(word->size(), word->find(' ')));
        // Computed and empty values pass here; an empty argument that must be given is left to the
        // shape check below.
        if (word && !word->empty() && set.Selected(*word).empty())
          Report(lineNo, Severity::kError,
                 "unknown " + std::string(set.role) + " word " + *word + " for " + std::string(set.owner) + " (error 14)" +
                     Suggestion(*word, set.Words()));
        if (!set.repeated) break;
      }
    }
    // With no arguments, only a shape that starts with 'o' lets the command stand alone.
    if (subs && args.empty()) {
      if (const taluma::ArgumentShape* alone = taluma::FindArgumentShape(command); alone && alone->shape.starts_with('o'))
        return;
      Report(lineNo, Severity::kError, command + " needs a " + std::string(subs->role) + " (error 2)");
      return;
    }
    const taluma::ArgumentShape* shape = taluma::FindArgumentShape(shapeName);
    if (!shape) return;
    // One letter per argument, where 'r' marks one that must be given and a final '*' allows any
    // number more. A subcommand is itself argument 1. For "rr", the text "x" makes argument 2
    // missing and "x," makes it empty.
    const std::string_view letters = shape->shape;
    const bool more = letters.ends_with('*');
    const std::size_t fixed = letters.size() - (more ? 1 : 0);
    for (std::size_t k = 0; k < fixed; ++k) {
      if (letters[k] != 'r' || (k < args.size() && !args[k].Empty())) continue;
      Report(lineNo, Severity::kError,
             shapeName + ": argument " + std::to_string(k + 1) + " is " + (k < args.size() ? "empty" : "missing") +
                 " and must be given (error 2)");
      // Only the first gap is reported for a line.
      break;
    }
    if (!more && args.size() > fixed)
      Report(lineNo, Severity::kWarning,
             shapeName + " reads " + std::to_string(fixed) + " argument" + (fixed == 1 ? "" : "s") +
                 "; the rest of the line is ignored (put text that holds commas in quotes)");
  }

  // GOTO, GOSUB and OPTION ERRORTRAP name labels.
  void CheckTargets(std::string_view builtin, const std::vector<Arg>& args, std::size_t lineNo) {
    // Picks the argument that holds a label name: the first for GOTO and GOSUB, the second for
    // OPTION ERRORTRAP. An empty one is passed over here, because CheckWords reports it where the
    // shape requires it.
    const Arg* target = nullptr;
    if ((builtin == "GOTO" || builtin == "GOSUB") && !args.empty()) {
      target = &args[0];
    } else if (builtin == "OPTION" && args.size() > 1) {
      const std::optional<std::string> option = args[0].Word();
      const WordSet* options = taluma::FindWordSet("OPTION", "option");
      if (option && options && options->Selected(*option) == "ERRORTRAP") target = &args[1];
    }
    if (!target || target->Empty()) return;
    if (target->computed) {
      Report(lineNo, Severity::kNote, "not checked: " + std::string(builtin) + "'s label is computed at run time");
      return;
    }
    // The argument reader drops leading blanks and keeps trailing ones, and so does the label lookup.
    std::string name = target->value;
    name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
    if (IsLabel(name)) return;
    std::string message = "no label " + name + " for " + std::string(builtin) + " (error 12)";
    const std::string trimmed = Upper(Trim(name));
    // Looks for a label that differs only in its blanks: with "AB " stored, a jump to ab fails the
    // lookup but is matched here. That explains the failure better than a spelling suggestion, so
    // it is tried first.
    const auto blanks = std::find_if(labelNames_.begin(), labelNames_.end(),
                                     [&](const std::string& l) { return Trim(l) == trimmed; });
    if (blanks != labelNames_.end()) message += "; there is a label '" + *blanks + "', and blanks count in label names";
    else message += Suggestion(Upper(name), std::vector<std::string_view>(labelNames_.begin(), labelNames_.end()));
    Report(lineNo, Severity::kError, message);
  }

  // Indentation removed, empty lines kept: lines_[i] is line i + 1 of the script.
  std::vector<std::string> lines_;
  std::unordered_map<std::string, std::size_t> labels_;  // upper-cased name -> first line
  // In order of definition, which the map does not keep; equally near suggestions therefore go to
  // the earliest label.
  std::vector<std::string> labelNames_;                   // the same names, for suggestions
  bool extensions_ = false;                               // the script loads extension libraries
  bool dataLines_ = false;                                // after LIST LOADTEXT: '"' lines are data
  std::vector<Block> blocks_;
  // Each LineReader writes here as well, through a reference.
  std::vector<Finding> findings_;
};

const char* SeverityText(Severity s) {
  switch (s) {
    case Severity::kError: return "error";
    case Severity::kWarning: return "warning";
    default: return "note";
  }
}

}  // namespace

// A fresh Checker for each call, so nothing carries over between scripts. The source must stay
// valid until Run returns.
std::vector<Finding> CheckScript(std::string_view source) { return Checker(source).Run(source); }

// Writes one line per finding in the order given, such as "file:12: error: text", and prints
// nothing for an empty list.
void PrintFindings(std::ostream& out, std::string_view file, const std::vector<Finding>& findings) {
  for (const Finding& f : findings) out << file << ':' << f.line << ": " << SeverityText(f.severity) << ": " << f.message << '\n';
}

// The first error settles the status as 2 whatever strict says, even after warnings. Strict only
// raises warnings from 0 to 1, and notes never count. CheckBeforePacking passes false and relies
// on 2 meaning errors.
int CheckStatus(const std::vector<Finding>& findings, bool strict) {
  bool warnings = false;
  for (const Finding& f : findings) {
    if (f.severity == Severity::kError) return 2;
    warnings |= f.severity == Severity::kWarning;
  }
  return strict && warnings ? 1 : 0;
}

}  // namespace talpack
