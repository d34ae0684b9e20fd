/*
 * Runs the room service: Step takes ENet's events, hands them to Connected, Packet and
 * Disconnected, then has Tick enforce the sign-in deadline and form rooms. The peer pointer ties
 * the state together: players_ is keyed by it, and queue_ and each room's members hold the same
 * pointers. Outside Shutdown, a queued or seated player therefore goes through Leave before its
 * entry is erased, or a later players_[peer] would create a blank player. Messages go out through
 * wire_, which EnetWire puts on ENet. Nothing here locks, so calls belong on one thread; Run's
 * stop flag is atomic.
 */
#include "host/RoomService.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

#include "host/RoomProtocol.h"

namespace host {

namespace proto = rooms;

namespace {

void Log(const std::string& line) { std::fprintf(stderr, "[rooms] %s\n", line.c_str()); }

// Slots past the limits, so that a connection over them is still answered and told why.
constexpr std::size_t kSpareSlots = 64;
constexpr std::size_t kSpareSlotsPerAddress = 4;

// ENet is done with a relayed packet (delivered, or dropped with its peer): its bytes no longer wait.
void Delivered(ENetPacket* packet) {
    // Send stored a heap copy of the shared pointer here, so the count still exists when the
    // player's entry was erased before ENet let go of the packet. Deleting that copy below gives
    // up the packet's share of it.
    auto* counter = static_cast<std::shared_ptr<std::size_t>*>(packet->userData);
    if (!counter) return;
    **counter -= std::min(**counter, packet->dataLength);
    delete counter;
    packet->userData = nullptr;
}

std::string NewCode() {
    static std::mt19937 random{std::random_device{}()};
    static const char letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string code;
    // The array's size includes the closing zero byte, hence the minus one: 32 characters remain,
    // which gives 32^6, about a billion, codes. Because 32 divides the generator's range, the
    // remainder favours no character.
    for (int i = 0; i < 6; ++i) code.push_back(letters[random() % (sizeof letters - 1)]);
    return code;
}

// The service's connections over ENet.
class EnetWire final : public RoomService::Wire {
public:
    // The value is in network byte order, which does no harm because Connected compares it for
    // equality and nothing else.
    std::uint32_t Address(ENetPeer* peer) override { return peer->address.host; }
    void Watch(ENetPeer* peer) override {
        // A silent peer is dropped within three to six seconds rather than held for ENet's default
        // half minute, so the others learn soon that it is gone.
        enet_peer_timeout(peer, 0, 3000, 6000);
    }
    // The bytes are copied into the packet, so the caller's buffer may go at once. An unreliable
    // packet may be lost or overtake another; a reliable one arrives in order on its own channel.
    void Send(ENetPeer* peer, const std::vector<std::uint8_t>& bytes, bool reliable,
              const std::shared_ptr<std::size_t>& pending) override {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                                reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        if (!packet) return;
        // Counted before the send, so that the free callback has something to take off however the
        // packet ends.
        if (pending) {
            *pending += packet->dataLength;
            packet->userData = new std::shared_ptr<std::size_t>(pending);
            packet->freeCallback = &Delivered;
        }
        const std::uint8_t channel = reliable ? proto::kChannelReliable : proto::kChannelUnreliable;
        // ENet takes ownership of the packet when the send succeeds. After a failure it is still
        // ours, and destroying it runs Delivered, which takes its bytes off the count again.
        if (enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
    }
    // Closing at once discards what is queued and raises no disconnect event, so the caller must
    // clean up itself. Closing later does raise one, once the queue has gone out.
    void Close(ENetPeer* peer, std::uint32_t farewell, bool now) override {
        if (now) enet_peer_disconnect_now(peer, farewell);
        else enet_peer_disconnect_later(peer, farewell);
    }
};

}  // namespace

RoomService::RoomService() : RoomService(Limits{}) {}

RoomService::RoomService(Limits limits) : limits_(limits) {}

// Destroying the host frees the packets still queued, which runs Delivered on them. Peers are not
// told; the goodbye is Shutdown's work.
RoomService::~RoomService() {
    if (host_) enet_host_destroy(host_);
}

bool RoomService::Open(const std::string& address, int port, std::string* error) {
    // Port 0 is refused because ENet would take it as any free port, which port() could not
    // report. The check also keeps the cast to 16 bits below from cutting the number.
    if (port <= 0 || port > 65535) {
        if (error) *error = "the port must be 1..65535";
        return false;
    }
    if (enet_initialize() != 0) {
        if (error) *error = "ENet cannot start";
        return false;
    }
    ENetAddress at{};
    if (enet_address_set_host(&at, address.c_str()) != 0) {
        if (error) *error = "unknown address '" + address + "'";
        return false;
    }
    at.port = static_cast<enet_uint16>(port);
    // With the default limits this makes 1024 + 64 = 1088 peer slots, and 16 + 4 = 20 per address:
    // the 17th connection from one address still reaches Connected and hears FULL. The two zeros
    // leave bandwidth unlimited.
    host_ = enet_host_create(&at, limits_.players + kSpareSlots, proto::kChannels, 0, 0);
    if (!host_) {
        if (error) *error = "cannot listen on " + address + ":" + std::to_string(port);
        return false;
    }
    host_->maximumPacketSize = proto::kMaxPacket;
    host_->maximumWaitingData = 256 * 1024;
    // ENet itself turns away what comes past this from one address, without a word.
    host_->duplicatePeers = limits_.perAddress + kSpareSlotsPerAddress;
    // Made once the host exists, so a failed Open leaves wire_ as it was. A successful one
    // replaces a wire set through UseWire.
    enetWire_ = std::make_unique<EnetWire>();
    wire_ = enetWire_.get();
    port_ = port;
    Log("listening on " + address + ":" + std::to_string(port));
    return true;
}

// The flag is read between steps, so an idle service notices it within about 50 ms.
void RoomService::Run(const std::atomic<bool>& stop) {
    while (!stop.load()) Step(50);
    Shutdown();
}

void RoomService::Shutdown() {
    if (!host_ || players_.empty()) return;
    // This kind of disconnect drops the messages still queued for the peer and raises an event
    // once the peer has answered, which the loop below counts.
    for (auto& [peer, player] : players_) enet_peer_disconnect(peer, proto::STOPPING);
    enet_host_flush(host_);
    // Their answers, briefly; a peer that does not answer has been told all the same.
    ENetEvent event;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(500);
    while (!players_.empty() && Clock::now() < until) {
        if (enet_host_service(host_, &event, 10) <= 0) continue;
        // No Leave here: the other members are being disconnected too, and the rooms and the queue
        // are cleared below before anything looks up their pointers.
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) players_.erase(event.peer);
        else if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    Log(players_.empty() ? std::string("stopped; every peer was told")
                         : "stopped; " + std::to_string(players_.size()) + " peers did not answer the goodbye");
    players_.clear();
    rooms_.clear();
    queue_.clear();
}

std::size_t RoomService::queuedBytes() const {
    std::size_t total = 0;
    for (const auto& [peer, player] : players_) total += *player.pending;
    return total;
}

void RoomService::Step(int timeoutMs) {
    if (!host_) return;
    ENetEvent event;
    int waited = timeoutMs;
    // Everything that is already in, then one wait; bounded so a flood cannot starve the matching.
    for (int handled = 0; handled < 4096 && enet_host_service(host_, &event, static_cast<enet_uint32>(waited)) > 0;
         ++handled) {
        // The first call may wait; later ones just collect what is there, so a steady trickle of
        // packets cannot stretch the step by a full wait each time.
        waited = 0;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: Connected(event.peer); break;
        case ENET_EVENT_TYPE_DISCONNECT: Disconnected(event.peer); break;
        case ENET_EVENT_TYPE_RECEIVE:
            // The data belongs to the ENet packet and is gone after the next line, so Packet must
            // copy whatever it keeps.
            Packet(event.peer, event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE: break;
        }
    }
    // Runs even when no event came, so deadlines and waiting rooms advance on a silent network
    // too.
    Tick();
    // Sends now what the events and Tick queued; otherwise it would wait for the next step.
    enet_host_flush(host_);
}

void RoomService::Connected(ENetPeer* peer) {
    if (!wire_) return;
    const std::uint32_t address = wire_->Address(peer);
    std::size_t fromThere = 0;
    for (const auto& [other, player] : players_) fromThere += player.address == address ? 1 : 0;
    // Nobody has been entered in players_ yet, so a refused connection takes no id and its later
    // disconnect event finds nothing to undo.
    if (players_.size() >= limits_.players || fromThere >= limits_.perAddress) {
        // Answered, so that the player hears that the service is full rather than not there.
        if (refusals_++ % 256 == 0)
            Log("full: turned away a connection (" + std::to_string(refusals_) + " so far; " +
                std::to_string(players_.size()) + " players, " + std::to_string(fromThere) + " from its address)");
        Drop(peer, proto::FULL);
        return;
    }
    Player& player = players_[peer];
    // The number only counts up, so an id is not given to a later player and a message addressed
    // to someone who left cannot reach a newcomer.
    player.id = "p" + std::to_string(nextId_++);
    player.address = address;
    player.connectedAt = player.refilled = Clock::now();
    // Both budgets start full, at twice the rate: 400 packets and 128 KB by default.
    player.packetTokens = 2 * limits_.packetsPerSecond;
    player.byteTokens = 2 * limits_.bytesPerSecond;
    wire_->Watch(peer);
}

void RoomService::Tick() {
    // A connection holds a slot only as long as it takes to sign in.
    const Clock::time_point now = Clock::now();
    for (auto it = players_.begin(); it != players_.end();) {
        if (it->second.signedIn || now - it->second.connectedAt < limits_.signIn) {
            ++it;
            continue;
        }
        if (lateOnes_++ % 256 == 0)
            Log(it->second.id + ": no sign-in in time, disconnected (" + std::to_string(lateOnes_) + " so far)");
        ENetPeer* peer = it->first;
        // Erased without Leave, since a player who has not signed in can be in neither the queue
        // nor a room: Packet refuses everything but HELLO from it. The peer is copied first
        // because erasing invalidates the iterator.
        it = players_.erase(it);
        Drop(peer, proto::LATE);
    }
    Match();
}

void RoomService::Drop(ENetPeer* peer, std::uint32_t farewell) {
    // After what is queued for it (a refusal has nothing), then the peer's slot is free again.
    if (wire_) wire_->Close(peer, farewell, false);
}

// Also called for peers that Tick or Connected turned away; they have no entry and fall out at the
// first check.
void RoomService::Disconnected(ENetPeer* peer) {
    const auto found = players_.find(peer);
    if (found == players_.end()) return;
    // Leave needs the player's id and room for the LEFT message, so it comes before the erase.
    Leave(peer, found->second);
    players_.erase(found);
    queue_.erase(std::remove(queue_.begin(), queue_.end(), peer), queue_.end());
}

// Two token buckets, refilled by the time since the last packet and capped at two seconds' worth.
// By default, half a second gives back 100 packets and 32 KB. A refused packet costs no tokens,
// but the refill it brought is kept.
bool RoomService::Spend(Player& player, std::size_t bytes) {
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - player.refilled).count();
    player.refilled = now;
    player.packetTokens = std::min(2 * limits_.packetsPerSecond, player.packetTokens + elapsed * limits_.packetsPerSecond);
    player.byteTokens = std::min(2 * limits_.bytesPerSecond, player.byteTokens + elapsed * limits_.bytesPerSecond);
    const double size = static_cast<double>(bytes);
    if (player.packetTokens < 1.0 || player.byteTokens < size) return false;
    player.packetTokens -= 1.0;
    player.byteTokens -= size;
    return true;
}

// May erase the player, which leaves the caller's reference dangling; callers must return straight
// after it, as Packet does.
void RoomService::Strike(ENetPeer* peer, Player& player, const char* why) {
    if (++player.strikes == 1) Log(player.id + ": " + why);
    if (player.strikes >= limits_.maxStrikes) {
        Log(player.id + ": too many bad packets, disconnected");
        Leave(peer, player);
        // No disconnect event follows this close, so the entry has to be removed here.
        if (wire_) wire_->Close(peer, proto::UNRULY, true);
        queue_.erase(std::remove(queue_.begin(), queue_.end(), peer), queue_.end());
        players_.erase(peer);
    }
}

// Harmless for a player who is nowhere: room numbers start at 1, so -1 finds no room. A room goes
// with its last member.
void RoomService::Leave(ENetPeer* peer, Player& player) {
    player.queued = false;
    queue_.erase(std::remove(queue_.begin(), queue_.end(), peer), queue_.end());
    const auto room = rooms_.find(player.room);
    player.room = -1;
    if (room == rooms_.end()) return;
    auto& members = room->second.members;
    members.erase(std::remove(members.begin(), members.end(), peer), members.end());
    const auto left = proto::Writer(proto::LEFT).Text(player.id, proto::kMaxId).bytes();
    // The leaver is already out of the list, so it gets no LEFT about itself.
    for (ENetPeer* other : members) SendTo(other, left, true);
    if (members.empty()) rooms_.erase(room);
}

void RoomService::Packet(ENetPeer* peer, const std::uint8_t* data, std::size_t size) {
    const auto found = players_.find(peer);
    if (found == players_.end()) return; // turned away, or on its way out
    Player& player = found->second;
    // Spent before anything is read, so malformed packets use up the budget too. Going over it
    // earns no strike.
    if (!Spend(player, size)) return; // over its rate or its byte budget: dropped unread
    proto::Reader read(data, size);
    const auto type = read.Byte();
    if (!type) return Strike(peer, player, "empty packet");
    if (*type != proto::HELLO && !player.signedIn) return Strike(peer, player, "not signed in");

    switch (*type) {
    case proto::HELLO: {
        const auto name = read.Text(proto::kMaxName);
        if (!name || !read.AtEnd()) return Strike(peer, player, "malformed sign-in");
        // A second HELLO is accepted and replaces the name; rooms that started earlier keep
        // showing the old one.
        player.name = proto::CleanName(*name);
        player.signedIn = true;
        SendTo(peer, proto::Writer(proto::WELCOME).Text(player.id, proto::kMaxId).bytes(), true);
        return;
    }
    case proto::QUICK:
    case proto::INVITE: {
        const auto low = read.Byte(), high = read.Byte();
        if (!low || !high || !read.AtEnd()) return Strike(peer, player, "malformed match request");
        const int lo = std::clamp<int>(*low, proto::kMinPlayers, proto::kMaxPlayers);
        // The upper bound is clamped from lo, so the range is never inverted: a request for 1 to 9
        // becomes 2 to 4, and one for 4 to 2 becomes 4 to 4.
        const int hi = std::clamp<int>(*high, lo, proto::kMaxPlayers);
        // A new request replaces the old one, which keeps a peer in the queue at most once and in
        // one room at most.
        Leave(peer, player);
        if (*type == proto::QUICK) {
            player.queued = true;
            player.minPlayers = lo;
            player.maxPlayers = hi;
            player.queuedAt = Clock::now();
            queue_.push_back(peer);
        } else {
            const int number = nextRoom_++;
            Room& room = rooms_[number];
            room.code = NewCode();
            room.minPlayers = lo;
            room.maxPlayers = hi;
            room.members.push_back(peer);
            room.lastJoin = Clock::now();
            player.room = number;
            SendTo(peer, proto::Writer(proto::CODE).Text(room.code, proto::kMaxId).bytes(), true);
        }
        return;
    }
    case proto::JOIN: {
        const auto code = read.Text(proto::kMaxId);
        if (!code || !read.AtEnd()) return Strike(peer, player, "malformed join");
        // Done before the search because it may erase a room, which must not happen while the loop
        // walks rooms_. A join that is then refused has still given up the old place.
        Leave(peer, player);
        for (auto& [number, room] : rooms_) {
            if (room.code.empty() || room.code != *code || room.started) continue;
            room.members.push_back(peer);
            room.lastJoin = Clock::now();
            player.room = number;
            if (static_cast<int>(room.members.size()) >= room.maxPlayers) StartRoom(number);
            return;
        }
        SendTo(peer, proto::Writer(proto::REFUSED).Text("no such room", 32).bytes(), true);
        return;
    }
    case proto::LEAVE:
        if (!read.AtEnd()) return Strike(peer, player, "malformed leave");
        Leave(peer, player);
        return;
    case proto::SEND: {
        const auto reliable = read.Byte();
        const auto to = read.Text(proto::kMaxId);
        const auto payload = read.Rest(proto::kMaxPayload);
        if (!reliable || *reliable > 1 || !to || !payload || payload->empty())
            return Strike(peer, player, "malformed message");
        const auto room = rooms_.find(player.room);
        // No strike, because a player may send before it hears that things have changed.
        if (room == rooms_.end() || !room->second.started) return; // the room is gone: late, not bad
        // Sent on, stamped with the sender's id as the service knows it.
        const auto bytes = proto::Writer(proto::MSG).Text(player.id, proto::kMaxId).Rest(*payload).bytes();
        for (ENetPeer* other : room->second.members) {
            if (other == peer) continue;
            // Members have an entry in players_, so this lookup adds none. An id that matches
            // nobody in the room sends the message nowhere.
            if (!to->empty() && players_[other].id != *to) continue;
            Relay(other, bytes, *reliable == 1);
        }
        return;
    }
    default: return Strike(peer, player, "unknown packet type");
    }
}

void RoomService::Match() {
    const Clock::time_point now = Clock::now();
    // A private room starts once it is full, or once it has its minimum and nobody joined for a while.
    for (auto& [number, room] : rooms_) {
        if (room.started || room.code.empty()) continue;
        const int size = static_cast<int>(room.members.size());
        // The minimum is at least 2, so a creator alone in the room waits on. By default rules, a
        // second player in a 2 to 4 room starts it after three seconds without another join.
        if (size >= room.maxPlayers || (size >= room.minPlayers && now - room.lastJoin >= kQuickWait)) StartRoom(number);
    }

    // Quick match: from the longest waiting player, gather compatible players in arrival order.
    for (std::size_t first = 0; first < queue_.size();) {
        Player& lead = players_[queue_[first]];
        std::vector<ENetPeer*> group{queue_[first]};
        int lo = lead.minPlayers, hi = lead.maxPlayers;
        for (std::size_t k = first + 1; k < queue_.size() && static_cast<int>(group.size()) < hi; ++k) {
            const Player& other = players_[queue_[k]];
            if (other.maxPlayers < lo || other.minPlayers > hi) continue;
            lo = std::max(lo, other.minPlayers);
            hi = std::min(hi, other.maxPlayers);
            group.push_back(queue_[k]);
        }
        const int size = static_cast<int>(group.size());
        const bool full = size >= hi;
        // The lead's wait decides: two players who both accept 2 to 4 are not full, and start once
        // the lead has waited three seconds.
        const bool waited = size >= lo && now - lead.queuedAt >= kQuickWait;
        if (!full && !waited) {
            ++first;
            continue;
        }
        const int number = nextRoom_++;
        Room& room = rooms_[number];
        room.minPlayers = lo;
        room.maxPlayers = hi;
        for (ENetPeer* peer : group) {
            Player& member = players_[peer];
            member.queued = false;
            member.room = number;
            room.members.push_back(peer);
            // The group holds pointers, not positions, so erasing as it goes is fine. Afterwards
            // `first` stays put, as the next waiting player has moved into that place.
            queue_.erase(std::find(queue_.begin(), queue_.end(), peer));
        }
        StartRoom(number);
    }
}

void RoomService::StartRoom(int number) {
    Room& room = rooms_[number];
    if (room.started || room.members.empty()) return;
    room.started = true;
    // The first member is the host; every member gets the same list.
    proto::Writer start(proto::START);
    // Members stand in the order they joined, so if a private room's creator left before the
    // start, the next one in line is the host.
    start.Text(players_[room.members.front()].id, proto::kMaxId);
    start.Byte(static_cast<std::uint8_t>(room.members.size()));
    std::string names;
    for (ENetPeer* peer : room.members) {
        const Player& member = players_[peer];
        start.Text(member.id, proto::kMaxId).Text(member.name, proto::kMaxName);
        names += " " + member.id;
    }
    for (ENetPeer* peer : room.members) SendTo(peer, start.bytes(), true);
    Log("room " + std::to_string(number) + " started:" + names);
}

void RoomService::Relay(ENetPeer* peer, const std::vector<std::uint8_t>& bytes, bool reliable) {
    const auto found = players_.find(peer);
    if (found == players_.end()) return;
    Player& to = found->second;
    // A peer that takes in too slowly loses what would pass its share; the service does not grow.
    if (*to.pending + bytes.size() > limits_.queuedPerReceiver) {
        if (!to.overQueue) Log(to.id + ": takes in too slowly; messages to it are dropped");
        to.overQueue = true;
        return;
    }
    to.overQueue = false;
    SendTo(peer, bytes, reliable, &to);
}

void RoomService::SendTo(ENetPeer* peer, const std::vector<std::uint8_t>& bytes, bool reliable, Player* counted) {
    if (wire_) wire_->Send(peer, bytes, reliable, counted ? counted->pending : nullptr);
}

}  // namespace host
