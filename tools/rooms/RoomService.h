#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

// The room service of online play: signs players in under a name, forms rooms of 2 to 4 from the
// quick-match queue or by room code, gives every participant its id, and relays game messages
// within a room only. A peer is known by its connection alone; nothing it claims is believed.
class RoomService {
public:
    using Clock = std::chrono::steady_clock;

    // A quick match waits this long for a full room before it starts with the minimum.
    static constexpr std::chrono::milliseconds kQuickWait{3000};
    // Packets a peer may send per second (a burst of twice that), and malformed ones it may send
    // in all before it is disconnected.
    static constexpr double kPacketsPerSecond = 200.0;
    static constexpr int kMaxStrikes = 64;
    static constexpr std::size_t kMaxPeers = 1024;

    RoomService() = default;
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;
    ~RoomService();

    // Listens on the address (an IP or host name) and UDP port; false with a reason on failure.
    bool Open(const std::string& address, int port, std::string* error);
    // Serves for up to `timeoutMs`, handling everything that arrived.
    void Step(int timeoutMs);
    // Serves until `stop` is set.
    void Run(const std::atomic<bool>& stop);

    int port() const { return port_; }
    std::size_t rooms() const { return rooms_.size(); }

private:
    struct Player {
        std::string id, name;
        bool signedIn = false;
        int room = -1;       // room number, -1 when in none
        bool queued = false; // in the quick-match queue
        int minPlayers = 0, maxPlayers = 0;
        Clock::time_point queuedAt;
        double tokens = 2 * kPacketsPerSecond;
        Clock::time_point refilled = Clock::now();
        int strikes = 0;
    };
    struct Room {
        std::string code; // empty for a quick match
        std::vector<_ENetPeer*> members;
        int minPlayers = 0, maxPlayers = 0;
        bool started = false;
        Clock::time_point lastJoin;
    };

    void OnConnect(_ENetPeer* peer);
    void OnDisconnect(_ENetPeer* peer);
    void OnPacket(_ENetPeer* peer, const std::uint8_t* data, std::size_t size, std::uint8_t channel);
    bool Spend(Player& player);
    void Strike(_ENetPeer* peer, Player& player, const char* why);
    void Leave(_ENetPeer* peer, Player& player);
    void Match();
    void StartRoom(int number);
    void SendTo(_ENetPeer* peer, const std::vector<std::uint8_t>& bytes, bool reliable);

    _ENetHost* host_ = nullptr;
    int port_ = 0;
    std::uint64_t nextId_ = 1;
    int nextRoom_ = 1;
    std::map<_ENetPeer*, Player> players_;
    std::map<int, Room> rooms_;
    std::deque<_ENetPeer*> queue_;
};
