/*
 * Routes widget events and the forced focus to the innermost UI screen, and tests the pointer
 * against objects through their cameras. currentState finds that screen by walking the chain of
 * sub-states from FlxG::state, and event, forceFocus and pointerBlocked all go through it. The
 * focus is a bare pointer kept on the screen, so a widget's destructor clears it wherever it is
 * still held.
 */
#include "platform/ui/FlxUI.h"

#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/input/MouseManager.h"

std::string FlxUIAssets::root = "assets/images/ui/";

IFlxUIWidget::~IFlxUIWidget() {
    // A widget that goes away while focused must not leave the screen pointing at it.
    for (auto s = FlxG::state; s; s = s->subState)
        if (auto* ui = dynamic_cast<FlxUIState*>(s.get()); ui && ui->forcedFocus == this)
            ui->forcedFocus = nullptr;
}

void FlxUIState::getEvent(const std::string&, FlxBasic*, const Dynamic&, const std::vector<Dynamic>&) {}

bool FlxUIGroup::containsPointer() const {
    for (auto& m : members)
        if (m && m->exists && m->visible && FlxUIPointer::overlapsAny(*m)) return true;
    return false;
}

FlxUI::FlxUI(const Dynamic&, FlxBasic*) {}

FlxUIState* FlxUI::currentState() {
    FlxUIState* found = nullptr;
    // The walk goes on after a match, so the last UI screen in the chain wins and a plain overlay
    // above it is passed over.
    for (auto s = FlxG::state; s; s = s->subState)
        if (auto* ui = dynamic_cast<FlxUIState*>(s.get())) found = ui;
    return found;
}

void FlxUI::event(const std::string& id, FlxBasic* sender, const Dynamic& data,
                  const std::vector<Dynamic>& params) {
    if (auto* s = currentState()) s->getEvent(id, sender, data, params);
}

void FlxUI::forceFocus(bool on, IFlxUIWidget* widget) {
    auto* s = currentState();
    if (!s) return;
    // Only the holder can release the focus; a late release from another widget leaves the present
    // holder alone.
    if (on)
        s->forcedFocus = widget;
    else if (s->forcedFocus == widget)
        s->forcedFocus = nullptr;
}

bool FlxUI::pointerBlocked(const IFlxUIWidget* w) {
    auto* s = currentState();
    if (!s || !s->forcedFocus) return false;
    // Climbs from w through its owners, so an item inside an open list is not blocked when the
    // list holds the focus.
    for (const IFlxUIWidget* o = w; o; o = o->uiOwner)
        if (o == s->forcedFocus) return false;
    // Away from the holder's visible parts nothing is blocked, so other widgets still react there.
    return s->forcedFocus->containsPointer();
}

namespace FlxUIPointer {
namespace {
const std::vector<std::shared_ptr<FlxCamera>>& camerasOf(const FlxObject& o) {
    return o.cameras.empty() ? FlxCamera::defaultCameras : o.cameras;
}
FlxPoint onCamera(const FlxObject& o, const FlxCamera& cam) {
    auto p = FlxG::mouse.getScreenPosition(MouseCameraView::of(cam));
    // Adds back the scroll the object moves by: at screen x 50 with scroll 100, factor 1 gives 150
    // and factor 0 gives 50.
    return {p.x + cam.scroll.x * o.scrollFactor.x, p.y + cam.scroll.y * o.scrollFactor.y};
}
} // namespace

bool overlaps(const FlxObject& o) {
    for (auto& cam : camerasOf(o)) {
        if (!cam) continue;
        FlxPoint p = onCamera(o, *cam);
        // The right and bottom edges are excluded, so two objects side by side never both contain
        // the pointer.
        if (p.x >= o.x && p.x < o.x + o.width && p.y >= o.y && p.y < o.y + o.height) return true;
    }
    return false;
}

bool overlapsAny(const FlxBasic& b) {
    // Comes before the hitbox test so that a group answers by its members and gaps between them do
    // not count.
    if (auto* sg = dynamic_cast<const FlxSpriteGroup*>(&b)) {
        for (auto& m : sg->members)
            if (m && m->exists && m->visible && overlapsAny(*m)) return true;
        return false;
    }
    if (auto* o = dynamic_cast<const FlxObject*>(&b)) return overlaps(*o);
    int n = b.reflectMemberCount();
    for (int i = 0; i < n; ++i) {
        auto m = std::dynamic_pointer_cast<FlxBasic>(b.reflectMember(static_cast<size_t>(i)));
        if (m && m->exists && m->visible && overlapsAny(*m)) return true;
    }
    return false;
}

FlxPoint position(const FlxObject& o) {
    for (auto& cam : camerasOf(o))
        if (cam) return onCamera(o, *cam);
    return {FlxG::mouse.screenX, FlxG::mouse.screenY};
}
} // namespace FlxUIPointer
