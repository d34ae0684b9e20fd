#pragma once
#include "host/GameRules.h"

/// What the desktop host must know of this game: the objects its callbacks go to, and which
/// online messages say whom they speak for (the time-sync reply, the cars' motion records).
host::GameRules DesktopHostRules();
