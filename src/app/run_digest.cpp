/*
 * Folds the clock and the scene's objects, walked depth first from the roots, into one 64-bit
 * number; the bytes go in one after another, so the order of objects counts as well as their
 * content.
 */
#include "app/run_digest.h"

#include <cstdio>
#include <string_view>

#include "app/bit_copy.h"

namespace app {

namespace {
// FNV-1a, 64 bits: fast and enough to tell two end states apart.
struct DigestFnv {
  uint64_t h = 0xcbf29ce484222325ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
  }
  // The closing zero byte keeps neighbours apart: without it "ab", "c" and "a", "bc" would feed
  // the same bytes.
  void text(std::string_view s) {
    bytes(s.data(), s.size());
    bytes("", 1);
  }
  // Takes the bits, not the value: 0.0 and -0.0 compare equal but hash differently.
  void number(float f) {
    const uint32_t u = bitCopy<uint32_t>(f);
    bytes(&u, sizeof u);
  }
  void number(double d) {
    const uint64_t u = bitCopy<uint64_t>(d);
    bytes(&u, sizeof u);
  }
};

void addToDigest(DigestFnv& f, const engine::Object& o) {
  f.text(o.name());
  const unsigned char active = o.activeSelf() ? 1 : 0;
  f.bytes(&active, 1);
  for (const engine::Vec3* v : {&o.localPosition(), &o.localScale()})
    for (int i = 0; i < 3; ++i) f.number((*v)[i]);
  const engine::Quat& q = o.localRotation();
  for (float c : {q.x, q.y, q.z, q.w}) f.number(c);
  for (engine::ObjectRef c : o.children())
    if (const engine::Object* k = c.tryGet()) addToDigest(f, *k);
}
}  // namespace

uint64_t sceneDigest(const engine::Engine& e) {
  DigestFnv f;
  f.number(e.time().now);
  for (engine::ObjectRef r : e.roots())
    if (const engine::Object* o = r.tryGet(); o && !o->persistent() && !o->destroyed()) addToDigest(f, *o);
  return f.h;
}

std::string digestList(const std::vector<uint64_t>& digests) {
  std::string out;
  // Sixteen digits and a space for each digest.
  out.reserve(digests.size() * 17);
  char word[20];
  for (uint64_t d : digests) {
    std::snprintf(word, sizeof word, out.empty() ? "%016llx" : " %016llx", static_cast<unsigned long long>(d));
    out += word;
  }
  return out;
}

}  // namespace app
