#include "bridge/DesktopHostRules.h"

#include "bridge/DataCom.h"
#include "bridge/OnlineManager.h"
#include "core/CONSTS.h"
#include "core/GameManager.h"

host::GameRules DesktopHostRules() {
    host::GameRules rules;
    rules.roomObject = OnlineManager::kObjectName;
    rules.noticeObject = GameManager::kObjectName;
    rules.kindField = CONSTS::MesssageId;
    rules.speakerField = CONSTS::MyOnlineId;
    // The host answers a time-sync request with the asker's id and its own clock.
    rules.replyKind = CONSTS::TIME_SYN;
    rules.replyField = CONSTS::ServerTime;
    // A motion record names the racer slot of the car it moves.
    rules.slotKind = CONSTS::DataMes;
    rules.slotField = DataCom::kSlotKey;
    return rules;
}
