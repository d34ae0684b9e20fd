#pragma once

/// Registers every shader, scene, template, texture and sound the game is built from.
void RegisterContent();
/// Registers the game's shaders on the engine's kinds (RegisterContent does it first; a program
/// that makes materials without the rest of the content calls it alone).
void RegisterShaders();
/// Starts making the registered sound clips on other cores when the sound backend reads samples
/// (call it after Application::Start has picked the backend; tests make them on use). Returns
/// whether it started them; it starts them once in a run.
bool PrepareAudioInBackground();
