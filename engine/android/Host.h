#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::android {

/// One argument of a call to the Android side.
using Arg = std::variant<std::string, int>;

/// A call back from the Android side: a message for the named scene object.
struct Callback {
    std::string object, method, argument;
    bool operator==(const Callback&) const = default;
};

/// What a host's side can serve beyond the rooms and the calls every host takes. The game offers
/// only what its host serves.
struct Services {
    bool store = true;       ///< coin packs bought for real money
    bool video = true;       ///< rewarded videos
    bool rating = true;      ///< the game's page in a store, to rate it
    bool otherGames = true;  ///< a page of the maker's other games
    bool operator==(const Services&) const = default;
};

/// The Android side as the engine reaches it; a host answers only the methods it knows.
class Host {
public:
    virtual ~Host();
    /// What this host serves; a phone's side serves all of it.
    virtual Services services() const { return {}; }
    /// Calls a method that returns nothing.
    virtual void Call(std::string_view method, const std::vector<Arg>& args) = 0;
    /// Calls a method that returns a bool; false unless the host answers it.
    virtual bool CallBool(std::string_view method, const std::vector<Arg>& args);
    /// Calls a method that returns an int; 0 unless the host answers it.
    virtual int CallInt(std::string_view method, const std::vector<Arg>& args);
    /// Calls a method that returns a float; 0 unless the host answers it.
    virtual float CallFloat(std::string_view method, const std::vector<Arg>& args);
    /// Calls a method that returns a string; empty unless the host answers it.
    virtual std::string CallString(std::string_view method, const std::vector<Arg>& args);
    /// Takes in what arrived from the outside; called at the start of every frame on the main thread.
    virtual void Poll() {}
};

}  // namespace engine::android
