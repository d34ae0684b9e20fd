#pragma once

namespace testsupport {

// Puts the game's statics (the cross-scene record, what the store was read into, state holders,
// modal flags, events) back to the values the program started with. Runs before every test.
void ResetGameStatics();

}  // namespace testsupport
