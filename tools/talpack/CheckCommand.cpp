#include "CheckCommand.h"

#include <iostream>
#include <vector>

#include "Checker.h"

namespace talpack {

int CheckOnly(const std::string& script, std::string_view source, bool strict) {
  const std::vector<Finding> findings = CheckScript(source);
  PrintFindings(std::cout, script, findings);
  return CheckStatus(findings, strict);
}

bool CheckBeforePacking(const std::string& script, std::string_view source) {
  std::vector<Finding> findings = CheckScript(source);
  // What could not be checked is for --check to say; packing shows what needs looking at.
  std::erase_if(findings, [](const Finding& f) { return f.severity == Finding::Severity::kNote; });
  PrintFindings(std::cerr, script, findings);
  if (CheckStatus(findings, false) < 2) return true;
  std::cerr << "talpack: " << script << " not packed: it has errors (--no-check packs it all the same)\n";
  return false;
}

}  // namespace talpack
