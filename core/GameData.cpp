/*
 * Loads and stores the player's progress and settings in Prefs, correcting stored values that the
 * game could not use. Readers go back to Prefs on each call and refresh the shared members, and
 * some also push the result into GameManager or QualitySet, so calling one has effects beyond its
 * return value. A correction lives in memory only: the stored value stays as it was until a Save
 * method replaces it. Upgrade levels, grades, volumes and sensitivities are small numbers packed
 * several to one int, taken apart and rebuilt by GetNBitValue and SetNBitValue. Coins and career
 * progress are flushed at once, while the other setters leave that to Save.
 */
#include "core/GameData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/CONSTS.h"
#include "core/GameManager.h"
#include "core/WarnOnce.h"
#include "engine/runtime/Debug.h"
#include "engine/store/Prefs.h"
#include "ui/AudioController.h"
#include "vehicle/QualitySet.h"

using engine::Debug;
using engine::Prefs;

namespace {

// Builds a numbered key, so base "x" and 3 give "x3". Changing the format would cut players off
// from what they have already stored.
std::string Key(const std::string& base, int n) { return base + std::to_string(n); }

// Both ends count as inside, which is why callers pass a count minus one as `hi`.
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Moves a bad value to the nearest bound, for numbers where the nearest one still makes sense: 300
// read with 0..255 becomes 255, and -5 becomes 0.
int ClampRead(std::string_view what, int value, int lo, int hi) {
    if (InRange(value, lo, hi)) return value;
    int clamped = std::clamp(value, lo, hi);
    WarnOnce("[data] stored " + std::string(what) + " " + std::to_string(value) + " is out of range " +
             std::to_string(lo) + ".." + std::to_string(hi) + ", using " + std::to_string(clamped));
    return clamped;
}

// An option of a car's looks outside the options 0..4 reads as the stock look (0).
int StockIfUnknown(std::string_view what, int option) {
    if (InRange(option, 0, GameData::CUSTOMZE_OPTION_COUNT - 1)) return option;
    WarnOnce("[data] stored " + std::string(what) + " " + std::to_string(option) + " is not an option 0.." +
             std::to_string(GameData::CUSTOMZE_OPTION_COUNT - 1) + ", using the stock look");
    // Not clamped to the nearest option: a stored 7 would become 4, a look the player never
    // picked.
    return 0;
}

// Guards the per-car arrays: callers return before indexing when this is false.
bool CarInRange(std::string_view op, int car) {
    if (InRange(car, 0, GameData::CAR_TYPE_COUNT - 1)) return true;
    Debug::LogWarning("[data] " + std::string(op) + ": no car " + std::to_string(car));
    return false;
}

// Quality value 0..255 to grade 0..3.
int QualityGrade(int value) { return std::clamp(value / 64, 0, 3); }

}  // namespace

// The return values are dropped on purpose; the calls are made for the members and settings they
// fill. Coins, career progress and the control settings are not loaded here, so their own readers
// must run before those members are used.
void GameData::init() {
    ReadSelectCar();
    ReadSelectPaint();
    ReadMusic(0);
    ReadMusic(1);
    ReadQualitySet();
    ReadSelectCustomze();
    // The equipped cards and the placed bet, for a race started without opening the card page:
    // their coins have left the purse already.
    ReadCarBox();
    ReadBetCoins();
}

// ---- bit fields ----

int GameData::GetNBitValue(int N, int Cvalue, int j) {
    // A shift by 32 or more is undefined in C++, so a full-width field gets its mask spelled out
    // and the offset below is kept within 0..31.
    const std::uint32_t mask = N >= 32 ? 0xFFFFFFFFu : (N <= 0 ? 0u : (1u << N) - 1u);
    const unsigned s = static_cast<unsigned>(N * j) & 31u;
    // Working unsigned makes the right shift fill with zeros even when the top bit of the word is
    // set. With N = 2, word 13 (binary 1101) and j = 1, the mask covers bits 2..3 and the result
    // is 3.
    return static_cast<int>((static_cast<std::uint32_t>(Cvalue) & (mask << s)) >> s);
}

// Returns the word with field `j` replaced and the other fields kept; nothing is stored here. With
// N = 8, word 255, j = 1 and level 100 the result is 255 + 100 * 256 = 25855.
int GameData::SetNBitValue(int N, int Cvalue, int j, int level) {
    const std::uint32_t mask = N >= 32 ? 0xFFFFFFFFu : (N <= 0 ? 0u : (1u << N) - 1u);
    const unsigned s = static_cast<unsigned>(N * j) & 31u;
    // Cut to the field's width so that a large level cannot spill into its neighbour: 5 in a 2-bit
    // field is stored as 1, with a warning.
    const std::uint32_t value = static_cast<std::uint32_t>(level) & mask;
    if (value != static_cast<std::uint32_t>(level))
        Debug::LogWarning("[data] value " + std::to_string(level) + " does not fit a " + std::to_string(N) +
                          "-bit field, storing " + std::to_string(value));
    const std::uint32_t word = (static_cast<std::uint32_t>(Cvalue) & ~(mask << s)) | (value << s);
    return static_cast<int>(word);
}

// ---- cars and upgrades ----

int GameData::ReadSelectCar() {
    // Only a car the shop offers and the player owns can be selected; anything else is the first
    // owned car, for every reader (the menus, the race set-up, the menu backdrop, the shop).
    const int stored = Prefs::GetInt(PLAYER_SELECT_CAR, DEFAULT_SELECT_CAR);
    const int owned = ReadOwnCar();
    // Bit n of the owned word stands for car n. With owned = 5 (binary 101) cars 0 and 2 pass; a
    // stored 1 fails and car 0 is used instead. The range test comes first, so the shift never
    // gets a negative or oversized count.
    const auto isOwned = [owned](int car) { return InRange(car, 0, SELECTABLE_CAR_COUNT - 1) && (owned >> car & 1); };
    playerSelectCar = stored;
    if (!isOwned(stored)) {
        int first = DEFAULT_SELECT_CAR;
        for (int car = 0; car < SELECTABLE_CAR_COUNT; ++car)
            if (isOwned(car)) {
                first = car;
                break;
            }
        WarnOnce("[data] stored selected car " + std::to_string(stored) +
                 (InRange(stored, 0, SELECTABLE_CAR_COUNT - 1) ? " is not owned" : " is not a car of the shop") +
                 ", using the first owned car " + std::to_string(first));
        playerSelectCar = first;
    }
    return playerSelectCar;
}

// Writes the preference only; playerSelectCar follows at the next ReadSelectCar, which also checks
// that the car is owned.
void GameData::SaveSelectCar(int carType) { Prefs::SetInt(PLAYER_SELECT_CAR, carType); }

int GameData::ReadOwnCar() {
    // The first car is free and always owned; bits past the car table name no car.
    const int stored = Prefs::GetInt(PLAYER_OWN_CAR, DEFAULT_OWN_CAR);
    // One bit per car in the table: a count of 10 would give 1023, the ten lowest bits.
    const int known = static_cast<int>((1u << CAR_TYPE_COUNT) - 1u);
    playerOwnCar = (stored & known) | DEFAULT_OWN_CAR;
    if (playerOwnCar != stored)
        WarnOnce("[data] stored owned cars " + std::to_string(stored) + " lack the first car or name cars past the " +
                 std::to_string(CAR_TYPE_COUNT) + " of the game, using " + std::to_string(playerOwnCar));
    return playerOwnCar;
}

// Despite its name, `carType` is the whole ownership word that ReadOwnCar reads back, not a car
// index: cars 0 and 2 together are 5. Passing an index would overwrite the ownership of the other
// cars.
void GameData::SaveOwnCar(int carType) { Prefs::SetInt(PLAYER_OWN_CAR, carType); }

// Gives one upgrade level, 0 for an unknown car or upgrade type. The member keeps the raw packed
// word; only the returned level is clamped, since a 5-bit field can hold up to 31.
int GameData::ReadCarUpdateLevel(int i, int j) {
    if (!CarInRange("ReadCarUpdateLevel", i)) return 0;
    if (!InRange(j, 0, CAR_UPDATE_TYPE_COUNT - 1)) {
        Debug::LogWarning("[data] ReadCarUpdateLevel: no upgrade type " + std::to_string(j));
        return 0;
    }
    carUpdateLevel[i] = Prefs::GetInt(Key(PLAYER_CAR_UPDATE_LEVEL, i), 0);
    // The levels the shop sells: the race and the shop read the same level of a damaged word.
    return ClampRead("upgrade level of car " + std::to_string(i) + " type " + std::to_string(j),
                     GetNBitValue(5, carUpdateLevel[i], j), 0, MAX_UPGRADE_LEVEL);
}

// Returns the packed words as stored, one per car, not levels. Take a level out with
// GetNBitValue(5, word, type); the clamping of the two-argument overload is not applied.
const std::array<int, GameData::CAR_TYPE_COUNT>& GameData::ReadCarUpdateLevel() {
    for (int i = 0; i < CAR_TYPE_COUNT; ++i) carUpdateLevel[i] = Prefs::GetInt(Key(PLAYER_CAR_UPDATE_LEVEL, i), 0);
    return carUpdateLevel;
}

void GameData::SaveCarUpdateLevel(int i, int j, int level) {
    if (!CarInRange("SaveCarUpdateLevel", i)) return;
    const std::string key = Key(PLAYER_CAR_UPDATE_LEVEL, i);
    // Starts from the stored word, not from the member, so the car's other upgrades survive even
    // if nothing was read before. Type 2 at level 3 goes into bits 10..14.
    carUpdateLevel[i] = SetNBitValue(5, Prefs::GetInt(key, 0), j, level);
    Prefs::SetInt(key, carUpdateLevel[i]);
}

// Goes through the single-car reader so that each entry is checked. The result refers to the
// shared array, so later reads show through it.
const std::array<int, GameData::CAR_TYPE_COUNT>& GameData::ReadSelectPaint() {
    for (int i = 0; i < CAR_TYPE_COUNT; ++i) ReadSelectPaint(i);
    return playerSelectPaint;
}

int GameData::ReadSelectPaint(int carType) {
    if (!CarInRange("ReadSelectPaint", carType)) return 0;
    playerSelectPaint[carType] = StockIfUnknown("paint of car " + std::to_string(carType),
                                                Prefs::GetInt(Key(PLAYER_SELECT_CAR_PAINT, carType), 0));
    return playerSelectPaint[carType];
}

namespace {
// Indexed by the customisation type, so the order must stay 0 paint, 1 decal, 2 window. The words
// appear only in warnings.
constexpr const char* kCustomzeNames[GameData::CUSTOMZE_TYPE_COUNT] = {"paint", "decal", "window tint"};
// The underscore keeps car and type apart: car 1, type 2 ends in "1_2".
std::string CustomzeKey(int carType, int customzeType) {
    return GameData::PLAYER_SELECT_CAR_CUSTOMZE + std::to_string(carType) + "_" + std::to_string(customzeType);
}
// Both numbers index playerSelectCustomze, so both must pass before a read or a save touches it.
bool CustomzeInRange(std::string_view op, int carType, int customzeType) {
    if (InRange(carType, 0, GameData::CAR_TYPE_COUNT - 1) &&
        InRange(customzeType, 0, GameData::CUSTOMZE_TYPE_COUNT - 1))
        return true;
    Debug::LogWarning("[data] " + std::string(op) + ": no customisation " + std::to_string(carType) + "/" +
                      std::to_string(customzeType));
    return false;
}
}  // namespace

const std::array<std::array<int, GameData::CUSTOMZE_TYPE_COUNT>, GameData::CAR_TYPE_COUNT>&
GameData::ReadSelectCustomze() {
    for (int car = 0; car < CAR_TYPE_COUNT; ++car)
        for (int type = 0; type < CUSTOMZE_TYPE_COUNT; ++type) ReadSelectCustomze(car, type);
    return playerSelectCustomze;
}

// Reads one option of one car and refreshes its entry in the shared table; an unknown car or type
// gives 0 and changes nothing.
int GameData::ReadSelectCustomze(int carType, int customzeType) {
    if (!CustomzeInRange("ReadSelectCustomze", carType, customzeType)) return 0;
    playerSelectCustomze[carType][customzeType] =
        StockIfUnknown(kCustomzeNames[customzeType] + std::string(" of car ") + std::to_string(carType),
                       Prefs::GetInt(CustomzeKey(carType, customzeType), 0));
    return playerSelectCustomze[carType][customzeType];
}

void GameData::SaveSelectCustomze(int carType, int customzeType, int ID) {
    if (!CustomzeInRange("SaveSelectCustomze", carType, customzeType)) return;
    // The ID is kept as given; the option range is applied when ReadSelectCustomze next reads it.
    playerSelectCustomze[carType][customzeType] = ID;
    Prefs::SetInt(CustomzeKey(carType, customzeType), ID);
}

// ---- coins ----

int GameData::ReadCoins() {
    // The upper bound is the largest int, so in effect only a negative balance is corrected, to 0.
    playerConis = ClampRead("coins", Prefs::GetInt(PLAYER_CONIS, 0), 0, std::numeric_limits<int>::max());
    return playerConis;
}

// Sets the balance to `coins`, it does not add to it. The flush also writes out other preferences
// set before it.
void GameData::SaveConis(int coins) {
    playerConis = coins;
    Prefs::SetInt(PLAYER_CONIS, coins);
    Prefs::Save();
}

// Flushes what the plain setters, such as SaveOwnCar or SaveCarUpdateLevel, have only set.
void GameData::Save() { Prefs::Save(); }

// ---- career ----
// Progress is flushed as soon as it is made, like the coins, so a crash or a kill never loses a grade.

int GameData::ReadLevelUnlock(int topic) {
    // Only 0..47 is ever stored; a negative value would lock even the topic's first level for good.
    LevelUnLockNum = ClampRead("level unlock of topic " + std::to_string(topic),
                               Prefs::GetInt(Key(LEVEL_UNLOCK, topic), 0), 0, CONSTS::LEVEL_COUNT - 1);
    // One member serves all topics, so it holds the value of the topic read or saved last.
    return LevelUnLockNum;
}

void GameData::SaveLevelUnlock(int topic, int nowValue) {
    // Finishing the last level can lead to 48, which names no level; such a value is dropped and
    // the stored one stays.
    if (nowValue >= CONSTS::LEVEL_COUNT) return;
    LevelUnLockNum = nowValue;
    Prefs::SetInt(Key(LEVEL_UNLOCK, topic), nowValue);
    Prefs::Save();
}

int GameData::ReadTopicUnlock() {
    return ClampRead("topic unlock", Prefs::GetInt(TOPIC_UNLOCK, 0), 0, CONSTS::PASS_COUNT - 1);
}

void GameData::SaveTopicUnlok(int num) {
    Prefs::SetInt(TOPIC_UNLOCK, num);
    Prefs::Save();
}

// Gives 0 (best) to 2 for an earned grade and 3 for none; a level outside the career also reads as
// 3.
int GameData::ReadLevelGetGrade(int level) {
    if (!InRange(level, 0, LEVEL_COUNT - 1)) {
        WarnOnce("[data] ReadLevelGetGrade: no level " + std::to_string(level));
        return CONSTS::GRADE_LEVEL;
    }
    // Each topic has its own word with 2 bits per level, 24 bits for its 12 levels. Level 17 is
    // topic 1, item 5, so its grade sits in bits 10..11 of the second word.
    const int word = Prefs::GetInt(Key(LEVEL_GET_GRADE, level / CONSTS::EVERY_PASS_LEVEL_COUNT), DEFAULT_LEVEL_GRADE);
    return GetNBitValue(2, word, level % CONSTS::EVERY_PASS_LEVEL_COUNT);
}

// Returns the four packed words, one per topic; a single grade still has to be taken out with
// GetNBitValue(2, word, item).
const std::array<int, 4>& GameData::ReadLevelGetGrade() {
    for (int topic = 0; topic < CONSTS::PASS_COUNT; ++topic)
        levelPassGrade[topic] = Prefs::GetInt(Key(LEVEL_GET_GRADE, topic), DEFAULT_LEVEL_GRADE);
    return levelPassGrade;
}

void GameData::SaveLevelGrade(int level, int grade) {
    if (!InRange(level, 0, LEVEL_COUNT - 1) || !InRange(grade, 0, CONSTS::GRADE_LEVEL)) {
        Debug::LogWarning("[data] SaveLevelGrade: ignoring level " + std::to_string(level) + " grade " +
                          std::to_string(grade));
        return;
    }
    const std::string key = Key(LEVEL_GET_GRADE, level / CONSTS::EVERY_PASS_LEVEL_COUNT);
    const int word = Prefs::GetInt(key, DEFAULT_LEVEL_GRADE);
    const int item = level % CONSTS::EVERY_PASS_LEVEL_COUNT;
    // Lower is better, so a new 1 replaces a stored 2, but a 2 after a 1 is ignored. An equal
    // grade also stops here and saves a needless flush.
    if (grade >= GetNBitValue(2, word, item)) return; // never worsen a grade
    Prefs::SetInt(key, SetNBitValue(2, word, item, grade));
    Prefs::Save();
}

// ---- settings ----

int GameData::ReadSenstive(int type) {
    controlValue = Prefs::GetInt(CONTROL_SENSTIVE, DEFAULT_SENSTIVE);
    const int byte = GetNBitValue(8, controlValue, type);
    // There is one live sensitivity for all types, so the type read or saved last is the one in
    // force. A byte of 51 gives 0.2.
    GameManager::controlSensitive = static_cast<float>(byte) / 255.0f;
    return byte;
}

void GameData::SaveSenstive(int iValue, int type) {
    GameManager::controlSensitive = static_cast<float>(iValue) / 255.0f;
    // The word is read afresh so that the sensitivities of the other types are kept.
    controlValue = SetNBitValue(8, Prefs::GetInt(CONTROL_SENSTIVE, DEFAULT_SENSTIVE), type, iValue);
    Prefs::SetInt(CONTROL_SENSTIVE, controlValue);
}

int GameData::ReadControlType() {
    const int stored = Prefs::GetInt(CONTROL_TYPE, 0);
    controlType = stored;
    if (!InRange(stored, 0, 3)) {
        WarnOnce("[data] stored control type " + std::to_string(stored) + " is unknown, using 0");
        // An unknown type falls back to 0 instead of the nearest bound: a stored 7 must not turn
        // into control type 3.
        controlType = 0;
    }
    return controlType;
}

void GameData::SaveControlType(int type) { Prefs::SetInt(CONTROL_TYPE, type); }

// Type 1 is the music and any other type the sound effects; each has its own byte in one word. The
// byte is returned as 0..255, while the volume members hold it as 0..1.
int GameData::ReadMusic(int type) {
    const int byte = GetNBitValue(8, Prefs::GetInt(MUSIC_VALUE, DEFAULT_MUSIC), type);
    musicValue = byte;
    // A level of 9 or less counts as switched off.
    if (type == 1) {
        isMusicing = byte > 9;
        musicVolume = static_cast<float>(byte) / 255.0f;
    } else {
        isSounding = byte > 9;
        soundVolume = static_cast<float>(byte) / 255.0f;
    }
    return byte;
}

void GameData::SaveMusic(int iValue, int type) {
    if (type == 1) {
        isMusicing = iValue > 9;
        // Clearing the flag does not silence what is already playing, so the sound is stopped
        // here. Turning the level up again starts nothing in this method.
        if (!isMusicing) AudioController::stopSound(AUDIO_NAME::Music_Menu);
        musicVolume = static_cast<float>(iValue) / 255.0f;
    } else {
        isSounding = iValue > 9;
        if (!isSounding) {
            AudioController::stopSound(AUDIO_NAME::Car_Drif);
            AudioController::stopSound(AUDIO_NAME::Car_Engine);
        }
        soundVolume = static_cast<float>(iValue) / 255.0f;
    }
    // Only the byte of `type` changes; the other volume is carried over from the stored word.
    musicValue = SetNBitValue(8, Prefs::GetInt(MUSIC_VALUE, DEFAULT_MUSIC), type, iValue);
    Prefs::SetInt(MUSIC_VALUE, musicValue);
}

int GameData::ReadQualitySet() {
    qualityValue = ClampRead("quality", Prefs::GetInt(QUALITY_VALUE, DEFAULT_QUALITY), 0, 255);
    // Reading also applies the setting: 130 / 64 gives grade 2, and values from 192 up give grade
    // 3.
    QualitySet::SetQulity(QualityGrade(qualityValue));
    return qualityValue;
}

// Takes the 0..255 value, not the grade, and applies it at once, so no ReadQualitySet is needed
// afterwards.
void GameData::SaveQualitySet(int iValue) {
    QualitySet::SetQulity(QualityGrade(iValue));
    Prefs::SetInt(QUALITY_VALUE, iValue);
}

// ---- race cards and bet ----

void GameData::ReadBetCoins() {
    // The bet goes straight into GameManager, where the race finds it; nothing is returned.
    GameManager::playerBetNum = ClampRead("bet", Prefs::GetInt(BET_COINS, 0), 0, MAX_BET_NUM);
}

// Leaves GameManager::playerBetNum alone: a caller that changes the bet sets both.
void GameData::SaveBetCoins(int coins) { Prefs::SetInt(BET_COINS, coins); }

void GameData::ReadCarBox() {
    for (int k = 0; k < GameManager::CAR_BOX_COUNT; ++k) {
        int id = Prefs::GetInt(Key(CAR_BOX, k), DEFAULT_CAR_BOX);
        // -1 is a valid entry and means an empty box, so the range starts there. An unknown card
        // empties the box, because clamping would equip a card the player did not choose.
        if (!InRange(id, -1, GameManager::CARD_COUNT - 1)) {
            WarnOnce("[data] stored card " + std::to_string(id) + " in box " + std::to_string(k) +
                              " is unknown, emptying the box");
            id = -1;
        }
        GameManager::carBox[k] = id;
    }
}

// Stores the boxes as GameManager holds them now, so update carBox before calling this.
void GameData::SaveCarBox() {
    for (int k = 0; k < GameManager::CAR_BOX_COUNT; ++k) Prefs::SetInt(Key(CAR_BOX, k), GameManager::carBox[k]);
}

// ---- once-only flags ----

bool GameData::ReadShowTutorials(int id) {
    playertutorials = ClampRead("tutorial progress", Prefs::GetInt(SHOW_TUTORIALS, 0), 0, MAX_TUTORIAL_PROGRESS);
    // The stored number is a count of progress, not a flag per id: with 2 stored, ids 0 and 1 give
    // true and id 2 gives false.
    return id < playertutorials;
}

// `id` becomes the new progress, so ReadShowTutorials is true for the ids below it but not for
// `id` itself. Saving a smaller number moves the progress back.
void GameData::SaveShowTutorials(int id) { Prefs::SetInt(SHOW_TUTORIALS, id); }

// Unset reads as 0, and any positive number counts as yes.
bool GameData::ReadRate() {
    playerRated = Prefs::GetInt(PLAYER_HAVED_RATE, 0);
    return playerRated > 0;
}

void GameData::SaveRate() { Prefs::SetInt(PLAYER_HAVED_RATE, 1); }

bool GameData::ReadFpsTips() {
    showfpsTips = Prefs::GetInt(SHOW_FPS_TIPS, 0);
    return showfpsTips > 0;
}

void GameData::SaveFpsTips() { Prefs::SetInt(SHOW_FPS_TIPS, 1); }

// Tells whether the device check has been recorded, apart from its outcome in ReadIsGalaxy_Y;
// without this a stored "no" would look the same as no check at all.
bool GameData::ReadJudeGalaxy_Y() { return Prefs::GetInt(IS_JUDGE_GALAXY, 0) > 0; }

void GameData::SaveJudgeGalaxy() { Prefs::SetInt(IS_JUDGE_GALAXY, 1); }

bool GameData::ReadIsGalaxy_Y() { return Prefs::GetInt(IS_GALAXY, 0) > 0; }

// Unlike the flags that are only ever set to 1 here, this one can go back to 0.
void GameData::SaveIsGalaxy(bool isGalaxy) { Prefs::SetInt(IS_GALAXY, isGalaxy ? 1 : 0); }

// Replaces the player's real balance with ten million and flushes it, so the earlier amount is
// lost.
void GameData::Test() { SaveConis(10000000); }
