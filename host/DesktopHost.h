#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "engine/android/Host.h"
#include "engine/runtime/Debug.h"
#include "host/GameRules.h"

struct _ENetHost;
struct _ENetPeer;

namespace host {

/// The Android side of a desktop run: online rooms through a room service over ENet, sign-in as a
/// player name. It serves no store, videos, rating or other games, so the game does not offer
/// them; a call that comes anyway gets the answer of a phone that has none (a failed purchase, no
/// video, a notice).
class DesktopHost final : public engine::android::Host {
public:
    using Arg = engine::android::Arg;
    struct Options {
        std::string address = "127.0.0.1";
        int port = 0;              // 0: the room service's default port
        std::string name;          // empty: the login name
        int minPlayers = 2, maxPlayers = 4; // of a quick match
        std::string roomCode;      // the private room that the invitations button joins
        GameRules game;            // where the callbacks go, and whom a message speaks for
    };
    /// The text of every offer a desktop cannot serve.
    static constexpr const char* kNotAvailable = "not available on this device";

    explicit DesktopHost(Options options);
    ~DesktopHost() override;

    /// A desktop has no store, no videos, no rating page and no other games to show.
    engine::android::Services services() const override { return {false, false, false, false}; }

    void Call(std::string_view method, const std::vector<Arg>& args) override;
    bool CallBool(std::string_view method, const std::vector<Arg>& args) override;
    int CallInt(std::string_view method, const std::vector<Arg>& args) override;
    std::string CallString(std::string_view method, const std::vector<Arg>& args) override;
    void Poll() override;

    /// True once the room service has taken the sign-in.
    bool signedIn() const { return !ownId_.empty(); }
    /// The code of the private room this host made, once the service gave one.
    const std::string& roomCode() const { return roomCode_; }
    /// Where this host's socket listens ("address:port"; empty before it has one).
    std::string localAddress() const;
    /// Takes one packet from the room service (what Poll does with each; the fuzz target's way in).
    void Receive(const std::uint8_t* data, std::size_t size);

private:
    enum class Want { Nothing, Quick, Invite, Join };
    struct Participant {
        std::string id, name;
    };
    // False when the service's address does not resolve; true while an attempt is under way.
    bool Connect();
    void Unreachable();
    void Disconnect();
    void Send(const std::vector<std::uint8_t>& bytes, bool reliable);
    void Request(Want want);
    void SendWanted();
    void Disconnected(std::uint32_t farewell);
    void LeaveRoom();
    void Notice(const std::string& text);
    // A callback of the room for the game's room object.
    void TellRoom(const std::string& method, const std::string& argument);
    void ShowRoomCode();
    void ShowWaiting();
    bool Vouch(const std::string& from, const std::string& payload);

    Options options_;
    std::string serviceText_; // "address:port" for notices
    bool enetReady_ = false;
    _ENetHost* client_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    std::string ownId_, hostId_, roomCode_, joinCode_;
    std::vector<Participant> room_;
    std::vector<std::string> gone_; // participants who left this room
    Want wanted_ = Want::Nothing;
    Want waiting_ = Want::Nothing; // the service has this request and no room came of it yet
    bool signingOut_ = false; // the player asked to leave the service
    bool roomStarted_ = false; // a room started during the current poll
    // A notice lasts three seconds; what the player waits for is shown again before then.
    static constexpr std::chrono::milliseconds kNoticeRepeat{2500};
    std::chrono::steady_clock::time_point shownAt_;
    bool announce_ = false; // tell the player if this connection attempt fails
    // A peer may spam messages that speak for others, and a stranger may knock at the socket: a
    // line now and then, not one each.
    engine::ThrottledWarning spoofWarning_, strangerWarning_;
};

}  // namespace host
