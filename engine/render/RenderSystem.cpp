/*
 * One pass over the hierarchy collects quads in world units, and then each camera maps, culls and
 * sorts that same collection into the draw list. Build leads the work: Gather fills a Collector
 * and a list of sources, the camera loop turns surviving quads into sorted items, and
 * UpdateVisibility compares the renderers drawn with those of the previous build. The overlay pass
 * appends last. Attach hooks this into a world's draw phase, where the finished list goes to the
 * back end. Working buffers and system state are function statics, shared by all worlds and calls.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// A quad as its renderer emitted it, kept apart from any camera so that several cameras can reuse
// it.
struct WorldQuad {
    Sprites::Id sprite;
    Vec3 corners[4];
    Vec2 uv[4];
    Rgba8 colors[4];
    int32_t clip;  // into Collector::clips, -1 none
};

// One renderer's contiguous run of quads in the collector. The pointers are borrowed from the live
// hierarchy and serve only the build that gathered them.
struct Source {
    const Renderer* renderer;
    const std::string* objectLayer;
    uint64_t key;
    uint32_t firstQuad, quadCount;
};

// One drawn quad's place in the draw order: sorting layer and order packed into one key, then
// hierarchy order (the renderer's own quads in the order it gave them).
struct Item {
    uint64_t key;
    uint32_t seq;
    uint32_t quad;
    bool operator<(const Item& o) const { return key != o.key ? key < o.key : seq < o.seq; }
};

// Adding 2^31 to the order makes negative orders sort first as unsigned numbers: -1 becomes
// 0x7fffffff and 0 becomes 0x80000000. The layer fills the high half, so it outweighs any order.
uint64_t SortKey(int layer, int order) {
    return static_cast<uint64_t>(static_cast<uint32_t>(layer)) << 32 |
           (static_cast<uint64_t>(static_cast<int64_t>(order) + 0x80000000LL) & 0xffffffffu);
}

class Collector final : public QuadSink {
public:
    std::vector<WorldQuad> quads;
    std::vector<ClipRect> clips;  // world units
    int32_t clip = -1;
    // Repeating the latest clip reuses its entry. Quads store the index, so entries must not move
    // or be removed while a build runs.
    void SetClip(const ClipRect* c) override {
        if (!c) {
            clip = -1;
        } else {
            if (clips.empty() || !(clips.back() == *c)) clips.push_back(*c);
            clip = static_cast<int32_t>(clips.size()) - 1;
        }
    }
    void Quad(Sprites::Id sprite, const Vec3 (&corners)[4], const Vec2 (&uv)[4], const Rgba8 (&colors)[4]) override {
        WorldQuad& q = quads.emplace_back();
        q.sprite = sprite;
        q.clip = clip;
        std::copy(std::begin(corners), std::end(corners), q.corners);
        std::copy(std::begin(uv), std::end(uv), q.uv);
        std::copy(std::begin(colors), std::end(colors), q.colors);
    }
};

// Held in a static by Build so the vectors keep their capacity between frames. A build must
// therefore not start inside another one, for example from a visibility listener.
struct Scratch {
    Collector collector;
    std::vector<Source> sources;
    std::vector<Item> items;   // in hierarchy order
    std::vector<Item> sorted;
    std::vector<Vec2> screen;  // four per collected quad
    std::vector<ClipRect> screenClips;  // the collector's clips on the camera being drawn
    std::vector<Camera*> cameras;
    std::vector<uint8_t> seen;                // per source: drawn by some camera this frame
    std::vector<Ref<Renderer>> visible;       // renderers seen last frame
    std::vector<Ref<Renderer>> nowVisible;
};

// Items arrive in hierarchy order, and a scene uses few distinct (layer, order) pairs: a stable
// counting sort by key keeps the hierarchy order inside each, in linear time.
void SortItems(const std::vector<Item>& items, std::vector<Item>& out) {
    constexpr size_t kMaxBuckets = 64;
    static std::vector<std::pair<uint64_t, uint32_t>> buckets;  // key, count then start
    buckets.clear();
    size_t last = 0;
    for (const Item& item : items) {
        // Neighbouring items often share a key, so the last bucket is tried before the search.
        if (last < buckets.size() && buckets[last].first == item.key) {
            ++buckets[last].second;
            continue;
        }
        last = 0;
        while (last < buckets.size() && buckets[last].first != item.key) ++last;
        if (last == buckets.size()) {
            // With more than 64 distinct keys the linear bucket search would cost too much. The
            // comparison sort gives the same order, because seq breaks ties between equal keys.
            if (buckets.size() == kMaxBuckets) {
                out = items;
                std::sort(out.begin(), out.end());
                return;
            }
            buckets.push_back({item.key, 0});
        }
        ++buckets[last].second;
    }
    std::sort(buckets.begin(), buckets.end());
    uint32_t start = 0;
    // Turns counts into start positions: 3, 2, 4 become 0, 3, 5.
    for (auto& [key, n] : buckets) std::swap(start, n), start += n;
    out.resize(items.size());
    for (const Item& item : items) {
        auto it = std::lower_bound(buckets.begin(), buckets.end(), std::pair<uint64_t, uint32_t>{item.key, 0},
                                   [](const auto& a, const auto& b) { return a.first < b.first; });
        // The bucket's start moves on with each item placed, which is what keeps equal keys in
        // their incoming order.
        out[it->second++] = item;
    }
}

// Parents before children, siblings by index, skipping inactive branches.
void Gather(const GameObject* o, Scratch& s) {
    if (!o->ActiveSelf()) return;
    for (const auto& c : o->Components()) {
        const Renderer* r = Renderer::As(c.get());
        if (!r || !r->Enabled()) continue;
        const uint32_t first = static_cast<uint32_t>(s.collector.quads.size());
        r->EmitQuads(s.collector);
        // Ends the renderer's clip here, so one that leaves a clip set cannot cut the quads of the
        // next.
        s.collector.SetClip(nullptr);
        const uint32_t count = static_cast<uint32_t>(s.collector.quads.size()) - first;
        // A renderer that emits nothing gets no source, so it also counts as not visible.
        if (count)
            s.sources.push_back({r, &o->Layer(), SortKey(r->SortingLayerIndex(), r->SortingOrder()), first, count});
    }
    for (const GameObject* child : o->Children()) Gather(child, s);
}

// Listeners hear of changes after the list is built, so what they do cannot disturb it.
void UpdateVisibility(Scratch& s) {
    static uint64_t pass = 0;
    // Incremented before use, so the first pass is 1 and differs from the 0 that new renderers
    // start with.
    ++pass;
    s.nowVisible.clear();
    for (size_t i = 0; i < s.sources.size(); ++i) {
        auto* r = const_cast<Renderer*>(s.sources[i].renderer);
        // Marking the renderer with the pass number also keeps it from entering the list twice.
        if (!s.seen[i] || r->DrawnIn(pass)) continue;
        r->MarkDrawn(pass);
        s.nowVisible.emplace_back(r);
    }
    // Hidden since the last frame: still alive, and not drawn in this pass.
    for (const Ref<Renderer>& was : s.visible)
        if (Renderer* r = was.Get(); r && !r->DrawnIn(pass)) r->SetVisible(false);
    for (const Ref<Renderer>& now : s.nowVisible) now->SetVisible(true);
    s.visible.swap(s.nowVisible);
}

struct State {
    uint64_t generation = 0;
    RenderSystem::OverlayPass overlay;
    std::unique_ptr<RenderBackend> backend;
    DrawList list;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void HeadlessBackend::Draw(const DrawList& list) {
    ++stats_.frames;
    stats_.quads = list.QuadCount();
    stats_.commands = list.commands.size();
    stats_.drawCalls = 0;
}

void RenderSystem::Build(World& world, DrawList& out) {
    static Scratch s;
    out.Clear();
    s.collector.quads.clear();
    s.collector.clips.clear();
    s.collector.clip = -1;
    s.sources.clear();
    s.cameras.clear();

    for (Camera* c : Camera::All())
        if (&c->GetGameObject()->GetWorld() == &world && c->IsActiveAndEnabled()) s.cameras.push_back(c);
    // Stable, so cameras of equal depth keep the order in which Camera::All gives them.
    std::stable_sort(s.cameras.begin(), s.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    // Only the lowest camera's clear colour counts; later cameras draw over the picture without
    // clearing it.
    out.clearColor = s.cameras.empty() ? DrawList{}.clearColor : s.cameras.front()->ClearColor();

    // Without a camera nothing is gathered, and UpdateVisibility then hides whatever was visible
    // before.
    if (!s.cameras.empty())
        for (const GameObject* root : world.RootObjects()) Gather(root, s);
    s.seen.assign(s.sources.size(), 0);

    const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
    for (const Camera* camera : s.cameras) {
        // Orthographic: the mapping is affine, so three points give all of it.
        const Vec2 origin = camera->WorldToScreenPoint({0, 0, 0}).XY();
        // The screen offset of one world unit along x. With origin (400, 300), ex (50, 0) and ey
        // (0, 50), the world point (2, -1) lands on (500, 250).
        const Vec2 ex = camera->WorldToScreenPoint({1, 0, 0}).XY() - origin;
        const Vec2 ey = camera->WorldToScreenPoint({0, 1, 0}).XY() - origin;
        s.items.clear();
        // Indexed by quad number, not by item. Culled quads may leave old values here, which is
        // harmless as no item refers to them.
        s.screen.resize(s.collector.quads.size() * 4);
        // Clips in this camera's screen pixels; the list's own indices start where the last camera's ended.
        const int32_t clipBase = static_cast<int32_t>(out.clips.size());
        s.screenClips.clear();
        for (const ClipRect& c : s.collector.clips) {
            const Vec2 a = origin + ex * c.min.x + ey * c.min.y, b = origin + ex * c.max.x + ey * c.max.y;
            s.screenClips.push_back({{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}});
        }
        // Appended in order, unused and empty ones too, because clipBase + wq.clip below counts on
        // it. If the first camera added 3 clips, the second camera's clip 1 is entry 4.
        for (const ClipRect& c : s.screenClips) out.AppendClip(c);
        uint32_t seq = 0;
        for (size_t si = 0; si < s.sources.size(); ++si) {
            const Source& src = s.sources[si];
            if (!camera->Sees(*src.objectLayer) || !src.renderer->DrawnBy(*camera)) {
                // Keeps seq equal to the quad's place in the hierarchy even when a source is
                // passed over.
                seq += src.quadCount;
                continue;
            }
            for (uint32_t q = src.firstQuad; q < src.firstQuad + src.quadCount; ++q, ++seq) {
                const WorldQuad& wq = s.collector.quads[q];
                Vec2* screen = &s.screen[static_cast<size_t>(q) * 4];
                float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
                for (int k = 0; k < 4; ++k) {
                    const Vec2 p = origin + ex * wq.corners[k].x + ey * wq.corners[k].y;
                    screen[k] = p;
                    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                }
                // Compares the quad's bounds, so a turned quad may be kept though only its
                // bounding box touches the screen.
                if (maxX < 0 || minX > width || maxY < 0 || minY > height) continue;
                if (wq.clip >= 0) {
                    const ClipRect& c = s.screenClips[static_cast<size_t>(wq.clip)];
                    if (maxX < c.min.x || minX > c.max.x || maxY < c.min.y || minY > c.max.y || c.Empty()) continue;
                }
                // Set only past both culling tests: a renderer is visible when at least one of its
                // quads survives for at least one camera.
                s.seen[si] = 1;
                s.items.push_back({src.key, seq, q});
            }
        }
        // Sorted for each camera separately, so a later camera's quads lie above an earlier one's
        // whatever their sorting layers.
        SortItems(s.items, s.sorted);
        for (const Item& item : s.sorted) {
            const WorldQuad& wq = s.collector.quads[item.quad];
            const int32_t clip = wq.clip < 0 ? -1 : clipBase + wq.clip;
            const Vec2* screen = &s.screen[static_cast<size_t>(item.quad) * 4];
            const DrawVertex quad[4] = {{screen[0], wq.uv[0], wq.colors[0]},
                                        {screen[1], wq.uv[1], wq.colors[1]},
                                        {screen[2], wq.uv[2], wq.colors[2]},
                                        {screen[3], wq.uv[3], wq.colors[3]}};
            out.AddQuad(wq.sprite, clip, quad);
        }
    }
    // Has to wait for the last camera, since seen gathers results from all of them. Overlay quads
    // come afterwards and do not affect visibility.
    UpdateVisibility(s);
    if (S().overlay) S().overlay(world, out);
}

void RenderSystem::SetOverlayPass(OverlayPass pass) { S().overlay = std::move(pass); }

void RenderSystem::Attach(World& world, std::unique_ptr<RenderBackend> backend) {
    State& s = S();
    s.backend = std::move(backend);
    // Hooks cannot be removed, so an older world's hook, or one from an earlier attach, idles.
    const uint64_t generation = ++s.generation;
    World* target = &world;
    // The hook carries the generation it was made with. After two attaches the first hook holds 1
    // while the state says 2, so it returns early and the frame is drawn once.
    world.AddPhaseHook(FramePhase::Draw, [generation, target] {
        State& st = S();
        if (st.generation != generation || !st.backend) return;
        Build(*target, st.list);
        st.backend->Draw(st.list);
    });
}

void RenderSystem::Detach() {
    State& s = S();
    // Idles the current hook; a later Attach adds a new one with its own number.
    ++s.generation;
    s.backend.reset();
    s.list.Clear();
}

RenderBackend* RenderSystem::Backend() { return S().backend.get(); }
// Refers to the shared list itself, which the next draw overwrites and Detach empties.
const DrawList& RenderSystem::LastList() { return S().list; }

}  // namespace engine
