/*
 * Sets up by-name access to the sprite classes by running their reflect functions one after the
 * other. A sprite class with a new table needs its call added here to be included.
 */
#include "sprites/Registrations.h"

#include "sprites/Alphabet.h"
#include "sprites/AttachedFlxText.h"
#include "sprites/AttachedSprite.h"
#include "sprites/AttachedText.h"
#include "sprites/BGSprite.h"
#include "sprites/BackgroundDancer.h"
#include "sprites/BackgroundGirls.h"
#include "sprites/Character.h"
#include "sprites/ColorSwap.h"
#include "sprites/DialogueBox.h"
#include "sprites/DialogueBoxQuorl.h"
#include "sprites/HealthIcon.h"
#include "sprites/WiggleEffect.h"

// One call per file that has by-name tables, sorted by name.
void registerSprites() {
    reflectAlphabet();
    reflectAttachedFlxText();
    reflectAttachedSprite();
    reflectAttachedText();
    // The order is by character code, capitals first, so BGSprite comes ahead of BackgroundDancer.
    reflectBGSprite();
    reflectBackgroundDancer();
    reflectBackgroundGirls();
    reflectCharacter();
    reflectColorSwap();
    reflectDialogueBox();
    reflectDialogueBoxQuorl();
    reflectHealthIcon();
    reflectWiggleEffect();
}
