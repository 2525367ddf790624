/*
 * Declares the Windows side of two platform interfaces, one for work on files and one for facts
 * about the machine, so that callers can use the interfaces without touching Win32. Results mostly
 * come back through reference parameters with a bool for success, or as a string that is empty on
 * failure. Neither class adds fields of its own, so what carries over from one call to the next
 * lives in Windows and on disk.
 */
#pragma once
// The file family's system side on Windows: whole-file reads and replacing writes, searches,
// shortcuts, shell file operations, folders, attributes, stamps and resources, and the
// system-information queries.

#include "language/Platform.h"
#include "language/SystemInfoPlatform.h"

namespace taluma {

// ChangeFolder acts on the whole process: relative names given to the other methods are then
// looked up from the new folder, on other threads too.
class Win32Files final : public FilePlatform {
 public:
  bool ReadWholeFile(const std::string& path, std::uint64_t offset, std::string& out) override;
  bool WriteFileReplacing(const std::string& path, const std::string& data) override;
  std::string ResolveDataFile(const std::string& name) override;
  bool ReadTextResource(const std::string& name, std::string& out) override;
  bool IsDirectory(const std::string& path) override;
  std::vector<DirEntry> FindFiles(const std::string& pattern) override;
  std::string ShortcutTarget(const std::string& path) override;
  bool ShellFileOperation(ShellOp op, const std::vector<std::string>& sources, const std::string& target,
                          unsigned flags, bool showErrors) override;
  bool CreateFolder(const std::string& path) override;
  bool ChangeFolder(const std::string& path) override;
  bool ReadAttributes(const std::string& path, std::uint32_t& out) override;
  bool WriteAttributes(const std::string& path, std::uint32_t attributes) override;
  bool FileWriteTime(const std::string& path, double& out) override;
  bool SetFileWriteTime(const std::string& path, double localDateTime) override;
  bool ReadResource(const ResourceRef& type, const ResourceRef& name, std::string& out) override;
  std::string ShortPathName(const std::string& path) override;
  std::string FullPathName(const std::string& path) override;
  std::string CurrentFolder(char drive) override;
};

// Answers are asked from Windows afresh at each call and not kept, so two calls can differ, as
// with free space or the environment.
class Win32SystemInfo final : public SystemInfoPlatform {
 public:
  std::string WindowsFolder() override;
  std::string SystemFolder() override;
  std::string TempFolder() override;
  bool Environment(const std::string& name, std::string& out) override;
  bool ExpandEnvironment(const std::string& text, std::string& out) override;
  std::string CommandLine() override;
  bool VolumeSpace(const std::string& root, std::uint64_t& freeBytes, std::uint64_t& total) override;
  bool VolumeNames(const std::string& root, std::string& label, std::string& fileSystem,
                   std::uint32_t& serial) override;
  int DriveType(const std::string& root) override;
  bool ReadVersionStrings(const std::string& path, VersionStrings& out) override;
  SystemFacts Facts() override;
};

}  // namespace taluma
