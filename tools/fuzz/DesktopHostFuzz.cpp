// libFuzzer target: what the desktop's Android side takes from the room service. Input: a first
// byte (bit 0: already in a room of two, so that game messages reach the checks behind it), then
// packets, each a length byte and that many bytes. Whatever the service sends, the room the game
// is told of stays within its bounds and nothing past a bound reaches the game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bridge/DesktopHostRules.h"
#include "engine/android/Bridge.h"
#include "engine/runtime/Debug.h"
#include "host/DesktopHost.h"
#include "host/RoomProtocol.h"

namespace {

namespace proto = host::rooms;
using engine::android::Arg;
using engine::android::Bridge;
using host::DesktopHost;

void Check(bool condition) {
    if (!condition) std::abort();
}

void Feed(DesktopHost& host, const std::vector<std::uint8_t>& bytes) { host.Receive(bytes.data(), bytes.size()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Debug::minimumLevel = std::getenv("FUZZ_LOG") ? 0 : 3, true);
    (void)quiet;
    if (size == 0) return 0;
    DesktopHost::Options options;
    options.port = 9; // nothing answers there; nothing is polled either
    options.name = "fuzz";
    options.game = DesktopHostRules();
    DesktopHost host(options);
    if (data[0] & 1) {
        host.Call("startQuickGame", {});
        Feed(host, proto::Writer(proto::WELCOME).Text("p2", proto::kMaxId).bytes());
        Feed(host, proto::Writer(proto::START)
                       .Text(data[0] & 2 ? "p2" : "p1", proto::kMaxId)
                       .Byte(2)
                       .Text("p1", proto::kMaxId)
                       .Text("Ann", proto::kMaxName)
                       .Text("p2", proto::kMaxId)
                       .Text("Bo", proto::kMaxName)
                       .bytes());
    }
    for (std::size_t at = 1; at < size;) {
        const std::size_t wanted = data[at++];
        const std::size_t length = std::min(wanted, size - at);
        host.Receive(data + at, length);
        at += length;
    }

    const int players = host.CallInt("GetNumPlayers", {});
    Check(players >= 0 && players <= proto::kMaxPlayers);
    for (int i = 0; i < players; ++i) {
        const std::string id = host.CallString("GetParticipantId", {Arg{i}});
        const std::string name = host.CallString("GetParticipantName", {Arg{i}});
        Check(!id.empty() && id.size() <= proto::kMaxId);
        Check(proto::CleanName(name) == name);
    }
    for (const auto& callback : Bridge::TakeCallbacks()) {
        if (callback.method == "StartGame") Check(callback.argument == "true" || callback.argument == "false");
        if (callback.method == "onRealTimeMessageReceived") Check(!callback.argument.empty() && callback.argument.size() <= proto::kMaxPayload);
    }
    return 0;
}
