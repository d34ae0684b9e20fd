#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Utf8.h"

// The wire format between the desktop host and the room service. Every packet is one type byte and
// fields; a text field is one length byte and that many bytes. Both sides read through Reader,
// which refuses anything past a bound, so a short or lying packet reads as malformed.
namespace host::rooms {

constexpr int kDefaultPort = 27460;
constexpr std::uint8_t kChannelReliable = 0;
constexpr std::uint8_t kChannelUnreliable = 1;
constexpr std::size_t kChannels = 2;

constexpr std::size_t kMaxName = 24;      // bytes of a player name
constexpr std::size_t kMaxId = 16;        // bytes of a participant id or room code
constexpr std::size_t kMaxPayload = 4096; // bytes of one game message
constexpr std::size_t kMaxPacket = 8192;  // ENet refuses larger packets outright
constexpr int kMinPlayers = 2;
constexpr int kMaxPlayers = 4;

enum Type : std::uint8_t {
    // client to service
    HELLO = 1,  // name
    QUICK = 2,  // min, max
    INVITE = 3, // min, max: a private room; the service answers CODE
    JOIN = 4,   // code
    LEAVE = 5,
    SEND = 6,   // reliable (0/1), to (empty: everyone else), payload (rest of the packet)
    // service to client
    WELCOME = 101, // own id
    START = 102,   // host id, count, count x (id, name)
    MSG = 103,     // from id, payload (rest)
    LEFT = 104,    // id
    CODE = 105,    // room code
    REFUSED = 106, // reason
};

class Writer {
public:
    explicit Writer(std::uint8_t type) { bytes_.push_back(type); }
    Writer& Byte(std::uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    // Cut to `limit` bytes: a sender never writes what the reader would refuse.
    Writer& Text(std::string_view text, std::size_t limit) {
        if (text.size() > limit) text = text.substr(0, limit);
        bytes_.push_back(static_cast<std::uint8_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    Writer& Rest(std::string_view data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::optional<std::uint8_t> Byte() {
        if (at_ >= size_) return std::nullopt;
        return data_[at_++];
    }
    std::optional<std::string> Text(std::size_t limit) {
        const auto length = Byte();
        if (!length || *length > limit || size_ - at_ < *length) return std::nullopt;
        std::string text(reinterpret_cast<const char*>(data_ + at_), *length);
        at_ += *length;
        return text;
    }
    std::optional<std::string> Rest(std::size_t limit) {
        if (size_ - at_ > limit) return std::nullopt;
        std::string text(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
        at_ = size_;
        return text;
    }
    bool AtEnd() const { return at_ == size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The data of the service's ENet disconnect: why it ended the connection.
enum Farewell : std::uint32_t {
    BYE = 0,      // the player left, or no reason given
    FULL = 1,     // the service (or this address's share of it) has no room for another player
    LATE = 2,     // the connection did not sign in in time
    STOPPING = 3, // the service is shutting down
    UNRULY = 4,   // too many malformed packets
};

// Printable UTF-8 only, so a name never carries control or direction characters into logs or onto
// the screen; malformed bytes are dropped and the name is cut at a character within kMaxName bytes.
inline std::string CleanName(std::string_view name) {
    std::string clean;
    for (std::size_t at = 0; at < name.size();) {
        const engine::utf8::Decoded c = engine::utf8::Decode(name, at);
        if (c.length == 0) {
            ++at;
            continue;
        }
        const char32_t cp = c.codepoint;
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
        const bool direction = cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
                               (cp >= 0x2066 && cp <= 0x2069);
        if (!control && !direction && cp != 0xFEFF) {
            if (clean.size() + c.length > kMaxName) break;
            clean.append(name.substr(at, c.length));
        }
        at += c.length;
    }
    return clean.empty() ? std::string("player") : clean;
}

}  // namespace host::rooms
