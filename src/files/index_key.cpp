// Index key encodings and their orders (described in files/index_file.h).
#include <algorithm>
#include <cstring>

#include "files/index_file.h"

namespace corvant {
namespace {

// Past the end a byte reads as zero, which lets LittleEndian and CompareText take spans of any
// length.
std::byte At(std::span<const std::byte> bytes, std::size_t i) {
  return i < bytes.size() ? bytes[i] : std::byte{0};
}

// Starts from the highest byte, so the result does not depend on the host's byte order: bytes 34
// 12 (hex) with width 2 give 0x12, then 0x1234.
std::uint64_t LittleEndian(std::span<const std::byte> bytes, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) value = value << 8 | static_cast<std::uint64_t>(At(bytes, i));
  return value;
}

// Stores the lowest byte first and stops at the end of out, so a short area keeps just the low
// bytes.
void PutLittleEndian(std::uint64_t value, std::size_t width, std::span<std::byte> out) {
  for (std::size_t i = 0; i < width && i < out.size(); ++i) out[i] = static_cast<std::byte>(value >> (8 * i));
}

double DoubleOf(std::span<const std::byte> bytes) {
  const std::uint64_t bits = LittleEndian(bytes, 8);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Text keys compare up to the first zero byte, and never beyond the longer key area.
int CompareText(std::span<const std::byte> a, std::span<const std::byte> b) {
  const std::size_t length = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned x = static_cast<unsigned>(At(a, i));
    const unsigned y = static_cast<unsigned>(At(b, i));
    // A text that ends sooner sorts first: "AB" against "ABC" meets 0 against 'C' and gives -1.
    if (x != y) return x < y ? -1 : 1;
    // Both bytes are zero here. Stopping keeps whatever follows the terminator out of the
    // comparison.
    if (x == 0) return 0;
  }
  return 0;
}

template <typename T>
int Order(T a, T b) {
  // Compares instead of subtracting, because an unsigned difference would wrap when a is below b.
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int CompareIndexKeys(IndexKeyType type, std::span<const std::byte> a, std::span<const std::byte> b) {
  switch (type) {
    case IndexKeyType::Text:
      return CompareText(a, b);
    case IndexKeyType::U32:
      return Order(LittleEndian(a, 4), LittleEndian(b, 4));
    case IndexKeyType::U16:
      return Order(LittleEndian(a, 2), LittleEndian(b, 2));
    case IndexKeyType::Double: {
      // 1.0 against 1.000000004 differs by about -4e-9 and counts as equal; against 1.00000001 it
      // is about -1e-8 and gives -1.
      const double difference = DoubleOf(a) - DoubleOf(b);
      if (difference < -kIndexDoubleTolerance) return -1;
      if (difference > kIndexDoubleTolerance) return 1;
      return 0;
    }
  }
  return 0;
}

bool IsIndexEndKey(IndexKeyType type, std::span<const std::byte> key) {
  switch (type) {
    case IndexKeyType::Text:
      // The whole area must match, so in 5 bytes "zzzz" and a zero byte is the end key, but "zzz",
      // a blank and a zero byte is not. In a one-byte area the zero byte alone qualifies.
      return !key.empty() && key.back() == std::byte{0} &&
             std::all_of(key.begin(), key.end() - 1, [](std::byte b) { return b == std::byte{'z'}; });
    case IndexKeyType::U32:
      return LittleEndian(key, 4) == 0xFFFFFFFF;
    case IndexKeyType::U16:
      return LittleEndian(key, 2) == 0xFFFF;
    case IndexKeyType::Double: {
      // Neighbouring doubles near 1.7e308 lie much further apart than the tolerance, so in effect
      // the exact value is needed.
      const double difference = DoubleOf(key) - kIndexDoubleEnd;
      return difference >= -kIndexDoubleTolerance && difference <= kIndexDoubleTolerance;
    }
  }
  return false;
}

void EncodeTextKey(std::string_view text, std::span<std::byte> key) {
  if (key.empty()) return;
  // The last byte is kept for the terminator. In a 5-byte area "AB" becomes A, B, two blanks and
  // zero, while "ABCDEF" is cut to "ABCD" and zero.
  const std::size_t room = key.size() - 1;
  const std::size_t n = std::min(text.size(), room);
  std::memcpy(key.data(), text.data(), n);
  std::fill(key.begin() + static_cast<std::ptrdiff_t>(n), key.begin() + static_cast<std::ptrdiff_t>(room), std::byte{' '});
  key[room] = std::byte{0};
}

void EncodeU32Key(std::uint32_t value, std::span<std::byte> key) {
  // Clears the area first, so no old bytes remain behind the 4 that carry the value.
  std::fill(key.begin(), key.end(), std::byte{0});
  PutLittleEndian(value, 4, key);
}

void EncodeU16Key(std::uint16_t value, std::span<std::byte> key) {
  std::fill(key.begin(), key.end(), std::byte{0});
  PutLittleEndian(value, 2, key);
}

void EncodeDoubleKey(double value, std::span<std::byte> key) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::fill(key.begin(), key.end(), std::byte{0});
  PutLittleEndian(bits, 8, key);
}

// Must produce what IsIndexEndKey recognises for an area of the same size; change the two
// together.
void EncodeEndKey(IndexKeyType type, std::span<std::byte> key) {
  switch (type) {
    case IndexKeyType::Text:
      if (key.empty()) return;
      std::fill(key.begin(), key.end() - 1, std::byte{'z'});
      key.back() = std::byte{0};
      return;
    case IndexKeyType::U32:
      return EncodeU32Key(0xFFFFFFFF, key);
    case IndexKeyType::U16:
      return EncodeU16Key(0xFFFF, key);
    case IndexKeyType::Double:
      return EncodeDoubleKey(kIndexDoubleEnd, key);
  }
}

std::vector<std::byte> EncodeIndexEntry(std::span<const std::byte> key, std::uint32_t record,
                                        std::uint32_t entry_length) {
  // At least 4 bytes, so the record number fits and the subtraction below cannot wrap. The vector
  // starts zeroed, which pads a short key.
  std::vector<std::byte> entry(std::max<std::uint32_t>(entry_length, 4));
  const std::size_t key_area = entry.size() - 4;
  std::memcpy(entry.data(), key.data(), std::min(key.size(), key_area));
  // With entry_length 10 the key area is 6 bytes, and record 258 is stored in bytes 6 to 9 as 02
  // 01 00 00.
  PutLittleEndian(record, 4, std::span<std::byte>(entry).subspan(key_area));
  return entry;
}

}  // namespace corvant
