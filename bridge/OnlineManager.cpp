/*
 * Turns callbacks from the Android side into calls on GameManager and puts a deadline on each
 * stage of setting up a match. ChangeState notes when a stage began, and Update compares that
 * moment with the clock every frame. Incoming game messages are parsed once, then routed by their
 * code. A lost room, whether reported by the service or declared by GiveUp, sets roomLost first
 * and raises the event after it. The event and the room flags are static, so they work even when
 * no instance is alive.
 */
#include "bridge/OnlineManager.h"

#include "bridge/NoticeToast.h"

#include "core/CONSTS.h"
#include "core/GameManager.h"
#include "engine/json/Json.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Time.h"

OnlineManager::OnlineManager() {
    OnMessage("StartGame", &OnlineManager::StartGame);
    OnMessage("onRealTimeMessageReceived", &OnlineManager::onRealTimeMessageReceived);
    OnMessage("onConnected", &OnlineManager::onConnected);
    OnMessage("onDisconnectedFromRoom", &OnlineManager::onDisconnectedFromRoom);
    OnMessage("onPeerLeft", &OnlineManager::onPeerLeft);
}

// A second instance, such as one from a reloaded scene, destroys its own object and returns early,
// so the registered one keeps its state and timers.
void OnlineManager::Awake() {
    if (OnlineManagerInstance && OnlineManagerInstance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    OnlineManagerInstance = engine::Ref<OnlineManager>(this);
    engine::DontDestroyOnLoad(gameObject());
}

OnlineManager::OnlineState OnlineManager::CurrentState() {
    return OnlineManagerInstance ? OnlineManagerInstance->currentState : OnlineState::NULL_;
}

void OnlineManager::ChangeLiveState(OnlineState state) {
    if (OnlineManagerInstance) OnlineManagerInstance->ChangeState(state);
}

// TIMESYN and SYNDATA restart the deadline on every call. READY restarts it only when coming from
// another state, so repeating READY cannot postpone giving up. That test needs the old state,
// which is why currentState is assigned last.
void OnlineManager::ChangeState(OnlineState state) {
    if (state == OnlineState::TIMESYN) {
        waitTime = -1.0f; // the first request goes out on the next update
        startTime = engine::Time::realtimeSinceStartup();
    } else if (state == OnlineState::SYNDATA || (state == OnlineState::READY && currentState != OnlineState::READY)) {
        startTime = engine::Time::realtimeSinceStartup();
    }
    currentState = state;
}

// Deadlines run on real time since start-up: a stage entered at 10 s is given up on the first
// update after 100 s.
void OnlineManager::Update() {
    const float now = engine::Time::realtimeSinceStartup();
    switch (currentState) {
    case OnlineState::TIMESYN:
        if (now > startTime + TIME_OUT) {
            GiveUp("nobody answered in time");
            // GiveUp has already put the state back to idle, so leaving here keeps one more
            // request from going out to a room that was just left.
            break;
        }
        waitTime -= engine::Time::deltaTime();
        if (waitTime <= 0.0f) {
            GameManager::SendTimeSynMessage();
            waitTime = REQUEST_PERIOD;
        }
        break;
    case OnlineState::SYNDATA:
        if (now > startTime + TIME_OUT) GiveUp("nobody answered in time");
        break;
    case OnlineState::READY: {
        // The let-go has a deadline too: a peer that stalls while connected must not hold the
        // others on the grid for ever. Once the start time is given nothing more is awaited.
        if (GameManager::gameStartTime <= 0 && now > startTime + TIME_OUT) GiveUp("the race did not start in time");
        break;
    }
    case OnlineState::NULL_:
        break;
    }
}

// Only the exact text "true" makes this player the host; an empty string or "True" makes a client.
void OnlineManager::StartGame(std::string host) {
    GameManager::isOnlineHost = host == "true";
    GameManager::SetOnlineHost();
}

void OnlineManager::onRealTimeMessageReceived(std::string content) {
    // Peers are outside input: anything that is not an object with a whole "MessageId" is dropped here;
    // each receiver checks its own keys.
    std::string error;
    const std::optional<engine::Json> data = engine::ParseJson(content, &error);
    if (!data || !data->is_object()) {
        engine::Debug::LogWarning("[online] dropped a message that is not a JSON object");
        return;
    }
    const std::optional<int> id = engine::ReadInt(*data, CONSTS::MesssageId);
    if (!id) {
        engine::Debug::LogWarning("[online] dropped a message without a whole \"MessageId\"");
        return;
    }
    switch (*id) {
    case CONSTS::TIME_SYN:
        // A time answer that arrives after synchronisation has ended is dropped, so it cannot
        // disturb a clock already settled.
        if (currentState == OnlineState::TIMESYN) GameManager::ReciveTimeSynMessage(*data);
        break;
    case CONSTS::CAR_SYN: GameManager::ReciveCarInfo(*data); break;
    case CONSTS::READY_GO: GameManager::ReviceReadyGoGo(*data); break;
    case CONSTS::GAME_SENCE_GO: GameManager::ReciveGameSceneGo(*data); break;
    case CONSTS::START_GO: GameManager::ReciveStartGo(*data); break;
    case CONSTS::LetGO: GameManager::ReciveLetGo(*data); break;
    // Motion gets the raw text, unlike the other codes, which get the parsed object.
    case CONSTS::DataMes: GameManager::ReciveMotion(content); break;
    case CONSTS::FINISH: GameManager::ReciveFinish(*data); break;
    default: break; // 10002, 10004 and unknown codes
    }
}

void OnlineManager::onConnected() { onConnecteda.Invoke(); }

// The flag and the idle state are both set before the event is raised, so listeners already find
// the match over when they look.
void OnlineManager::onDisconnectedFromRoom() {
    roomLost = true;
    // Nobody is left to answer: the set-up's timers have nothing more to wait for.
    ChangeState(OnlineState::NULL_);
    onDisconnectedFromRooma.Invoke();
}

// The range is tested before the shift, because shifting by a negative or too large count is
// undefined. With leftSlots at 2 only bit 1 is set: slot 1 has left, slot 0 has not.
bool OnlineManager::HasLeft(int slot) {
    return slot >= 0 && slot < GameManager::MAX_ONLINE_PLAYERS && (leftSlots & (1u << slot)) != 0;
}

// With a live instance the ending goes through its own callback, which also stops the timers;
// without one, only the flag and the event remain to be done.
void OnlineManager::GiveUp(const std::string& reason) {
    const std::string text = reason + ": the match is off";
    engine::Debug::LogWarning("[online] " + text);
    NoticeToast::Show(text);
    GameManager::LeaveRoom();
    if (OnlineManagerInstance) {
        OnlineManagerInstance->onDisconnectedFromRoom();
    } else {
        roomLost = true;
        onDisconnectedFromRooma.Invoke();
    }
}

// Slots without a car object are skipped. Only the colliders are switched off; the car object
// itself stays as it is.
void OnlineManager::SettleLeftCars() {
    for (int i = 0; i < GameManager::MAX_ONLINE_PLAYERS; ++i) {
        if (!HasLeft(i)) continue;
        if (engine::GameObject* car = GameManager::AllPlayer[i].carObject.get())
            for (engine::Collider* collider : car->GetComponentsInChildren<engine::Collider>(true))
                collider->SetEnabled(false);
    }
}

void OnlineManager::onPeerLeft(std::string id) { GameManager::PeerLeft(id); }
