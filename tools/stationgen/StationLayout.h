// The authored station, written out as scene files: the layout is described
// here in code (rows of facilities, halls of machines, roads and tracks) and
// turned into assets/scenes/GameScene.json, the small FirstScene.json of the
// loading screens and the prefabs of passengers and vehicles. The facility
// table (assets/config.json) says which facilities exist, which are stations
// and how many stages each has. tools/stationgen/main.cpp writes the files;
// tests/scenes checks that the checked-in files are what this gives.
#pragma once

#include <map>
#include <string>

namespace station::tools {

// File name under assets/scenes (e.g. "GameScene.json", "prefabs/Car.json") to its text.
std::map<std::string, std::string> StationScenes(const std::string& configJson);

}  // namespace station::tools
