// libFuzzer target: the room protocol's reader and its name rule. Input: a count n of reads, n read
// kinds, then the packet they read; every read must stay within the packet and its bound, and what
// the writer writes must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/runtime/Utf8.h"
#include "host/RoomProtocol.h"

namespace {

namespace proto = host::rooms;

void Check(bool condition) {
    if (!condition) std::abort();
}

constexpr std::size_t kLimits[] = {proto::kMaxName, proto::kMaxId, 32, 255};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t reads = std::min<std::size_t>(data[0] % 33, size - 1);
    const std::uint8_t* kinds = data + 1;
    const std::uint8_t* packet = data + 1 + reads;
    const std::size_t length = size - 1 - reads;

    proto::Reader read(packet, length);
    std::size_t taken = 0;
    for (std::size_t k = 0; k < reads; ++k) {
        const bool wasAtEnd = read.AtEnd();
        switch (kinds[k] % 3) {
        case 0:
            if (const auto b = read.Byte()) ++taken;
            else Check(wasAtEnd);
            break;
        case 1: {
            const std::size_t limit = kLimits[(kinds[k] / 3) % 4];
            if (const auto text = read.Text(limit)) {
                Check(text->size() <= limit);
                taken += 1 + text->size();
            }
            break;
        }
        default:
            if (const auto rest = read.Rest(proto::kMaxPayload)) {
                Check(rest->size() <= proto::kMaxPayload);
                taken += rest->size();
                Check(read.AtEnd());
            }
            break;
        }
        Check(taken <= length);
        if (wasAtEnd) Check(read.AtEnd());
    }

    // A name from any bytes: printable UTF-8 within its bound.
    const std::string name = proto::CleanName(std::string_view(reinterpret_cast<const char*>(packet), length));
    Check(!name.empty() && name.size() <= proto::kMaxName);
    for (std::size_t at = 0; at < name.size();) {
        const engine::utf8::Decoded c = engine::utf8::Decode(name, at);
        Check(c.length > 0 && c.codepoint >= 0x20 && c.codepoint != 0x7F);
        at += c.length;
    }
    Check(proto::CleanName(name) == name);

    // What the writer makes reads back the same, whatever the text.
    const std::string text(reinterpret_cast<const char*>(packet), std::min<std::size_t>(length, 300));
    const auto bytes = proto::Writer(proto::MSG).Text(text, proto::kMaxId).Rest(text).bytes();
    proto::Reader back(bytes.data(), bytes.size());
    Check(back.Byte() == proto::MSG);
    const auto id = back.Text(proto::kMaxId);
    Check(id && *id == text.substr(0, proto::kMaxId));
    Check(back.Rest(proto::kMaxPayload) == text && back.AtEnd());
    return 0;
}
