// Points, objects, sprites, animations, sprite groups and cameras. Positions, alpha, colour and flips go
// through the virtual setters, so a sprite group moves, fades and tints its members at once.
#include "platform/Registrations.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxAnimation.h"
#include "platform/display/FlxObject.h"
#include "platform/display/FlxPoint.h"
#include "platform/display/FlxSprite.h"
#include "platform/display/FlxSpriteGroup.h"
#include "platform/reflect/Builder.h"
#include "platform/render/FlxShader.h"

// A property pairs a getter with a setter, so a write by name runs the setter's checks and side
// effects. A field is bound to the member itself: a write changes that value and nothing else is
// recalculated.
void reflectDisplay() {
    REFLECT_STRUCT(FlxPoint, "flixel.math.FlxPoint").field("x", &FlxPoint::x).field("y", &FlxPoint::y);

    // Size, motion values and scrollFactor are plain fields, so writing them calls no setter. Only
    // x, y and angle do.
    REFLECT_CLASS(FlxObject, "flixel.FlxObject", FlxBasic)
        .property(
            "x", [](const FlxObject& o) { return o.x; }, &FlxObject::setX)
        .property(
            "y", [](const FlxObject& o) { return o.y; }, &FlxObject::setY)
        .field("width", &FlxObject::width)
        .field("height", &FlxObject::height)
        .property(
            "angle", [](const FlxObject& o) { return o.angle; }, &FlxObject::setAngle)
        .field("velocity", &FlxObject::velocity)
        .field("acceleration", &FlxObject::acceleration)
        .field("drag", &FlxObject::drag)
        .field("maxVelocity", &FlxObject::maxVelocity)
        .field("angularVelocity", &FlxObject::angularVelocity)
        .field("angularAcceleration", &FlxObject::angularAcceleration)
        .field("angularDrag", &FlxObject::angularDrag)
        .field("maxAngular", &FlxObject::maxAngular)
        .field("moves", &FlxObject::moves)
        .field("immovable", &FlxObject::immovable)
        .field("scrollFactor", &FlxObject::scrollFactor)
        .instantiable();

    // Writing curFrame wraps or clamps it, may set finished, and updates the sprite. Writing
    // frames does not: a position left past the end is clamped by frameIndex when read and
    // corrected by the controller's sync at its next update. Writing reversed only turns the
    // direction; unlike reverse(), it does not start a finished animation again. Changing name
    // changes what getByName finds.
    REFLECT_CLASS(FlxAnimation, "flixel.animation.FlxAnimation")
        .field("name", &FlxAnimation::name)
        .property(
            "curFrame", [](const FlxAnimation& a) { return a.curFrame; }, &FlxAnimation::setCurFrame)
        .readOnly("numFrames", &FlxAnimation::numFrames)
        .property(
            "frameRate", [](const FlxAnimation& a) { return a.frameRate; }, &FlxAnimation::setFrameRate)
        .field("looped", &FlxAnimation::looped)
        .field("finished", &FlxAnimation::finished)
        .field("paused", &FlxAnimation::paused)
        .field("reversed", &FlxAnimation::reversed)
        .field("flipX", &FlxAnimation::flipX)
        .field("flipY", &FlxAnimation::flipY)
        .field("frames", &FlxAnimation::frames);

    // The paused and finished flags are read only here, but the same flags can be written on the
    // animation reached through curAnim. Writing frameIndex moves within the current animation if
    // that contains the frame, and otherwise stops and drops the animation. Writing an unknown
    // frameName changes nothing.
    REFLECT_STRUCT(FlxAnimationController, "flixel.animation.FlxAnimationController")
        .readOnly("curAnim", &FlxAnimationController::curAnim)
        .readOnly("name", &FlxAnimationController::name)
        .property("frameIndex", &FlxAnimationController::frameIndex, &FlxAnimationController::setFrameIndex)
        .property("frameName", &FlxAnimationController::frameName, &FlxAnimationController::setFrameName)
        .readOnly("numFrames", &FlxAnimationController::numFrames)
        .readOnly("paused", &FlxAnimationController::paused)
        .readOnly("finished", &FlxAnimationController::finished);

    // Writing scale does not by itself touch the width and height inherited from FlxObject;
    // updateHitbox is a separate call. The animation controller cannot be replaced, though its own
    // properties can be written. A null shader is stored as null.
    REFLECT_CLASS(FlxSprite, "flixel.FlxSprite", FlxObject)
        .property(
            "alpha", [](const FlxSprite& s) { return s.alpha; }, &FlxSprite::setAlpha)
        .property(
            "color", [](const FlxSprite& s) { return s.color; }, &FlxSprite::setColor)
        .property(
            "flipX", [](const FlxSprite& s) { return s.flipX; }, &FlxSprite::setFlipX)
        .property(
            "flipY", [](const FlxSprite& s) { return s.flipY; }, &FlxSprite::setFlipY)
        .field("antialiasing", &FlxSprite::antialiasing)
        .field("scale", &FlxSprite::scale)
        .field("offset", &FlxSprite::offset)
        .field("origin", &FlxSprite::origin)
        .readOnly("frameWidth", &FlxSprite::frameWidth)
        .readOnly("frameHeight", &FlxSprite::frameHeight)
        .readOnly("numFrames", &FlxSprite::numFrames)
        .field("shader", &FlxSprite::shader, NullWrite::StoreNull)
        .readOnly("animation", &FlxSprite::animation)
        .method("updateHitbox", &FlxSprite::updateHitbox)
        .method("setGraphicSize", &FlxSprite::setGraphicSize)
        .instantiable();

    // A sprite whose members follow it; not indexable as a group. The setters above reach its overrides.
    REFLECT_CLASS(Object, "flixel.group.FlxSpriteGroup", FlxSprite).asType<FlxSpriteGroup>();

    // Zoom goes through setZoom because the view rectangle divides by it: at width 1280, zoom 2
    // shows 640 units starting 320 right of scroll.x, and zoom 0 would have no result. Writing
    // target leaves style and followLerp as they were, and since the camera holds it weakly, it
    // does not keep the object alive.
    REFLECT_CLASS(FlxCamera, "flixel.FlxCamera", FlxBasic)
        .field("x", &FlxCamera::x)
        .field("y", &FlxCamera::y)
        .field("width", &FlxCamera::width)
        .field("height", &FlxCamera::height)
        .property(
            "zoom", [](const FlxCamera& c) { return c.zoom; }, &FlxCamera::setZoom)
        .field("angle", &FlxCamera::angle)
        .field("alpha", &FlxCamera::alpha)
        .field("scroll", &FlxCamera::scroll)
        .field("followLerp", &FlxCamera::followLerp)
        .field("target", &FlxCamera::target, NullWrite::StoreNull) // null stops following
        .field("targetOffset", &FlxCamera::targetOffset)
        .field("bgColor", &FlxCamera::bgColor)
        .field("color", &FlxCamera::color)
        .field("antialiasing", &FlxCamera::antialiasing)
        .instantiable();

    // Binds the static itself rather than the camera it holds now, so scripts see the new camera
    // after CameraFrontEnd::reset.
    REFLECT_CLASS(FlxG, "flixel.FlxG").staticField("camera", &FlxG::camera);
}
