/*
 * Turns environments.json into a list of looks and a cycle of rows that point into that list. The
 * variants have to be read first, because a row names its variant and stores the position found
 * for that name; reordering the list afterwards would break the rows. A Where value is passed down
 * and extended by key or index, so a failure deep in a helper still names the exact field.
 * environments() keeps the checked result for each file path, so scenes share one copy.
 */
#include "content/environments.h"

#include <cmath>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/json_text.h"
#include "content/level_data.h"
#include "content/where_in.h"

namespace content {

namespace {

using nlohmann::json;
using Weather = gameplay::LevelManager::Weather;

constexpr size_t kMaxBytes = 64 * 1024;
// The levels repeat their set-up every this many levels.
constexpr size_t kCycleLength = kPatternPositions;

using Where = WhereIn<EnvironmentsError>;

// With %g a bound of 0 reads "0" in a message, where std::to_string would give "0.000000".
std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Reads a list of exactly N numbers, both bounds included. One bad component fails the whole list,
// and the message quotes the list so the author sees which one it was.
template <int N>
glm::vec<N, float> vec(const json& obj, const char* key, const Where& w, float lo, float hi) {
  const json& v = member(obj, key, w);
  const Where at = w.at(key);
  const std::string want = "should be a list of " + std::to_string(N) + " numbers from " + num(lo) + " to " + num(hi);
  if (!v.is_array() || v.size() != N) at.fail(want + ", not " + excerpt(v));
  glm::vec<N, float> out{};
  for (int i = 0; i < N; ++i) {
    if (!v[size_t(i)].is_number()) at.fail(want + ", not " + excerpt(v));
    // Tested as a double, before the narrowing to float, so rounding cannot bring a value just
    // outside the bounds back in.
    const double x = v[size_t(i)].get<double>();
    if (!std::isfinite(x) || x < lo || x > hi) at.fail(want + ", not " + excerpt(v));
    out[i] = float(x);
  }
  return out;
}

std::string text(const json& obj, const char* key, const Where& w) {
  const json& v = member(obj, key, w);
  if (!v.is_string() || v.get<std::string>().empty()) w.at(key).fail("should be a text, not " + excerpt(v));
  return v.get<std::string>();
}

EnvironmentVariant variant(const json& v, const Where& w) {
  onlyKeys(v,
           {"name", "skyTop", "skyHorizon", "fogColor", "fogDensity", "sunColor", "sunDirection", "ambient",
            "groundColor", "hills", "landmark", "landmarkColor", "night", "wetness", "leaf", "crop", "wall", "coat"},
           w);
  EnvironmentVariant e;
  e.name = text(v, "name", w);
  e.skyTop = vec<3>(v, "skyTop", w, 0, 1);
  e.skyHorizon = vec<3>(v, "skyHorizon", w, 0, 1);
  e.fogColor = vec<3>(v, "fogColor", w, 0, 1);
  e.sunColor = vec<3>(v, "sunColor", w, 0, 1);
  e.sunDirection = vec<3>(v, "sunDirection", w, -1, 1);
  // The components may each lie within -1 to 1 and still give no direction: [0, 0.0005, 0] has
  // length 0.0005 and fails. The vector is stored as written, not normalised: [0, -1, 1] keeps its
  // length of about 1.41.
  if (glm::length(e.sunDirection) < 1e-3f) w.at("sunDirection").fail("should point somewhere, not be zero");
  e.ambient = vec<3>(v, "ambient", w, 0, 1);
  e.groundColor = vec<3>(v, "groundColor", w, 0, 1);
  const json& fog = member(v, "fogDensity", w);
  // is_number() goes first because get<double>() throws the library's own exception on a text, and
  // that message would not name the field.
  if (!fog.is_number() || !std::isfinite(fog.get<double>()) || fog.get<double>() < 0 || fog.get<double>() > 1)
    w.at("fogDensity").fail("should be a number from 0 to 1, not " + excerpt(fog));
  e.fogDensity = fog.get<float>();
  e.hills = vec<4>(v, "hills", w, 0, 1);
  e.landmark = text(v, "landmark", w);
  static const char* const kLandmarks[] = {"mountain", "building", "tree-pine", "tree-round", "tree-palm"};
  bool known = false;
  for (const char* m : kLandmarks) known = known || e.landmark == m;
  if (!known)
    w.at("landmark")
        .fail("should be mountain, building, tree-pine, tree-round or tree-palm, not " + excerpt(v["landmark"]));
  e.landmarkColor = vec<4>(v, "landmarkColor", w, 0, 1);
  // These keys and the tints below are optional. An absent key keeps the default of
  // EnvironmentVariant: 0 for night and wetness, and 1 for a tint, which as a factor changes
  // nothing.
  for (auto [key, field] : {std::pair{"night", &e.night}, std::pair{"wetness", &e.wetness}})
    if (v.contains(key)) {
      const json& x = v[key];
      if (!x.is_number() || !std::isfinite(x.get<double>()) || x.get<double>() < 0 || x.get<double>() > 1)
        w.at(key).fail("should be a number from 0 to 1, not " + excerpt(x));
      *field = x.get<float>();
    }
  // Tints multiply the scenery's own colours: above 1 pales them (snow on the pines).
  for (auto [key, field] :
       {std::pair{"leaf", &e.leaf}, std::pair{"crop", &e.crop}, std::pair{"wall", &e.wall}, std::pair{"coat", &e.coat}})
    if (v.contains(key)) *field = vec<3>(v, key, w, 0, 4);
  return e;
}

// Needs the complete list of variants, since the name in the file is turned into a position in it.
gameplay::LevelManager::EnvironmentRow row(const json& v, const Where& w,
                                           const std::vector<EnvironmentVariant>& variants) {
  onlyKeys(v, {"environment", "weather", "thunder"}, w);
  gameplay::LevelManager::EnvironmentRow r{};
  const std::string name = text(v, "environment", w);
  // -1 marks "not found"; 0 would silently mean the first variant. The loop needs no break,
  // because loadEnvironments has already refused duplicate names.
  r.environment = -1;
  for (size_t i = 0; i < variants.size(); ++i)
    if (variants[i].name == name) r.environment = static_cast<int32_t>(i);
  if (r.environment < 0) {
    std::string names;
    // Builds the list of valid names for the message, with a comma before each name but the first.
    for (auto& e : variants) names += (names.empty() ? "" : ", ") + e.name;
    w.at("environment").fail("no environment named " + excerpt(v["environment"]) + " (there are " + names + ")");
  }
  const std::string weather = text(v, "weather", w);
  if (weather == "none")
    r.weather = Weather::None;
  else if (weather == "rain")
    r.weather = Weather::Rain;
  else if (weather == "snow")
    r.weather = Weather::Snow;
  else
    w.at("weather").fail("should be none, rain or snow, not " + excerpt(v["weather"]));
  if (v.contains("thunder")) {
    if (!v["thunder"].is_boolean()) w.at("thunder").fail("should be true or false, not " + excerpt(v["thunder"]));
    r.thunder = v["thunder"].get<bool>();
  }
  // Judged after both fields are read. "thunder": false is accepted with any weather.
  if (r.thunder && r.weather != Weather::Rain) w.at("thunder").fail("thunder comes with rain");
  return r;
}

}  // namespace

Environments loadEnvironments(const std::filesystem::path& path) {
  const Where top{path.string(), {}, {}};
  const json doc = readJsonFile<EnvironmentsError>(path, kMaxBytes);
  onlyKeys(doc, {"environments", "cycle"}, top);
  Environments out;
  const json& envs = member(doc, "environments", top);
  const Where we = top.at("environments");
  if (!envs.is_array() || envs.empty()) we.fail("should be a list of environments");
  for (size_t i = 0; i < envs.size(); ++i) {
    out.variants.push_back(variant(envs[i], we.at(i)));
    // Compares the new name with the earlier ones only, so the later of two equal names is
    // reported together with the index of the first.
    for (size_t k = 0; k < i; ++k)
      if (out.variants[k].name == out.variants[i].name)
        we.at(i).at("name").fail("\"" + out.variants[i].name + "\" is the name of environments[" + std::to_string(k) +
                                 "] too");
  }
  const json& cycle = member(doc, "cycle", top);
  const Where wc = top.at("cycle");
  // One row for each pattern position: level 25 takes row 4, the same as level 5, because (25 - 1)
  // % 20 = 4.
  if (!cycle.is_array() || cycle.size() != kCycleLength)
    wc.fail("should be a list of " + std::to_string(kCycleLength) + " rows, one for each level of the " +
            std::to_string(kCycleLength) + " that repeat");
  for (size_t i = 0; i < cycle.size(); ++i) out.cycle.push_back(row(cycle[i], wc.at(i), out.variants));
  return out;
}

const Environments& environments() {
  // Scenes are built on the main thread only, so the cache needs no lock.
  static std::map<std::filesystem::path, Environments> cache;
  // The path is the key, so choosing another content folder leads to a fresh load, while a file
  // edited during the run is not read again. Entries are not removed and a map does not move its
  // nodes, so references handed out earlier stay valid. A load that throws stores nothing.
  const std::filesystem::path file = contentDir() / "environments.json";
  auto it = cache.find(file);
  if (it == cache.end()) it = cache.emplace(file, loadEnvironments(file)).first;
  return it->second;
}

}  // namespace content
