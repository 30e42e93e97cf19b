// One window's pixels as they are on the screen, saved as a PNG file (uncompressed deflate
// blocks: no library needed). For the dialog tests' artifacts.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace screenshot {

// Copies a window's rectangle from the screen into a 24-bit bitmap, reorders its pixels to RGB and
// writes them as a PNG. Save drives this: it takes the pixels with GDI, has EncodePng build the
// whole image in memory and writes those bytes at once. EncodePng puts the rows into stored
// deflate blocks and frames them through PutChunk, which needs this CRC-32 for its check value.
// The pixels come from the screen, not from the window, so another window lying over it shows in
// the picture.
inline std::uint32_t Crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

inline void PutChunk(std::string& png, const char* type, const std::string& data) {
  // The length counts the data alone, while the CRC covers type and data: IEND has length 0 and
  // still a CRC over its four letters.
  PutBigEndian(png, static_cast<std::uint32_t>(data.size()));
  const std::string typed = type + data;
  png += typed;
  PutBigEndian(png, Crc32(typed));
}

// rgb: height rows of width × 3 bytes.
inline std::string EncodePng(int width, int height, const std::vector<unsigned char>& rgb) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    raw.append(reinterpret_cast<const char*>(rgb.data()) + static_cast<std::size_t>(y) * width * 3,
               static_cast<std::size_t>(width) * 3);
  }
  std::string zlib = "\x78\x01";
  // A stored block's length is a 16-bit field, so 100000 bytes become blocks of 65535 and 34465,
  // the second marked final. Empty data still gets one final block.
  for (std::size_t pos = 0; pos < raw.size() || pos == 0;) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    zlib += static_cast<char>(pos + n == raw.size() ? 1 : 0);
    zlib += static_cast<char>(n & 0xFF);
    zlib += static_cast<char>(n >> 8);
    zlib += static_cast<char>(~n & 0xFF);
    zlib += static_cast<char>((~n >> 8) & 0xFF);
    zlib.append(raw, pos, n);
    pos += n;
    if (n == 0) break;
  }
  // Adler-32 of the uncompressed bytes, filter bytes included. Reducing at each step keeps both
  // sums below 65536, so that they pack into one 32-bit value.
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(zlib, (b << 16) | a);

  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", "");
  return png;
}

// Copies the window's screen area and writes it to path. False when nothing was written.
inline bool Save(HWND window, const std::string& path) {
  RECT r{};
  if (!GetWindowRect(window, &r)) return false;
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const bool copied = BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY) != FALSE;
  // GDI may batch its drawing; the bits may be read only once it is done.
  GdiFlush();
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  // Bitmap rows are padded to a multiple of 4 bytes: width 5 takes 15 bytes, stride 16.
  const int stride = (width * 3 + 3) & ~3;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = static_cast<const unsigned char*>(bits) + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      unsigned char* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      // The bitmap stores blue, green, red; PNG wants red first.
      out[0] = row[x * 3 + 2];
      out[1] = row[x * 3 + 1];
      out[2] = row[x * 3];
    }
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (!copied) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const std::string png = EncodePng(width, height, rgb);
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  std::fclose(f);
  return written;
}

}  // namespace screenshot
