#pragma once

// Draws the career screens' textures and registers the templates "CareerUI" (the topics) and
// "CareerLevel" (the level carousel).
void RegisterCareerUiContent();
void RegisterCareerLevelContent();
