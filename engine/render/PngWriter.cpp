#include "engine/render/PngWriter.h"

#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// Screenshots are written where a player or a test waits for them: the fastest level costs a
// few per cent in size and is several times quicker than the default.
constexpr int kLevel = 1;
constexpr std::size_t kChunkBytes = 1 << 16;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void putU32(uint8_t* at, uint32_t v) {
  at[0] = uint8_t(v >> 24);
  at[1] = uint8_t(v >> 16);
  at[2] = uint8_t(v >> 8);
  at[3] = uint8_t(v);
}

bool writeChunk(std::FILE* f, const char type[4], const uint8_t* data, std::size_t size) {
  uint8_t head[8];
  putU32(head, uint32_t(size));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0L, head + 4, 4);
  if (size > 0) crc = crc32(crc, data, uInt(size));
  uint8_t tail[4];
  putU32(tail, uint32_t(crc));
  return std::fwrite(head, 1, 8, f) == 8 && (size == 0 || std::fwrite(data, 1, size, f) == size) &&
         std::fwrite(tail, 1, 4, f) == 4;
}

// Each row is filtered by whichever of "sub" and "up" leaves the smaller sum of magnitudes:
// the two that suit rendered frames, at a fraction of the cost of trying all five.
void filterRow(const uint8_t* row, const uint8_t* above, std::size_t bytes, uint8_t* sub, uint8_t* up) {
  sub[0] = 1;
  up[0] = 2;
  for (std::size_t i = 0; i < bytes; ++i) {
    sub[i + 1] = uint8_t(row[i] - (i >= 4 ? row[i - 4] : 0));
    up[i + 1] = uint8_t(row[i] - (above ? above[i] : 0));
  }
}

unsigned long magnitude(const uint8_t* filtered, std::size_t bytes) {
  unsigned long sum = 0;
  for (std::size_t i = 1; i <= bytes; ++i) sum += uint8_t(std::abs(int8_t(filtered[i])));
  return sum;
}

// Deflates the filtered rows straight into IDAT chunks, so no copy of the whole image is held.
bool writeImageData(std::FILE* f, int width, int height, const uint8_t* rgba) {
  z_stream z{};
  if (deflateInit(&z, kLevel) != Z_OK) return false;
  const std::size_t bytes = std::size_t(width) * 4;
  std::vector<uint8_t> sub(bytes + 1), up(bytes + 1), out(kChunkBytes);
  bool ok = true;
  auto drain = [&](int flush) {
    do {
      z.next_out = out.data();
      z.avail_out = uInt(out.size());
      const int r = deflate(&z, flush);
      if (r == Z_STREAM_ERROR) return false;
      const std::size_t have = out.size() - z.avail_out;
      if (have > 0 && !writeChunk(f, "IDAT", out.data(), have)) return false;
    } while (z.avail_out == 0);
    return true;
  };
  for (int y = 0; y < height && ok; ++y) {
    const uint8_t* row = rgba + std::size_t(y) * bytes;
    filterRow(row, y > 0 ? row - bytes : nullptr, bytes, sub.data(), up.data());
    std::vector<uint8_t>& pick = magnitude(sub.data(), bytes) <= magnitude(up.data(), bytes) ? sub : up;
    z.next_in = pick.data();
    z.avail_in = uInt(pick.size());
    ok = drain(Z_NO_FLUSH);
  }
  ok = ok && drain(Z_FINISH);
  deflateEnd(&z);
  return ok;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4)
    return fail("cannot write " + path + ": the image is " + std::to_string(width) + "x" + std::to_string(height) +
                " but holds " + std::to_string(rgba.size()) + " bytes");
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return fail("cannot write " + path + ": " + std::strerror(errno));
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::array<uint8_t, 13> header{};
  putU32(header.data(), uint32_t(width));
  putU32(header.data() + 4, uint32_t(height));
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const bool ok = std::fwrite(kSignature, 1, 8, f.get()) == 8 && writeChunk(f.get(), "IHDR", header.data(), 13) &&
                  writeImageData(f.get(), width, height, rgba.data()) && writeChunk(f.get(), "IEND", nullptr, 0);
  if (!ok || std::fflush(f.get()) != 0)
    return fail("cannot write " + path + ": " + (errno ? std::strerror(errno) : "the PNG encoder failed"));
  return true;
}

}  // namespace engine
