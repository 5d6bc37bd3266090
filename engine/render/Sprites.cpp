#include "engine/render/Sprites.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Painting.h"

namespace engine {

namespace {

const LogArea kLog{"Sprites: "};

Image WhiteSquare() { return Image(4, 4, {255, 255, 255, 255}); }

Image WhiteDisc() {
    Image image = Paint::Blank(64);
    Paint::Circle(image, Paint::Mid(64), 31.5f, {1, 1, 1});
    return image;
}

struct Entry {
    SpriteData data;
    bool ready = false;
    bool runtime = false;  // set from a CPU image; never reloaded from a painter or file
};

struct Registry {
    std::map<std::string, std::pair<Sprites::Painter, SpriteBorder>, std::less<>> painters;
    std::deque<Entry> entries;  // by id; a deque keeps references stable as it grows
    std::unordered_map<std::string, Sprites::Id> ids;
    std::optional<std::filesystem::path> folder;
    uint64_t paints = 0;
    uint64_t fileLoads = 0;
    uint64_t nextVersion = 1;
    uint64_t generation = 0;

    // The engine's own: plain quads and lines draw "white", particles "circle" unless told otherwise.
    Registry() {
        painters["white"] = {WhiteSquare, {}};
        painters["circle"] = {WhiteDisc, {}};
    }
};

// Never destroyed: widgets that outlive main (a global scene) hand their sprites back here.
Registry& R() {
    static Registry& registry = *new Registry;
    return registry;
}

// A name is a relative path of plain parts; anything else never reaches the file system.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (static_cast<unsigned char>(c) < 0x20 || c == '\\') return false;
        start = end + 1;
    }
    return true;
}

// Through links too: the file found must lie inside the folder.
bool StaysInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code ec;
    const auto real = std::filesystem::canonical(file, ec);
    if (ec) return false;
    const auto root = std::filesystem::canonical(folder, ec);
    if (ec) return false;
    const auto rel = real.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

Image Placeholder() {
    Image image(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.Set(x, y, ((x / 8 + y / 8) % 2 == 0) ? Rgba8{255, 0, 255, 255} : Rgba8{0, 0, 0, 255});
    return image;
}

void Load(Entry& e) {
    Registry& r = R();
    e.ready = true;
    e.data.version = r.nextVersion++;
    ++r.generation;
    e.data.placeholder = false;
    const auto painter = r.painters.find(e.data.name);
    if (painter != r.painters.end()) e.data.border = painter->second.second;

    const std::filesystem::path folder = r.folder ? *r.folder : Resources::Folder() / "sprites";
    if (IsSafeName(e.data.name)) {
        const std::filesystem::path file = folder / (e.data.name + ".png");
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec) && StaysInside(file, folder)) {
            ++r.fileLoads;
            std::string error;
            if (auto image = Image::LoadPng(file, &error); image && !image->Empty()) {
                e.data.image = std::move(*image);
                return;
            }
            kLog.Warning("could not decode " + file.filename().string() + " for \"" + e.data.name + "\" (" + error +
                         "); drawing it procedurally");
        }
    }
    if (painter != r.painters.end()) {
        ++r.paints;
        e.data.image = painter->second.first();
        return;
    }
    kLog.Warning("no sprite named \"" + e.data.name + "\"; drawing a placeholder");
    e.data.image = Placeholder();
    e.data.border = {};
    e.data.placeholder = true;
}

}  // namespace

void Sprites::Register(std::string name, Painter painter, SpriteBorder border) {
    Registry& r = R();
    if (auto it = r.ids.find(name); it != r.ids.end()) {
        Entry& e = r.entries[static_cast<size_t>(it->second)];
        e.ready = e.runtime = false;
        ++r.generation;
    }
    r.painters[std::move(name)] = {std::move(painter), border};
}

bool Sprites::HasPainter(std::string_view name) { return R().painters.find(name) != R().painters.end(); }

std::vector<std::string> Sprites::PainterNames() {
    std::vector<std::string> out;
    for (const auto& [name, painter] : R().painters) out.push_back(name);
    return out;
}

Sprites::Id Sprites::IdOf(std::string_view name) {
    Registry& r = R();
    std::string key(name);
    if (auto it = r.ids.find(key); it != r.ids.end()) return it->second;
    const Id id = static_cast<Id>(r.entries.size());
    r.entries.push_back({});
    r.entries.back().data.name = key;
    r.ids.emplace(std::move(key), id);
    return id;
}

const SpriteData& Sprites::Get(Id id) {
    Registry& r = R();
    if (id < 0 || static_cast<size_t>(id) >= r.entries.size()) id = IdOf("");
    Entry& e = r.entries[static_cast<size_t>(id)];
    if (!e.ready) Load(e);
    return e.data;
}

void Sprites::SetImage(std::string_view name, Image image, SpriteBorder border) {
    Registry& r = R();
    Entry& e = r.entries[static_cast<size_t>(IdOf(name))];
    e.ready = true;
    e.runtime = true;
    e.data.image = std::move(image);
    e.data.border = border;
    e.data.placeholder = false;
    e.data.version = r.nextVersion++;
    ++r.generation;
}

void Sprites::SetFileFolder(std::optional<std::filesystem::path> folder) {
    Registry& r = R();
    r.folder = std::move(folder);
    for (Entry& e : r.entries) e.ready = e.ready && e.runtime;
    ++r.generation;
}

uint64_t Sprites::Generation() { return R().generation; }

uint64_t Sprites::PaintCount() { return R().paints; }
uint64_t Sprites::FileLoadCount() { return R().fileLoads; }

}  // namespace engine
