// Registration of the game's scenes and templates.
