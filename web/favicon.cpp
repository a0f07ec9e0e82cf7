#include <array>
#include <cstdint>

#include "web/page_assets.h"

namespace talvorx {

namespace {

void AppendLittleEndian(std::string* bytes, uint32_t value, int size) {
  for (int k = 0; k < size; ++k) bytes->push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
}

}  // namespace

std::string FaviconBytes() {
  constexpr int kSide = 16;
  // Three bars of the page's colour on a light ground, heights from the bottom.
  constexpr std::array<std::array<int, 2>, 3> kBars = {{{2, 14}, {7, 9}, {12, 5}}};
  constexpr uint32_t kGround = 0xFFF4F6F8;  // ARGB
  constexpr uint32_t kBar = 0xFF1F6FB2;
  constexpr int kPixelBytes = kSide * kSide * 4;
  constexpr int kMaskBytes = kSide * 4;  // one bit a pixel, rows padded to 32 bits
  constexpr int kImageBytes = 40 + kPixelBytes + kMaskBytes;
  std::string bytes;
  // The icon directory: reserved, type 1 (icon), one image.
  AppendLittleEndian(&bytes, 0, 2);
  AppendLittleEndian(&bytes, 1, 2);
  AppendLittleEndian(&bytes, 1, 2);
  // Its entry: width, height, no palette, reserved, planes, bits, size, offset.
  bytes.push_back(static_cast<char>(kSide));
  bytes.push_back(static_cast<char>(kSide));
  bytes.push_back(0);
  bytes.push_back(0);
  AppendLittleEndian(&bytes, 1, 2);
  AppendLittleEndian(&bytes, 32, 2);
  AppendLittleEndian(&bytes, kImageBytes, 4);
  AppendLittleEndian(&bytes, 6 + 16, 4);
  // The bitmap header; the height counts the pixels and the mask together.
  AppendLittleEndian(&bytes, 40, 4);
  AppendLittleEndian(&bytes, kSide, 4);
  AppendLittleEndian(&bytes, 2 * kSide, 4);
  AppendLittleEndian(&bytes, 1, 2);
  AppendLittleEndian(&bytes, 32, 2);
  for (int k = 0; k < 6; ++k) AppendLittleEndian(&bytes, 0, 4);
  // The pixels, bottom row first, blue green red alpha.
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      uint32_t colour = kGround;
      for (const auto& [left, height] : kBars) {
        if (column >= left && column < left + 3 && row >= 1 && row <= height) colour = kBar;
      }
      AppendLittleEndian(&bytes, colour, 4);
    }
  }
  // The mask: every pixel shown.
  bytes.append(kMaskBytes, '\0');
  return bytes;
}

}  // namespace talvorx
