#pragma once
#include <string>

namespace host {

/// What a game tells its desktop host: the scene objects its callbacks go to, and how to read
/// from a game message whom it speaks for. The host knows no game of its own; a rule left empty
/// checks nothing.
struct GameRules {
    /// Receives the room's callbacks: sign-in, the room's start, game messages, a player leaving.
    std::string roomObject;
    /// Receives the notices shown to the player and the answers of purchases.
    std::string noticeObject;
    /// The whole-number field of a game message that says what kind of message it is.
    std::string kindField;
    /// The field naming the participant a message speaks for: it must be the sender.
    std::string speakerField;
    /// A message of kind `replyKind` that carries the field `replyField` is the room host's
    /// answer to this device: it must come from the room's host, and speaks for this device.
    int replyKind = 0;
    std::string replyField;
    /// A message of kind `slotKind` carries its sender's slot (the place of its id among the
    /// room's ids in sorted order, players who left included) in the field `slotField`.
    int slotKind = 0;
    std::string slotField;
};

}  // namespace host
