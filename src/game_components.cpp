// The game's components and data assets, for data files: one line each, grouped by folder.
#include "core/delayed_action.h"
#include "core/particle_system_pool_on_stop_action.h"
#include "core/pool.h"
#include "core/sounds_late_update.h"
#include "fire/bomb.h"
#include "fire/fire_flicker.h"
#include "fire/fire_glow.h"
#include "fire/fire_system.h"
#include "fire/fire_wall.h"
#include "fire/flammable_trigger.h"
#include "fire/sprinkler.h"
#include "flow/level.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_asset.h"
#include "platform/objects/methods.h"
#include "player/area_force.h"
#include "player/pickup.h"
#include "player/player.h"
#include "player/trigger_finish.h"
#include "screens/animation_trigger_listener.h"
#include "screens/intro.h"
#include "screens/menus.h"
#include "screens/pause_settings.h"
#include "screens/price_table_item.h"
#include "screens/record_text.h"
#include "screens/ui_hud.h"
#include "screens/ui_result.h"
#include "ui/animator_view_trigger.h"
#include "ui/text_style.h"
#include "ui/text_style_behaviour.h"
#include "ui/transition.h"
#include "ui/transition_view_trigger.h"
#include "ui/view.h"
#include "ui/view_group.h"
#include "world/chunk_description.h"
#include "world/game_camera.h"
#include "world/generator.h"
#include "world/lane_markers.h"
#include "world/non_blocking_area.h"
#include "world/parallax.h"
#include "world/parallax_object.h"
#include "world/repeating_background.h"
#include "world/section.h"
#include "world/variant.h"

namespace ember {

// Data files refer to types by name, so a component has to be added here before they can use it. A
// clip curve shows the effect: CheckBinding compares its component name with the registered types,
// and a name it does not find fails the data check even though the program builds.
void RegisterGameComponents(ComponentRegistry& registry) {
  // core
  registry.Add<DelayedActionTime>();
  // Each time source of a delayed action is a class of its own, and Add takes exactly one concrete
  // type, so a further variant needs its own line here.
  registry.Add<DelayedActionUnscaledTime>();
  registry.Add<DelayedActionRealtimeSinceStartup>();
  registry.Add<DelayedActionFrames>();
  registry.Add<DelayedActionCustomTime>();
  registry.Add<ParticleSystemPoolOnStopAction>();
  registry.Add<Pool>();
  registry.Add<SoundsLateUpdate>();
  // fire
  registry.Add<Bomb>();
  registry.Add<FireFlicker>();
  registry.Add<FireGlow>();
  registry.Add<FireSystem>();
  registry.Add<FireWall>();
  registry.Add<FlammableTrigger>();
  registry.Add<Sprinkler>();
  // flow
  registry.Add<Level>();
  // player
  registry.Add<AreaForce>();
  registry.Add<Pickup>();
  registry.Add<Player>();
  registry.Add<TriggerFinish>();
  // ui
  registry.Add<AnimatorViewTrigger>();
  registry.Add<TextStyleBehaviour>();
  registry.Add<Transition>();
  registry.Add<TransitionViewTrigger>();
  registry.Add<View>();
  registry.Add<ViewGroup>();
  // TextStyle is a data asset, not a component. Its registration takes no registry argument, so it
  // does not go through the object passed to this function.
  RegisterDataAsset<TextStyle>();
  // world
  registry.Add<ChunkDescription>();
  // No include above carries this name; the type arrives through another header, so check for it
  // before dropping an include that looks unused.
  registry.Add<FreeCameraStart>();
  registry.Add<GameCamera>();
  registry.Add<Generator>();
  registry.Add<LaneCameraStart>();
  registry.Add<NonBlockingArea>();
  registry.Add<Parallax>();
  registry.Add<ParallaxObject>();
  registry.Add<RepeatingBackground>();
  registry.Add<Variant>();
  RegisterDataAsset<Section>();
  // screens
  registry.Add<AnimationTriggerListener>();
  // Animation events find methods by their text name: the event "Trigger" reaches this method when
  // the listener sits on the animator's own object. Renaming the method therefore also means
  // changing the data that names it.
  EMBER_METHOD(AnimationTriggerListener, Trigger);
  registry.Add<Intro>();
  registry.Add<Menus>();
  // Adding the class does not list its methods; each one that data may call gets its own line,
  // next to its class.
  EMBER_METHOD(Menus, PlayGame);
  EMBER_METHOD(Menus, PlayGameWithoutCutscene);
  EMBER_METHOD(Menus, RepairSchool);
  EMBER_METHOD(Menus, GotoMainMenu);
  EMBER_METHOD(Menus, OnClickedPauseSettings);
  registry.Add<PauseSettings>();
  EMBER_METHOD(PauseSettings, OnClickedClose);
  EMBER_METHOD(PauseSettings, OnClickedEndRound);
  RegisterDataAsset<PriceTableItem>();
  registry.Add<RecordText>();
  registry.Add<UIHud>();
  EMBER_METHOD(UIHud, OnPauseButtonPressed);
  registry.Add<UIResult>();
  EMBER_METHOD(UIResult, ContinueButtonClicked);
  EMBER_METHOD(UIResult, PlayAgainButtonClicked);
}

}  // namespace ember
