/*
 * Connects a run to its online service. SetUpOnline builds the desktop host's options from the
 * command line, starts the game's own room service first if asked to, and then installs the host.
 * HostedRooms owns the service's thread, which ends when Stop raises a shared flag.
 */
#include "app/OnlineSetup.h"

#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "bridge/DesktopHostRules.h"
#include "engine/android/Bridge.h"
#include "engine/runtime/Quote.h"
#include "host/DesktopHost.h"
#include "host/RoomProtocol.h"

namespace {

bool ParseHostPort(const std::string& text, std::string& host, int& port) {
    // The last colon splits the text, so a host may hold colons itself: "::1:27460" gives host
    // "::1" and port 27460. A colon in first place means there is no host.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    // Digits only: "+27" or " 27" is a typing slip, not port 27.
    const std::string digits = text.substr(colon + 1);
    const std::optional<int> value = ParseWholeNumber(digits);
    if (!value || digits[0] == '-' || *value < 1 || *value > 65535) return false;
    port = *value;
    host = text.substr(0, colon);
    return true;
}

}  // namespace

bool HostedRooms::Start(const std::string& address, int port, std::string* error) {
    // The thread starts only once the service is open, so after a failure there is nothing for
    // Stop to join.
    if (!service_.Open(address, port, error)) return false;
    thread_ = std::thread([this] { service_.Run(stop_); });
    return true;
}

void HostedRooms::Stop() {
    // The flag is raised before the join, which would otherwise wait for a thread that was never
    // told to stop. The destructor calls Stop again; joinable() makes a second call, or one
    // without a Start, harmless.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

std::optional<int> SetUpOnline(const Options& opt, HostedRooms& rooms) {
    host::DesktopHost::Options hostOptions;
    hostOptions.port = host::rooms::kDefaultPort;
    if (!opt.online.empty() && !ParseHostPort(opt.online, hostOptions.address, hostOptions.port))
        return RefuseCommandLine("--online must be HOST:PORT with a PORT from 1 to 65535, not " +
                                 engine::Quote(opt.online));
    hostOptions.name = opt.name;
    hostOptions.roomCode = opt.roomCode;
    hostOptions.game = DesktopHostRules();
    // Equal limits ask for exactly that many players; without --players the host's own defaults
    // stay.
    if (opt.players > 0) hostOptions.minPlayers = hostOptions.maxPlayers = opt.players;
    if (opt.hostRooms) {
        std::string error;
        if (!rooms.Start(hostOptions.address, hostOptions.port, &error)) {
            std::fprintf(stderr, "torvane: --host-rooms: %s\n", error.c_str());
            return 2;
        }
    }
    // The desktop's Android side; the game finds it when its manager starts.
    engine::android::Bridge::SetHost(std::make_unique<host::DesktopHost>(hostOptions));
    return std::nullopt;
}
