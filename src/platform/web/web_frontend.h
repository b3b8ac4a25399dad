// The browser front-end: the page's canvas with a WebGL 2 context, the desktop's renderer, UI painter
// and sound output drawing into it, and touch, mouse, keyboard and focus fed to the engine.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/frontend.h"

namespace web {

/// The front-end on the page's element "#canvas", or nullptr (with the reason) without WebGL 2.
std::unique_ptr<engine::Frontend> createWebFrontend(std::string& error);

/// Calls `frame` once per animation frame of the page, from now on; returns at once.
void runMainLoop(std::function<void()> frame);
/// Stops calling the frame (the game quit).
void stopMainLoop();

/// Puts `message` on the page in place of the game (no WebGL 2, a launch that failed, the game quit).
void showMessage(const std::string& message);

/// Whether the browser says it is online (the launch's network reachability).
bool online();

/// The browser's language ("de-DE"), as navigator.language says; empty when it says none.
std::string locale();
/// Whether the browser asks for less motion (prefers-reduced-motion: reduce).
bool prefersReducedMotion();
/// Whether the page asks for the digest of each frame of a run driven (window.quorvelTraceDigests).
bool traceDigests();

/// Frames drawn on the page so far (none while the graphics context is lost).
int framesDrawn();

/// The engine the page's front-end runs, or nullptr before a launch: what the page's own scripts
/// and the share sheet reach, since their calls come from outside any frame.
engine::Engine* pageEngine();

/// The engine's name of a DOM KeyboardEvent.code ("KeyE" → "E", "Digit2" → "Alpha2"), or "".
std::string keyName(const std::string& code);

}  // namespace web
