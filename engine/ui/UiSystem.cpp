#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

void FindCanvases(GameObject* o, std::vector<Canvas*>& out) {
    if (!o->ActiveSelf()) return;
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) {
        out.push_back(c);
        return;  // a nested canvas is drawn with its root
    }
    for (GameObject* child : o->Children()) FindCanvases(child, out);
}

void Walk(const GameObject* o, float alpha, bool blocks, std::vector<UiGraphic>& out) {
    if (!o->ActiveSelf()) return;
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        alpha *= g->Alpha();
        blocks = blocks && g->BlocksRaycasts();
    }
    for (const Image* image : o->GetComponents<Image>())
        if (image->Enabled()) out.push_back({image, alpha * image->GetColor().a, blocks && image->RaycastTarget()});
    for (const GameObject* child : o->Children()) Walk(child, alpha, blocks, out);
}

// Quads of one image in its object's local units, mapped through the object's transform.
class QuadWriter {
public:
    QuadWriter(DrawList& list, const GameObject* o, Sprites::Id sprite, Rgba8 color)
        : list_(list), object_(o), sprite_(sprite), color_(color) {}

    // Local rectangle and the matching part of the sprite, fractions measured from its bottom-left.
    void Quad(float x0, float y0, float x1, float y1, float u0, float f0, float u1, float f1) {
        if (x1 <= x0 || y1 <= y0) return;
        if (list_.commands.empty() || list_.commands.back().sprite != sprite_)
            list_.commands.push_back({sprite_, static_cast<uint32_t>(list_.vertices.size()), 0});
        ++list_.commands.back().quadCount;
        const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const Vec2 uv[4] = {{u0, 1 - f0}, {u1, 1 - f0}, {u1, 1 - f1}, {u0, 1 - f1}};
        for (int k = 0; k < 4; ++k)
            list_.vertices.push_back({object_->TransformPoint(Vec3{local[k], 0}).XY(), uv[k], color_});
    }

private:
    DrawList& list_;
    const GameObject* object_;
    Sprites::Id sprite_;
    Rgba8 color_;
};

// Stops along one axis for a sliced image: borders keep their size unless the rect is too
// small for both, then they shrink together.
void SliceStops(float lo, float hi, float first, float last, float imageSize, float (&pos)[4], float (&frac)[4]) {
    const float length = hi - lo;
    const float borders = first + last;
    const float shrink = borders > length && borders > 0 ? length / borders : 1;
    pos[0] = lo, pos[1] = lo + first * shrink, pos[2] = hi - last * shrink, pos[3] = hi;
    const float size = imageSize > 0 ? imageSize : 1;
    frac[0] = 0, frac[1] = first / size, frac[2] = 1 - last / size, frac[3] = 1;
}

void DrawImage(const UiGraphic& g, DrawList& list) {
    const Image& image = *g.image;
    const GameObject* o = image.GetGameObject();
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) return;
    rt->ApplyLayout();
    const UiRect r = rt->Rect();
    Color color = image.GetColor();
    color.a = g.alpha;
    const Sprites::Id id = Sprites::IdOf(image.Sprite());
    QuadWriter out(list, o, id, Rgba8::From(color));
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    switch (image.Type()) {
    case ImageType::Simple:
        out.Quad(x0, y0, x1, y1, 0, 0, 1, 1);
        break;
    case ImageType::Filled: {
        const float a = image.FillAmount();
        if (image.GetFillMethod() == FillMethod::Horizontal)
            out.Quad(x0, y0, x0 + r.width * a, y1, 0, 0, a, 1);
        else
            out.Quad(x0, y0, x1, y0 + r.height * a, 0, 0, 1, a);
        break;
    }
    case ImageType::Sliced: {
        const SpriteData& data = Sprites::Get(id);
        const SpriteBorder& b = data.border;
        float xs[4], us[4], ys[4], fs[4];
        SliceStops(x0, x1, static_cast<float>(b.left), static_cast<float>(b.right),
                   static_cast<float>(data.image.Width()), xs, us);
        SliceStops(y0, y1, static_cast<float>(b.bottom), static_cast<float>(b.top),
                   static_cast<float>(data.image.Height()), ys, fs);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                out.Quad(xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], fs[row], us[col + 1], fs[row + 1]);
        break;
    }
    }
}

// The nearest enabled pointer handler from `o` up.
Component* HandlerFor(GameObject* o) {
    for (; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    return nullptr;
}

PointerHandler* Live(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c && c->IsActiveAndEnabled() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

struct Pointer {
    int id = 0;
    int button = 0;
    Vec2 press, last;
    Ref<Component> pressed;
    bool dragging = false;
    bool seen = false;  // still reported this frame
};

struct State {
    uint64_t generation = 0;
    std::vector<Pointer> pointers;
    std::vector<UiGraphic> graphics;
};

State& S() {
    static State state;
    return state;
}

PointerEvent MakeEvent(const Pointer& p, Vec2 position, GameObject* hit) {
    return {p.id, p.button, position, p.press, position - p.last, hit};
}

void Down(World& world, int id, int button, Vec2 position) {
    State& s = S();
    std::erase_if(s.pointers, [id](const Pointer& p) { return p.id == id; });
    Pointer p;
    p.id = id, p.button = button, p.press = p.last = position, p.seen = true;
    GameObject* hit = UiSystem::HitTest(world, position);
    p.pressed = HandlerFor(hit);
    s.pointers.push_back(p);
    if (PointerHandler* h = Live(p.pressed)) h->OnPointerDown(MakeEvent(p, position, hit));
}

void Move(World& world, Pointer& p, Vec2 position) {
    p.seen = true;
    if (!p.dragging && Distance(position, p.press) > UiSystem::kDragThreshold) {
        p.dragging = true;
        if (PointerHandler* h = Live(p.pressed)) h->OnBeginDrag(MakeEvent(p, position, UiSystem::HitTest(world, position)));
    }
    if (p.dragging && position != p.last)
        if (PointerHandler* h = Live(p.pressed)) h->OnDrag(MakeEvent(p, position, UiSystem::HitTest(world, position)));
    p.last = position;
}

// A cancelled pointer ends its drag but never clicks.
void Up(World& world, Pointer& p, Vec2 position, bool cancelled) {
    Move(world, p, position);
    GameObject* hit = UiSystem::HitTest(world, position);
    const PointerEvent e = MakeEvent(p, position, hit);
    if (PointerHandler* h = Live(p.pressed)) h->OnPointerUp(e);
    if (!p.dragging && !cancelled && p.pressed.Get() && HandlerFor(hit) == p.pressed.Get())
        if (PointerHandler* h = Live(p.pressed)) h->OnPointerClick(e);
    if (p.dragging)
        if (PointerHandler* h = Live(p.pressed)) h->OnEndDrag(e);
    p.seen = false;
}

Pointer* Find(int id) {
    for (Pointer& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

void Pump(World& world) {
    State& s = S();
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
    out.clear();
    std::vector<Canvas*> canvases;
    for (GameObject* root : world.RootObjects()) FindCanvases(root, canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (const Canvas* c : canvases) Walk(c->GetGameObject(), 1, true, out);
}

void UiSystem::Draw(World& world, DrawList& list) {
    State& s = S();
    Collect(world, s.graphics);
    for (const UiGraphic& g : s.graphics) DrawImage(g, list);
}

GameObject* UiSystem::HitTest(World& world, Vec2 screenPoint) {
    std::vector<UiGraphic> graphics;
    Collect(world, graphics);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        if (!it->blocks) continue;
        GameObject* o = it->image->GetGameObject();
        const RectTransform* rt = o->GetComponent<RectTransform>();
        if (!rt) continue;
        rt->ApplyLayout();
        if (rt->Rect().Contains(o->InverseTransformPoint(Vec3{screenPoint, 0}).XY())) return o;
    }
    return nullptr;
}

void UiSystem::Attach(World& world) {
    State& s = S();
    s.pointers.clear();
    const uint64_t generation = ++s.generation;
    World* target = &world;
    world.AddPhaseHook(FramePhase::Input, [generation, target] {
        if (S().generation == generation) Pump(*target);
    });
    RenderSystem::SetOverlayPass([generation, target](World& w, DrawList& list) {
        if (S().generation == generation && &w == target) Draw(w, list);
    });
}

}  // namespace engine::ui
