/*
 * Turns the bytes of a RIFF animated cursor into a header, rates and icon images, and steps
 * through the frames by counting ticks. Parse walks the chunks front to back with one Reader whose
 * failure is sticky, so several reads can run before a single Ok() check. Frames gathered before a
 * failure stay in the result beside the error text. AniPlayer keeps only a pointer to the rate
 * table, so Reset must come before Tick can do anything, and the table must outlive its use.
 */
#include "AniFile.h"

#include <algorithm>
#include <cstring>

namespace taluma::controls {
namespace {

// Reads little-endian values and stops (failed) at the end instead of reading past it.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& b) : b_(b) {}
  bool Skip(std::size_t n) {
    // Comparing n with the bytes left, rather than pos_ + n with the size, cannot wrap around for
    // a huge n, because pos_ never passes the end.
    if (n > b_.size() - pos_) return Fail();
    pos_ += n;
    return true;
  }
  bool Bytes(std::size_t n, std::vector<std::uint8_t>& out) {
    if (n > b_.size() - pos_) return Fail();
    out.assign(b_.begin() + static_cast<std::ptrdiff_t>(pos_), b_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return true;
  }
  std::uint32_t U32() {
    if (4 > b_.size() - pos_) return Fail(), 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | b_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
    return v;
  }
  // A chunk header: the identifier without trailing blanks, and the data size.
  bool Chunk(std::string& id, std::uint32_t& size) {
    // All eight bytes are checked first, so U32 below cannot fail. On failure id and size keep
    // their old values, which is why Parse tests Ok() together with id.
    if (8 > b_.size() - pos_) return Fail();
    id.assign(reinterpret_cast<const char*>(&b_[pos_]), 4);
    while (!id.empty() && (id.back() == ' ' || id.back() == '\0')) id.pop_back();
    pos_ += 4;
    size = U32();
    return true;
  }
  bool Ok() const { return ok_; }

 private:
  bool Fail() {
    ok_ = false;
    pos_ = b_.size();
    return false;
  }
  const std::vector<std::uint8_t>& b_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

std::uint32_t Even(std::uint32_t n) { return n + (n & 1); }

}  // namespace

AniFile AniFile::Parse(const std::vector<std::uint8_t>& bytes) {
  AniFile f;
  Reader r(bytes);
  std::string id;
  std::uint32_t size = 0;
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
    f.error = "not a RIFF file";
    return f;
  }
  r.Skip(12);
  r.Chunk(id, size);
  if (id != "anih") {
    // An information list first: its type, then up to two items before the header.
    r.Skip(4);
    r.Chunk(id, size);
    if (id != "anih") {
      r.Skip(Even(size));
      r.Chunk(id, size);
      r.Skip(Even(size));
      r.Chunk(id, size);
    }
  }
  AniHeader& h = f.header;
  for (std::uint32_t* field : {&h.size, &h.frames, &h.steps, &h.width, &h.height, &h.bitCount, &h.planes, &h.rate, &h.flags})
    *field = r.U32();
  if (!r.Ok()) {
    f.error = "no animation header";
    return f;
  }
  f.rates.fill(h.rate);
  r.Chunk(id, size);
  if (r.Ok() && id == "rate") {
    for (std::uint32_t i = 0; i < size / 4; ++i) {
      // Values past the table's 81 slots are still read, so that the cursor ends up on the next
      // chunk.
      const std::uint32_t v = r.U32();
      if (i < f.rates.size()) f.rates[i] = v;
    }
    r.Chunk(id, size);
  }
  if (r.Ok() && id == "seq") {
    for (std::uint32_t i = 0; i < size / 4 && r.Ok(); ++i) f.sequence.push_back(r.U32());
    r.Chunk(id, size);
  }
  if (!r.Ok() || id != "LIST") {
    f.error = "no frame list";
    return f;
  }
  r.Skip(4);
  const std::uint32_t count = std::min<std::uint32_t>(h.frames, kMaxAniFrames);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!r.Chunk(id, size)) break;
    // Smaller than a 32 x 32 16-colour icon: not a frame this player shows.
    if (size < 766) {
      f.error = "frame too small";
      break;
    }
    std::vector<std::uint8_t> entry;
    r.Skip(6);
    r.Bytes(16, entry);
    if (!r.Ok()) break;
    const std::uint32_t offset = entry[12] | entry[13] << 8 | entry[14] << 16 | static_cast<std::uint32_t>(entry[15]) << 24;
    // The icon's 6-byte header and this 16-byte entry make up the 22. An offset of 40 in a
    // 766-byte frame skips 18 more bytes and leaves 726 for the image.
    if (offset > 22) {
      if (offset - 22 > size - 22) break;
      r.Skip(offset - 22);
      size -= offset - 22;
    }
    std::vector<std::uint8_t> image;
    if (!r.Bytes(size - 22, image)) break;
    f.frames.push_back(std::move(image));
  }
  if (!r.Ok() && f.error.empty()) f.error = "file ends early";
  return f;
}

void AniPlayer::Reset(int frameCount, const std::array<std::uint32_t, 81>* rates) {
  frameCount_ = frameCount;
  rates_ = rates;
  frame_ = 0;
  counter_ = 0;
}

bool AniPlayer::Tick() {
  if (!rates_) return false;
  counter_ += 2;
  // With rate 10 the counter passes it at 12, on the sixth tick.
  if (counter_ <= (*rates_)[static_cast<std::size_t>(frame_)]) return false;
  counter_ = 0;
  ++frame_;
  if (frame_ >= kMaxAniFrames || frame_ >= frameCount_) frame_ = 0;
  return true;
}

void AniPlayer::Select(int frame) {
  frame_ = frame < 0 || frame >= kMaxAniFrames || frame >= frameCount_ ? 0 : frame;
  counter_ = 0;
}

std::string ClockText(const std::string& timeText, bool seconds) {
  return seconds ? timeText : timeText.substr(0, 5);
}

}  // namespace taluma::controls
