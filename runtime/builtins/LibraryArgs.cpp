/*
 * Turns the text of a native library call into register values and the returned register back into
 * text, without making the call itself. An argument goes through ParseLibArg to a type and value,
 * then through LibArgSlot to a 64-bit slot; after the call LibResultText words the result by the
 * type from ParseLibResultType. LibraryName and LibraryFile split one LOADLIB argument into the
 * key a library is remembered by and the path to open. Nothing here keeps state or reports an
 * error: unreadable input becomes 0, Other or None.
 */
#include "builtins/LibraryArgs.h"

#include <charconv>

#include "language/Keywords.h"
#include "language/Values.h"

namespace taluma {
namespace {

constexpr PackedWords kArgTypes{"STR:INT:NIL:BOOL:DWORD:"};
constexpr PackedWords kResultTypes{"STR:INT:BOOL:"};

bool IsBoolWord(std::string_view upper) { return upper == "TRUE" || upper == "FALSE"; }

// Any 32-bit number, signed or unsigned, as its 32 bits; nullopt-like false for anything else.
bool Read32(std::string_view text, std::uint32_t& bits) {
  const std::int32_t n = ReadInt(text);
  // "-2147483647" is accepted by its spelling, even where ReadInt's answer for it equals
  // kNotANumber.
  if (n != kNotANumber || Trimmed(text) == "-2147483647") {
    bits = static_cast<std::uint32_t>(n);
    return true;
  }
  // Second try for the upper unsigned half: "4294967295" becomes 0xFFFFFFFF, while "4294967296"
  // and "12x" are refused, since the whole text must be read.
  const std::string_view t = Trimmed(text);
  std::uint64_t u = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), u);
  if (ec != std::errc() || end != t.data() + t.size() || u > 0xFFFFFFFFu) return false;
  bits = static_cast<std::uint32_t>(u);
  return true;
}

}  // namespace

LibArg ParseLibArg(std::string_view arg) {
  const std::size_t colon = arg.find(':');
  if (colon == std::string_view::npos) {
    const std::string upper = Upper(arg);
    std::uint32_t ignored = 0;
    if (ReadInt(arg) != kNotANumber || Read32(arg, ignored)) return {LibArgType::Int, std::string(arg)};
    if (IsBoolWord(upper)) return {LibArgType::Bool, std::string(arg)};
    return {LibArgType::Str, std::string(arg)};
  }
  const std::string type = Upper(arg.substr(0, colon + 1));
  // Only the first colon splits, so "STR:a:b" keeps the value "a:b".
  LibArg out{LibArgType::Other, std::string(arg.substr(colon + 1))};
  // A whole word only: "ST:" is a prefix of "STR:" but no type.
  switch (kArgTypes.Find(type)) {
    case kArgTypes["STR:"]: out.type = type == "STR:" ? LibArgType::Str : LibArgType::Other; break;
    case kArgTypes["INT:"]: out.type = type == "INT:" ? LibArgType::Int : LibArgType::Other; break;
    case kArgTypes["NIL:"]: out.type = type == "NIL:" ? LibArgType::Nil : LibArgType::Other; break;
    case kArgTypes["BOOL:"]: out.type = type == "BOOL:" ? LibArgType::Bool : LibArgType::Other; break;
    case kArgTypes["DWORD:"]: out.type = type == "DWORD:" ? LibArgType::Dword : LibArgType::Other; break;
    default: break;
  }
  return out;
}

std::uint64_t LibArgSlot(const LibArg& arg) {
  std::uint32_t bits = 0;
  switch (arg.type) {
    // LibFunction parses all arguments before it takes the first slot: a growing vector moves its
    // LibArgs, and their characters can move too.
    case LibArgType::Str: return reinterpret_cast<std::uintptr_t>(arg.value.c_str());
    case LibArgType::Int:
      if (!Read32(arg.value, bits)) return 0;
      // Both "-1" and "4294967295" give the bits 0xFFFFFFFF here and fill the slot with 64 one
      // bits; as DWORD: they give 0x00000000FFFFFFFF.
      return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(bits)));
    case LibArgType::Dword: return Read32(arg.value, bits) ? bits : 0;
    // Any other text counts as true, so "BOOL:0" passes 1.
    case LibArgType::Bool: return arg.value.empty() || Upper(arg.value) == "FALSE" ? 0 : 1;
    case LibArgType::Nil:
    case LibArgType::Other: return 0;
  }
  return 0;
}

// The colon is part of the word: "int:" is Int, but "INT" is None and yields an empty result.
LibResultType ParseLibResultType(std::string_view word) {
  const std::string upper = Upper(word);
  switch (kResultTypes.Find(upper)) {
    case kResultTypes["STR:"]: return upper == "STR:" ? LibResultType::Str : LibResultType::None;
    case kResultTypes["INT:"]: return upper == "INT:" ? LibResultType::Int : LibResultType::None;
    case kResultTypes["BOOL:"]: return upper == "BOOL:" ? LibResultType::Bool : LibResultType::None;
    default: return LibResultType::None;
  }
}

std::string LibResultText(LibResultType type, const NativeCallResult& result) {
  const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(result.value));
  switch (type) {
    case LibResultType::Str: return result.text;
    case LibResultType::Int: return IntText(low);
    case LibResultType::Bool: return low != 0 ? "1" : "";
    case LibResultType::None: return {};
  }
  return {};
}

namespace {
std::string_view FilePart(std::string_view arg) {
  const std::size_t slash = arg.find_last_of("\\/:");
  return slash == std::string_view::npos ? arg : arg.substr(slash + 1);
}
}  // namespace

std::string LibraryName(std::string_view arg) {
  std::string_view name = FilePart(arg);
  // Cuts at the first dot, where LibraryFile cuts at the last: "my.lib.dll" is remembered as "MY"
  // but opened as "my.lib.DLL".
  name = name.substr(0, name.find('.'));
  return Upper(name.substr(0, 16));
}

std::string LibraryFile(std::string_view arg) {
  const std::string_view name = FilePart(arg);
  const std::size_t dot = name.rfind('.');
  // The dot is sought in the file part only, then counted from the start of the argument. For
  // "C:\lib\a.b.ocx" that is 14 - 7 + 3 = 10, giving "C:\lib\a.b.DLL"; a dot in a folder name is
  // left alone.
  const std::size_t keep = dot == std::string_view::npos ? arg.size() : arg.size() - name.size() + dot;
  return std::string(arg.substr(0, keep)) + ".DLL";
}

}  // namespace taluma
