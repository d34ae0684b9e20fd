#pragma once

/// Registers every scene, template, texture and sound the game is built from.
void RegisterContent();
/// Starts making the registered sound clips on other cores when the sound backend reads samples
/// (call it after Application::Start has picked the backend; tests make them on use). Returns
/// whether it started them; it starts them once in a run.
bool PrepareAudioInBackground();
