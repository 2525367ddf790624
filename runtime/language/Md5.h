#pragma once
// The MD5 message digest: @encrypt(text, MD5), the packer's MD5SUMS and the keys of item images.
// Windows-free.

#include <string>
#include <string_view>

namespace taluma {

// 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view data);

}  // namespace taluma
