#pragma once
// The room of a level environment, from the "room" member of its recipe: floor with Ground,
// walls (or a sky all round, outdoors) with the colliders that keep hard throws inside, the
// props of props/index.json standing on the floor, on another prop or against a wall, the sun,
// and the look (fog distances, ambient light) applied when the environment appears.
//
//   "room": {"floorTexture": "wood_planks", "floorTiling": 8, "outdoors": false,
//            "wallBands": [[0.35, "#skirting"], [3.2, "#panelling"]],  // heights above the floor; the
//                                                                     // environment's "walls" colour above
//            "sun": {"color": "#FFF1DC", "intensity": 1.1, "rotation": [48, -35], "shadowStrength": 0.6},
//            "ambient": ["#sky", "#horizon", "#ground"], "fogStart": 20, "fogEnd": 90,
//            "props": [{"prop": "desk", "id": "desk", "at": [x, z], "yaw": 0},
//                      {"prop": "lamp", "on": "desk", "at": [x, z]},
//                      {"prop": "window", "on": "backWall", "at": [x, height]},   // leftWall, rightWall: [z, height]
//                      {"prop": "globe", "on": "desk", "at": [x, z], "spin": 40},  // Rotate, degrees a second
//                      {"prop": "cart", "at": [x, z], "slide": {"totalTime": 6, "finalZPos": -6}}]}  // BucketFix

#include "tools/templates/template_writer.h"

#include <filesystem>
#include <string>

namespace templates {

// Room geometry shared with the tests' expectations: the floor's top and the inner faces of the walls.
constexpr float kFloorY = -2.0f;
constexpr float kBackWallZ = 13.75f;
constexpr float kSideWallX = 15.75f;

// Writes the room's materials under `materials` ("Environments/<name>/") and appends its objects to
// `children`. `where` names the recipe entry in messages.
void appendRoom(const Json& env, const std::string& materials, const std::filesystem::path& contentDir,
                const std::string& where, Json& children);

}  // namespace templates
