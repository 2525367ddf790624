#pragma once
// Image sources as elements name them: "#name" for a resource of the program, otherwise a file,
// either followed by an index ("|n" for element pictures, ",n" or "|n" for item images). The pieces,
// item-image keys and item texts that carry an image. Windows-free.
#include <string>
#include <string_view>

namespace taluma::dialogs {

struct ImageRef {
  bool resource = false;
  std::string name;       // a resource: the file name without its extension, at most 8 characters,
                          // upper case; a file: the file as given
  std::string extension;  // upper case with its dot (".ICO"); empty when there is none
  int index = 0;          // 0 when absent or not a number: an icon's index, or a picture's byte offset
};

// `commaToo`: the index may also follow the first ",", which is looked for before the first "|".
ImageRef ParseImageRef(std::string_view source, bool commaToo = false);

// The key of an item image: the MD5 digest of the source without a leading "#", index included.
std::string ItemImageKey(std::string_view source);

// An item text of a bit list, bit combo or table: what comes before the first field separator is
// the item, what follows (trimmed) its image source; no separator: no image.
struct ItemText {
  std::string text;
  std::string image;
};
ItemText SplitItemText(const std::string& item, char fieldSep);

}  // namespace taluma::dialogs
