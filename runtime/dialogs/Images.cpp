/*
 * Takes image source strings apart by text alone, loading nothing: a source becomes name,
 * extension and index, or a digest used as its key, and an item text is parted from its image.
 */
#include "dialogs/Images.h"

#include "language/Md5.h"
#include "language/Values.h"

namespace taluma::dialogs {

ImageRef ParseImageRef(std::string_view source, bool commaToo) {
  ImageRef ref;
  std::size_t cut = commaToo ? source.find(',') : std::string_view::npos;
  if (cut == std::string_view::npos) cut = source.find('|');
  if (cut != std::string_view::npos) {
    const std::string_view digits = Trimmed(source.substr(cut + 1));
    int n = 0;
    // Nine digits at most keep n below 1,000,000,000, so it cannot overflow; a sign or a longer
    // run gives index 0, though the source is still cut at the separator.
    bool number = !digits.empty() && digits.size() <= 9;
    for (char c : digits) {
      if (c < '0' || c > '9') number = false;
      else n = n * 10 + (c - '0');
    }
    ref.index = number ? n : 0;
    source = source.substr(0, cut);
  }
  ref.resource = !source.empty() && source[0] == '#';
  std::string_view file = ref.resource ? source.substr(1) : source;
  const std::size_t slash = file.find_last_of("\\/:");
  const std::string_view base = slash == std::string_view::npos ? file : file.substr(slash + 1);
  if (const std::size_t dot = base.find_last_of('.'); dot != std::string_view::npos) ref.extension = Upper(base.substr(dot));
  // "#art\longbutton.v2.bmp" gives LONGBUTT, cut at the first dot and then to 8, while the
  // extension .BMP starts at the last dot.
  if (ref.resource) ref.name = Upper(base.substr(0, base.find('.')).substr(0, 8));
  else ref.name = std::string(file);
  return ref;
}

std::string ItemImageKey(std::string_view source) {
  if (!source.empty() && source[0] == '#') source.remove_prefix(1);
  return Md5Hex(source);
}

ItemText SplitItemText(const std::string& item, char fieldSep) {
  const std::size_t sep = item.find(fieldSep);
  if (sep == std::string::npos) return {item, {}};
  return {item.substr(0, sep), std::string(Trimmed(std::string_view(item).substr(sep + 1)))};
}

}  // namespace taluma::dialogs
