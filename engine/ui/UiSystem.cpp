/*
 * Walks the object tree to find what the UI shows, and uses the result both for drawing and for
 * pointer input. Collect lists the graphics from back to front: Draw emits the overlay ones in
 * that order, and HitTest reads the list from the other end. Canvases seen by a camera are emitted
 * one at a time through EmitCanvas. Attach hooks Pump into the input phase, where touches and
 * mouse buttons become handler events, and sets Draw as the overlay pass. Pointers, graphic lists
 * and the toast live in one shared state.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Toasts.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/detail/RuntimeSprites.h"
#include "engine/ui/detail/UiQuads.h"

namespace engine::ui {

namespace {

// What a component is to the walk, found by one dynamic_cast per component type, so walking every
// object each frame stays cheap.
enum Kind : uint8_t { kNone = 0, kCanvas = 1, kGroup = 2, kMask = 4, kGraphic = 8, kRect = 16 };

// The first component of a type pays for the casts and later ones find the answer in the table.
// The bits can combine, so callers test them with a mask and not for equality.
uint8_t KindOf(const Component* c) {
    static std::vector<std::pair<const std::type_info*, uint8_t>> kinds;
    const std::type_info* type = &typeid(*c);
    for (const auto& [t, k] : kinds)
        if (t == type) return k;
    uint8_t k = kNone;
    if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
    if (dynamic_cast<const CanvasGroup*>(c)) k |= kGroup;
    if (dynamic_cast<const RectMask*>(c)) k |= kMask;
    if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<const RectTransform*>(c)) k |= kRect;
    kinds.emplace_back(type, k);
    return k;
}

struct WalkState {
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    ClipRect clip;
    int unit = -1;  // the canvas being drawn into; -1 outside every canvas
};

// A canvas drawn as a whole: a root, or a nested one sorted apart.
struct Unit {
    const Canvas* canvas;
    const Camera* camera;  // null when drawn in the overlay pass
    bool overlay;
    int layer, order;
};

struct Walk {
    const Canvas* only = nullptr;  // walking one canvas for its camera: stop at other units
    std::vector<Unit>* units = nullptr;
    std::vector<std::pair<int, UiGraphic>>* found = nullptr;
    QuadSink* sink = nullptr;
};

// The groups and masks on one object, applied to what its subtree inherits.
void Enter(const GameObject* o, WalkState& st) {
    // Nested effects add up: alpha 0.5 inside alpha 0.5 gives 0.25, a single group that lets rays
    // through frees the whole subtree, and each further mask can only shrink the clip.
    for (const auto& c : o->Components()) {
        const uint8_t k = KindOf(c.get());
        if (!(k & (kGroup | kMask)) || !c->Enabled()) continue;
        if (k & kGroup) {
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            st.alpha *= g->Alpha();
            st.blocks = st.blocks && g->BlocksRaycasts();
        }
        if (k & kMask) {
            const ClipRect r = static_cast<const RectMask*>(c.get())->WorldClip();
            st.clip = st.clipped ? st.clip.Intersect(r) : r;
            st.clipped = true;
        }
    }
}

void Emit(QuadSink& sink, const UiGraphic& g) {
    // The clip is set for each graphic, even to none, so that one graphic's mask does not carry
    // over to the next.
    sink.SetClip(g.clipped ? &g.clip : nullptr);
    g.graphic->EmitUi(sink, g.alpha);
}

// The state is passed by value, so what an object adds reaches its subtree but not its siblings.
// An object's own graphics come before those of its children, which therefore lie on top.
void Visit(const GameObject* o, WalkState st, Walk& w) {
    if (!o->ActiveSelf()) return;
    const Canvas* canvas = nullptr;
    const RectTransform* rect = nullptr;
    bool graphics = false;
    for (const auto& c : o->Components()) {
        const uint8_t k = KindOf(c.get());
        if ((k & kCanvas) && !canvas) canvas = static_cast<const Canvas*>(c.get());
        if ((k & kRect) && !rect) rect = static_cast<const RectTransform*>(c.get());
        graphics = graphics || (k & kGraphic);
    }
    if (canvas) {
        if (!canvas->Enabled()) return;  // a switched-off canvas hides its whole tree
        // A nested canvas that is not sorted apart falls through and keeps the unit of the canvas
        // around it.
        if (canvas->IsSortingUnit()) {
            if (w.only) {
                if (canvas != w.only) return;  // drawn on its own
            } else {
                // The index is taken before the push, so it names the entry added just below.
                st.unit = static_cast<int>(w.units->size());
                const Camera* camera = canvas->ViewCamera();
                const bool overlay = canvas->DrawsAsOverlay();
                w.units->push_back({canvas, overlay ? nullptr : camera, overlay, canvas->SortingLayerIndex(),
                                    canvas->SortingOrder()});
            }
        }
    }
    // Objects outside every canvas are still walked, because a canvas may lie further down and
    // inherits their groups and masks.
    const bool inside = w.only || st.unit >= 0;
    // This also has to come before Enter, which asks a mask on this same object for its world
    // clip.
    if (inside && rect) rect->ApplyOwnLayout();  // top down: the parent is placed already
    Enter(o, st);
    if (inside && graphics) {
        for (const auto& c : o->Components()) {
            if (!(KindOf(c.get()) & kGraphic) || !c->Enabled()) continue;
            const auto* g = static_cast<const Graphic*>(c.get());
            // The camera stays null here; Collect fills it in once the units are sorted.
            const UiGraphic item{g, st.alpha, st.blocks && g->RaycastTarget(), st.clipped, st.clip, nullptr};
            if (w.sink)
                Emit(*w.sink, item);
            else
                w.found->emplace_back(st.unit, item);
        }
    }
    for (const GameObject* child : o->Children()) Visit(child, st, w);
}

// Quads of overlay canvases straight onto the list: their world units are logical pixels.
class ListSink final : public QuadSink {
public:
    explicit ListSink(DrawList& list) : list_(list) {}
    void SetClip(const ClipRect* clip) override {
        clipped_ = clip != nullptr;
        // The clip is copied, so the caller's rectangle need not outlive the call. Index -1 stands
        // for no clip.
        if (clip) clip_ = *clip, index_ = list_.AddClip(*clip);
        else index_ = -1;
    }
    void Quad(Sprites::Id sprite, const Vec3 (&corners)[4], const Vec2 (&uv)[4], const Rgba8 (&colors)[4]) override {
        DrawVertex v[4];
        float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
        for (int k = 0; k < 4; ++k) {
            v[k] = {corners[k].XY(), uv[k], colors[k]};
            minX = std::min(minX, corners[k].x), maxX = std::max(maxX, corners[k].x);
            minY = std::min(minY, corners[k].y), maxY = std::max(maxY, corners[k].y);
        }
        // Compares the quad's bounding box, so a rotated quad that only comes near the clip is
        // still added and left to the clip itself. A quad that just touches the edge is kept.
        if (clipped_ && (clip_.Empty() || maxX < clip_.min.x || minX > clip_.max.x || maxY < clip_.min.y ||
                         minY > clip_.max.y))
            return;  // wholly cut away
        list_.AddQuad(sprite, index_, v);
    }

private:
    DrawList& list_;
    bool clipped_ = false;
    ClipRect clip_;
    int32_t index_ = -1;
};

// The nearest enabled pointer handler from `o` up.
Component* HandlerFor(GameObject* o) {
    for (; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    return nullptr;
}

// Where a pointer's drags go: the nearest handler from `o` up that takes drags, else `pressed`.
Component* DragHandlerFor(GameObject* o, Component* pressed) {
    // Press and drag may go to different components: pressing a button inside a parent that takes
    // drags gives the press to the button and the drag to the parent.
    for (; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->IsActiveAndEnabled() && h->TakesDrags())
                return c.get();
    return pressed;
}

// Asked again before each event, because an earlier handler may have disabled or destroyed the
// component since the press.
PointerHandler* Live(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c && c->IsActiveAndEnabled() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

struct Pointer {
    int id = 0;
    int button = 0;
    Vec2 press, last;
    Ref<Component> pressed;
    Ref<Component> dragged;  // hears the drag events
    bool dragging = false;
    bool seen = false;  // still reported this frame
};

struct Toast {
    std::string text;  // the one drawn last
    std::string sprite;
    Vec2 size;
    TextRaster raster;
    int uploaded = -1;
};

struct State {
    uint64_t generation = 0;
    std::vector<Pointer> pointers;
    std::vector<UiGraphic> graphics;
    std::vector<UiGraphic> hits;
    Toast toast;
};

State& S() {
    static State state;
    return state;
}

// The movement is measured from the pointer's last position, so that must be updated only after
// the event is built.
PointerEvent MakeEvent(const Pointer& p, Vec2 position, GameObject* hit) {
    return {p.id, p.button, position, p.press, position - p.last, hit};
}

void Down(World& world, int id, int button, Vec2 position) {
    State& s = S();
    // A new press with an id still in the list replaces the old pointer, which hears no further
    // events.
    std::erase_if(s.pointers, [id](const Pointer& p) { return p.id == id; });
    Pointer p;
    p.id = id, p.button = button, p.press = p.last = position, p.seen = true;
    GameObject* hit = UiSystem::HitTest(world, position);
    // The handlers are chosen once, at the press. Later events go to them even when the pointer
    // has moved off their objects.
    p.pressed = HandlerFor(hit);
    p.dragged = DragHandlerFor(hit, p.pressed.Get());
    s.pointers.push_back(p);
    if (PointerHandler* h = Live(p.pressed)) h->OnPointerDown(MakeEvent(p, position, hit));
}

void Move(World& world, Pointer& p, Vec2 position) {
    p.seen = true;
    // Once past the threshold the pointer stays a drag, even if it comes back to where it was
    // pressed. The update that crosses it sends the begin event and then, if the position changed,
    // a drag event too.
    if (!p.dragging && Distance(position, p.press) > UiSystem::kDragThreshold) {
        p.dragging = true;
        if (PointerHandler* h = Live(p.dragged)) h->OnBeginDrag(MakeEvent(p, position, UiSystem::HitTest(world, position)));
    }
    if (p.dragging && position != p.last)
        if (PointerHandler* h = Live(p.dragged)) h->OnDrag(MakeEvent(p, position, UiSystem::HitTest(world, position)));
    p.last = position;
}

// A cancelled pointer ends its drag but never clicks.
void Up(World& world, Pointer& p, Vec2 position, bool cancelled) {
    // The last stretch is handled as a move first, so a quick flick that is released beyond the
    // threshold ends as a drag and not as a click. It also leaves the movement in the events below
    // at zero.
    Move(world, p, position);
    GameObject* hit = UiSystem::HitTest(world, position);
    const PointerEvent e = MakeEvent(p, position, hit);
    if (PointerHandler* h = Live(p.pressed)) h->OnPointerUp(e);
    // The release must land on the same handler as the press, though not on the same object: two
    // children of one button still make a click. The null check keeps a press and a release over
    // nothing from matching.
    if (!p.dragging && !cancelled && p.pressed.Get() && HandlerFor(hit) == p.pressed.Get())
        if (PointerHandler* h = Live(p.pressed)) h->OnPointerClick(e);
    if (p.dragging)
        if (PointerHandler* h = Live(p.dragged)) h->OnEndDrag(e);
    // Marks the pointer for removal at the end of Pump. Erasing it here would shift the list while
    // the caller holds a pointer into it.
    p.seen = false;
}

Pointer* Find(int id) {
    for (Pointer& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

void Pump(World& world) {
    State& s = S();
    // The marks are cleared first and set again by Down and Move. Whatever is still unmarked at
    // the end was released or is no longer reported, and is dropped.
    for (Pointer& p : s.pointers) p.seen = false;
    // Every touch, the left mouse button among them, then the other two buttons.
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began) {
            Down(world, t.fingerId, 0, t.position);
            continue;
        }
        Pointer* p = Find(t.fingerId);
        if (!p) continue;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
            Up(world, *p, t.position, t.phase == TouchPhase::Cancelled);
        else
            Move(world, *p, t.position);
    }
    for (int button = 1; button < Input::kMouseButtons; ++button) {
        // Button 1 gets id 101, which keeps its pointer apart from the finger ids used above as
        // long as those stay below that.
        const int id = 100 + button;
        const Vec2 at = Input::MousePosition();
        if (Input::GetMouseButtonDown(button)) {
            Down(world, id, button, at);
        } else if (Pointer* p = Find(id)) {
            if (Input::GetMouseButtonUp(button))
                Up(world, *p, at, false);
            else if (Input::GetMouseButton(button))
                Move(world, *p, at);
            else
                Up(world, *p, at, true);  // released without an up: the focus was lost
        }
    }
    std::erase_if(s.pointers, [](const Pointer& p) { return !p.seen; });
}

}  // namespace

void UiSystem::Collect(World& world, std::vector<UiGraphic>& out) {
    // These lists are static to reuse their memory in each frame, and they are refilled on each
    // call. Only the output belongs to the caller.
    static std::vector<Unit> units;
    static std::vector<std::pair<int, UiGraphic>> found;
    static std::vector<const Camera*> cameras;
    static std::vector<int> rank, start;
    // Layouts changed this frame are in place before anything is drawn or hit.
    LayoutGroup::RebuildDirty(world);
    units.clear();
    found.clear();
    out.clear();
    Walk w;
    w.units = &units;
    w.found = &found;
    for (const GameObject* root : world.RootObjects()) Visit(root, WalkState{}, w);
    if (units.empty()) return;

    // Cameras by depth, as the render system draws them.
    cameras.clear();
    // The camera list spans worlds, so only active cameras of this world are taken.
    for (Camera* c : Camera::All())
        if (&c->GetGameObject()->GetWorld() == &world && c->IsActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    const auto cameraIndex = [](const Camera* c) {
        // The answer is -1 for a null camera as well as for one that is inactive or belongs to
        // another world.
        const auto it = std::find(cameras.begin(), cameras.end(), c);
        return it == cameras.end() ? -1 : static_cast<int>(it - cameras.begin());
    };

    // Units in draw order; units are found in hierarchy order, which breaks ties. A world-space
    // canvas without a camera to see it through is drawn but never hit, so it is left out here.
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(units.size()); ++i)
        if (units[static_cast<size_t>(i)].overlay || cameraIndex(units[static_cast<size_t>(i)].camera) >= 0)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int ia, int ib) {
        const Unit& a = units[static_cast<size_t>(ia)];
        const Unit& b = units[static_cast<size_t>(ib)];
        // Overlay canvases sort behind all camera ones in the list, so they are drawn on top and
        // hit first. Among themselves they compare by order alone, without the sorting layer.
        if (a.overlay != b.overlay) return b.overlay;  // cameras first
        if (a.overlay) return a.order < b.order;
        const int ca = cameraIndex(a.camera), cb = cameraIndex(b.camera);
        if (ca != cb) return ca < cb;
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.order < b.order;
    });
    // The inverse of the order list: it gives each unit its place, or -1 for a unit that was left
    // out.
    rank.assign(units.size(), -1);
    for (size_t i = 0; i < order.size(); ++i) rank[static_cast<size_t>(order[i])] = static_cast<int>(i);

    // A stable bucket sort of the graphics by their unit's place.
    start.assign(order.size() + 1, 0);
    // Counts are stored one slot late, so that summing them gives each unit's first index. Units
    // with 2, 3 and 1 graphics give 0, 2, 3, 1 and then 0, 2, 5, 6, where the last number is the
    // total.
    for (const auto& [unit, g] : found)
        if (rank[static_cast<size_t>(unit)] >= 0) ++start[static_cast<size_t>(rank[static_cast<size_t>(unit)]) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    out.resize(static_cast<size_t>(start.back()));
    for (const auto& [unit, g] : found) {
        const int r = rank[static_cast<size_t>(unit)];
        if (r < 0) continue;
        // The start index moves on with each graphic placed, which keeps the hierarchy order
        // within a unit.
        UiGraphic& slot = out[static_cast<size_t>(start[static_cast<size_t>(r)]++)];
        slot = g;
        // Null for overlay units, which is how Draw and HitTest tell the two kinds apart.
        slot.camera = units[static_cast<size_t>(unit)].camera;
    }
}

void UiSystem::EmitCanvas(const Canvas& canvas, QuadSink& sink) {
    LayoutGroup::RebuildDirty(canvas.GetGameObject()->GetWorld());
    // What the canvas inherits from above: groups and masks, applied top down.
    std::vector<const GameObject*> above;
    // Collected from the parent upwards and then applied in reverse, so the outermost group or
    // mask comes first, as in a full walk.
    for (const GameObject* o = canvas.GetGameObject()->Parent(); o; o = o->Parent()) above.push_back(o);
    WalkState st;
    for (auto it = above.rbegin(); it != above.rend(); ++it) Enter(*it, st);
    if (const RectTransform* rt = canvas.GetComponent<RectTransform>()) rt->ApplyLayout();
    Walk w;
    // Makes Visit skip nested canvases that are sorted apart, since each of them is emitted by its
    // own call.
    w.only = &canvas;
    w.sink = &sink;
    Visit(canvas.GetGameObject(), st, w);
    // Leaves the sink unclipped for whoever uses it next, whatever mask the last graphic had.
    sink.SetClip(nullptr);
}

namespace {

constexpr int kToastFontSize = 36;
constexpr float kToastMaxTextWidth = 860;
constexpr Vec2 kToastPadding{40, 28};
constexpr float kToastBottom = 220;  // logical pixels above the safe area's bottom

// A dark rounded box, sliced so one painting serves every toast's size.
void RegisterToastBox() {
    // The painter is registered once; later toasts find it and return at once.
    if (Sprites::HasPainter(UiSystem::kToastBoxSprite)) return;
    constexpr int kSize = 64, kRadius = 24;
    Sprites::Register(
        UiSystem::kToastBoxSprite,
        [] {
            engine::Image image(kSize, kSize);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    // Sampled at pixel centres. The distance is negative inside the box.
                    const float d = detail::RoundedBoxDistance({kSize / 2.0f, kSize / 2.0f}, {kSize, kSize}, kRadius,
                                                               {x + 0.5f, y + 0.5f});
                    // Gives a soft edge one pixel wide: a distance of -0.5 is fully opaque, 0
                    // gives half and 0.5 gives nothing. The box is painted white so that the
                    // colour can come from the tint when it is drawn.
                    const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
                    image.Set(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
                }
            return image;
        },
        {kRadius, kRadius, kRadius, kRadius});
}

void DrawToast(DrawList& list) {
    Toast& t = S().toast;
    const std::optional<std::string> current = Toasts::Current();
    if (!current || current->empty()) {
        // Also makes DrawnToast report nothing, and has the next toast measured again even if it
        // repeats the last message.
        t.text.clear();
        return;
    }
    TextStyle style;
    style.size = kToastFontSize;
    style.anchor = TextAnchor::MiddleCenter;
    // Measuring lays out the whole text and has no cache of its own, so it is done only when the
    // message changes.
    if (*current != t.text || t.uploaded < 0) {
        t.text = *current;
        // The height of 0 means unbounded: long messages wrap at the width limit and grow in
        // height.
        t.size = PreferredTextSize(t.text, style, {kToastMaxTextWidth, 0});
    }
    // Acquired with the first toast and then reused for the later ones.
    if (t.sprite.empty()) t.sprite = detail::AcquireRuntimeSprite();
    const engine::Image& raster = t.raster.Raster(t.text, style, t.size);
    if (t.raster.RasterCount() != t.uploaded) {
        t.uploaded = t.raster.RasterCount();
        Sprites::SetImage(t.sprite, raster);
    }
    RegisterToastBox();
    const ScreenRect safe = Screen::SafeArea();
    const float cx = safe.x + safe.width / 2;
    // The padding counts on both sides: a text of 400 by 40 gets a box of 480 by 96.
    const float w = t.size.x + 2 * kToastPadding.x, h = t.size.y + 2 * kToastPadding.y;
    const float x0 = cx - w / 2, y0 = safe.y + kToastBottom;
    ListSink sink(list);
    sink.SetClip(nullptr);
    detail::SlicedQuads(sink, nullptr, Sprites::IdOf(UiSystem::kToastBoxSprite), Rgba8{20, 20, 24, 225}, x0, y0,
                        x0 + w, y0 + h);
    if (!raster.Empty())
        detail::LocalQuad(sink, nullptr, Sprites::IdOf(t.sprite), Rgba8{255, 255, 255, 255}, x0 + kToastPadding.x,
                          y0 + kToastPadding.y, x0 + kToastPadding.x + t.size.x, y0 + kToastPadding.y + t.size.y);
}

}  // namespace

// Lists everything but emits only overlay graphics, as those with a camera are drawn in that
// camera's pass. The toast goes last and so lies over all of them.
void UiSystem::Draw(World& world, DrawList& list) {
    State& s = S();
    Collect(world, s.graphics);
    ListSink sink(list);
    for (const UiGraphic& g : s.graphics)
        if (!g.camera) Emit(sink, g);
    DrawToast(list);
}

const std::string& UiSystem::DrawnToast() { return S().toast.text; }

GameObject* UiSystem::HitTest(World& world, Vec2 screenPoint) {
    // Kept apart from the list Draw loops over, so a hit test does not overwrite it.
    std::vector<UiGraphic>& graphics = S().hits;
    // Each hit test walks the world afresh, so it sees what handlers changed earlier in the same
    // frame.
    Collect(world, graphics);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        // A graphic that does not block is passed over, and the one beneath it gets its chance.
        if (!it->blocks) continue;
        // The point is brought into the space of the clip and the object: world units through the
        // camera, or unchanged for overlay canvases, where the two are the same.
        const Vec2 at = it->camera ? it->camera->ScreenToWorldPoint(Vec3{screenPoint, 0}).XY() : screenPoint;
        if (it->clipped && !it->clip.Contains(at)) continue;
        GameObject* o = it->graphic->GetGameObject();
        const RectTransform* rt = o->GetComponent<RectTransform>();
        if (!rt) continue;
        // The point takes the object's own depth, so the conversion starts in the object's plane.
        const Vec2 local = o->InverseTransformPoint(Vec3{at, o->Position().z}).XY();
        // The topmost graphic hit ends the search even if no handler sits on it or above it, so a
        // plain panel shields what lies behind.
        if (it->graphic->HitsLocal(local, rt->Rect())) return o;
    }
    return nullptr;
}

void UiSystem::Attach(World& world) {
    State& s = S();
    // Pointers held down at this moment are dropped without an up or end event.
    s.pointers.clear();
    // Hooks from an earlier call are not removed here. Each remembers the number it was made with,
    // so after a second call the hook holding 1 finds 2 and does nothing.
    const uint64_t generation = ++s.generation;
    World* target = &world;
    world.AddPhaseHook(FramePhase::Input, [generation, target] {
        // The number is checked before the world is touched, so an outdated hook never follows its
        // stored pointer.
        if (S().generation == generation) Pump(*target);
    });
    RenderSystem::SetOverlayPass([generation, target](World& w, DrawList& list) {
        // The pass is handed whichever world is being rendered, so others are turned away here.
        if (S().generation == generation && &w == target) Draw(w, list);
    });
}

}  // namespace engine::ui
