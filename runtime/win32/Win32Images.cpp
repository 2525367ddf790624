/*
 * Turns an image source string into an owned bitmap or icon handle. Each loader has ParseImageRef
 * split the source, then follows one of three routes: a resource of the running program, an icon
 * taken from an .ICO, .EXE or .DLL, or the bytes of another file. Bytes go through ReadFileFrom to
 * BitmapFromBytes or IconFromBytes, which check the headers before the system sees the data. Three
 * loaders answer with a PictureLoad, which keeps a missing file, a missing resource and unreadable
 * contents apart; LoadItemImage falls back to a stock bitmap instead.
 */
#include "win32/Win32Images.h"

#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/Images.h"
#include "winbase/Paint.h"

namespace taluma {
namespace {

// Pictures larger than this are not read: no element shows one.
constexpr std::size_t kPictureLimit = 64u << 20;

// The module of the running program, where its resources lie. The call adds no reference, so the
// handle is not freed.
HMODULE Self() { return GetModuleHandleA(nullptr); }

bool Exists(const std::string& file) {
  const DWORD a = GetFileAttributesA(file.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The comparison is case-sensitive and includes the dot, so it relies on ParseImageRef giving the
// extension in capitals.
bool IsIconFile(const dialogs::ImageRef& ref) {
  return ref.extension == ".ICO" || ref.extension == ".EXE" || ref.extension == ".DLL";
}

// Reads four bytes, lowest first, at any alignment: 36 00 00 00 gives 54. There is no range check
// here; callers first make sure that at + 3 lies inside `b`.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Icon `index` of an icon file; null when it has none.
win::UniqueIcon ExtractedIcon(const std::string& file, int index, bool small = false) {
  HICON large = nullptr, little = nullptr;
  if (ExtractIconExA(file.c_str(), index, &large, &little, 1) == 0) return {};
  // Both sizes are wrapped at once, so the icon that is not returned is destroyed here. When the
  // wanted size is null, the other stands in for it.
  win::UniqueIcon big(large), tiny(little);
  if (small && tiny) return tiny;
  return big ? std::move(big) : std::move(tiny);
}

// LR_CREATEDIBSECTION keeps the resource's own colour format instead of converting it to the
// screen's.
win::UniqueBitmap ResourceBitmap(const std::string& name) {
  return win::UniqueBitmap(static_cast<HBITMAP>(LoadImageA(Self(), name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

SIZE BitmapSize(HBITMAP b) {
  BITMAP bm{};
  if (!b || !GetObjectA(b, sizeof bm, &bm)) return {0, 0};
  return {bm.bmWidth, bm.bmHeight};
}

// A copy of `b` stretched to size x size (itself when it has that size already).
win::UniqueBitmap Square(win::UniqueBitmap b, int size) {
  const SIZE s = BitmapSize(b.Get());
  return s.cx == size && s.cy == size ? std::move(b) : win::ScaledCopy(b.Get(), size, size);
}

}  // namespace

bool ReadFileFrom(const std::string& file, std::int64_t offset, std::size_t limit, std::vector<std::uint8_t>& out) {
  out.clear();
  win::UniqueFile f(CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
  LARGE_INTEGER size{}, at{};
  at.QuadPart = offset;
  // An offset equal to the file size passes and gives an empty result; a negative one or one past
  // the end fails.
  if (!f || !GetFileSizeEx(f.Get(), &size) || offset < 0 || offset > size.QuadPart ||
      !SetFilePointerEx(f.Get(), at, nullptr, FILE_BEGIN))
    return false;
  const auto rest = static_cast<std::uint64_t>(size.QuadPart - offset);
  // A remainder above `limit` fails as a whole and is not cut short. Checked before the resize,
  // this also bounds the memory asked for.
  if (rest > limit) return false;
  out.resize(static_cast<std::size_t>(rest));
  DWORD got = 0;
  if (!out.empty() && (!ReadFile(f.Get(), out.data(), static_cast<DWORD>(out.size()), &got, nullptr) || got != out.size()))
    return false;
  return true;
}

win::UniqueBitmap BitmapFromBytes(const std::vector<std::uint8_t>& b) {
  // File header (14 bytes), then an info header of at least 40 bytes, its colour table and masks,
  // then the pixels at the file header's offset.
  if (b.size() < 14 + 40 || b[0] != 'B' || b[1] != 'M') return {};
  const std::uint32_t bits = U32(b, 10), headerSize = U32(b, 14);
  // The old 12-byte info header is refused here, since the code below reads the fields of a
  // 40-byte one.
  if (headerSize < 40 || headerSize > b.size() - 14 || bits > b.size()) return {};
  BITMAPINFOHEADER h;
  std::memcpy(&h, b.data() + 14, sizeof h);
  // A negative height marks rows stored top down. It is widened before the negation because the
  // lowest 32-bit value has no positive counterpart in 32 bits.
  const long long width = h.biWidth, height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
  const bool rle = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
  const bool fields = h.biCompression == BI_BITFIELDS;
  if (width < 1 || width > 32767 || height < 1 || height > 32767 || h.biPlanes != 1) return {};
  if (h.biCompression != BI_RGB && !rle && !fields) return {};
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return {};
  }
  if ((h.biCompression == BI_RLE8 && h.biBitCount != 8) || (h.biCompression == BI_RLE4 && h.biBitCount != 4)) return {};
  // A colour count of 0 means a full table at up to 8 bits per pixel (1 << 8 = 256 entries) and no
  // table above that.
  const std::uint64_t tableEntries = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? 1u << h.biBitCount : 0u);
  // Three 4-byte masks follow a 40-byte header; longer headers hold them inside, so nothing is
  // added.
  const std::uint64_t masks = fields && headerSize == 40 ? 12 : 0;
  const std::uint64_t infoSize = headerSize + masks + 4 * tableEntries;
  // The pixels must start after the headers and the table: for 8 bits with a full table, at 14 +
  // 40 + 1024 = 1078 or later. As `bits` lies within the data, this also keeps the copy of the
  // info block in range.
  if (tableEntries > 256 || 14 + infoSize > bits) return {};
  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so 12
  // bytes.
  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * h.biBitCount + 31) / 32) * 4;
  // The size of run-length data does not follow from the dimensions, so the header's own count is
  // used, and a count of 0 is refused.
  const std::uint64_t pixels = rle ? h.biSizeImage : stride * static_cast<std::uint64_t>(height);
  if (pixels == 0 || pixels > b.size() - bits) return {};
  // The info block, aligned as the system wants it.
  std::vector<std::uint32_t> info(static_cast<std::size_t>((infoSize + 3) / 4));
  std::memcpy(info.data(), b.data() + 14, static_cast<std::size_t>(infoSize));
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  HDC screen = GetDC(nullptr);
  win::UniqueBitmap out(CreateDIBitmap(screen, &bi->bmiHeader, CBM_INIT, b.data() + bits, bi, DIB_RGB_COLORS));
  ReleaseDC(nullptr, screen);
  return out;
}

win::UniqueIcon IconFromBytes(const std::vector<std::uint8_t>& b) {
  if (b.size() < 6 || U16(b, 0) != 0 || U16(b, 2) != 1) return {};
  const std::size_t count = U16(b, 4);
  if (count == 0 || 6 + 16 * count > b.size()) return {};
  // The entry nearest to 32 x 32, the one with more colours when two are as near.
  std::size_t best = 0;
  int bestScore = -1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t e = 6 + 16 * i;
    // A dimension byte of 0 stands for 256.
    const int w = b[e] ? b[e] : 256, h = b[e + 1] ? b[e + 1] : 256;
    // One pixel of distance costs 100, more than a usual depth of up to 32 bits can win back. 32 x
    // 32 scores 100008 at 8 bits and 100032 at 32 bits; 48 x 48 at 32 bits scores 96832. On a tie
    // the earlier entry stays.
    const int score = 100000 - 100 * (std::abs(w - 32) + std::abs(h - 32)) + U16(b, e + 6);
    if (score > bestScore) bestScore = score, best = e;
  }
  const std::uint32_t size = U32(b, best + 8), at = U32(b, best + 12);
  // Compared by subtraction because at + size could wrap around in 32 bits.
  if (size == 0 || at > b.size() || size > b.size() - at) return {};
  // The image bytes are given to the system as they stand; it reads no more than `size` of them.
  std::vector<std::uint8_t> image(b.begin() + at, b.begin() + at + size);
  return win::UniqueIcon(CreateIconFromResourceEx(image.data(), size, TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR | LR_DEFAULTSIZE));
}

win::UniqueIcon ProgramIcon(int size) {
  // The first icon group of the program, whatever its name.
  char name[256] = {};
  EnumResourceNamesA(
      Self(), MAKEINTRESOURCEA(14),
      [](HMODULE, LPCSTR, LPSTR found, LONG_PTR out) -> BOOL {
        auto* buf = reinterpret_cast<char*>(out);
        // A numbered resource is written as "#1", a form LoadImage accepts as a name. The name is
        // copied since the pointer is good only during the callback.
        if (IS_INTRESOURCE(found)) std::snprintf(buf, 256, "#%u", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(found)));
        else lstrcpynA(buf, found, 256);
        // Stops the enumeration after the first group.
        return FALSE;
      },
      reinterpret_cast<LONG_PTR>(name));
  if (!name[0]) return {};
  return win::UniqueIcon(
      static_cast<HICON>(LoadImageA(Self(), name, IMAGE_ICON, size, size, size ? 0 : LR_DEFAULTSIZE)));
}

win::UniqueBitmap IconToBitmap(const std::string& file, int index, int size) {
  win::UniqueIcon icon = ExtractedIcon(file, index, size < 32);
  if (!icon) return {};
  HDC screen = GetDC(nullptr);
  win::UniqueBitmap out(CreateCompatibleBitmap(screen, size, size));
  win::UniqueMemoryDC dc(CreateCompatibleDC(screen));
  ReleaseDC(nullptr, screen);
  if (!out || !dc) return {};
  // Declared after `dc`, so it is destroyed before the device context it refers to.
  win::SelectObjectRestorer keep(dc.Get(), out.Get());
  win::UniqueBrush marker(CreateSolidBrush(kImageMarker));
  RECT all{0, 0, size, size};
  FillRect(dc.Get(), &all, marker.Get());
  DrawIconEx(dc.Get(), 0, 0, icon.Get(), size, size, 0, nullptr, DI_NORMAL);
  // Set last, because the icon may have painted over the corner.
  SetPixel(dc.Get(), 0, size - 1, kImageMarker);
  return out;
}

PictureLoad LoadBitmapSource(const std::string& source, LoadedPicture& out) {
  const dialogs::ImageRef ref = dialogs::ParseImageRef(source);
  if (ref.resource) {
    if (ref.extension == ".ICO" || ref.name == "$MAIN") {
      // A missing icon resource: no icon, and no error.
      out.icon = ref.name == "$MAIN" ? ProgramIcon()
                                     : win::UniqueIcon(static_cast<HICON>(
                                           LoadImageA(Self(), ref.name.c_str(), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
      return PictureLoad::Loaded;
    }
    out.bitmap = ResourceBitmap(ref.name);
    return out.bitmap ? PictureLoad::Loaded : PictureLoad::NoResource;
  }
  if (!Exists(ref.name)) return PictureLoad::NotFound;
  if (IsIconFile(ref)) {
    out.icon = ExtractedIcon(ref.name, ref.index);
    return out.icon ? PictureLoad::Loaded : PictureLoad::Unreadable;
  }
  std::vector<std::uint8_t> bytes;
  // For a file that is not an icon file, ref.index is a byte offset, not an icon number.
  if (!ReadFileFrom(ref.name, ref.index, kPictureLimit, bytes)) return PictureLoad::Unreadable;
  if ((out.bitmap = BitmapFromBytes(bytes))) return PictureLoad::Loaded;
  out.icon = IconFromBytes(bytes);
  return out.icon ? PictureLoad::Loaded : PictureLoad::Unreadable;
}

PictureLoad LoadGlyphSource(const std::string& source, win::UniqueBitmap& out) {
  const dialogs::ImageRef ref = dialogs::ParseImageRef(source);
  if (ref.resource) {
    out = ResourceBitmap(ref.name);
    return out ? PictureLoad::Loaded : PictureLoad::NoResource;
  }
  if (!Exists(ref.name)) return PictureLoad::NotFound;
  if (IsIconFile(ref)) {
    out = IconToBitmap(ref.name, ref.index, 32);
  } else {
    std::vector<std::uint8_t> bytes;
    if (ReadFileFrom(ref.name, ref.index, kPictureLimit, bytes)) out = BitmapFromBytes(bytes);
  }
  return out ? PictureLoad::Loaded : PictureLoad::Unreadable;
}

PictureLoad LoadIconSource(const std::string& source, win::UniqueIcon& out) {
  const dialogs::ImageRef ref = dialogs::ParseImageRef(source);
  if (ref.resource) {
    out.Reset(static_cast<HICON>(LoadImageA(Self(), ref.name.c_str(), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
    return PictureLoad::Loaded;
  }
  if (!Exists(ref.name)) return PictureLoad::NotFound;
  if (IsIconFile(ref)) {
    out = ExtractedIcon(ref.name, ref.index);
  } else {
    std::vector<std::uint8_t> bytes;
    if (ReadFileFrom(ref.name, ref.index, kPictureLimit, bytes)) out = IconFromBytes(bytes);
  }
  return out ? PictureLoad::Loaded : PictureLoad::Unreadable;
}

// `index` picks the icon of an icon file; the number inside the source is not used. A .BMP is read
// from byte 0, and files of other kinds are not opened, so they end at DEFAULT.
win::UniqueBitmap LoadItemImage(const std::string& source, int index, int size) {
  const dialogs::ImageRef ref = dialogs::ParseImageRef(source);
  win::UniqueBitmap b;
  if (ref.resource) {
    b = ResourceBitmap(ref.name);
  } else if (Exists(ref.name)) {
    if (IsIconFile(ref)) {
      b = IconToBitmap(ref.name, index, size);
    } else if (ref.extension == ".BMP") {
      std::vector<std::uint8_t> bytes;
      if (ReadFileFrom(ref.name, 0, kPictureLimit, bytes)) b = BitmapFromBytes(bytes);
    }
  }
  if (!b) b = ResourceBitmap("DEFAULT");
  return b ? Square(std::move(b), size) : win::UniqueBitmap();
}

}  // namespace taluma
