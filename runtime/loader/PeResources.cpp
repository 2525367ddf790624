/*
 * Reads a Windows program image held in memory, changes its resource tree and builds a new image
 * with the tree in the last section. Image gives bounds-checked access to the bytes, TreeReader
 * turns the resource directory into nested sorted levels, and TreeWriter flattens them into one
 * blob tied to a given address. SetResources needs its order: strip the signature, read the tree,
 * apply the entries, choose the section, write the blob, patch the headers, and sum the checksum
 * last. A BadImage thrown on the way ends in SetResources as an error text and in GetResource as
 * an empty result.
 */
#include "loader/PeResources.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace taluma {
namespace {

// Offsets in the PE format.
constexpr std::size_t kDirResource = 2;
constexpr std::size_t kDirSecurity = 4;
constexpr std::size_t kSectionHeaderSize = 40;
// The top bit has two uses: in an entry's first field it marks a name string, in its second field
// a subdirectory. The other 31 bits are then an offset from the start of the tree.
constexpr std::uint32_t kSubdirFlag = 0x80000000u;
constexpr std::uint32_t kSectionFlags = 0x40000040u;  // initialised data, readable
constexpr std::uint16_t kLangNeutral = 0;

// Thrown for unusable input. The public functions catch this type alone, so other exceptions, such
// as a failed allocation, pass through to the caller.
struct BadImage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Rounds up to a multiple: 513 with alignment 512 gives 1024, and 512 stays 512. An alignment of 0
// leaves the value as it is, which avoids a division by zero.
std::uint32_t AlignUp(std::uint32_t v, std::uint32_t a) { return a ? (v + a - 1) / a * a : v; }

class Image {
 public:
  explicit Image(std::vector<std::uint8_t> bytes) : b_(std::move(bytes)) { Parse(); }

  std::uint16_t U16(std::size_t off) const {
    Need(off, 2);
    return static_cast<std::uint16_t>(b_[off] | (b_[off + 1] << 8));
  }
  std::uint32_t U32(std::size_t off) const {
    Need(off, 4);
    return std::uint32_t{b_[off]} | (std::uint32_t{b_[off + 1]} << 8) | (std::uint32_t{b_[off + 2]} << 16) |
           (std::uint32_t{b_[off + 3]} << 24);
  }
  void Put16(std::size_t off, std::uint16_t v) {
    Need(off, 2);
    b_[off] = static_cast<std::uint8_t>(v);
    b_[off + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void Put32(std::size_t off, std::uint32_t v) {
    Need(off, 4);
    for (int i = 0; i < 4; ++i) b_[off + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  }

  struct Section {
    std::size_t headerOffset;
    std::uint32_t virtualSize, virtualAddress, rawSize, rawPointer;
  };

  // Reads the headers anew on each call and returns copies, so a list taken earlier does not
  // follow later changes to the bytes. h is kept to let a caller patch the header itself.
  std::vector<Section> Sections() const {
    std::vector<Section> out;
    for (std::size_t i = 0; i < sectionCount_; ++i) {
      const std::size_t h = sectionTable_ + i * kSectionHeaderSize;
      out.push_back({h, U32(h + 8), U32(h + 12), U32(h + 16), U32(h + 20)});
    }
    return out;
  }

  // File offset of `size` bytes at an RVA, from the section that maps them.
  std::size_t RvaToOffset(std::uint32_t rva, std::uint32_t size) const {
    for (const Section& s : Sections()) {
      const std::uint64_t start = s.virtualAddress;
      // Only the part backed by file bytes counts: with a virtual size of 0x1000 and a raw size of
      // 0x200, the end is start + 0x200. The 64-bit type keeps the sums from wrapping near the top
      // of the address range.
      const std::uint64_t end = start + std::min(s.rawSize, std::max(s.virtualSize, s.rawSize));
      if (rva >= start && std::uint64_t{rva} + size <= end) {
        const std::size_t off = s.rawPointer + (rva - s.virtualAddress);
        Need(off, size);
        return off;
      }
    }
    throw BadImage("resource data outside the image's sections");
  }

  // Gives the file offset of the 8-byte directory slot (address, then size), not its contents. The
  // image states how many slots it has, so an index beyond that count is refused.
  std::size_t DataDir(std::size_t index) const {
    if (index >= dirCount_) throw BadImage("the image has no such data directory");
    return dataDirs_ + index * 8;
  }

  std::vector<std::uint8_t>& Bytes() { return b_; }
  const std::vector<std::uint8_t>& Bytes() const { return b_; }
  // File offsets and counts that Parse reads once. Put16, Put32 and changes through Bytes() do not
  // refresh them, so sectionCount_ still holds the old count after a new one has been written to
  // the header.
  std::size_t sectionTable_ = 0, sectionCount_ = 0, optional_ = 0, dataDirs_ = 0, dirCount_ = 0, coff_ = 0;
  std::uint32_t sectionAlign_ = 0, fileAlign_ = 0, sizeOfHeaders_ = 0;

  void Need(std::size_t off, std::size_t n) const {
    // Compared by subtraction, because off + n could wrap around and pass; the first test makes
    // sure that b_.size() - off does not go below zero.
    if (off > b_.size() || n > b_.size() - off) throw BadImage("truncated program image");
  }

 private:
  void Parse() {
    if (b_.size() < 0x40 || b_[0] != 'M' || b_[1] != 'Z') throw BadImage("not a Windows program (no MZ header)");
    const std::size_t pe = U32(0x3C);
    Need(pe, 4);
    if (std::memcmp(&b_[pe], "PE\0\0", 4) != 0) throw BadImage("not a Windows program (no PE header)");
    // The 4-byte signature is followed by the 20-byte file header, and that by the optional
    // header.
    coff_ = pe + 4;
    sectionCount_ = U16(coff_ + 2);
    optional_ = coff_ + 20;
    const std::uint16_t magic = U16(optional_);
    if (magic != 0x10b && magic != 0x20b) throw BadImage("unknown optional header");
    // The 64-bit format (0x20b) has wider fields, which move the directory count from offset 92 to
    // 108 and the directories from 96 to 112. The three fields read next sit at the same offsets
    // in both formats.
    const bool plus = magic == 0x20b;
    sectionAlign_ = U32(optional_ + 32);
    fileAlign_ = U32(optional_ + 36);
    sizeOfHeaders_ = U32(optional_ + 60);
    dirCount_ = U32(optional_ + (plus ? 108 : 92));
    dataDirs_ = optional_ + (plus ? 112 : 96);
    // The section table starts right after the optional header, whose size the file header gives;
    // it is not a fixed distance.
    sectionTable_ = optional_ + U16(coff_ + 16);
    Need(sectionTable_, sectionCount_ * kSectionHeaderSize);
  }

  std::vector<std::uint8_t> b_;
};

// The resource tree: type -> name -> language -> data.
using ResId = ResourceKey;
bool operator==(const ResId& a, const ResId& b) { return a.isName == b.isName && a.id == b.id && a.name == b.name; }
// The loader searches names (upper-case) before ids, each in ascending order.
bool operator<(const ResId& a, const ResId& b) {
  if (a.isName != b.isName) return a.isName;
  return a.isName ? a.name < b.name : a.id < b.id;
}

struct Leaf {
  std::vector<std::uint8_t> data;
  std::uint32_t codePage = 0;
};
template <class Child>
struct Level {
  std::vector<std::pair<ResId, Child>> entries;
  // Finds the entry or inserts an empty one in sorted place. An insertion moves other entries, so
  // a reference obtained earlier from the same level must not be used after it; references are
  // held here only while deeper levels change.
  Child& At(const ResId& id) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == id; });
    if (it == entries.end()) {
      entries.push_back({id, Child{}});
      std::sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
      // Sorting has moved the new entry, so it has to be looked up again.
      it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == id; });
    }
    return it->second;
  }
};
using LangLevel = Level<Leaf>;
using NameLevel = Level<LangLevel>;
using TypeLevel = Level<NameLevel>;

ResId NameId(const std::string& s) {
  ResId id;
  id.isName = true;
  // Each byte becomes one 16-bit unit. The cast to unsigned char is required, as toupper is
  // undefined for negative values other than EOF.
  for (char c : s) id.name += static_cast<char16_t>(std::toupper(static_cast<unsigned char>(c)));
  return id;
}

class TreeReader {
 public:
  TreeReader(const Image& image, std::uint32_t rva, std::uint32_t size)
      : image_(image), base_(image.RvaToOffset(rva, size)), size_(size) {}

  TypeLevel Read() {
    TypeLevel types;
    ForEach(0, 0, [&](const ResId& typeId, std::uint32_t typeDir) {
      NameLevel& names = types.At(typeId);
      ForEach(typeDir, 1, [&](const ResId& nameId, std::uint32_t nameDir) {
        LangLevel& langs = names.At(nameId);
        ForEach(nameDir, 2, [&](const ResId& langId, std::uint32_t dataEntry) {
          Leaf& leaf = langs.At(langId);
          // A data entry holds an RVA, unlike the directory offsets, which count from the start of
          // the tree. It therefore goes through the section table, and the data may lie outside
          // the tree's stated size.
          const std::uint32_t rva = U32(dataEntry), len = U32(dataEntry + 4);
          leaf.codePage = U32(dataEntry + 8);
          const std::size_t off = image_.RvaToOffset(rva, len);
          leaf.data.assign(image_.Bytes().begin() + static_cast<std::ptrdiff_t>(off),
                           image_.Bytes().begin() + static_cast<std::ptrdiff_t>(off + len));
        });
      });
    });
    return types;
  }

 private:
  std::uint32_t U32(std::uint32_t off) const {
    // Checked against the tree's stated size, which is tighter than the file-wide check in Image.
    // Subtracting after the first test keeps the sum from wrapping.
    if (off > size_ || size_ - off < 4) throw BadImage("resource directory out of bounds");
    return image_.U32(base_ + off);
  }
  std::uint16_t U16(std::uint32_t off) const {
    if (off > size_ || size_ - off < 2) throw BadImage("resource directory out of bounds");
    return image_.U16(base_ + off);
  }

  template <class F>
  void ForEach(std::uint32_t dir, int depth, F&& f) {
    // Named entries come first, then ids, each counted in its own field; both kinds are read in
    // one loop. Entries of 8 bytes follow the 16-byte header, so entry 2 of a directory at 0 lies
    // at 32.
    const std::uint32_t count = std::uint32_t{U16(dir + 12)} + U16(dir + 14);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t entry = dir + 16 + i * 8;
      const std::uint32_t nameField = U32(entry), target = U32(entry + 4);
      ResId id;
      if (nameField & kSubdirFlag) {
        const std::uint32_t s = nameField & ~kSubdirFlag;
        id.isName = true;
        // A name is a count of 16-bit units followed by the units, with no terminator.
        const std::uint16_t len = U16(s);
        for (std::uint32_t k = 0; k < len; ++k) id.name += static_cast<char16_t>(U16(s + 2 + 2 * k));
      } else {
        id.id = static_cast<std::uint16_t>(nameField);
      }
      const bool subdir = (target & kSubdirFlag) != 0;
      // Exactly three levels are accepted: depths 0 and 1 must lead to a directory, depth 2 to a
      // data entry. This also bounds the recursion when a directory's entry points back to itself.
      if (subdir != (depth < 2)) throw BadImage("resource directory has an unexpected shape");
      f(id, target & ~kSubdirFlag);
    }
  }

  const Image& image_;
  std::size_t base_;
  std::uint32_t size_;
};

// Lays the tree out: all directories, then the data entries, the name strings, and the data.
class TreeWriter {
 public:
  std::vector<std::uint8_t> Write(const TypeLevel& types, std::uint32_t sectionRva) {
    // First pass: only sizes are summed, so that the start of each area is known before anything
    // is written.
    std::uint32_t dirBytes = DirSize(types.entries.size()), leaves = 0, strings = 0;
    for (const auto& [typeId, names] : types.entries) {
      strings += StringSize(typeId);
      dirBytes += DirSize(names.entries.size());
      for (const auto& [nameId, langs] : names.entries) {
        strings += StringSize(nameId);
        dirBytes += DirSize(langs.entries.size());
        leaves += static_cast<std::uint32_t>(langs.entries.size());
      }
    }
    // One resource with numeric type and name and 5 data bytes has three directories of 24 bytes:
    // data entries start at 72, strings and data at 88, and the total is 96.
    std::uint32_t dirPos = 0, leafPos = dirBytes, strPos = dirBytes + leaves * 16;
    std::uint32_t dataPos = AlignUp(strPos + strings, 8);
    std::uint32_t total = dataPos;
    for (const auto& [typeId, names] : types.entries)
      for (const auto& [nameId, langs] : names.entries)
        for (const auto& [langId, leaf] : langs.entries) total = AlignUp(total + Size(leaf.data), 8);
    // Put16 and Put32 below do not check bounds, so the second pass must use just the space
    // counted above. The zero fill also supplies the padding and the directory fields that are not
    // set.
    out_.assign(total, 0);

    // Claims room for the directory and its entries and writes only the two counts; the caller
    // fills in the entries as the children get their places.
    auto writeDir = [&](std::size_t named, std::size_t ids) {
      const std::uint32_t at = dirPos;
      Put16(at + 12, static_cast<std::uint16_t>(named));
      Put16(at + 14, static_cast<std::uint16_t>(ids));
      dirPos += DirSize(named + ids);
      return at;
    };
    // Each call for a name writes its string and uses up string space, so it may be made only once
    // for each counted name.
    auto nameField = [&](const ResId& id) -> std::uint32_t {
      if (!id.isName) return id.id;
      const std::uint32_t at = strPos;
      Put16(at, static_cast<std::uint16_t>(id.name.size()));
      for (std::size_t k = 0; k < id.name.size(); ++k) Put16(at + 2 + 2 * static_cast<std::uint32_t>(k), id.name[k]);
      strPos += StringSize(id);
      return at | kSubdirFlag;
    };

    // Directories breadth-first would need a queue; depth-first works as well, since every offset
    // is known the moment its directory is placed.
    const std::uint32_t root = writeDir(Named(types), types.entries.size() - Named(types));
    for (std::size_t t = 0; t < types.entries.size(); ++t) {
      const auto& [typeId, names] = types.entries[t];
      const std::uint32_t typeDir = writeDir(Named(names), names.entries.size() - Named(names));
      Put32(root + 16 + 8 * static_cast<std::uint32_t>(t), nameField(typeId));
      Put32(root + 20 + 8 * static_cast<std::uint32_t>(t), typeDir | kSubdirFlag);
      for (std::size_t n = 0; n < names.entries.size(); ++n) {
        const auto& [nameId, langs] = names.entries[n];
        const std::uint32_t nameDir = writeDir(Named(langs), langs.entries.size() - Named(langs));
        Put32(typeDir + 16 + 8 * static_cast<std::uint32_t>(n), nameField(nameId));
        Put32(typeDir + 20 + 8 * static_cast<std::uint32_t>(n), nameDir | kSubdirFlag);
        for (std::size_t l = 0; l < langs.entries.size(); ++l) {
          const auto& [langId, leaf] = langs.entries[l];
          Put32(nameDir + 16 + 8 * static_cast<std::uint32_t>(l), nameField(langId));
          // No subdirectory flag here: the third level points to a data entry, as TreeReader
          // expects.
          Put32(nameDir + 20 + 8 * static_cast<std::uint32_t>(l), leafPos);
          // The address is absolute within the image, so the finished blob is valid only at the
          // sectionRva it was written for.
          Put32(leafPos, sectionRva + dataPos);
          Put32(leafPos + 4, Size(leaf.data));
          Put32(leafPos + 8, leaf.codePage);
          leafPos += 16;
          std::copy(leaf.data.begin(), leaf.data.end(), out_.begin() + dataPos);
          dataPos = AlignUp(dataPos + Size(leaf.data), 8);
        }
      }
    }
    // A member is not moved implicitly on return. The writer is left without its buffer.
    return std::move(out_);
  }

 private:
  static std::uint32_t DirSize(std::size_t entries) { return 16 + 8 * static_cast<std::uint32_t>(entries); }
  static std::uint32_t StringSize(const ResId& id) {
    // The count and the units, padded to 4 bytes: three characters take 8 bytes, four take 10 and
    // are rounded up to 12.
    return id.isName ? AlignUp(2 + 2 * static_cast<std::uint32_t>(id.name.size()), 4) : 0;
  }
  static std::uint32_t Size(const std::vector<std::uint8_t>& v) { return static_cast<std::uint32_t>(v.size()); }
  template <class L>
  static std::size_t Named(const L& level) {
    return static_cast<std::size_t>(
        std::count_if(level.entries.begin(), level.entries.end(), [](const auto& e) { return e.first.isName; }));
  }
  void Put16(std::uint32_t at, std::uint16_t v) {
    out_[at] = static_cast<std::uint8_t>(v);
    out_[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  void Put32(std::uint32_t at, std::uint32_t v) {
    for (std::uint32_t i = 0; i < 4; ++i) out_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }

  std::vector<std::uint8_t> out_;
};

TypeLevel ReadTree(const Image& image) {
  const std::size_t dir = image.DataDir(kDirResource);
  const std::uint32_t rva = image.U32(dir), size = image.U32(dir + 4);
  // A program without resources gives an empty tree, to which SetResources can add entries like
  // any other.
  if (rva == 0 || size == 0) return {};
  return TreeReader(image, rva, size).Read();
}

// The standard image checksum: 16-bit ones'-complement style sum plus the file length.
std::uint32_t Checksum(const std::vector<std::uint8_t>& b, std::size_t checksumOffset) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < b.size(); i += 2) {
    // The checksum field does not count towards its own sum. It is skipped as two 16-bit words,
    // which works because the offset is even.
    if (i == checksumOffset || i == checksumOffset + 2) continue;
    const std::uint32_t word = b[i] | (i + 1 < b.size() ? std::uint32_t{b[i + 1]} << 8 : 0u);
    sum += word;
    // Carries are folded back into the low 16 bits: 0xFFFF + 2 = 0x10001 becomes 2.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + b.size());
}

}  // namespace

BindResult SetResource(std::span<const std::uint8_t> original, const std::string& type, const std::string& name,
                       std::span<const std::uint8_t> data) {
  // The neutral language is 0 and sorts before the other language numbers, so GetResource, which
  // takes the first language, prefers this copy. Copies in other languages stay in the tree.
  return SetResources(original, {ResourceEntry{NameId(type), NameId(name), kLangNeutral, {data.begin(), data.end()}}});
}

ResourceKey KeyFromText(const std::string& text) {
  if (text.empty()) return {};
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // The length is tested first, so stoul cannot meet a number too large for it. "10" gives id
    // 10, while "0", "65536" and "123456" are refused.
    if (text.size() > 5 || std::stoul(text) > 0xFFFF || std::stoul(text) == 0) return {};
    return ResourceKey{false, static_cast<std::uint16_t>(std::stoul(text)), {}};
  }
  return NameId(text);
}

bool IsValidKey(const ResourceKey& key) { return key.isName ? !key.name.empty() : key.id != 0; }

// Walks the entries one after another. On a bad entry it sets the error and stops; the entries
// read before it stay in the result.
ResFileResult ReadResFile(std::span<const std::uint8_t> b) {
  ResFileResult result;
  auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); };
  auto u32 = [&](std::size_t at) { return std::uint32_t{u16(at)} | (std::uint32_t{u16(at + 2)} << 16); };
  std::size_t at = 0;
  while (at < b.size()) {
    if (b.size() - at < 32) {
      result.error = "not a compiled resource file (truncated entry)";
      return result;
    }
    const std::uint32_t dataSize = u32(at), headerSize = u32(at + 4);
    // The order matters: once headerSize is known to fit, the subtraction for dataSize cannot
    // wrap. 32 bytes is the smallest header: two sizes, two numeric keys of 4 bytes and 16 fixed
    // bytes.
    if (headerSize < 32 || headerSize > b.size() - at || dataSize > b.size() - at - headerSize) {
      result.error = "not a compiled resource file (bad sizes)";
      return result;
    }
    const std::size_t end = at + headerSize;
    std::size_t p = at + 8;
    // A type or name: 0xFFFF and a number, or a NUL-terminated UTF-16 text.
    auto readKey = [&](ResourceKey& key) {
      if (p + 2 > end) return false;
      if (u16(p) == 0xFFFF) {
        if (p + 4 > end) return false;
        key = ResourceKey{false, u16(p + 2), {}};
        p += 4;
        return true;
      }
      key = ResourceKey{true, 0, {}};
      for (; p + 2 <= end && u16(p) != 0; p += 2) key.name += static_cast<char16_t>(u16(p));
      // Steps over the terminator. If the text ran to the end of the header without one, p now
      // lies past the end and the key is refused.
      p += 2;
      return p <= end;
    };
    ResourceEntry entry;
    if (!readKey(entry.type) || !readKey(entry.name)) {
      result.error = "not a compiled resource file (bad header)";
      return result;
    }
    // The fixed fields start at a multiple of 4. With an entry at 32, a numeric type and the name
    // "AB", p goes 40, 44, 50 and is rounded up to 52.
    p = (p + 3) & ~std::size_t{3};
    if (p + 16 > end) {
      result.error = "not a compiled resource file (short header)";
      return result;
    }
    entry.language = u16(p + 6);
    // The file starts with an empty entry (type 0) that marks the format.
    if (!(entry.type.isName == false && entry.type.id == 0)) {
      entry.data.assign(b.begin() + static_cast<std::ptrdiff_t>(end),
                        b.begin() + static_cast<std::ptrdiff_t>(end + dataSize));
      result.entries.push_back(std::move(entry));
    }
    // Entries are padded to 4 bytes. If the last one lacks its padding, at lands past the end and
    // the loop just stops.
    at = (end + dataSize + 3) & ~std::size_t{3};
  }
  return result;
}

BindResult SetResources(std::span<const std::uint8_t> original, const std::vector<ResourceEntry>& entries,
                        Signature signature) {
  BindResult result;
  try {
    // All work is done on a copy, and result.image is filled only at the very end, so an error
    // leaves it without a half-changed program.
    Image image(std::vector<std::uint8_t>(original.begin(), original.end()));
    const std::size_t security = image.DataDir(kDirSecurity);
    if (image.U32(security) != 0 || image.U32(security + 4) != 0) {
      if (signature == Signature::Refuse) throw BadImage("the program is signed; bind into an unsigned copy");
      // The certificates are the file's tail (their entry holds a file offset, not an address).
      const std::uint32_t at = image.U32(security);
      if (at < image.sizeOfHeaders_ || at > image.Bytes().size()) throw BadImage("the signature is out of place");
      // Cut before the section is chosen, because the reuse test below compares the last section's
      // end with the file's length.
      image.Bytes().resize(at);
      image.Put32(security, 0);
      image.Put32(security + 4, 0);
    }

    TypeLevel tree = ReadTree(image);
    for (const ResourceEntry& e : entries) {
      if (!IsValidKey(e.type) || !IsValidKey(e.name)) throw BadImage("a resource needs a type and a name");
      // Removes the name in all its languages; a resource that is not there is no error. Types
      // left without names are dropped, so no empty type directory gets written.
      if (e.remove) {
        for (auto& [typeId, names] : tree.entries)
          if (typeId == e.type)
            std::erase_if(names.entries, [&](const auto& n) { return n.first == e.name; });
        std::erase_if(tree.entries, [](const auto& t) { return t.second.entries.empty(); });
        continue;
      }
      // Creates the levels that are missing, or finds the existing leaf, whose data is then
      // replaced. When two entries have the same key, the later one wins.
      Leaf& leaf = tree.At(e.type).At(e.name).At(ResId{false, e.language, {}});
      leaf.data = e.data;
      leaf.codePage = 0;
    }

    auto sections = image.Sections();
    if (sections.empty()) throw BadImage("the program has no sections");
    // Ascending addresses guarantee that the last header is also the highest section, so an
    // address beyond it overlaps no other.
    for (std::size_t i = 1; i < sections.size(); ++i)
      if (sections[i].virtualAddress <= sections[i - 1].virtualAddress)
        throw BadImage("sections are not in address order");
    std::vector<std::uint8_t>& bytes = image.Bytes();

    // A tree that talpack put there before fills the last section up to the end of the file: that
    // section is rewritten rather than another one added.
    const Image::Section& last = sections.back();
    const std::size_t resDir = image.DataDir(kDirResource);
    const bool reuse = image.U32(resDir) == last.virtualAddress && last.rawSize > 0 &&
                       std::size_t{last.rawPointer} + last.rawSize == bytes.size();
    std::size_t count = image.sectionCount_;
    std::uint32_t rva;
    if (reuse) {
      rva = last.virtualAddress;
      // The old tree's bytes can go because ReadTree has already copied the data. The count drops
      // by one so that the new header takes the old one's slot.
      bytes.resize(last.rawPointer);
      --count;
    } else {
      // The first aligned address past the section: 0x5000 with sizes 0x1234 and 0x1400 ends at
      // 0x6400, which becomes 0x7000 with an alignment of 0x1000.
      rva = AlignUp(last.virtualAddress + std::max(last.virtualSize, last.rawSize), image.sectionAlign_);
    }

    // The system's resource-update calls look for the first section named .rsrc and rewrite that
    // one: the compiler's own, which no longer holds the tree, would get the update while the loader
    // kept reading ours. The old section keeps its bytes under another name.
    if (!reuse)
      for (const auto& s : sections)
        if (std::memcmp(&bytes[s.headerOffset], ".rsrc\0", 6) == 0) std::memcpy(&bytes[s.headerOffset], ".oldrsrc", 8);

    const std::size_t header = image.sectionTable_ + count * kSectionHeaderSize;
    // Finds where the header area ends, since the new header must fit before the first section's
    // data. Sections without file data are passed over, as their raw pointer marks no place in the
    // file.
    std::size_t firstRaw = image.sizeOfHeaders_;
    for (const auto& s : sections)
      if (s.rawSize > 0) firstRaw = std::min<std::size_t>(firstRaw, s.rawPointer);
    if (header + kSectionHeaderSize > firstRaw) throw BadImage("no room for another section header");

    // The address has to be settled before this call, because it is written into the data entries.
    const std::vector<std::uint8_t> blob = TreeWriter().Write(tree, rva);
    const auto blobSize = static_cast<std::uint32_t>(blob.size());
    // The file is padded first, then the blob is padded too: a file of 0x2345 bytes with alignment
    // 0x200 puts it at 0x2400, and a blob of 0x123 bytes takes up 0x200.
    const std::uint32_t raw = AlignUp(static_cast<std::uint32_t>(bytes.size()), image.fileAlign_);
    const std::uint32_t rawSize = AlignUp(blobSize, image.fileAlign_);
    bytes.resize(raw, 0);
    bytes.insert(bytes.end(), blob.begin(), blob.end());
    bytes.resize(std::size_t{raw} + rawSize, 0);

    // Clears the old header when a section is reused, and leaves the fields not set below at zero.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(header),
              bytes.begin() + static_cast<std::ptrdiff_t>(header + kSectionHeaderSize), 0);
    std::memcpy(&bytes[header], ".rsrc", 5);
    // The virtual size is the blob's exact length; the raw size at offset 16 includes the file
    // padding.
    image.Put32(header + 8, blobSize);
    image.Put32(header + 12, rva);
    image.Put32(header + 16, rawSize);
    image.Put32(header + 20, raw);
    image.Put32(header + 36, kSectionFlags);
    // With five sections, reuse has lowered count to 4 and five are written back; otherwise the
    // result is six.
    image.Put16(image.coff_ + 2, static_cast<std::uint16_t>(count + 1));

    image.Put32(resDir, rva);
    image.Put32(resDir + 4, blobSize);
    image.Put32(image.optional_ + 56, AlignUp(rva + blobSize, image.sectionAlign_));  // SizeOfImage
    const std::size_t checksum = image.optional_ + 64;
    image.Put32(checksum, 0);
    // Must be the last change to the bytes, since the sum covers the headers patched above as well
    // as the new section.
    image.Put32(checksum, Checksum(bytes, checksum));
    result.image = std::move(bytes);
  } catch (const BadImage& e) {
    result.error = e.what();
  }
  return result;
}

// An empty result can mean a bad image, a missing resource or one that holds no bytes; only found
// tells the last case from the others.
std::vector<std::uint8_t> GetResource(std::span<const std::uint8_t> original, const std::string& type,
                                      const std::string& name, bool* found) {
  if (found) *found = false;
  try {
    const Image image(std::vector<std::uint8_t>(original.begin(), original.end()));
    TypeLevel tree = ReadTree(image);
    for (auto& [typeId, names] : tree.entries) {
      if (!(typeId == NameId(type))) continue;
      for (auto& [nameId, langs] : names.entries) {
        if (!(nameId == NameId(name)) || langs.entries.empty()) continue;
        if (found) *found = true;
        // Languages are sorted, so this is the one with the lowest number unless a language has a
        // name.
        return langs.entries.front().second.data;
      }
    }
  } catch (const BadImage&) {
  }
  return {};
}

}  // namespace taluma
