#pragma once
// The MD5 message digest, for @encrypt(text, MD5). Windows-free.

#include <string>
#include <string_view>

namespace taluma {

// 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view data);

}  // namespace taluma
