// A PNG of 8-bit RGB rows, compressed as the rows come: a screenshot never holds the whole picture
// beside its file (megabytes at the moment a run's memory peaks).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace window {

class PngEncoder {
 public:
  PngEncoder(int width, int height);
  ~PngEncoder();
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  /// The next row, top-down: width * 3 bytes of red, green and blue.
  void addRow(const unsigned char* rgb);
  /// The file's bytes once every row is in; empty when rows are missing or compression failed.
  std::string finish();

 private:
  void deflateSome(const unsigned char* data, size_t size, int flush);

  int width_, height_, rows_ = 0;
  bool failed_ = false;
  z_stream z_{};
  std::vector<unsigned char> previous_, filtered_, chunk_;
  std::array<std::vector<unsigned char>, 5> tries_;  // the row under each filter
  std::string idat_;                                 // the compressed rows
};

}  // namespace window
