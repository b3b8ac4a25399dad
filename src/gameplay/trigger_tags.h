// The tags the level's trigger zones carry, compared exactly (the finish's spelling is the game's own):
// the builders put them on the zones and the train's and signals' components test for them.
#pragma once

namespace gameplay::tags {

inline constexpr const char* kGameOver = "GameOver";          // a hazard: the fail sequence
inline constexpr const char* kFinish = "Finsish";             // the finish sequence
inline constexpr const char* kStopTutorial = "StopTutorial";  // the stop hint of levels 1 and 3
inline constexpr const char* kTurnHand = "TurnHand";          // the lever hint of level 2
inline constexpr const char* kStation = "Station";            // the station sound while inside
inline constexpr const char* kTurnTrain = "TurnTrain";        // locks the junction lever

}  // namespace gameplay::tags
