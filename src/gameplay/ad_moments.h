// The gameplay scene's ad moments: which advertising-manager operations each moment calls, in order.
#pragma once

#include <initializer_list>
#include <span>

namespace gameplay {

enum class AdMoment { Start, Complete, LateTime, Resume, Restart, Home };

/// The manager operations of a moment, in call order (the one table of them).
std::span<const char* const> adOperations(AdMoment m);

/// Whether the advertising manager's instance is set and its object not destroyed.
bool adManagerLive();

/// Calls the moment's operations on the manager in order; faults at the first step when there is none,
/// and an operation that faults ends the moment there.
void runAdMoment(AdMoment m);

}  // namespace gameplay
