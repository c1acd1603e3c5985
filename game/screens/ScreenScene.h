#pragma once
// The screens over a game scene: the object pool, the view root with the
// title screen as its first view, and the sound and music switches (an
// overlay over every screen, whose TUVAudioScreen sits on the sound player's
// object, where the audio sources are), from content/Scenes/Screens.json.
#include <string>

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
class KESView;

inline constexpr const char* kScreensSceneResource = "Scenes/Screens";

// Registers the screens' component types, then adds the screens to `scene`,
// which holds the game scene. Returns their root, or nullptr after an error
// naming what is missing.
engine::GameObject* AttachScreens(engine::Scene& scene);

// The screen shown now: the one view under the root that is active and not
// hiding (nullptr when there is none, or several, which `several` then tells).
KESView* ShownView(engine::Scene& scene, bool* several = nullptr);
// The active view named `name`, preferring one that is not hiding.
KESView* FindView(engine::Scene& scene, const std::string& name);

// From the title screen (shown once the scene has run a frame), opens the
// gameplay screen on `level`, as the menu would. False when the title is not
// the screen shown.
bool OpenLevelFromTitle(engine::Scene& scene, int level);
