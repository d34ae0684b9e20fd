#pragma once
// The online side of a run: the desktop's Android side pointed at a room service, and with
// --host-rooms the room service itself, inside the game.
#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "app/RunOptions.h"
#include "host/RoomService.h"

/// The room service on a thread of its own; however the program ends, the thread ends first.
class HostedRooms {
public:
    HostedRooms() = default;
    HostedRooms(const HostedRooms&) = delete;
    HostedRooms& operator=(const HostedRooms&) = delete;
    ~HostedRooms() { Stop(); }

    /// Opens the service on the address and port and serves on its thread; false with a reason.
    bool Start(const std::string& address, int port, std::string* error);
    /// Tells the peers that the service stops, and waits for its thread.
    void Stop();

private:
    host::RoomService service_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

/// Gives the game its desktop host (with the game's rules, at the --online service), after
/// starting `rooms` when --host-rooms asks for it. nullopt, or the exit code 2 with the refusal
/// printed.
std::optional<int> SetUpOnline(const Options& opt, HostedRooms& rooms);
