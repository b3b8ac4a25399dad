// The game's scenes, built from the data files in content/.
#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/engine.h"

namespace content {

/// The folder of the data files: $QUORVEL_CONTENT_DIR, else content/ beside the binary, else the source tree's.
std::filesystem::path contentDir();

/// Registers the boot splash, "MainMenu" and the gameplay scene ("GamePlay" and "Gameplay").
void registerScenes(engine::Engine& e);

/// The first scene of the application.
std::string firstScene();

// Each scene's builder, one file each.
void registerSplashScene(engine::Engine& e);
void registerMainMenuScene(engine::Engine& e);
void registerGameplayScene(engine::Engine& e);

}  // namespace content
