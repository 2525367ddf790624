// Prints the language's vocabulary, one "role<TAB>owner<TAB>word" line per word, for the tests that
// hold the reference and the editor grammar to the runtime's keyword tables.
#include <cstdio>
#include <string>

#include "builtins/Vocabulary.h"

int main() {
  for (const taluma::WordSet& set : taluma::Vocabulary())
    for (std::string_view word : set.Words())
      std::printf("%s\t%s\t%s\n", std::string(set.role).c_str(), std::string(set.owner).c_str(), std::string(word).c_str());
  return 0;
}
