#include "content/json_text.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace content {

namespace {

// The deepest nesting of arrays and objects outside strings. Invalid text may count wrong; the
// parse that follows rejects it anyway.
void checkDepth(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth)
        throw JsonTextError("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels (at byte " +
                            std::to_string(i + 1) + ")");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

// The library's message without its "[json.exception...] " tag; it quotes the last token read,
// which may be a whole long string, so it is cut.
std::string libraryMessage(const nlohmann::json::exception& e) {
  std::string_view m = e.what();
  if (m.starts_with("[json.exception.")) {
    if (const size_t end = m.find("] "); end != std::string_view::npos) m.remove_prefix(end + 2);
  }
  return shortened(m, 2 * kExcerptChars);
}

}  // namespace

std::string readTextFile(const std::filesystem::path& file, size_t maxBytes) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw JsonTextError("is a folder, not a file");
  // C's files, not streams: the browser build then carries no stream and locale code.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.string().c_str(), "rb"), &std::fclose);
  if (!in) throw JsonTextError("cannot read the file");
  // Read in pieces, one byte past the limit at most (which tells a full-sized file from a larger one):
  // a buffer the size of the limit, filled first, cost every launch megabytes of zeroed pages.
  std::string text;
  char piece[16 * 1024];
  while (text.size() <= maxBytes) {
    const size_t want = std::min(sizeof piece, maxBytes + 1 - text.size());
    const size_t got = std::fread(piece, 1, want, in.get());
    text.append(piece, got);
    if (got < want) break;
  }
  if (std::ferror(in.get())) throw JsonTextError("cannot read the file");
  if (text.size() > maxBytes) throw JsonTextError("larger than " + std::to_string(maxBytes / 1024) + " KiB");
  return text;
}

nlohmann::json parseJsonText(std::string_view text) {
  checkDepth(text);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::out_of_range& e) {
    // 1e400 and the like.
    throw JsonTextError("a number is out of range: " + libraryMessage(e));
  } catch (const nlohmann::json::exception& e) {
    throw JsonTextError("not valid JSON: " + libraryMessage(e));
  }
}

std::optional<int64_t> wholeNumber(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  return std::nullopt;
}

std::string shortened(std::string_view s, size_t max) {
  if (s.size() <= max) return std::string(s);
  size_t cut = max;
  // Never split a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return std::string(s.substr(0, cut)) + "...";
}

std::string excerpt(const nlohmann::json& v, size_t max) {
  // Replacing bad UTF-8 keeps the dump from throwing on a string that came from a file.
  return shortened(v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), max);
}

}  // namespace content
