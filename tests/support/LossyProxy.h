/*
 * Runs a background thread that polls two loopback sockets: the client talks to one, whose number
 * port() gives, and the other exchanges datagrams with the server. A datagram that arrives is
 * either counted as dropped or put in a map under its release time, and the same loop sends what
 * has come due. A test points its client at port() and keeps the object alive for the whole
 * exchange, since the destructor ends the thread.
 */
#pragma once
// A UDP relay on 127.0.0.1 between one client and a server that loses, delays and reorders
// datagrams, for tests of what crosses a poor network.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <thread>
#include <vector>

namespace testsupport {

class LossyProxy {
public:
    // Forwards to 127.0.0.1:serverPort; `loss` of every datagram is dropped, the rest are held
    // between `minDelay` and `maxDelay`, so some overtake others.
    LossyProxy(int serverPort, double loss, std::chrono::milliseconds minDelay, std::chrono::milliseconds maxDelay)
        : loss_(loss), minDelay_(minDelay), maxDelay_(maxDelay) {
        server_.sin_family = AF_INET;
        server_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server_.sin_port = htons(static_cast<std::uint16_t>(serverPort));
        // Both sockets are bound before the thread starts, so port() is valid once the constructor
        // returns.
        front_ = Open(0, &port_);
        back_ = Open(0, nullptr);
        thread_ = std::thread([this] { Run(); });
    }
    ~LossyProxy() {
        // The thread uses both descriptors, so it is joined before they are closed. Datagrams
        // still held are discarded.
        stop_ = true;
        thread_.join();
        close(front_);
        close(back_);
    }
    int port() const { return port_; }
    int dropped() const { return dropped_; }

private:
    struct Held {
        std::vector<char> data;
        bool toServer;
    };
    static int Open(int port, int* bound) {
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        at.sin_port = htons(static_cast<std::uint16_t>(port));
        bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
        // Port 0 lets the system choose, so the number actually bound has to be read back.
        socklen_t size = sizeof at;
        getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
        if (bound) *bound = ntohs(at.sin_port);
        return fd;
    }
    void Run() {
        // The fixed seed repeats the same draws in each run, though arrival order still decides
        // which datagram gets which draw.
        std::mt19937 random(5);
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        // A multimap, because two datagrams may share a release time.
        std::multimap<std::chrono::steady_clock::time_point, Held> held;
        while (!stop_) {
            pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
            // The 1 ms timeout lets held datagrams go out and stop_ be noticed when nothing
            // arrives.
            poll(fds, 2, 1);
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & POLLIN)) continue;
                std::vector<char> data(65536);
                sockaddr_in from{};
                socklen_t size = sizeof from;
                const ssize_t n = recvfrom(fds[i].fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
                if (n <= 0) continue;
                data.resize(static_cast<std::size_t>(n));
                // Noted before the loss draw, so even a dropped datagram tells the relay where
                // replies go.
                if (i == 0) client_ = from, hasClient_ = true;
                if (chance(random) < loss_) {
                    ++dropped_;
                    continue;
                }
                // With delays of 10 and 50 ms, a draw of 0.5 gives 10 + 20 = 30 ms.
                const auto delay = minDelay_ + std::chrono::milliseconds(static_cast<int>(
                                                   chance(random) * static_cast<double>((maxDelay_ - minDelay_).count())));
                held.emplace(std::chrono::steady_clock::now() + delay, Held{std::move(data), i == 0});
            }
            const auto now = std::chrono::steady_clock::now();
            while (!held.empty() && held.begin()->first <= now) {
                const Held& h = held.begin()->second;
                // A reply that comes due before the client has sent anything is discarded.
                if (h.toServer)
                    sendto(back_, h.data.data(), h.data.size(), 0, reinterpret_cast<const sockaddr*>(&server_), sizeof server_);
                else if (hasClient_)
                    sendto(front_, h.data.data(), h.data.size(), 0, reinterpret_cast<const sockaddr*>(&client_), sizeof client_);
                held.erase(held.begin());
            }
        }
    }

    double loss_;
    std::chrono::milliseconds minDelay_, maxDelay_;
    sockaddr_in server_{}, client_{};
    bool hasClient_ = false;
    int front_ = -1, back_ = -1, port_ = 0;
    std::atomic<int> dropped_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testsupport
