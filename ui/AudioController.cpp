/*
 * Passes each static call to the registered player, fetching it from the shared reference anew
 * every time, so callers never hold the player or test for it. Nothing is queued: a call without a
 * player is lost, and init does not replay it.
 */
#include "ui/AudioController.h"

// A later call replaces the earlier player, so one receives the calls at a time.
void AudioController::init(Audios* _audios) { audios = engine::Ref<Audios>(_audios); }

void AudioController::playSound(AUDIO_NAME soundType) {
    if (Audios* a = audios.get()) a->playSound(soundType);
}
// Mind the names: this maps to PlaySoundsVolume, whereas SetSoundsVolume is a separate operation
// of the player.
void AudioController::playSoundVolume(AUDIO_NAME soundType, float f) {
    if (Audios* a = audios.get()) a->PlaySoundsVolume(soundType, f);
}
void AudioController::playSoundVolumeAndPitch(AUDIO_NAME soundType, float f, float f1) {
    if (Audios* a = audios.get()) a->PlaySoundsVolumeAndPitch(soundType, f, f1);
}
void AudioController::SetSoundsVolume(AUDIO_NAME soundType, float f) {
    if (Audios* a = audios.get()) a->SetSoundsVolume(soundType, f);
}
void AudioController::SetSoundsVolumeAndPitch(AUDIO_NAME soundType, float f, float f1) {
    if (Audios* a = audios.get()) a->SetSoundsVolumeAndPitch(soundType, f, f1);
}
void AudioController::stopSound(AUDIO_NAME soundType) {
    if (Audios* a = audios.get()) a->stopSound(soundType);
}
void AudioController::stopAllSounds() {
    if (Audios* a = audios.get()) a->stopAllSounds();
}
void AudioController::turnOffMusic() {
    if (Audios* a = audios.get()) a->turnOffMusic();
}
void AudioController::turnOnMusic() {
    if (Audios* a = audios.get()) a->turnOnMusic();
}
void AudioController::pauseSounds() {
    if (Audios* a = audios.get()) a->pauseSounds();
}
void AudioController::resumeSounds() {
    if (Audios* a = audios.get()) a->resumeSounds();
}
// No level is passed, so the player has to obtain it itself.
void AudioController::SetSoundVolume() {
    if (Audios* a = audios.get()) a->SetSoundVolume();
}
void AudioController::SetMusicVolume() {
    if (Audios* a = audios.get()) a->SetMusicVolume();
}
