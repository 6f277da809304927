// Song intros and dialogue. Until the pixel-week intro exists, its songs go straight to the countdown.
#include "gameplay/PlayState.h"

void PlayState::schoolIntro(const std::shared_ptr<DialogueBox>&) {
    startCountdown();
}

void PlayState::startNextDialogue() {
    ++dialogueCount;
}

void PlayState::dialogueIntro(const Dynamic&, const Dynamic&) {}
