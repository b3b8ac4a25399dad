/*
 * Hands the menu's and the driving panel's component classes to the engine's class registry, so
 * that scene files can refer to them. The work is one function that runs through a fixed list the
 * first time it is called and returns at once after that. It has to run before a scene file that
 * names one of these classes is read. The includes above supply the class definitions the list
 * needs.
 */
#include "content/game_classes.h"

#include "gameplay/campaign_end.h"
#include "gameplay/coins_earned.h"
#include "gameplay/demo_ui_v3.h"
#include "gameplay/drive_info.h"
#include "gameplay/fade_in.h"
#include "gameplay/fail_reason.h"
#include "gameplay/follow_camera.h"
#include "gameplay/game_manager.h"
#include "gameplay/handed_panel.h"
#include "gameplay/hud_controls.h"
#include "gameplay/key_controls.h"
#include "gameplay/level_manager.h"
#include "gameplay/line_shift.h"
#include "gameplay/panel_guard.h"
#include "gameplay/panel_states.h"
#include "gameplay/player_collision.h"
#include "gameplay/replay_button.h"
#include "gameplay/rg_rotate_around.h"
#include "gameplay/screen_wake.h"
#include "gameplay/share_button.h"
#include "gameplay/sound_captions.h"
#include "gameplay/speed_readout.h"
#include "gameplay/touch_variant.h"
#include "gameplay/tutorial_coach.h"
#include "menu/access_settings.h"
#include "menu/back_key.h"
#include "menu/garage_card.h"
#include "menu/gui_manager.h"
#include "menu/level_marks.h"
#include "menu/level_pages.h"
#include "menu/loading_bar.h"
#include "menu/lock_notice.h"
#include "menu/share_btn.h"
#include "menu/tile_stars.h"
#include "platform/engine/class_registry.h"

namespace content {

// Whoever is about to read a scene file can call this without knowing whether it has run already.
// The flag is a plain bool shared by all calls, so calling it from several threads at once would
// be a data race.
void publishGameClasses() {
  // Scene files are read on the main thread only, so the flag needs no lock.
  static bool done = false;
  if (done) return;
  // Set before the list rather than after it, so a call that arrived while the list is being
  // worked through would return instead of publishing the classes again. It also means that an
  // exception part way would leave the remaining classes unpublished, as later calls return early.
  done = true;
  // The menu's.
  engine::publishClass<menu::GuiManager>();
  // The class is passed as a template argument, not by a name in a string, so a renamed or removed
  // class stops the build here. A new component that scene files should name needs its header
  // included above and a line in this list.
  engine::publishClass<menu::BackKey>();
  engine::publishClass<menu::ShareBtn>();
  engine::publishClass<menu::GarageCard>();
  engine::publishClass<menu::LockNotice>();
  engine::publishClass<menu::LevelPages>();
  engine::publishClass<menu::LevelMarks>();
  engine::publishClass<menu::LoadingBar>();
  engine::publishClass<menu::TileStars>();
  engine::publishClass<menu::AccessSettings>();
  // The driving panel's, and what its controls call or its file wires.
  engine::publishClass<gameplay::HudControls>();
  engine::publishClass<gameplay::PanelGuard>();
  engine::publishClass<gameplay::CampaignEnd>();
  engine::publishClass<gameplay::DemoUI_v3>();
  engine::publishClass<gameplay::KeyControls>();
  engine::publishClass<gameplay::PanelStates>();
  engine::publishClass<gameplay::SpeedReadout>();
  engine::publishClass<gameplay::DriveInfo>();
  engine::publishClass<gameplay::CoinsEarned>();
  engine::publishClass<gameplay::FadeIn>();
  engine::publishClass<gameplay::TouchVariant>();
  engine::publishClass<gameplay::GameManager>();
  engine::publishClass<gameplay::LevelManager>();
  engine::publishClass<gameplay::LineShift>();
  engine::publishClass<gameplay::FollowCamera>();
  engine::publishClass<gameplay::RG_RotateAround>();
  engine::publishClass<gameplay::PlayerCollision>();
  engine::publishClass<gameplay::ScreenWake>();
  engine::publishClass<gameplay::TutorialCoach>();
  engine::publishClass<gameplay::FailReason>();
  engine::publishClass<gameplay::ReplayButton>();
  engine::publishClass<gameplay::ShareButton>();
  engine::publishClass<gameplay::HandedPanel>();
  engine::publishClass<gameplay::SoundCaptions>();
}

}  // namespace content
