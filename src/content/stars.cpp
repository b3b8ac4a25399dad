/*
 * Turns stars.json into gameplay::StarRules, throwing StarRulesError at the first field that is
 * missing, unknown, of the wrong type or out of range. loadStarRules walks the document and passes
 * a StarsWhere along, so a failure names its place, while starNumber, starWhole and starWords each
 * check one value. starRules keeps the result and loads the languages first, because the text keys
 * are checked against them.
 */
#include "content/stars.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/json_text.h"
#include "content/where_in.h"

namespace content {

namespace {
using nlohmann::json;
using StarsWhere = WhereIn<StarRulesError>;
constexpr size_t kStarsMaxBytes = 64 * 1024;
// The order matters: name i fills r.marks[i], so swapping two names would give one mark's points
// and texts to the other. The same names stand in the onlyKeys list for "marks" below.
constexpr const char* kMarkNames[gameplay::kStarMarks] = {"stations", "horn", "smooth", "par"};

float starNumber(const json& obj, const char* key, const StarsWhere& w, double lo, double hi) {
  const json& v = member(obj, key, w);
  if (!v.is_number()) w.at(key).fail("should be a number");
  const double d = v.get<double>();
  // Both bounds are allowed values: with 0 to 20, 20 passes and 20.5 fails. NaN compares false
  // with either bound, so it needs the isfinite test.
  if (!std::isfinite(d) || d < lo || d > hi)
    w.at(key).fail("should lie between " + excerpt(json(lo)) + " and " + excerpt(json(hi)) + ", not " + excerpt(v));
  return static_cast<float>(d);
}

int starWhole(const json& v, const StarsWhere& w, int lo, int hi) {
  // The JSON library counts 10.0 as a float, so it is refused although its value is whole. The
  // range is tested on 64 bits, before the cast to int.
  const std::optional<int64_t> n = v.is_number_integer() ? wholeNumber(v) : std::nullopt;
  if (!n || *n < lo || *n > hi)
    w.fail("should be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + excerpt(v));
  return static_cast<int>(*n);
}

// A text the panel shows, named by its key: the key must have a text in every language.
std::string starWords(const json& obj, const char* key, const StarsWhere& w, const std::vector<Language>& languages) {
  const json& v = member(obj, key, w);
  if (!v.is_string() || v.get<std::string>().empty()) w.at(key).fail("should be a string key that is not empty");
  std::string k = v.get<std::string>();
  for (const Language& l : languages)
    if (!l.texts.contains(k))
      w.at(key).fail("names the key " + excerpt(v) + ", which has no text in " + l.code + ".json (strings/)");
  return k;
}
}  // namespace

gameplay::StarRules loadStarRules(const std::filesystem::path& path, const std::vector<Language>& languages) {
  const StarsWhere top{path.string(), {}, {}};
  const json doc = readJsonFile<StarRulesError>(path, kStarsMaxBytes);
  onlyKeys(doc,
           {"comment", "marks", "stop_kmh", "horn_window_m", "emergency_kmh", "par_kmh", "par_station_s",
            "par_signal_s", "stars_at"},
           top);
  gameplay::StarRules r;
  const json& marks = member(doc, "marks", top);
  const StarsWhere mw = top.at("marks");
  onlyKeys(marks, {"stations", "horn", "smooth", "par"}, mw);
  for (size_t i = 0; i < gameplay::kStarMarks; ++i) {
    const StarsWhere w = mw.at(kMarkNames[i]);
    const json& m = member(marks, kMarkNames[i], mw);
    onlyKeys(m, {"points", "earned", "missed"}, w);
    r.marks[i].points = starWhole(member(m, "points", w), w.at("points"), 0, 100);
    r.marks[i].earned = starWords(m, "earned", w, languages);
    r.marks[i].missed = starWords(m, "missed", w, languages);
  }
  r.stopKmh = starNumber(doc, "stop_kmh", top, 0, 20);
  r.hornWindowMetres = starNumber(doc, "horn_window_m", top, 10, 5000);
  r.emergencyKmh = starNumber(doc, "emergency_kmh", top, 0, 400);
  r.parKmh = starNumber(doc, "par_kmh", top, 5, 400);
  r.parStationSeconds = starNumber(doc, "par_station_s", top, 0, 600);
  r.parSignalSeconds = starNumber(doc, "par_signal_s", top, 0, 600);
  const json& at = member(doc, "stars_at", top);
  const StarsWhere aw = top.at("stars_at");
  if (!at.is_array() || at.size() != 3) aw.fail("should list the points for 1, 2 and 3 stars (three numbers)");
  int total = 0;
  // The sum is the best score a run can get. Marks of 20, 10, 30 and 40 give 100, so stars_at [0,
  // 50, 100] passes and [0, 50, 101] fails at its third item.
  for (const auto& m : r.marks) total += m.points;
  for (size_t i = 0; i < 3; ++i) {
    r.starsAt[i] = starWhole(at[i], aw.at(i), 0, 1000);
    if (i == 0 && r.starsAt[0] != 0) aw.at(i).fail("should be 0: every finished level earns a star");
    // Strictly rising, so no two star counts share a threshold: [0, 40, 40] fails at stars_at[2].
    if (i > 0 && r.starsAt[i] <= r.starsAt[i - 1]) aw.at(i).fail("should be more than the points for one star fewer");
  }
  // Three stars that no run can reach would be a broken promise to the player.
  if (r.starsAt[2] > total)
    aw.at(2).fail("asks for " + std::to_string(r.starsAt[2]) + " points, but the marks give at most " +
                  std::to_string(total));
  return r;
}

const gameplay::StarRules& starRules() {
  // If loading throws, the static stays unset and the next call reads the file again.
  static const gameplay::StarRules r = loadStarRules(contentDir() / "stars.json", languages());
  return r;
}

}  // namespace content
