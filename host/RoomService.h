#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace host {

// The room service of online play: signs players in under a name, forms rooms of 2 to 4 from the
// quick-match queue or by room code, gives every participant its id, and relays game messages
// within a room only. A peer is known by its connection alone; nothing it claims is believed, and
// no peer can take more than its share: connections per address, time to sign in, packets and
// bytes per second it sends, and bytes waiting on their way to it are all bounded.
class RoomService {
public:
    using Clock = std::chrono::steady_clock;

    // A quick match waits this long for a full room before it starts with the minimum.
    static constexpr std::chrono::milliseconds kQuickWait{3000};

    struct Limits {
        std::size_t players = 1024;   // connections served at once
        std::size_t perAddress = 16;  // of them from one address (a household or a LAN party)
        std::chrono::milliseconds signIn{5000}; // from the connection to the sign-in
        // What a peer may send per second (a burst of twice that): an honest racer sends about 30
        // packets and 12 KB.
        double packetsPerSecond = 200.0;
        double bytesPerSecond = 64.0 * 1024.0;
        // Bytes relayed to one peer that it has not taken in yet; past this, messages to it are dropped.
        std::size_t queuedPerReceiver = 128 * 1024;
        int maxStrikes = 64; // malformed packets a peer may send in all before it is disconnected
    };

    RoomService();
    explicit RoomService(Limits limits);
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;
    ~RoomService();

    // Listens on the address (an IP or host name) and UDP port; false with a reason on failure.
    bool Open(const std::string& address, int port, std::string* error);
    // Serves for up to `timeoutMs`, handling everything that arrived.
    void Step(int timeoutMs);
    // Serves until `stop` is set, then says goodbye to every peer so that they learn at once.
    void Run(const std::atomic<bool>& stop);
    // Disconnects every peer (they hear that the service stops) and waits briefly for them.
    void Shutdown();

    int port() const { return port_; }
    std::size_t rooms() const { return rooms_.size(); }
    std::size_t players() const { return players_.size(); }
    // Bytes relayed to peers that they have not taken in yet, all told.
    std::size_t queuedBytes() const;

    // What the service does to its connections. Open() puts ENet behind it; the fuzz target,
    // which feeds the events below straight in, puts its own (the service never reads a peer).
    class Wire {
    public:
        virtual ~Wire() = default;
        // The IPv4 address the peer connects from.
        virtual std::uint32_t Address(_ENetPeer* peer) = 0;
        virtual void Watch(_ENetPeer* peer) = 0; // drop it soon once it falls silent
        // Sends; `pending` counts the bytes until the peer has taken them in (may be null).
        virtual void Send(_ENetPeer* peer, const std::vector<std::uint8_t>& bytes, bool reliable,
                          const std::shared_ptr<std::size_t>& pending) = 0;
        // Ends the connection with a farewell code, after what is queued for it or at once.
        virtual void Close(_ENetPeer* peer, std::uint32_t farewell, bool now) = 0;
    };
    void UseWire(Wire* wire) { wire_ = wire; }

    // What Step does with each event; the fuzz target feeds them directly.
    void Connected(_ENetPeer* peer);
    void Disconnected(_ENetPeer* peer);
    void Packet(_ENetPeer* peer, const std::uint8_t* data, std::size_t size);
    // Timers: sign-in deadlines and the quick-match queue.
    void Tick();

private:
    struct Player {
        std::string id, name;
        std::uint32_t address = 0;
        bool signedIn = false;
        int room = -1;       // room number, -1 when in none
        bool queued = false; // in the quick-match queue
        int minPlayers = 0, maxPlayers = 0;
        Clock::time_point connectedAt = Clock::now();
        Clock::time_point queuedAt;
        double packetTokens = 0, byteTokens = 0;
        Clock::time_point refilled = Clock::now();
        int strikes = 0;
        bool overQueue = false; // messages to it are being dropped (said once per spell)
        // Bytes relayed to it still in ENet's hands; the packets' free callback counts them down.
        std::shared_ptr<std::size_t> pending = std::make_shared<std::size_t>(0);
    };
    struct Room {
        std::string code; // empty for a quick match
        std::vector<_ENetPeer*> members;
        int minPlayers = 0, maxPlayers = 0;
        bool started = false;
        Clock::time_point lastJoin;
    };

    bool Spend(Player& player, std::size_t bytes);
    void Strike(_ENetPeer* peer, Player& player, const char* why);
    void Drop(_ENetPeer* peer, std::uint32_t farewell);
    void Leave(_ENetPeer* peer, Player& player);
    void Match();
    void StartRoom(int number);
    // A game message on to a room member, within what may wait for it.
    void Relay(_ENetPeer* peer, const std::vector<std::uint8_t>& bytes, bool reliable);
    // `counted`: the receiver whose waiting bytes this packet adds to.
    void SendTo(_ENetPeer* peer, const std::vector<std::uint8_t>& bytes, bool reliable, Player* counted = nullptr);

    Limits limits_;
    std::unique_ptr<Wire> enetWire_;
    Wire* wire_ = nullptr;
    _ENetHost* host_ = nullptr;
    int port_ = 0;
    std::uint64_t nextId_ = 1;
    int nextRoom_ = 1;
    std::map<_ENetPeer*, Player> players_;
    std::map<int, Room> rooms_;
    std::deque<_ENetPeer*> queue_;
    std::uint64_t refusals_ = 0, lateOnes_ = 0; // for the log: one line in 256
};

}  // namespace host
