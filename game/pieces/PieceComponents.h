#pragma once
// Registers the board pieces' component types (and the engine's own) with the
// template registry, so that object templates can name them: TUVObject,
// TUVApple, TUVRock, TUVWinGate, TUVSpawner, TUVCamera. The worm's own types
// are registered in WormComponents.h. Safe to call more than once.
void RegisterPieceComponents();
