#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/runtime/Event.h"

// Receives the Android side's online callbacks (on the object "OnlineManager") and runs the match
// set-up's timers; the handshake itself is GameManager's. One live instance survives scene loads.
class OnlineManager : public engine::Behaviour {
public:
    /// The object the Android side's online callbacks are addressed to.
    static constexpr const char* kObjectName = "OnlineManager";
    enum class OnlineState {
        NULL_ = 0,   // idle (NULL is taken by the C library)
        TIMESYN = 1, // clock synchronisation; left when synchronised (client) or all car infos are in (host)
        SYNDATA = 2, // race info taken, waiting for the other cars; left when they are all in
        READY = 3,   // ready to load or loaded; left by the next match, or when no let-go came in time
    };
    using OnConnected = engine::Event<>;
    using DisconnectedFromRoom = engine::Event<>;

    static constexpr float TIME_OUT = 90.0f;       // seconds in TIMESYN, SYNDATA or READY (until the let-go) before leaving the room
    static constexpr float REQUEST_PERIOD = 0.5f;  // seconds between time-sync requests

    static inline engine::Ref<OnlineManager> OnlineManagerInstance;
    static inline OnConnected onConnecteda;
    static inline DisconnectedFromRoom onDisconnectedFromRooma;

    OnlineManager();
    void Awake() override;
    void Update() override;

    void ChangeState(OnlineState state);
    OnlineState currentState = OnlineState::NULL_;
    float startTime = 0; // real time since start-up when TIMESYN or SYNDATA was entered
    float waitTime = 0;  // seconds to the next time-sync request

    // The live instance's state; NULL_ when there is none.
    static OnlineState CurrentState();
    // Changes the live instance's state; nothing when there is none.
    static void ChangeLiveState(OnlineState state);

    // The room of the match in hand is gone (the service dropped it, the host left before the
    // start, the set-up timed out, or no service answered the request); cleared by the next match.
    // A race scene that loads after the news checks it, since nobody heard the event then.
    static inline bool roomLost = false;
    // Racer slots (one bit each) whose player left the room during the match in hand.
    static inline unsigned leftSlots = 0;
    static bool HasLeft(int slot);
    // Gives up the match in hand: says why, leaves the room and raises the disconnection.
    static void GiveUp(const std::string& reason);
    // Cars of players who left before the race was set up: nobody drives them, so nothing may
    // collide with them either.
    static void SettleLeftCars();

    // Callbacks from the Android side.
    void StartGame(std::string host);
    void onRealTimeMessageReceived(std::string content);
    void onConnected();
    void onDisconnectedFromRoom();
    void onPeerLeft(std::string id);
};
