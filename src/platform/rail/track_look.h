// How track looks: ballast, sleepers and two rails, handed to the renderer as a mesh along the path.
#pragma once

#include "platform/engine/render_components.h"
#include "platform/rail/track_piece.h"

namespace rail {

/// Half the track gauge: the rails' centres lie this far either side of the path, under the wheel sets.
inline constexpr float kRailOffset = 0.75f;

/// Gives the piece's object the path mesh its track is drawn with, tinted by `tint` (a second call
/// re-tints it). The piece keeps the mesh's points in step with its own whenever it is rebuilt.
engine::PathMesh& showTrack(TrackPiece& piece, const engine::Vec4& tint);

}  // namespace rail
