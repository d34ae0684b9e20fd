// libFuzzer target: the room service's handling of its connections' events and packets, with the
// wire replaced by a recorder. Input: a program of steps, each a byte (what, and which of eight
// peers) and, for a packet, a length byte and that many bytes. Whatever comes in, the service only
// ever sends to connections it has, and everything it sends reads cleanly as the protocol.
#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "host/RoomProtocol.h"
#include "host/RoomService.h"

namespace {

namespace proto = host::rooms;

void Check(bool condition) {
    if (!condition) std::abort();
}

constexpr int kPeers = 8;
ENetPeer peers[kPeers]; // only their addresses matter: the service never reads one

class Recorder final : public host::RoomService::Wire {
public:
    std::set<ENetPeer*> open; // connected and not yet closed by the service
    std::uint32_t Address(ENetPeer* peer) override {
        return 0x0100007Fu + static_cast<std::uint32_t>((peer - peers) % 3); // three machines
    }
    void Watch(ENetPeer* peer) override { Check(open.contains(peer)); }
    void Send(ENetPeer* peer, const std::vector<std::uint8_t>& bytes, bool, const std::shared_ptr<std::size_t>&) override {
        Check(open.contains(peer));
        Check(!bytes.empty() && bytes.size() <= proto::kMaxPacket);
        ReadsCleanly(bytes);
    }
    void Close(ENetPeer* peer, std::uint32_t farewell, bool) override {
        Check(open.contains(peer) && farewell <= proto::UNRULY);
        open.erase(peer);
    }

private:
    static void ReadsCleanly(const std::vector<std::uint8_t>& bytes) {
        proto::Reader read(bytes.data(), bytes.size());
        const auto type = read.Byte();
        switch (*type) {
        case proto::WELCOME:
        case proto::LEFT:
        case proto::CODE: Check(read.Text(proto::kMaxId).has_value()); break;
        case proto::REFUSED: Check(read.Text(255).has_value()); break;
        case proto::MSG:
            Check(read.Text(proto::kMaxId).has_value());
            Check(read.Rest(proto::kMaxPayload).has_value());
            break;
        case proto::START: {
            Check(read.Text(proto::kMaxId).has_value());
            const auto count = read.Byte();
            Check(count && *count >= 1 && *count <= proto::kMaxPlayers);
            for (int i = 0; i < *count; ++i) {
                Check(read.Text(proto::kMaxId).has_value());
                const auto name = read.Text(proto::kMaxName);
                Check(name && proto::CleanName(*name) == *name);
            }
            break;
        }
        default: Check(false);
        }
        Check(read.AtEnd());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::RoomService::Limits limits;
    limits.players = 6;
    limits.perAddress = 3;
    // No clock in the way: what is fuzzed is the handling, not the rates.
    limits.packetsPerSecond = 1e9;
    limits.bytesPerSecond = 1e12;
    limits.maxStrikes = 8;
    host::RoomService service(limits);
    Recorder wire;
    service.UseWire(&wire);
    std::set<ENetPeer*> connected; // as ENet sees them
    for (std::size_t at = 0; at < size;) {
        const std::uint8_t step = data[at++];
        ENetPeer* peer = &peers[step % kPeers];
        switch ((step / kPeers) % 4) {
        case 0:
            if (connected.insert(peer).second) {
                wire.open.insert(peer);
                service.Connected(peer);
            }
            break;
        case 1:
            if (connected.erase(peer)) {
                wire.open.erase(peer);
                service.Disconnected(peer);
            }
            break;
        case 2: {
            const std::size_t length = at < size ? data[at++] : 0;
            const std::size_t take = std::min(length, size - at);
            if (connected.contains(peer)) service.Packet(peer, data + at, take);
            at += take;
            break;
        }
        default: service.Tick(); break;
        }
        Check(service.players() <= limits.players);
        Check(service.rooms() <= service.players());
    }
    return 0;
}
