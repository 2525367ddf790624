/*
 * Reads, writes, lists and deletes registry keys and values, and reads and writes INI strings,
 * through the ANSI Win32 calls. Registry methods reach their key through a root and path, using
 * OpenForReading or OpenForWriting or a direct open with set-value rights, and the RegKey owner
 * closes it on return. ReadRegistryString builds on ReadRegistryValue, and DeleteRegistryTree on
 * RegistryNames. No state is kept between calls.
 */
#include "win32/Win32Registry.h"

#include <windows.h>

#include <algorithm>

#include "winbase/Handle.h"

namespace taluma {
namespace {

using RegKey = win::UniqueRegKey;

HKEY RootKey(std::int64_t root) { return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(root)); }

// Full read rights first, then without notification, then query only: the first the key grants.
bool OpenForReading(std::int64_t root, const std::string& path, RegKey& key) {
  // A key opened by the last try gives up its values but not its subkeys, so it counts as existing
  // while listing its subkeys fails.
  for (REGSAM access : {REGSAM{KEY_READ}, REGSAM{KEY_READ & ~KEY_NOTIFY}, REGSAM{KEY_QUERY_VALUE}})
    if (RegOpenKeyExA(RootKey(root), path.c_str(), 0, access, key.Receive()) == ERROR_SUCCESS) return true;
  return false;
}

// Creates missing keys along the path too, and opens the key unchanged if it is already there.
bool OpenForWriting(std::int64_t root, const std::string& path, RegKey& key) {
  return RegCreateKeyExA(RootKey(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                         nullptr, key.Receive(), nullptr) == ERROR_SUCCESS;
}

}  // namespace

// Appends to out without clearing it, so after a false return out may hold the names found before
// the error.
bool Win32Registry::RegistryNames(std::int64_t root, const std::string& path, bool values,
                                  std::vector<std::string>& out) {
  RegKey key;
  if (!OpenForReading(root, path, key)) return false;
  std::vector<char> name(16384);
  for (DWORD i = 0;; ++i) {
    // Each call overwrites len with the length of the name found, so it must be set back to the
    // full buffer size every round.
    DWORD len = static_cast<DWORD>(name.size());
    const LONG r = values ? RegEnumValueA(key.Get(), i, name.data(), &len, nullptr, nullptr, nullptr, nullptr)
                          : RegEnumKeyExA(key.Get(), i, name.data(), &len, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS) return false;  // a list with a hole in it would copy a tree short
    out.emplace_back(name.data(), len);
  }
  return true;
}

bool Win32Registry::ReadRegistryString(std::int64_t root, const std::string& path, const std::string& name,
                                       std::string& out) {
  std::uint32_t type = 0;
  std::string data;
  if (ReadRegistryValue(root, path, name, type, data) != RegOutcome::Done) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  // Stored strings may or may not carry their terminator: the four bytes of "abc" plus NUL give
  // "abc", and without a NUL find returns npos and all bytes are kept. Variables in a
  // REG_EXPAND_SZ stay unexpanded.
  out = data.substr(0, data.find('\0'));
  return true;
}

bool Win32Registry::RegistryKeyExists(std::int64_t root, const std::string& path) {
  RegKey key;
  return OpenForReading(root, path, key);
}

bool Win32Registry::CreateRegistryKey(std::int64_t root, const std::string& path) {
  RegKey key;
  return OpenForWriting(root, path, key);
}

// NoKey means the key could be neither opened nor created; Failed means it was reached but the
// value was not stored. Asking first for KEY_SET_VALUE alone also lets a write through where the
// key grants no wider rights.
RegOutcome Win32Registry::WriteRegistryValue(std::int64_t root, const std::string& path, const std::string& name,
                                             std::uint32_t type, const std::string& data) {
  RegKey key;
  // Opening an existing key is cheaper than creating it: most writes go to a key that exists.
  if (RegOpenKeyExA(RootKey(root), path.c_str(), 0, KEY_SET_VALUE, key.Receive()) != ERROR_SUCCESS &&
      !OpenForWriting(root, path, key))
    return RegOutcome::NoKey;
  return RegSetValueExA(key.Get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                        static_cast<DWORD>(data.size())) == ERROR_SUCCESS
             ? RegOutcome::Done
             : RegOutcome::Failed;
}

RegOutcome Win32Registry::ReadRegistryValue(std::int64_t root, const std::string& path, const std::string& name,
                                            std::uint32_t& type, std::string& data) {
  RegKey key;
  if (!OpenForReading(root, path, key)) return RegOutcome::NoKey;
  // The value may grow between asking its size and reading it: ask again until it fits.
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Reset on each attempt, because a read that fails with ERROR_MORE_DATA changes size.
    DWORD t = 0, size = 0;
    if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, &t, nullptr, &size) != ERROR_SUCCESS)
      return RegOutcome::Failed;
    std::string buf(size, '\0');
    const LONG r = RegQueryValueExA(key.Get(), name.c_str(), nullptr, &t, reinterpret_cast<BYTE*>(buf.data()), &size);
    if (r == ERROR_MORE_DATA) continue;
    if (r != ERROR_SUCCESS) return RegOutcome::Failed;
    // size now holds the bytes delivered: a value that shrank from 10 to 4 bytes between the two
    // calls leaves 4, with no zero padding behind them.
    buf.resize(std::min<std::size_t>(size, buf.size()));
    type = t;
    data = std::move(buf);
    return RegOutcome::Done;
  }
  return RegOutcome::Failed;
}

RegOutcome Win32Registry::DeleteRegistryValue(std::int64_t root, const std::string& path, const std::string& name) {
  RegKey key;
  if (RegOpenKeyExA(RootKey(root), path.c_str(), 0, KEY_SET_VALUE, key.Receive()) != ERROR_SUCCESS)
    return RegOutcome::NoKey;
  return RegDeleteValueA(key.Get(), name.c_str()) == ERROR_SUCCESS ? RegOutcome::Done : RegOutcome::Failed;
}

// RegDeleteKeyA refuses a key that still has subkeys, so children go first. Their names are
// collected before anything is deleted, since deleting during enumeration would shift the indexes
// and skip some.
bool Win32Registry::DeleteRegistryTree(std::int64_t root, const std::string& path) {
  std::vector<std::string> subkeys;
  if (!RegistryNames(root, path, false, subkeys)) return false;
  // A child's result can be ignored: if one survives, deleting the parent below fails and reports
  // it.
  for (const std::string& sub : subkeys) DeleteRegistryTree(root, path + "\\" + sub);
  return RegDeleteKeyA(RootKey(root), path.c_str()) == ERROR_SUCCESS;
}

// An empty value is written as an empty string; only a null pointer would make the call delete the
// key, and c_str() never gives one.
bool Win32Registry::WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                                   const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != FALSE;
}

std::string Win32Registry::ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                                         const std::string& fallback, std::size_t maxChars) {
  // The terminator takes one place, so maxChars of 5 returns at most 4 characters, and 0 or 1
  // returns an empty string.
  std::string buf(std::max<std::size_t>(maxChars, 1), '\0');
  const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buf.data(),
                                           static_cast<DWORD>(buf.size()), file.c_str());
  buf.resize(std::min<std::size_t>(n, buf.size()));
  return buf;
}

}  // namespace taluma
