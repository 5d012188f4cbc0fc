/*
 * Plays state machines of animation clips and writes the blended result onto scene objects and
 * component fields. Enabled animators sit in a shared list that the frame system walks, giving
 * each its scaled or unscaled time step. Update advances the layers' clocks, fires clip events,
 * moves fades along and picks transitions, then Evaluate samples the curves, mixes the layers and
 * writes the properties. Bind sizes the per-layer and per-parameter state from the controller and
 * must come first; the target properties are looked up later, by the first Evaluate. Event
 * handlers can rebind or destroy an animator in mid-update, which a generation counter and a
 * handle to itself detect.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Loops of a clip handled one by one in a single update; a huge step skips the rest.
constexpr int MAX_EVENT_CYCLES = 64;

struct AnimatorSystem {
    // Handles rather than pointers, because an animator may be destroyed while it is still listed;
    // its entry then reads as null until the sweep at the end of UpdateAnimators.
    std::vector<Handle<Animator>> running;
};

void UpdateAnimators();

// A function-local static, built on first use, so it does not depend on the order in which globals
// of different files are initialized.
AnimatorSystem& System() {
    static AnimatorSystem system;
    return system;
}

// Animators that an event handler enables during the pass are appended to the list and still get
// their update in this pass, since the size is read again on every turn.
void UpdateAnimators() {
    AnimatorSystem& s = System();
    double scaled = Time::DeltaTime();
    double unscaled = Time::UnscaledDeltaTime();
    // By index, and with no removal inside the loop: an update can run handlers that enable other
    // animators, and the push_back in OnEnable may reallocate the vector, which would invalidate
    // iterators.
    for (size_t i = 0; i < s.running.size(); ++i) {
        Animator* a = s.running[i].Get();
        if (a && a->IsActiveAndEnabled() && !a->IsDestroyPending())
            a->Update(static_cast<float>(a->unscaledTime ? unscaled : scaled));
    }
    // Disabled animators leave the list; OnEnable puts them back.
    std::erase_if(s.running, [](const Handle<Animator>& h) { return !h || !h->IsActiveAndEnabled(); });
}

}  // namespace

// One animated property of one object.
struct Animator::Binding {
    enum class Kind { LocalPosition, LocalScale, LocalEuler, Active, Field } kind = Kind::LocalPosition;
    int axis = 0;  // x y z (or r g b a)
    // Object and component are held by handle, as either can be destroyed while the binding lives
    // on; Read then gives 0 and Write does nothing.
    Handle<SceneObject> object;
    Handle<Component> component;
    // Points at the field description found through the component registry and is kept between
    // frames, so that description has to stay in place while the binding exists.
    const FieldInfo* field = nullptr;
    // Together these two strings are the key by which BindProperties shares one binding between
    // curves.
    std::string path, property;
    float defaultValue = 0;  // the value when bound: what a partial weight blends from

    // Returns a reference so that the same helper serves reading and writing. An index other than
    // 0 or 1 selects z, so the range is checked beforehand, in Resolve.
    static float& Axis(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

    // Reduces the bound property to one float: an active flag becomes 1 or 0, and a vector or
    // color gives the part chosen by axis.
    float Read() const {
        SceneObject* o = object.Get();
        if (!o) return 0;
        switch (kind) {
        case Kind::LocalPosition: { Vector3 v = o->localPosition; return Axis(v, axis); }
        case Kind::LocalScale: { Vector3 v = o->localScale; return Axis(v, axis); }
        case Kind::LocalEuler: { Vector3 v = o->GetLocalEulerAngles(); return Axis(v, axis); }
        case Kind::Active: return o->ActiveSelf() ? 1.0f : 0.0f;
        case Kind::Field: {
            Component* c = component.Get();
            if (!c || !field) return 0;
            FieldValue f = field->get(*c);
            if (auto* d = std::get_if<double>(&f)) return static_cast<float>(*d);
            if (auto* col = std::get_if<Color>(&f)) return axis == 0 ? col->r : axis == 1 ? col->g : axis == 2 ? col->b : col->a;
            if (auto* v3 = std::get_if<Vector3>(&f)) { Vector3 v = *v3; return Axis(v, axis); }
            if (auto* v2 = std::get_if<Vector2>(&f)) return axis == 0 ? v2->x : v2->y;
            return 0;
        }
        }
        return 0;
    }

    // Changes one number and leaves the other parts of the same vector, rotation or color as they
    // are at that moment.
    void Write(float value) const {
        SceneObject* o = object.Get();
        if (!o) return;
        switch (kind) {
        case Kind::LocalPosition: Axis(o->localPosition, axis) = value; return;
        case Kind::LocalScale: Axis(o->localScale, axis) = value; return;
        // Euler angles are read and set as a whole, so the two other axes are written back just as
        // they were read.
        case Kind::LocalEuler: {
            Vector3 v = o->GetLocalEulerAngles();
            Axis(v, axis) = value;
            o->SetLocalEulerAngles(v);
            return;
        }
        case Kind::Active:
            // Curves give floats, so anything above 0.5 counts as active. SetActive is called only
            // on a real change, which keeps a steady curve from switching the object again each
            // frame.
            if (o->ActiveSelf() != (value > 0.5f)) o->SetActive(value > 0.5f);
            return;
        case Kind::Field: {
            Component* c = component.Get();
            if (!c || !field) return;
            // Fields are reached through a getter and a setter for the whole value, so one part is
            // changed in a copy and the copy is stored back. A value of another type than these
            // four is left alone.
            FieldValue f = field->get(*c);
            if (std::holds_alternative<double>(f)) f = static_cast<double>(value);
            else if (auto* col = std::get_if<Color>(&f)) (axis == 0 ? col->r : axis == 1 ? col->g : axis == 2 ? col->b : col->a) = value;
            else if (auto* v3 = std::get_if<Vector3>(&f)) Axis(*v3, axis) = value;
            else if (auto* v2 = std::get_if<Vector2>(&f)) (axis == 0 ? v2->x : v2->y) = value;
            else return;
            field->set(*c, f);
            return;
        }
        }
    }

    // Finds what `property` names on `o`; false when nothing fits.
    bool Resolve(SceneObject* o) {
        object = o;
        if (!o) return false;
        // Position letters and color letters share indices, so "x" and "r" both give 0; an unknown
        // part gives -1.
        auto axisOf = [](std::string_view s) {
            return s == "x" || s == "r" ? 0 : s == "y" || s == "g" ? 1 : s == "z" || s == "b" ? 2 : s == "a" ? 3 : -1;
        };
        std::string_view p = property;
        if (p == "active") {
            kind = Kind::Active;
            return true;
        }
        struct Prefix {
            std::string_view name;
            Kind kind;
        } transforms[] = {{"localPosition.", Kind::LocalPosition}, {"localScale.", Kind::LocalScale},
                          {"localEulerAngles.", Kind::LocalEuler}};
        // The transform names are tried before the components. "localScale.y" gives LocalScale
        // with axis 1, while "a" (3) is refused because a transform vector has three parts.
        for (const auto& t : transforms)
            if (p.starts_with(t.name)) {
                axis = axisOf(p.substr(t.name.size()));
                kind = t.kind;
                return axis >= 0 && axis <= 2;
            }
        // "<component type>.<field>[.<part>]"
        for (const auto& c : o->Components()) {
            std::string type = c->TypeName();
            // The type name must be followed by a dot and at least one more character, so a type
            // whose name merely begins the same way does not match.
            if (!p.starts_with(type) || p.size() <= type.size() + 1 || p[type.size()] != '.') continue;
            const ComponentType* ct = ComponentRegistry::Get().Find(type);
            if (!ct) continue;
            std::string_view rest = p.substr(type.size() + 1);
            // For a property "Image.color.a" on a component of type "Image", rest is "color.a",
            // fieldName is "color" and part becomes 3.
            std::string_view fieldName = rest.substr(0, rest.find('.'));
            const FieldInfo* f = ct->FindField(fieldName);
            if (!f) continue;
            int part = rest.size() > fieldName.size() ? axisOf(rest.substr(fieldName.size() + 1)) : -1;
            // The part has to suit the field's type: a float field takes no axis, a color takes 0
            // to 3, a Vector3 0 to 2 and a Vector2 0 or 1. A mismatch moves the search on to the
            // next component, and the first that fits wins.
            bool fits = (f->type == FieldType::Float && part < 0) || (f->type == FieldType::Color && part >= 0) ||
                        (f->type == FieldType::Vector3 && part >= 0 && part <= 2) ||
                        (f->type == FieldType::Vector2 && part >= 0 && part <= 1);
            if (!fits) continue;
            kind = Kind::Field;
            component = Handle<Component>(c.get());
            field = f;
            // A float field has part -1; axis is not used for it, but is kept at a valid 0.
            axis = std::max(part, 0);
            return true;
        }
        return false;
    }
};

Animator::Animator() = default;
Animator::~Animator() = default;

// Setting a controller restarts everything through Bind, even when it is the same one: parameters
// return to their defaults and the layers to their default states.
void Animator::SetController(AnimatorController* controller) {
    controller_ = controller;
    Bind();
}

void Animator::Rebind() { Bind(); }

// Rebuilds the run state so that it runs parallel to the controller's lists: params_ by parameter
// index, layers_ by layer index and stateClips_ by layer and then state. Other methods index these
// arrays with the controller's own indices, so the orders must match.
void Animator::Bind() {
    // Raised before the early return, so that an Update or FireEvents further up the call stack
    // also notices when the controller was removed, and stops using the cleared arrays.
    ++generation_;
    params_.clear();
    layers_.clear();
    stateClips_.clear();
    propertiesBound_ = false;
    AnimatorController* c = controller_.Get();
    if (!c) return;
    for (const auto& p : c->Parameters()) params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const auto& layer : c->Layers()) {
        LayerRun run;
        run.current = layer.defaultState;
        run.weight = layer.weight;
        layers_.push_back(run);
        auto& clipsOfLayer = stateClips_.emplace_back();
        // A state without a clip still gets a null entry; skipping it would shift the indices of
        // the states after it.
        for (const auto& state : layer.states) clipsOfLayer.push_back(state.clip.empty() ? nullptr : c->FindClip(state.clip));
    }
}

// Properties are found on the first evaluation, when the object's children are in place (a
// template sets the controller before it attaches the children).
void Animator::BindProperties() {
    propertiesBound_ = true;
    bindings_.clear();
    curveBindings_.clear();
    SceneObject* owner = GetSceneObject();
    // Builds curveBindings_ in the shape layer, state, curve, with each number an index into
    // bindings_. Curves that share path and property, even across layers, get the same index,
    // which lets Evaluate blend them in one slot.
    for (const auto& clipsOfLayer : stateClips_) {
        auto& bindingsOfLayer = curveBindings_.emplace_back();
        for (const auto& clip : clipsOfLayer) {
            auto& indices = bindingsOfLayer.emplace_back();
            // The empty list added just above stays, so that a state's index still finds its own
            // list.
            if (!clip) continue;
            for (const auto& curve : clip->curves) {
                int32_t index = -1;
                for (size_t b = 0; b < bindings_.size() && index < 0; ++b)
                    if (bindings_[b]->path == curve.path && bindings_[b]->property == curve.property)
                        index = static_cast<int32_t>(b);
                if (index < 0) {
                    auto b = std::make_unique<Binding>();
                    b->path = curve.path;
                    b->property = curve.property;
                    // An empty path means the animator's own object. When no object is found the
                    // binding is kept with an empty handle, and Evaluate passes over it.
                    SceneObject* target = !owner ? nullptr : curve.path.empty() ? owner : owner->Find(curve.path);
                    if (b->Resolve(target)) b->defaultValue = b->Read();
                    else
                        Log::Warning("Animator " + (owner ? owner->GetName() : std::string()) + ": nothing to animate at \"" +
                                     curve.path + "\" \"" + curve.property + "\"");
                    index = static_cast<int32_t>(bindings_.size());
                    bindings_.push_back(std::move(b));
                }
                indices.push_back(index);
            }
        }
    }
    // The working arrays have one slot per binding and are sized here once, so Evaluate needs no
    // allocation for them each frame.
    layerValue_.assign(bindings_.size(), 0);
    result_.assign(bindings_.size(), 0);
    layerTouched_.assign(bindings_.size(), 0);
    touched_.assign(bindings_.size(), 0);
}

// ---- parameters ----------------------------------------------------------------------------

int Animator::FindParam(int32_t hash) const {
    AnimatorController* c = controller_.Get();
    if (!c) return -1;
    const auto& ps = c->Parameters();
    for (size_t i = 0; i < ps.size() && i < params_.size(); ++i)
        if (ps[i].hash == hash) return static_cast<int>(i);
    return -1;
}


// The setters also compare the parameter's type, so a call for the wrong type changes nothing and
// reports nothing.
void Animator::SetFloatByHash(int32_t hash, float v) {
    int i = FindParam(hash);
    if (i >= 0 && controller_->Parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Float) params_[static_cast<size_t>(i)].f = v;
}
void Animator::SetIntegerByHash(int32_t hash, int32_t v) {
    int i = FindParam(hash);
    if (i >= 0 && controller_->Parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Int) params_[static_cast<size_t>(i)].i = v;
}
void Animator::SetBoolByHash(int32_t hash, bool v) {
    int i = FindParam(hash);
    if (i >= 0 && controller_->Parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Bool) params_[static_cast<size_t>(i)].b = v;
}
// A trigger is stored in the same flag as a bool and stays set until a transition that tests it is
// taken, or until it is set to false here.
void Animator::SetTriggerByHash(int32_t hash, bool set) {
    int i = FindParam(hash);
    if (i >= 0 && controller_->Parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger) params_[static_cast<size_t>(i)].b = set;
}
// Unlike the setters, the getters do not check the type: asking for a float of a parameter of
// another type returns the default float that Bind copied.
float Animator::GetFloatByHash(int32_t hash) const {
    int i = FindParam(hash);
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0;
}
int32_t Animator::GetIntegerByHash(int32_t hash) const {
    int i = FindParam(hash);
    return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}
bool Animator::GetBoolByHash(int32_t hash) const {
    int i = FindParam(hash);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}

// ---- states --------------------------------------------------------------------------------

const AnimationClip* Animator::ClipOf(int layer, int32_t state) const {
    if (layer < 0 || static_cast<size_t>(layer) >= stateClips_.size() || state < 0 ||
        static_cast<size_t>(state) >= stateClips_[static_cast<size_t>(layer)].size())
        return nullptr;
    return stateClips_[static_cast<size_t>(layer)][static_cast<size_t>(state)].get();
}

double Animator::LengthOf(int layer, int32_t state) const {
    const AnimationClip* clip = ClipOf(layer, state);
    // A state without a clip counts as one second long, which keeps the divisions by length valid
    // and makes its normalized time equal to its seconds.
    return clip ? clip->length : 1.0;
}

// A negative layer searches the layers in order and takes the first that has the state. The switch
// is immediate and drops a running fade, but nothing is written to the scene until the next
// Evaluate.
bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    AnimatorController* c = controller_.Get();
    if (!c) return false;
    const auto& layers = c->Layers();
    for (size_t l = 0; l < layers.size() && l < layers_.size(); ++l) {
        if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
        for (size_t s = 0; s < layers[l].states.size(); ++s)
            if (layers[l].states[s].name == state) {
                LayerRun& r = layers_[l];
                r.current = static_cast<int32_t>(s);
                double n = std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0;
                // The start is given as a fraction of the clip and stored in seconds: 0.5 of a 2
                // second clip gives 1.0.
                r.time = n * LengthOf(static_cast<int>(l), r.current);
                r.next = -1;
                // Marks the start time as not yet passed, so an event lying exactly on it fires in
                // the next update.
                r.currentFresh = true;
                return true;
            }
    }
    return false;
}

// Shows an exact mix of two states at given times, at once and without firing clip events. It does
// not look at heldByTimeline, so it works while Update is held. Unknown states return false before
// anything is changed.
bool Animator::Pose(int layer, std::string_view from, double fromSeconds, std::string_view to, double toSeconds, float weight) {
    AnimatorController* c = controller_.Get();
    if (!c || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return false;
    const auto& states = c->Layers()[static_cast<size_t>(layer)].states;
    auto find = [&](std::string_view name) {
        for (size_t s = 0; s < states.size(); ++s)
            if (states[s].name == name) return static_cast<int32_t>(s);
        return int32_t{-1};
    };
    int32_t a = find(from);
    int32_t b = to.empty() ? -1 : find(to);
    if (a < 0 || (!to.empty() && b < 0)) return false;
    auto seconds = [](double t) { return std::isfinite(t) && t > 0 ? t : 0.0; };
    float w = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
    LayerRun& r = layers_[static_cast<size_t>(layer)];
    r.current = a;
    r.time = seconds(fromSeconds);
    // Not fresh: the times are set from outside, so an event exactly on them must not fire when
    // normal updates resume.
    r.currentFresh = false;
    r.next = -1;
    if (b >= 0 && w > 0) {
        r.next = b;
        r.nextTime = seconds(toSeconds);
        r.nextFresh = false;
        // Borrows the fade fields to carry the weight. Evaluate divides elapsed by duration, so a
        // duration of 1 and an elapsed value of 0.3 mix 30% of the second state with 70% of the
        // first.
        r.fadeDuration = 1;
        r.fadeElapsed = w;
    }
    Evaluate();
    if (r.next >= 0) {
        // The borrowed fade must not run on in later updates, so the layer settles on whichever
        // state weighed more; an even 0.5 goes to the second.
        if (w >= 0.5f) {
            r.current = r.next;
            r.time = r.nextTime;
        }
        r.next = -1;
    }
    return true;
}

// Builds a transition without conditions and hands it to StartTransition. The duration is in
// seconds; zero, negative or non-finite values become a direct cut.
bool Animator::CrossFade(std::string_view state, float duration, int layer) {
    AnimatorController* c = controller_.Get();
    if (!c) return false;
    const auto& layers = c->Layers();
    for (size_t l = 0; l < layers.size() && l < layers_.size(); ++l) {
        if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
        for (size_t s = 0; s < layers[l].states.size(); ++s)
            if (layers[l].states[s].name == state) {
                AnimatorTransition t;
                t.to = static_cast<int32_t>(s);
                t.duration = std::isfinite(duration) && duration > 0 ? duration : 0;
                StartTransition(static_cast<int>(l), t);
                return true;
            }
    }
    return false;
}

// During a fade this is still the state being left; the new one is reported once the fade has
// finished.
std::string Animator::GetCurrentStateName(int layer) const {
    AnimatorController* c = controller_.Get();
    if (!c || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
    return c->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].current)].name;
}

int32_t Animator::GetCurrentStateHash(int layer) const {
    AnimatorController* c = controller_.Get();
    if (!c || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0;
    return c->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].current)].hash;
}

float Animator::GetCurrentNormalizedTime(int layer) const {
    if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0;
    const LayerRun& r = layers_[static_cast<size_t>(layer)];
    // Not wrapped, so it also counts loops: 5 seconds into a looping 2 second clip gives 2.5.
    return static_cast<float>(r.time / LengthOf(layer, r.current));
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < layers_.size() && layers_[static_cast<size_t>(layer)].next >= 0;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0;
    return layers_[static_cast<size_t>(layer)].weight;
}

// The weight of layer 0 is stored and returned like the others, but Evaluate uses full weight for
// that layer.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size() || !std::isfinite(weight)) return;
    layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// The conditions are joined by "and", so an empty list holds at once. Parameter indices are used
// unchecked and must lie within the controller's list.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    const auto& ps = controller_->Parameters();
    for (const auto& c : t.conditions) {
        const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
        bool isFloat = ps[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Float;
        float number = isFloat ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = v.b; break;
        case AnimatorConditionMode::IfNot: ok = !v.b; break;
        case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
        case AnimatorConditionMode::Less: ok = number < c.threshold; break;
        case AnimatorConditionMode::Equals: ok = v.i == static_cast<int32_t>(c.threshold); break;
        case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int32_t>(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only once a transition has been chosen, so a trigger is not spent on one that was merely
// tested. Triggers this transition does not mention stay set, and bools are not touched.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    const auto& ps = controller_->Parameters();
    for (const auto& c : t.conditions)
        if (ps[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            params_[static_cast<size_t>(c.parameter)].b = false;
}

// The offset is a fraction of the target's length: 0.25 of a 4 second clip starts at 1 second.
// Starting during a fade replaces the fade's target, while the state being left stays the same.
void Animator::StartTransition(int layer, const AnimatorTransition& t) {
    LayerRun& r = layers_[static_cast<size_t>(layer)];
    double start = t.offset * LengthOf(layer, t.to);
    if (t.duration <= 0) {
        r.current = t.to;
        r.time = start;
        r.next = -1;
        r.currentFresh = true;
        return;
    }
    r.next = t.to;
    r.nextTime = start;
    r.fadeElapsed = 0;
    r.fadeDuration = t.duration;
    r.nextFresh = true;
}

// ---- updating ------------------------------------------------------------------------------

bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool fresh) {
    if (clip.events.empty() || to < from) return true;
    double len = clip.length;
    Handle<Animator> self(this);
    uint32_t gen = generation_;
    auto fire = [&](const AnimationEvent& e) {
        SceneObject* owner = GetSceneObject();
        // By index: a handler may add components.
        for (size_t i = 0; owner && i < owner->Components().size(); ++i) {
            Component* c = owner->Components()[i].get();
            if (c->IsDestroyPending()) continue;
            if (auto* r = dynamic_cast<AnimationEventReceiver*>(c)) {
                r->OnAnimationEvent(e);
                if (!self || generation_ != gen) return false;
            }
        }
        if (onEvent) {
            // Assigning to onEvent while it runs would destroy the function being executed, so a
            // copy is called.
            auto listener = onEvent;  // the listener may replace itself
            listener(e);
        }
        // The handle is tested first, because generation_ may not be read once the animator is
        // gone.
        return self && generation_ == gen;
    };
    // The range normally leaves out lo and includes hi, so an event on the border between two
    // updates fires once, in the earlier one. With inclusive set, an event exactly on lo fires
    // too.
    auto window = [&](double lo, double hi, bool inclusive) {
        for (const auto& e : clip.events)
            if ((inclusive ? e.time >= lo : e.time > lo) && e.time <= hi)
                if (!fire(e)) return false;
        return true;
    };
    if (!clip.loop) {
        // Both ends stop at the clip's length, so once the clip is over the range is empty and its
        // last event does not repeat.
        double lo = std::min(from, len), hi = std::min(to, len);
        if (hi <= lo && !fresh) return true;
        return window(lo, hi, fresh);
    }
    // Cycles are counted in integers: a double cycle index past 2^53 no longer moves on ++.
    // Only the last MAX_EVENT_CYCLES loops of a huge step fire their events.
    double firstCycle = std::floor(from / len), lastCycle = std::floor(to / len);
    double span = lastCycle - firstCycle;
    if (!std::isfinite(span)) return true;
    int64_t cycles = span > MAX_EVENT_CYCLES ? MAX_EVENT_CYCLES + 1 : static_cast<int64_t>(span) + 1;
    bool skipped = span > MAX_EVENT_CYCLES;
    // With a length of 2, going from 1.5 to 4.5 covers cycles 0 to 2 and tests three ranges: after
    // 1.5 up to 2, then 0 to 2, then 0 to 0.5. The later ranges include 0, so events at the clip's
    // start fire on each loop.
    double fromPhase = from - firstCycle * len, toPhase = to - lastCycle * len;
    for (int64_t i = 0; i < cycles; ++i) {
        bool first = i == 0 && !skipped, last = i == cycles - 1;
        double lo = first ? std::clamp(fromPhase, 0.0, len) : 0.0;
        double hi = last ? std::clamp(toPhase, 0.0, len) : len;
        if (!window(lo, hi, !first || fresh)) return false;
    }
    return true;
}

void Animator::Update(float seconds) {
    AnimatorController* c = controller_.Get();
    if (!c || layers_.empty() || heldByTimeline) return;
    // Events and property changes run scripts: this animator's object stays alive meanwhile.
    Engine::EventScope scope(this);
    uint32_t gen = generation_;
    // Negative or non-finite steps and negative speeds become zero, so time never runs backwards,
    // which FireEvents relies on.
    double dt = std::isfinite(seconds) && seconds > 0 ? seconds * std::max(speed, 0.0f) : 0;
    const auto& layers = c->Layers();
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& layer = layers[l];
        LayerRun& r = layers_[l];
        int li = static_cast<int>(l);
        const AnimatorState& state = layer.states[static_cast<size_t>(r.current)];
        double prev = r.time;
        r.time += dt * std::max(state.speed, 0.0f);
        if (const AnimationClip* clip = ClipOf(li, r.current)) {
            bool fresh = r.currentFresh;
            // Cleared before the handlers run, so that a handler calling Play can set it again
            // without having it overwritten here.
            r.currentFresh = false;
            if (!FireEvents(*clip, prev, r.time, fresh) || generation_ != gen) return;
        }
        if (r.next >= 0) {
            const AnimatorState& next = layer.states[static_cast<size_t>(r.next)];
            double prevNext = r.nextTime;
            r.nextTime += dt * std::max(next.speed, 0.0f);
            if (const AnimationClip* clip = ClipOf(li, r.next)) {
                bool fresh = r.nextFresh;
                r.nextFresh = false;
                if (!FireEvents(*clip, prevNext, r.nextTime, fresh) || generation_ != gen) return;
            }
            // The fade advances with the animator's speed but not with the speed of either state.
            r.fadeElapsed += dt;
            if (r.fadeElapsed >= r.fadeDuration) {
                r.current = r.next;
                r.time = r.nextTime;
                r.next = -1;
            }
            // Transitions are not tested while a fade runs, nor in the update that ends it.
            continue;
        }
        double len = LengthOf(li, r.current);
        const AnimationClip* clip = ClipOf(li, r.current);
        bool looped = clip && clip->loop;
        double prevN = prev / len, nowN = r.time / len;
        auto exitReached = [&](const AnimatorTransition& t) {
            if (!t.hasExitTime) return true;
            // For a looping clip an exit time below 1 comes round once per loop and is met only in
            // the update that crosses it. With 0.75, going from 1.7 to 1.8 raises the floor from 0
            // to 1, so it is met; from 1.8 to 1.9 it is not. Otherwise it stays met once passed.
            if (looped && t.exitTime < 1) return std::floor(nowN - t.exitTime) > std::floor(prevN - t.exitTime);
            return nowN >= t.exitTime;
        };
        const AnimatorTransition* chosen = nullptr;
        // Transitions from any state come before the state's own, and within a list the first
        // match wins, so the order in the controller is the priority.
        for (const auto& t : layer.anyStateTransitions) {
            // Without this check, a transition whose condition stays true would restart its own
            // target again and again.
            if (t.to == r.current && !t.canTransitionToSelf) continue;
            if (exitReached(t) && ConditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
        if (!chosen)
            for (const auto& t : state.transitions)
                if (exitReached(t) && ConditionsHold(t)) {
                    chosen = &t;
                    break;
                }
        if (chosen) {
            // A new fade starts with zero elapsed time, so the Evaluate below still shows the old
            // state; a cut shows the new one at once.
            ConsumeTriggers(*chosen);
            StartTransition(li, *chosen);
        }
    }
    Evaluate();
}

// Works from the lowest layer up, collecting in result_ and writing to the scene only at the end,
// so that intermediate mixes never reach the objects.
void Animator::Evaluate() {
    if (!propertiesBound_) BindProperties();
    size_t n = bindings_.size();
    std::fill(touched_.begin(), touched_.end(), 0);
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRun& r = layers_[l];
        std::fill(layerValue_.begin(), layerValue_.end(), 0.0f);
        std::fill(layerTouched_.begin(), layerTouched_.end(), 0);
        int li = static_cast<int>(l);
        float w = r.next >= 0 && r.fadeDuration > 0 ? static_cast<float>(std::min(r.fadeElapsed / r.fadeDuration, 1.0)) : 0;
        // A property only one of the two fading states animates fades from / to its value as it is.
        auto sample = [&](int32_t state, double time, float weight) {
            if (weight <= 0) return;
            const AnimationClip* clip = ClipOf(li, state);
            if (!clip) return;
            const auto& indices = curveBindings_[l][static_cast<size_t>(state)];
            std::vector<uint8_t>& seen = layerTouched_;
            double len = clip->length;
            // A looping time wraps, so 5 seconds in a 2 second clip samples at 1; a clip that does
            // not loop holds its last value.
            double t = clip->loop ? std::fmod(time, len) : std::clamp(time, 0.0, len);
            for (size_t k = 0; k < clip->curves.size() && k < indices.size(); ++k) {
                auto b = static_cast<size_t>(indices[k]);
                // The target was not found or has since been destroyed. Leaving the slot unmarked
                // keeps it out of the blend and of the final writes.
                if (!bindings_[b]->object) continue;
                layerValue_[b] += weight * clip->curves[k].curve.Evaluate(static_cast<float>(t));
                seen[b] = static_cast<uint8_t>(seen[b] | (state == r.current ? 1 : 2));
            }
        };
        sample(r.current, r.time, 1 - w);
        if (r.next >= 0) sample(r.next, r.nextTime, w);
        float layerWeight = l == 0 ? 1.0f : r.weight;
        for (size_t b = 0; b < n; ++b) {
            uint8_t seen = layerTouched_[b];
            if (!seen) continue;
            // The value beneath this layer: what lower layers produced, or the value read at
            // binding when none of them touched the property.
            float base = touched_[b] ? result_[b] : bindings_[b]->defaultValue;
            float v = layerValue_[b];
            // Example with two different states: the one being left gives 1.0, the other does not
            // animate the property, base is 0.2 and w is 0.25. The sample holds 0.75, and adding
            // 0.2 * 0.25 makes 0.8.
            if (r.next >= 0 && seen != 3) v += base * (seen == 1 ? w : 1 - w);
            // The layer pulls the value beneath it toward its own: base 2, v 6 and a weight of 0.5
            // give 4.
            result_[b] = base + (v - base) * layerWeight;
            touched_[b] = 1;
        }
    }
    // A property that no playing state animates is not written, so it keeps its last value and
    // scripts are free to change it.
    for (size_t b = 0; b < n; ++b)
        if (touched_[b]) bindings_[b]->Write(result_[b]);
}

void Animator::OnEnable() {
    AnimatorSystem& s = System();
    // An animator switched off and on again before the sweep is still listed; a second entry would
    // update it twice per frame and double its speed.
    for (const auto& h : s.running)
        if (h.Get() == this) return;
    s.running.push_back(Handle<Animator>(this));
}



FrameSystem AnimatorFrameSystem() {
    // The last entry empties the list; after that an animator is updated again only when OnEnable
    // adds it.
    return {FramePhase::Animation, PhaseStage::Animators, &UpdateAnimators, [] { System().running.clear(); }};
}

}  // namespace engine
