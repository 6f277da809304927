// Objects, groups and states.
#include "platform/Registrations.h"
#include "platform/app/FlxState.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxBasic.h"
#include "platform/display/FlxGroup.h"
#include "platform/reflect/Builder.h"

// Scripts reach member lists by index; a plain view over the group's slots (null slots read null).
namespace {
class GroupMembers final : public TypedArray {
public:
    explicit GroupMembers(ObjectPtr group) : group_(std::move(group)) {}
    size_t size() const override { return static_cast<size_t>(std::max(0, group_->reflectMemberCount())); }
    Dynamic get(size_t i) const override {
        auto m = group_->reflectMember(i);
        return m ? Dynamic(m) : Dynamic();
    }
    // No object crosses from scripts, so member slots are changed only through the group's own methods.
    void set(size_t, const Dynamic&) override {}
    void push(const Dynamic&) override {}
    void insert(size_t, const Dynamic&) override {}
    void removeAt(size_t) override {}
    void resize(size_t) override {}
    Dynamic emptyElement() const override { return Dynamic(); }

private:
    ObjectPtr group_;
};
} // namespace

void reflectBasic() {
    // Flags go through their setters, which sprite groups override to reach their members.
    REFLECT_CLASS(FlxBasic, "flixel.FlxBasic")
        .field("ID", &FlxBasic::ID)
        .property(
            "active", [](const FlxBasic& b) { return b.active; }, &FlxBasic::setActive)
        .field("alive", &FlxBasic::alive)
        .property(
            "exists", [](const FlxBasic& b) { return b.exists; }, &FlxBasic::setExists)
        .property(
            "visible", [](const FlxBasic& b) { return b.visible; }, &FlxBasic::setVisible)
        .property("camera", &FlxBasic::camera, &FlxBasic::setCamera)
        .property(
            "cameras", [](const FlxBasic& b) { return b.cameras; }, &FlxBasic::setCameras)
        .method("kill", &FlxBasic::kill)
        .method("revive", &FlxBasic::revive)
        .method("destroy", &FlxBasic::destroy)
        .instantiable();

    // One table for every member type: the group's own hooks stand in for the typed members.
    REFLECT_CLASS(Object, "flixel.group.FlxTypedGroup", FlxBasic)
        .asType<FlxGroup>()
        .dynamicField("members",
                      [](const ObjectPtr& o) {
                          return o->reflectMemberCount() < 0
                                     ? Dynamic()
                                     : Dynamic(std::shared_ptr<IArray>(std::make_shared<GroupMembers>(o)));
                      })
        .dynamicField("length",
                      [](const ObjectPtr& o) {
                          int n = o->reflectMemberCount();
                          return n < 0 ? Dynamic() : Dynamic(n);
                      })
        .dynamicField(
            "maxSize",
            [](const ObjectPtr& o) {
                int* p = o->reflectMaxSize();
                return p ? Dynamic(*p) : Dynamic();
            },
            [](const ObjectPtr& o, const Dynamic& v) {
                int* p = o->reflectMaxSize();
                if (p) *p = Conv::toInt(v);
                return p != nullptr;
            })
        .method("remove", [](Object& group, const std::vector<Dynamic>& args) -> Dynamic {
            ObjectPtr member = args.empty() ? nullptr : args[0].objectPtr();
            group.reflectRemoveMember(member, args.size() > 1 && Conv::toBool(args[1]));
            return member ? Dynamic(member) : Dynamic();
        });

    REFLECT_CLASS(FlxState, "flixel.FlxState", FlxGroup)
        .field("persistentUpdate", &FlxState::persistentUpdate)
        .field("persistentDraw", &FlxState::persistentDraw)
        .field("destroySubStates", &FlxState::destroySubStates)
        .field("bgColor", &FlxState::bgColor)
        // Writes go through the overlay requests, as the game's own code makes them: null closes the open
        // overlay through its close(), so the state's closeSubState hook and the close callback run.
        .dynamicField(
            "subState",
            [](const ObjectPtr& o) {
                auto* state = dynamic_cast<FlxState*>(o.get());
                return state && state->subState ? Dynamic(ObjectPtr(state->subState)) : Dynamic();
            },
            [](const ObjectPtr& o, const Dynamic& v) {
                auto* state = dynamic_cast<FlxState*>(o.get());
                if (!state) return false;
                if (v.isNull()) {
                    if (state->subState) state->subState->close();
                    return true;
                }
                auto next = v.as<FlxSubState>();
                if (!next) {
                    reflect_detail::traceRefused({"subState", NullWrite::StoreNull}, v,
                                                 "an instance of its class");
                    return false;
                }
                if (next != state->subState) state->openSubState(std::move(next));
                return true;
            })
        .instantiable();

    REFLECT_CLASS(FlxSubState, "flixel.FlxSubState", FlxState)
        .field("parentState", &FlxSubState::parentState)
        .method("close", &FlxSubState::close)
        .instantiable();
}
