#pragma once
// Registers the screens' component types (with the framework's and the
// engine's): TUVAudioScreen, TUVBtnPressFX. Safe to call more than once.
void RegisterScreenComponents();
