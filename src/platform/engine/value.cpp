/*
 * Reads loosely typed arguments as the type an operation wants, and turns values into text. The
 * four readers fetch the element through one bounds check, then try the variant's alternatives in
 * turn. A value that matches none of them ends in an EngineFault that gives the argument's
 * position.
 */
#include "platform/engine/value.h"

#include <cstdio>

#include "platform/engine/fault.h"

namespace engine {

namespace {
// `i` counts from 0 but the messages count from 1: index 0 of an empty list reports "missing
// argument 1".
const Value& arg(const Args& a, size_t i) {
  if (i >= a.size()) throw EngineFault("missing argument " + std::to_string(i + 1));
  return a[i];
}
}  // namespace

int64_t argInt(const Args& a, size_t i) {
  const Value& v = arg(a, i);
  if (auto p = std::get_if<int64_t>(&v)) return *p;
  if (auto p = std::get_if<double>(&v)) return static_cast<int64_t>(*p);
  if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
  throw EngineFault("argument " + std::to_string(i + 1) + " is not a number");
}

// Integers widen, but a boolean is a fault here, though `argInt` takes it as 1 or 0.
double argFloat(const Args& a, size_t i) {
  const Value& v = arg(a, i);
  if (auto p = std::get_if<double>(&v)) return *p;
  if (auto p = std::get_if<int64_t>(&v)) return static_cast<double>(*p);
  throw EngineFault("argument " + std::to_string(i + 1) + " is not a number");
}

std::string argString(const Args& a, size_t i) {
  const Value& v = arg(a, i);
  if (auto p = std::get_if<std::string>(&v)) return *p;
  throw EngineFault("argument " + std::to_string(i + 1) + " is not a string");
}

// A float is a fault even when it is 0.0; only booleans and integers convert.
bool argBool(const Args& a, size_t i) {
  const Value& v = arg(a, i);
  if (auto p = std::get_if<bool>(&v)) return *p;
  if (auto p = std::get_if<int64_t>(&v)) return *p != 0;
  throw EngineFault("argument " + std::to_string(i + 1) + " is not a boolean");
}

std::string describe(const Value& v) {
  struct V {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      char out[32];  // as a stream writes it: six significant digits
      std::snprintf(out, sizeof out, "%g", d);
      return out;
    }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
  };
  return std::visit(V{}, v);
}

}  // namespace engine
