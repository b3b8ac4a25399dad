/*
 * Turns a run file into link text and back. runLinkFragment deflates the bytes, encodes them and
 * puts the mark and version in front; runFileOfLink undoes these steps in reverse and throws
 * RunFileError at the first that fails. Both directions share one digit table and the raw window
 * setting of -15, so neither side can change alone.
 */
#include "app/desktop/run_link.h"

#include <zlib.h>

#include <array>
#include <cstdint>

#include "app/run_file.h"

namespace app {

namespace {

constexpr std::string_view kMark = "#run=";
constexpr std::string_view kVersion = "1.";
constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// A link's run unpacks to no more than a run file may hold.
constexpr size_t kMaxUnpacked = 64u << 20;

std::string base64url(std::string_view in) {
  std::string out;
  out.reserve((in.size() * 4 + 2) / 3);
  for (size_t i = 0; i < in.size(); i += 3) {
    const size_t n = std::min<size_t>(3, in.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? uint8_t(in[i + k]) : 0u);
    // n bytes give n + 1 digits, so no padding is written: the single byte 0x4D becomes v =
    // 0x4D0000, whose top digits 19 and 16 spell "TQ".
    for (size_t k = 0; k <= n; ++k) out += kDigits[(v >> (18 - 6 * k)) & 63];
  }
  return out;
}

std::string unbase64url(std::string_view in) {
  std::array<int, 256> value{};
  value.fill(-1);
  for (size_t i = 0; i < kDigits.size(); ++i) value[uint8_t(kDigits[i])] = int(i);
  if (in.size() % 4 == 1) throw RunFileError("the link's run is cut short (its base64 ends mid-byte)");
  std::string out;
  uint32_t v = 0;
  int bits = 0;
  for (const char c : in) {
    const int d = value[uint8_t(c)];
    if (d < 0) throw RunFileError("the link's run is not URL-safe base64");
    v = v << 6 | uint32_t(d);
    bits += 6;
    // At most 12 bits are pending here, so older ones shifted out of v do not matter. "TQ" brings
    // 12: the top 8 are the byte 0x4D, the last 4 are filler and dropped.
    if (bits >= 8) {
      bits -= 8;
      out += char((v >> bits) & 0xff);
    }
  }
  return out;
}

}  // namespace

// Looks for the mark alone, so a link of another version still counts as a link.
bool looksLikeRunLink(std::string_view arg) { return arg.find(kMark) != std::string_view::npos; }

std::string runLinkFragment(std::string_view runFile) {
  z_stream z{};
  // Raw deflate (no zlib header), as the browser's "deflate-raw" reads it.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw RunFileError("zlib cannot start");
  // Room for the worst case, so that the single Z_FINISH call below can end the stream.
  std::string packed(deflateBound(&z, uLong(runFile.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(runFile.data()));
  z.avail_in = uInt(runFile.size());
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = uInt(packed.size());
  const int rc = deflate(&z, Z_FINISH);
  packed.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw RunFileError("zlib cannot pack the run");
  return std::string(kMark) + std::string(kVersion) + base64url(packed);
}

std::string runFileOfLink(std::string_view link) {
  const size_t at = link.find(kMark);
  if (at == std::string_view::npos) throw RunFileError("not a run link (no #run= in it)");
  std::string_view body = link.substr(at + kMark.size());
  if (body.substr(0, kVersion.size()) != kVersion)
    throw RunFileError("a run link of another version than this build plays (1)");
  body.remove_prefix(kVersion.size());
  if (body.empty()) throw RunFileError("the link carries no run");
  const std::string packed = unbase64url(body);
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) throw RunFileError("zlib cannot start");
  std::string out;
  std::array<char, 16384> chunk{};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = uInt(packed.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk.data());
    z.avail_out = uInt(chunk.size());
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(chunk.data(), chunk.size() - z.avail_out);
    // Checked after each 16 KiB chunk, so out passes the limit by one chunk at most; it also
    // overrules a stream that ended in that very chunk.
    if (out.size() > kMaxUnpacked) rc = Z_MEM_ERROR;
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // ran out of input before the stream's end
  }
  // Bytes left over after the stream's end make the link damaged too.
  const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (rc == Z_MEM_ERROR) throw RunFileError("the link's run unpacks to more than a run may hold");
  if (rc == Z_BUF_ERROR) throw RunFileError("the link's run is cut short");
  if (!whole) throw RunFileError("the link's run is damaged (not a deflate stream)");
  return out;
}

}  // namespace app
