// The game's scenes, built from the data files in content/.
#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/component.h"

namespace content {

/// The folder of the data files: the one the launch chose, else the source tree's.
std::filesystem::path contentDir();
/// Chooses the folder of the data files (the launch options' `contentDir`); empty keeps the current one.
/// Files read once (levels, ad settings) are read from the folder in force when first asked for.
void setContentDir(const std::filesystem::path& dir);

/// Registers the boot splash, "MainMenu" and the gameplay scene ("GamePlay" and "Gameplay").
void registerScenes(engine::Engine& e);

/// The first scene of the application.
std::string firstScene();

// Each scene's builder, one file each.
void registerSplashScene(engine::Engine& e);
void registerMainMenuScene(engine::Engine& e);
void registerGameplayScene(engine::Engine& e);

}  // namespace content
