#pragma once

/// Registers every scene, template, texture and sound the game is built from.
void RegisterContent();
