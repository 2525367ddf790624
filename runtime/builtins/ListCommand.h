#pragma once
// The LIST command and its operation table, exposed so a test can check the table against its
// packed string. Windows-free.

#include <string_view>
#include <utility>
#include <vector>

#include "builtins/Commands.h"

namespace taluma {

void ListCommand(Statement& s);
std::string_view ListKeywords();
std::vector<std::pair<std::string_view, std::size_t>> ListTableRows();

}  // namespace taluma
