// The star rules from content/stars.json: what each mark is worth, the par and the points per star.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/string_table.h"
#include "gameplay/star_rules.h"

namespace content {

/// A content author's mistake in stars.json: the message names the file, the entry and what is wrong.
class StarRulesError : public std::runtime_error {
 public:
  explicit StarRulesError(const std::string& what) : std::runtime_error(what) {}
};

/// Reads and checks a star rules file; every text key it names must be in each of `languages`.
gameplay::StarRules loadStarRules(const std::filesystem::path& file, const std::vector<Language>& languages);
/// The rules of contentDir()/stars.json, read once.
const gameplay::StarRules& starRules();

}  // namespace content
