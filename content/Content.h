#pragma once

/// Registers every scene, template, texture and sound the game is built from.
void RegisterContent();
/// Starts making the registered sound clips on another core (the program; tests make them on use).
void PrepareAudioInBackground();
