#pragma once
// A raw ENet client of the room service for tests: speaks its wire format, well or badly, and
// keeps everything it receives.
#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/RoomProtocol.h"

namespace testsupport {

namespace proto = host::rooms;

struct Received {
    std::uint8_t type = 0;
    std::vector<std::uint8_t> bytes;
};

// One ENet client of the service.
class Client {
public:
    // `from`: the local address to send from (another loopback address stands for another machine).
    explicit Client(int port, const char* from = nullptr) {
        ENetAddress local{};
        if (from) enet_address_set_host_ip(&local, from);
        host_ = enet_host_create(from ? &local : nullptr, 1, proto::kChannels, 0, 0);
        ENetAddress at{};
        enet_address_set_host_ip(&at, "127.0.0.1");
        at.port = static_cast<enet_uint16>(port);
        peer_ = enet_host_connect(host_, &at, proto::kChannels, 0);
    }
    ~Client() {
        if (host_) enet_host_destroy(host_);
    }
    bool WaitConnected() {
        Pump(std::chrono::seconds(3), [&] { return connected; });
        return connected;
    }
    void Send(const std::vector<std::uint8_t>& bytes, bool reliable = true) {
        if (!connected) return;
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(peer_, reliable ? 0 : 1, p);
    }
    // Services the connection until `done` or the limit.
    template <typename Done>
    void Pump(std::chrono::milliseconds limit, Done done) {
        const auto until = std::chrono::steady_clock::now() + limit;
        ENetEvent e;
        while (!done() && std::chrono::steady_clock::now() < until) {
            if (enet_host_service(host_, &e, 5) <= 0) continue;
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) connected = false, dropped = true, farewell = e.data;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                Received r;
                r.bytes.assign(e.packet->data, e.packet->data + e.packet->dataLength);
                r.type = r.bytes.empty() ? 0 : r.bytes[0];
                inbox.push_back(std::move(r));
                enet_packet_destroy(e.packet);
            }
        }
        enet_host_flush(host_);
    }
    void PumpFor(std::chrono::milliseconds time) {
        Pump(time, [] { return false; });
    }
    std::vector<Received> Of(std::uint8_t type) const {
        std::vector<Received> found;
        for (const Received& r : inbox)
            if (r.type == type) found.push_back(r);
        return found;
    }
    // The id in a WELCOME, the payloads of MSGs with their sender.
    std::string OwnId() const {
        const auto w = Of(proto::WELCOME);
        if (w.empty()) return {};
        proto::Reader read(w[0].bytes.data() + 1, w[0].bytes.size() - 1);
        return read.Text(proto::kMaxId).value_or("");
    }
    std::vector<std::pair<std::string, std::string>> Messages() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const Received& m : Of(proto::MSG)) {
            proto::Reader read(m.bytes.data() + 1, m.bytes.size() - 1);
            auto from = read.Text(proto::kMaxId);
            auto payload = read.Rest(proto::kMaxPayload);
            if (from && payload) out.emplace_back(*from, *payload);
        }
        return out;
    }

    // The id of the room's host in a START; empty before one came.
    std::string HostId() const {
        const auto s = Of(proto::START);
        if (s.empty()) return {};
        proto::Reader read(s[0].bytes.data() + 1, s[0].bytes.size() - 1);
        return read.Text(proto::kMaxId).value_or("");
    }

    bool connected = false;
    bool dropped = false;
    std::uint32_t farewell = 0; // the data of the service's disconnect
    std::vector<Received> inbox;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

inline std::vector<std::uint8_t> Hello(const std::string& name) { return proto::Writer(proto::HELLO).Text(name, 255).bytes(); }
inline std::vector<std::uint8_t> Quick(int lo, int hi) {
    return proto::Writer(proto::QUICK).Byte(static_cast<std::uint8_t>(lo)).Byte(static_cast<std::uint8_t>(hi)).bytes();
}
inline std::vector<std::uint8_t> SendTo(const std::string& to, const std::string& payload, bool reliable = true) {
    return proto::Writer(proto::SEND).Byte(reliable ? 1 : 0).Text(to, 255).Rest(payload).bytes();
}

}  // namespace testsupport
