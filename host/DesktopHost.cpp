#include "host/DesktopHost.h"

#include <enet/enet.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "engine/android/Bridge.h"
#include "engine/json/Json.h"
#include "engine/runtime/Debug.h"
#include "host/RoomProtocol.h"

namespace host {

namespace proto = rooms;
using engine::Debug;
using engine::android::Arg;
using engine::android::Bridge;

namespace {

std::string LoginName() {
    if (const char* user = std::getenv("USER"); user && *user) return user;
    if (const char* login = getlogin(); login && *login) return login;
    return "player";
}

const std::string* Text(const std::vector<Arg>& args, std::size_t at) {
    return at < args.size() ? std::get_if<std::string>(&args[at]) : nullptr;
}

}  // namespace

DesktopHost::DesktopHost(Options options) : options_(std::move(options)) {
    if (options_.port <= 0) options_.port = proto::kDefaultPort;
    options_.name = proto::CleanName(options_.name.empty() ? LoginName() : options_.name);
    options_.minPlayers = std::clamp(options_.minPlayers, proto::kMinPlayers, proto::kMaxPlayers);
    options_.maxPlayers = std::clamp(options_.maxPlayers, options_.minPlayers, proto::kMaxPlayers);
    joinCode_ = options_.roomCode;
    serviceText_ = options_.address + ":" + std::to_string(options_.port);
    if (options_.game.roomObject.empty()) Debug::LogWarning("[online] the game names no object for the room's callbacks");
    if (enet_initialize() != 0) {
        Debug::LogError("[online] ENet cannot start: no online play");
        return;
    }
    enetReady_ = true;
    Connect(); // a phone signs in at launch too (quietly: nobody asked yet)
}

DesktopHost::~DesktopHost() {
    if (peer_ && connected_) {
        // Say goodbye so the others learn at once that this player left.
        enet_peer_disconnect(peer_, 0);
        ENetEvent event;
        while (enet_host_service(client_, &event, 200) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            else if (event.type == ENET_EVENT_TYPE_DISCONNECT) break;
    }
    if (client_) enet_host_destroy(client_);
}

std::string DesktopHost::localAddress() const {
    ENetAddress at{};
    if (!client_ || enet_socket_get_address(client_->socket, &at) != 0) return {};
    char ip[64] = {};
    if (enet_address_get_host_ip(&at, ip, sizeof ip) != 0) return {};
    return std::string(ip) + ":" + std::to_string(at.port);
}

bool DesktopHost::Connect() {
    if (!enetReady_ || peer_) return true;
    ENetAddress address{};
    if (enet_address_set_host(&address, options_.address.c_str()) != 0) {
        Debug::LogWarning("[online] cannot find the room service at '" + options_.address + "'");
        return false;
    }
    address.port = static_cast<enet_uint16>(options_.port);
    if (!client_) {
        // The socket listens only where the service can reach it: the local address the system
        // sends to the service from (loopback for a service on this machine), on a port it picks.
        ENetAddress local{};
        local.host = ENET_HOST_ANY;
        const ENetSocket probe = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        if (probe != ENET_SOCKET_NULL) {
            ENetAddress from{};
            if (enet_socket_connect(probe, &address) == 0 && enet_socket_get_address(probe, &from) == 0)
                local.host = from.host;
            enet_socket_destroy(probe);
        }
        local.port = 0;
        // A second slot, so that a stranger knocking can never take the one the service needs.
        client_ = enet_host_create(&local, 2, proto::kChannels, 0, 0);
        if (!client_) {
            Debug::LogError("[online] cannot open a network socket: no online play");
            return true; // logged; there is nothing a player could mend
        }
        client_->maximumPacketSize = proto::kMaxPacket;
    }
    peer_ = enet_host_connect(client_, &address, proto::kChannels, 0);
    // A service that is not there is given up on within two to four seconds.
    if (peer_) enet_peer_timeout(peer_, 0, 2000, 4000);
    return true;
}

void DesktopHost::Unreachable() {
    // A mistyped host: there is no attempt to wait for, so the player hears it at once.
    Notice("cannot find the room service at " + options_.address);
    const bool matchWanted = wanted_ != Want::Nothing || waiting_ != Want::Nothing;
    wanted_ = waiting_ = Want::Nothing;
    announce_ = false;
    TellRoom("onConnected", "");
    if (matchWanted) TellRoom("onDisconnectedFromRoom", "");
}

void DesktopHost::Disconnect() {
    if (peer_) enet_peer_disconnect(peer_, 0);
}

void DesktopHost::Send(const std::vector<std::uint8_t>& bytes, bool reliable) {
    if (!peer_ || !connected_) return;
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet && enet_peer_send(peer_, reliable ? proto::kChannelReliable : proto::kChannelUnreliable, packet) != 0)
        enet_packet_destroy(packet);
}

void DesktopHost::Request(Want want) {
    wanted_ = want;
    if (signedIn()) SendWanted();
    else if (!Connect()) Unreachable(); // otherwise sent once the service has welcomed us
}

void DesktopHost::SendWanted() {
    const auto lo = static_cast<std::uint8_t>(options_.minPlayers), hi = static_cast<std::uint8_t>(options_.maxPlayers);
    switch (wanted_) {
    case Want::Quick: Send(proto::Writer(proto::QUICK).Byte(lo).Byte(hi).bytes(), true); break;
    case Want::Invite: Send(proto::Writer(proto::INVITE).Byte(lo).Byte(hi).bytes(), true); break;
    case Want::Join: Send(proto::Writer(proto::JOIN).Text(joinCode_, proto::kMaxId).bytes(), true); break;
    case Want::Nothing: break;
    }
    if (wanted_ != Want::Nothing) waiting_ = wanted_;
    wanted_ = Want::Nothing;
    if (waiting_ == Want::Quick) ShowWaiting();
}

void DesktopHost::ShowWaiting() {
    // A phone shows its own waiting room here; a desktop says so for as long as the wait lasts.
    const int lo = options_.minPlayers, hi = options_.maxPlayers;
    shownAt_ = std::chrono::steady_clock::now();
    Notice("looking for a match of " + std::to_string(lo) + (lo == hi ? "" : " to " + std::to_string(hi)) +
           " players; back gives up");
}

void DesktopHost::LeaveRoom() {
    wanted_ = Want::Nothing;
    // A player still in the quick-match queue leaves it too, or a room would form around them later.
    if (room_.empty() && roomCode_.empty() && waiting_ == Want::Nothing) return;
    waiting_ = Want::Nothing;
    room_.clear();
    hostId_.clear();
    roomCode_.clear();
    Send(proto::Writer(proto::LEAVE).bytes(), true);
}

bool DesktopHost::Vouch(const std::string& from, const std::string& payload) {
    // The service names the true sender; a message that speaks for another participant, or
    // claims another participant's slot, is dropped before the game sees it.
    const GameRules& rules = options_.game;
    const std::optional<engine::Json> data = engine::ParseJson(payload);
    if (!data || !data->is_object()) return true; // the game drops it with its own line
    const std::optional<int> kind =
        rules.kindField.empty() ? std::nullopt : engine::ReadInt(*data, rules.kindField);
    // The room host's answer to this device echoes the id of the one who asked: this device's.
    const bool reply = kind == rules.replyKind && !rules.replyField.empty() && data->contains(rules.replyField);
    const std::string& speaker = reply ? ownId_ : from;
    if (reply && from != hostId_) {
        spoofWarning_.Log("[online] dropped a reply from " + from + ", who is not the host");
        return false;
    }
    if (const auto claimed = rules.speakerField.empty() ? std::nullopt : engine::ReadString(*data, rules.speakerField);
        claimed && *claimed != speaker) {
        spoofWarning_.Log("[online] dropped a message from " + from + " that speaks for " + *claimed);
        return false;
    }
    if (kind == rules.slotKind && !rules.slotField.empty()) {
        std::vector<std::string> ids;
        for (const Participant& p : room_) ids.push_back(p.id);
        for (const std::string& gone : gone_) ids.push_back(gone);
        std::sort(ids.begin(), ids.end());
        const auto slot = std::find(ids.begin(), ids.end(), from) - ids.begin();
        if (engine::ReadInt(*data, rules.slotField) != static_cast<int>(slot)) {
            spoofWarning_.Log("[online] dropped a message of kind " + std::to_string(*kind) + " from " + from +
                              " for another player's slot");
            return false;
        }
    }
    return true;
}

void DesktopHost::Notice(const std::string& text) { Bridge::QueueCallback(options_.game.noticeObject, "onNotice", text); }

void DesktopHost::TellRoom(const std::string& method, const std::string& argument) {
    Bridge::QueueCallback(options_.game.roomObject, method, argument);
}

void DesktopHost::Call(std::string_view method, const std::vector<Arg>& args) {
    if (method == "sendReliableMessage" || method == "sendUnreliableMessage") {
        const std::string* json = Text(args, 0);
        const std::string* to = Text(args, 1);
        if (!json || json->empty() || json->size() > proto::kMaxPayload || room_.empty()) return;
        const bool reliable = method == "sendReliableMessage";
        Send(proto::Writer(proto::SEND).Byte(reliable ? 1 : 0).Text(to ? *to : "", proto::kMaxId).Rest(*json).bytes(),
             reliable);
    } else if (method == "startQuickGame") {
        // Asked again while waiting: the place in the queue is kept, and the wait is shown again.
        if (room_.empty() && (waiting_ == Want::Quick || wanted_ == Want::Quick)) {
            if (waiting_ == Want::Quick) ShowWaiting();
            return;
        }
        LeaveRoom();
        Request(Want::Quick);
    } else if (method == "invitePlayers") {
        LeaveRoom();
        Request(Want::Invite);
    } else if (method == "showInvitations") {
        // A desktop has no invitation inbox: the room code comes from the command line.
        if (joinCode_.empty()) {
            Notice("ask for a room code and start with --room CODE");
            return;
        }
        LeaveRoom();
        Request(Want::Join);
    } else if (method == "dismissDialog") {
        Debug::Log("[online] the race is on");
    } else if (method == "leaveRoom") {
        LeaveRoom();
    } else if (method == "SignInOut") {
        if (peer_ && connected_) {
            signingOut_ = true;
            Disconnect();
        } else {
            announce_ = true; // the player asked: a missing service is worth a word
            if (!Connect()) Unreachable(); // nothing new while an attempt is under way
        }
    } else if (method == "callBilling") {
        Bridge::QueueCallback(options_.game.noticeObject, "purchaseFailed", "");
        Notice(kNotAvailable);
    } else if (method == "internalDirectToMoreGame" || method == "internalDirectToMarket") {
        Notice(kNotAvailable);
    } else if (method == "internalShowTotal") {
        if (const std::string* text = Text(args, 0)) Notice(*text);
    }
    // Everything else (billing set-up, analytics, feature views, the loading cover) has nothing to do here.
}

bool DesktopHost::CallBool(std::string_view method, const std::vector<Arg>&) {
    if (method == "isSignIn") return signedIn();
    return false; // canShowPlumeAds: a desktop has no videos
}

int DesktopHost::CallInt(std::string_view method, const std::vector<Arg>&) {
    if (method == "GetNumPlayers") return static_cast<int>(room_.size());
    return 0;
}

std::string DesktopHost::CallString(std::string_view method, const std::vector<Arg>& args) {
    if (method == "GetmyId") return ownId_;
    if (method == "GetHostId") return hostId_;
    if (method == "GetParticipantId" || method == "GetParticipantName") {
        const int* index = args.empty() ? nullptr : std::get_if<int>(&args[0]);
        if (!index || *index < 0 || *index >= static_cast<int>(room_.size())) return {};
        return method == "GetParticipantId" ? room_[*index].id : room_[*index].name;
    }
    return {};
}

void DesktopHost::Poll() {
    if (!client_) return;
    ENetEvent event;
    roomStarted_ = false;
    // Nothing after a room's start is taken in the same poll: the game reads the room's list while
    // it handles the start, and a leave behind it must not have shrunk that list yet.
    for (int handled = 0; handled < 1024 && !roomStarted_ && enet_host_service(client_, &event, 0) > 0; ++handled) {
        if (!peer_ || event.peer != peer_) {
            // Only the service this host connected to is heard; anyone else is turned away.
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                strangerWarning_.Log("[online] turned away a connection that is not the room service");
                enet_peer_disconnect_now(event.peer, 0);
            }
            continue;
        }
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            connected_ = true;
            Send(proto::Writer(proto::HELLO).Text(options_.name, proto::kMaxName).bytes(), true);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            Receive(event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: Disconnected(event.data); break;
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
    // The friends need the code for as long as the room waits for them, and a player in the queue
    // sees that the wait goes on.
    const bool repeat = std::chrono::steady_clock::now() >= shownAt_ + kNoticeRepeat;
    if (repeat && room_.empty() && waiting_ == Want::Quick) ShowWaiting();
    else if (repeat && room_.empty() && waiting_ != Want::Nothing && !roomCode_.empty()) ShowRoomCode();
    enet_host_flush(client_);
}

void DesktopHost::Disconnected(std::uint32_t farewell) {
    const bool wasConnected = connected_;
    const bool inRoom = !room_.empty();
    const bool matchWanted = wanted_ != Want::Nothing || waiting_ != Want::Nothing;
    waiting_ = Want::Nothing;
    peer_ = nullptr;
    connected_ = false;
    ownId_.clear();
    room_.clear();
    hostId_.clear();
    roomCode_.clear();
    // Only a player who asked for a room hears of it; a launch without a service stays quiet.
    const bool tell = matchWanted || inRoom || announce_;
    if (signingOut_) {
        Debug::Log("[online] signed out of the room service");
        if (matchWanted || inRoom) Notice("signed out: the match is off");
    } else if (farewell == proto::FULL) {
        Debug::LogWarning("[online] the room service at " + serviceText_ + " is full");
        if (tell) Notice("the room service at " + serviceText_ + " is full: try again later");
    } else if (farewell == proto::STOPPING && wasConnected) {
        Debug::LogWarning("[online] the room service at " + serviceText_ + " stopped");
        if (tell) Notice("the room service at " + serviceText_ + " stopped");
    } else if (tell) {
        Debug::LogWarning("[online] no room service at " + serviceText_);
        Notice("no room service at " + serviceText_);
    } else {
        Debug::Log(wasConnected ? "[online] signed out of the room service"
                                : "[online] no room service at " + serviceText_ + " (yet)");
    }
    wanted_ = Want::Nothing;
    announce_ = false;
    signingOut_ = false;
    TellRoom("onConnected", "");
    // A match that was asked for ends here too, whether its room had formed or not.
    if (inRoom || matchWanted) TellRoom("onDisconnectedFromRoom", "");
}

void DesktopHost::ShowRoomCode() {
    shownAt_ = std::chrono::steady_clock::now();
    Notice("room code " + roomCode_ + ": friends join with --room " + roomCode_);
}

void DesktopHost::Receive(const std::uint8_t* data, std::size_t size) {
    // The service is outside input too: a packet that does not read cleanly is dropped whole.
    proto::Reader read(data, size);
    const auto type = read.Byte();
    if (!type) return;
    switch (*type) {
    case proto::WELCOME: {
        const auto id = read.Text(proto::kMaxId);
        if (!id || id->empty() || !read.AtEnd()) break;
        ownId_ = *id;
        announce_ = false;
        Debug::Log("[online] signed in as '" + options_.name + "' (" + ownId_ + ") at " + serviceText_);
        TellRoom("onConnected", ownId_);
        SendWanted();
        return;
    }
    case proto::START: {
        const auto host = read.Text(proto::kMaxId);
        const auto count = read.Byte();
        if (!host || !count || *count < 1 || *count > proto::kMaxPlayers) break;
        std::vector<Participant> members;
        bool hasHost = false, hasSelf = false;
        for (int i = 0; i < *count; ++i) {
            auto id = read.Text(proto::kMaxId);
            auto name = read.Text(proto::kMaxName);
            if (!id || !name || id->empty()) return Debug::LogWarning("[online] dropped a malformed room from the service");
            hasHost = hasHost || *id == *host;
            hasSelf = hasSelf || *id == ownId_;
            members.push_back({std::move(*id), proto::CleanName(*name)});
        }
        if (!read.AtEnd() || !hasHost || !hasSelf) break;
        if (waiting_ == Want::Nothing) {
            // The player gave the match up before the service heard of it: out again at once.
            Debug::Log("[online] left a room that formed after the match was given up");
            Send(proto::Writer(proto::LEAVE).bytes(), true);
            return;
        }
        waiting_ = Want::Nothing;
        roomStarted_ = true;
        room_ = std::move(members);
        gone_.clear();
        hostId_ = *host;
        Debug::Log("[online] room of " + std::to_string(room_.size()) + " players, host " + hostId_);
        TellRoom("StartGame", hostId_ == ownId_ ? "true" : "false");
        return;
    }
    case proto::MSG: {
        const auto from = read.Text(proto::kMaxId);
        const auto payload = read.Rest(proto::kMaxPayload);
        if (!from || from->empty() || !payload || payload->empty() || room_.empty()) break;
        if (!Vouch(*from, *payload)) return;
        TellRoom("onRealTimeMessageReceived", *payload);
        return;
    }
    case proto::LEFT: {
        const auto id = read.Text(proto::kMaxId);
        if (!id || !read.AtEnd()) break;
        // Its slot stays taken: the others keep their slots, which follow from the sorted ids.
        if (std::erase_if(room_, [&](const Participant& p) { return p.id == *id; }) > 0) gone_.push_back(*id);
        // The list the game read at the start keeps its slots; only the game is told.
        TellRoom("onPeerLeft", *id);
        return;
    }
    case proto::CODE: {
        const auto code = read.Text(proto::kMaxId);
        if (!code || !read.AtEnd()) break;
        roomCode_ = *code;
        Debug::Log("[online] room code " + roomCode_);
        ShowRoomCode();
        return;
    }
    case proto::REFUSED:
        waiting_ = Want::Nothing;
        Notice("the room service refused: no such room");
        return;
    default: break;
    }
    Debug::LogWarning("[online] dropped a malformed packet from the room service");
}

}  // namespace host
