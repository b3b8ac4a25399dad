/*
 * Turns rows of RGB bytes into a PNG held in memory. The constructor opens a zlib stream, addRow
 * filters a row against the one before it and hands it to deflateSome, which gathers the
 * compressed bytes in idat_, and finish ends the stream and wraps the result in chunks. Exactly
 * height_ rows must go in before finish. A zlib stream error sets failed_, after which addRow
 * ignores its input and finish returns an empty string.
 */
#include "platform/window/png_encoder.h"

#include <algorithm>
#include <cstdlib>

namespace window {

namespace {

constexpr size_t kChannels = 3;

// Highest byte first, as PNG stores its numbers: 258 becomes 0, 0, 1, 2.
void put32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xff));
}

// The length counts the data alone but the checksum covers type and data, so start is taken after
// the length is written.
void chunk(std::string& out, const char* type, const std::string& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.append(type, 4);
  out += data;
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  put32(out, static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), bytes, static_cast<uInt>(out.size() - start))));
}

// Ties go to a, then b; a decoder repeats this choice, so the order matters. With a = 10, b = 20,
// c = 15, p is 15 and c wins at distance 0.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

PngEncoder::PngEncoder(int width, int height)
    : width_(width),
      height_(height),
      previous_(static_cast<size_t>(width) * kChannels, 0),
      filtered_(static_cast<size_t>(width) * kChannels + 1),
      chunk_(1 << 16) {
  failed_ = width <= 0 || height <= 0 || deflateInit(&z_, Z_DEFAULT_COMPRESSION) != Z_OK;
}

PngEncoder::~PngEncoder() { deflateEnd(&z_); }

void PngEncoder::deflateSome(const unsigned char* data, size_t size, int flush) {
  z_.next_in = const_cast<Bytef*>(data);
  z_.avail_in = static_cast<uInt>(size);
  // A full output buffer may hide more output, so deflate runs again until it leaves room.
  do {
    z_.next_out = chunk_.data();
    z_.avail_out = static_cast<uInt>(chunk_.size());
    const int r = deflate(&z_, flush);
    if (r == Z_STREAM_ERROR) {
      failed_ = true;
      return;
    }
    idat_.append(reinterpret_cast<const char*>(chunk_.data()), chunk_.size() - z_.avail_out);
  } while (z_.avail_out == 0 || (flush == Z_FINISH && z_.avail_in > 0));
}

// Each row takes the filter whose bytes sum smallest as signed values (the usual guess at what
// compresses best), as other writers do.
void PngEncoder::addRow(const unsigned char* rgb) {
  if (failed_ || rows_ >= height_) return;
  const size_t n = previous_.size();
  size_t best = 0, bestCost = SIZE_MAX;
  for (size_t f = 0; f < tries_.size(); ++f) {
    std::vector<unsigned char>& t = tries_[f];
    t.resize(n);
    size_t cost = 0;
    for (size_t i = 0; i < n; ++i) {
      const int x = rgb[i], a = i >= kChannels ? rgb[i - kChannels] : 0, b = previous_[i],
                c = i >= kChannels ? previous_[i - kChannels] : 0;
      const int pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : paeth(a, b, c);
      // The difference wraps modulo 256, which a decoder undoes by adding: 3 - 250 is stored as 9.
      t[i] = static_cast<unsigned char>(x - pred);
      cost += static_cast<size_t>(std::abs(static_cast<signed char>(t[i])));
    }
    if (cost < bestCost) bestCost = cost, best = f;
  }
  filtered_[0] = static_cast<unsigned char>(best);
  std::copy(tries_[best].begin(), tries_[best].end(), filtered_.begin() + 1);
  deflateSome(filtered_.data(), filtered_.size(), Z_NO_FLUSH);
  previous_.assign(rgb, rgb + n);
  ++rows_;
}

std::string PngEncoder::finish() {
  if (failed_ || rows_ != height_) return {};
  deflateSome(nullptr, 0, Z_FINISH);
  if (failed_) return {};
  std::string png("\x89PNG\r\n\x1a\n", 8), header;
  put32(header, static_cast<uint32_t>(width_));
  put32(header, static_cast<uint32_t>(height_));
  // The explicit length keeps the zero bytes, which would otherwise end the string.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, adaptive filters, no interlace
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", idat_);
  chunk(png, "IEND", {});
  idat_.clear();
  return png;
}

}  // namespace window
