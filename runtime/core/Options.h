#pragma once
// The OPTION keys and their handlers, exposed so a test can check the table against its packed string.

#include <span>
#include <string_view>

#include "Commands.h"

namespace taluma {

struct OptionEntry {
  std::string_view word;
  std::size_t position;
  CommandHandler handler;  // called with the cursor after the key
};

std::string_view OptionKeywords();
std::span<const OptionEntry> OptionTable();

}  // namespace taluma
