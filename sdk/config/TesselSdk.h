#pragma once
// The maker's SDK in the game: what it registers and how it starts.
namespace engine {
class Scene;
}

// The registration lists: the A/B-testing start-up step, the update record,
// the popup's component type, and the A/B-testing state for the player
// parameters. Repeating it changes nothing.
void RegisterTesselSdk();

// Registers, attaches the update check to the SDK's start-up, starts the SDK
// on the scene (object "Tessel") and the remote-config platform (object
// "FireBase"). The remote-config service is the one installed as current.
void StartTesselSdk(engine::Scene& scene);
