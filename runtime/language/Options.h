#pragma once
// The OPTION keys and their handlers, exposed so a test can check the table against its packed string.

#include <span>
#include <string_view>

#include "language/Keywords.h"
#include "language/Statement.h"

namespace taluma {

// A row's handler is called with the cursor after the key.
using OptionEntry = KeywordRow<CommandHandler>;

std::string_view OptionKeywords();
std::span<const OptionEntry> OptionTable();

}  // namespace taluma
