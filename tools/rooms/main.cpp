// torvane-rooms: the room service that online races between desktops meet through.
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>

#include "host/RoomProtocol.h"
#include "host/RoomService.h"

namespace {
std::atomic<bool> stopRequested{false};
// Runs in signal context, where little is allowed, so it only sets the atomic flag that main hands
// to Run.
void RequestStop(int) { stopRequested = true; }
}  // namespace

int main(int argc, char** argv) {
    int port = host::rooms::kDefaultPort;
    std::string address = "127.0.0.1";
    CLI::App cli{"torvane-rooms - the room service of torvane's online races"};
    cli.add_option("--port", port, "UDP port to listen on")->check(CLI::Range(1, 65535));
    cli.add_option("--bind", address, "Address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)");
    // Returns from main on --help or a bad option, such as --port 0, before any service exists.
    CLI11_PARSE(cli, argc, argv);

    host::RoomService service;
    std::string error;
    if (!service.Open(address, port, &error)) {
        std::fprintf(stderr, "torvane-rooms: %s\n", error.c_str());
        return 1;
    }
    // Installed only once Open has succeeded; until then Ctrl+C keeps its default action and ends
    // the process at once.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    service.Run(stopRequested);
    return 0;
}
