// The menu's way to the advertising manager: a list of its operations, called in order, or none.
#pragma once

#include <initializer_list>

namespace menu {

/// Calls `ops` in order on the live advertising manager; when there is none, all are skipped together.
void callAdManager(std::initializer_list<const char*> ops);

}  // namespace menu
