#pragma once
// The language's vocabulary as the runtime's own keyword tables hold it: command words, function
// names, subcommands, option words, element types and the other word families, with the rule that
// selects a word, and how many arguments the commands read. For the tools that check scripts and the
// test that holds the reference to the runtime; the runtime itself never reads it. Windows-free.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace taluma {

// One family of words: a word selects the listed word whose position is the first occurrence of the
// word in the family's packed string, so a leading part can stand for a whole word.
struct WordSet {
  std::string_view owner;  // empty for command words and function names; else "FILE", "DIALOG ADD", ...
  std::string_view role;   // "command", "function", "subcommand", "option", "type", "style", ...
  struct Group {
    std::string_view packed;
    std::vector<std::string_view> words;  // the words that select something
  };
  std::vector<Group> groups;                  // commands and functions: one per range of first letters
  std::size_t (*groupOf)(char firstUpper) = nullptr;  // nullptr: the one group
  unsigned argument = 1;                      // which argument of the owner takes the words
  bool repeated = false;                      // every argument from there on, until an empty one
  bool leadingWord = false;                   // only the argument's first word is matched
  std::vector<std::string_view> exact;        // words compared whole, beside the packed ones

  // The listed word that an upper-cased word selects; empty when it selects none.
  std::string_view Selected(std::string_view upper) const;
  // Every word that selects something, in table order.
  std::vector<std::string_view> Words() const;
};

// Every family: commands first, then functions, then the words of each command.
const std::vector<WordSet>& Vocabulary();
// The family with this owner and role; nullptr when none.
const WordSet* FindWordSet(std::string_view owner, std::string_view role);

// How a command reads its arguments, where its handler reads a fixed set: one letter per argument,
// the subcommand counted, 'r' for one that must not be empty (error 2 or 14 when it is), 'o' for an
// optional one, and a final '*' when any number more are read. `command` is the word and, for a
// command with subcommands, the subcommand ("FILE COPY").
struct ArgumentShape {
  std::string_view command;
  std::string_view shape;
};
std::span<const ArgumentShape> ArgumentShapes();
const ArgumentShape* FindArgumentShape(std::string_view command);

}  // namespace taluma
