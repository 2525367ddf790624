#pragma once
// The pictures of image sources (runtime/dialogs/Images.h) as the element controls take them: a
// resource of the program ("#name"), a file read from a byte offset, or an icon of an icon file, a
// program or a library. Files arrive already located.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "language/DialogPlatform.h"
#include "winbase/Handle.h"

namespace taluma {

// A BITMAP element's picture: a bitmap, or an icon.
struct LoadedPicture {
  win::UniqueBitmap bitmap;
  win::UniqueIcon icon;
};

// BITMAP: a bitmap resource (an icon resource for a name ending .ICO, or $MAIN: the program's own
// icon); a file from byte n: a bitmap, else an icon stored there; .ICO, .EXE, .DLL: icon n.
PictureLoad LoadBitmapSource(const std::string& source, LoadedPicture& out);
// BITBTN: a bitmap resource; a file from byte n: a bitmap; .ICO, .EXE, .DLL: icon n as a 32 x 32 glyph.
PictureLoad LoadGlyphSource(const std::string& source, win::UniqueBitmap& out);
// TASKICON: an icon resource (a missing one is no icon, and loaded); a file from byte n: an icon;
// .ICO, .EXE, .DLL: icon n.
PictureLoad LoadIconSource(const std::string& source, win::UniqueIcon& out);
// An item image, size x size: a bitmap resource, a .BMP file, or icon `index` of an icon file; the
// program's bitmap resource DEFAULT when none of these gives one. Null when nothing could be had.
win::UniqueBitmap LoadItemImage(const std::string& source, int index, int size);

// Icon `index` of an icon file as a size x size bitmap on the marker colour (red 1, green 129, blue
// 129), which its bottom-left pixel always has: the glyph's and item image's transparent colour.
inline constexpr COLORREF kImageMarker = RGB(1, 129, 129);
win::UniqueBitmap IconToBitmap(const std::string& file, int index, int size);

// Up to `limit` bytes of `file` from byte `offset`; false when it cannot be opened or read.
bool ReadFileFrom(const std::string& file, std::int64_t offset, std::size_t limit, std::vector<std::uint8_t>& out);
// A bitmap from the bytes of a .BMP file, checked so that no header points outside them.
win::UniqueBitmap BitmapFromBytes(const std::vector<std::uint8_t>& bytes);
// The icon nearest to 32 x 32 from the bytes of an .ICO file.
win::UniqueIcon IconFromBytes(const std::vector<std::uint8_t>& bytes);

// The program's own icon (icon 0 of its file); null when it carries none.
win::UniqueIcon ProgramIcon(int size = 0);

}  // namespace taluma
