/*
 * Plays sound effects by name: OnCreated flattens the clips of Collections into nameToSound, the
 * string overload of PlaySoundFx looks the name up there, and the clip overload takes a player
 * object from the pool and hands it the clip. The sound and music switches live in the stored
 * preferences rather than in the component, so the static setters work without an instance. The
 * constructor and destructor keep a list of the existing systems, and two template builders at the
 * end assemble a system and its players.
 */
#include "game/frame/SoundSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/storage/PrefsStore.h"
#include "game/art/GameSounds.h"
#include "game/board/ObjectPool.h"
#include "game/frame/BackgroundMusic.h"
#include "game/frame/SoundFx.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Sound: ");

}  // namespace

namespace {
// A local static is built on first use, so the list exists before the first constructor pushes
// into it, whatever the order of static initialisation.
std::vector<SoundSystem*>& LiveSystems() {
    static std::vector<SoundSystem*> systems;
    return systems;
}
}  // namespace

SoundSystem::SoundSystem() { LiveSystems().push_back(this); }
// Without the erase, Live() would hand out a dangling pointer.
SoundSystem::~SoundSystem() { std::erase(LiveSystems(), this); }
const std::vector<SoundSystem*>& SoundSystem::Live() { return LiveSystems(); }

namespace {
// Enough players for a burst of pops; the pool grows past it when needed.
constexpr int kInitialPlayers = 8;
}  // namespace

SoundCollection SoundSystem::BuiltInCollection() {
    SoundCollection collection;
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    if (!audio) return collection;
    for (const std::string& name : audio->Clips().Names())
        if (name != GameSounds::kMusicClip) collection.Sounds.push_back(audio->FindClip(name));
    return collection;
}

void SoundSystem::OnCreated() {
    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    // Written only when missing, so a player's earlier choice survives. IsSoundEnabled falls back
    // to 0, so without this step a first run would be silent.
    if (!prefs.HasKey(kSoundEnabledKey)) prefs.SetInt(kSoundEnabledKey, 1);
    if (!prefs.HasKey(kMusicEnabledKey)) prefs.SetInt(kMusicEnabledKey, 1);
    soundFxPool = GetComponent<ObjectPool>();
    for (const SoundCollection& collection : Collections)
        for (const engine::ClipRef& clip : collection.Sounds) {
            if (!clip) continue;
            if (!nameToSound.emplace(clip->name, clip).second)
                kLog.Error("duplicate clip name " + clip->name + "; the first one stays");
        }
}

void SoundSystem::OnStarted() {
    if (ObjectPool* pool = soundFxPool.Get()) pool->Initialize();
}

void SoundSystem::PlaySoundFx(std::string_view soundName, float vol) {
    const auto found = nameToSound.find(soundName);
    if (found == nameToSound.end()) {
        // emplace reports true only for a name not yet in the set, so a missing clip requested
        // every frame logs a single warning.
        if (warnedNames_.emplace(soundName).second)
            kLog.Warning("no clip named " + std::string(soundName));
        return;
    }
    PlaySoundFx(found->second, vol);
}

void SoundSystem::PlaySoundFx(const engine::ClipRef& clip, float vol) {
    if (!IsSoundEnabled() || !clip) return;
    ObjectPool* pool = soundFxPool.Get();
    engine::GameObject* player = pool ? pool->GetObject() : nullptr;
    SoundFx* fx = player ? player->GetComponent<SoundFx>() : nullptr;
    if (!fx) {
        kLog.Error("no player for " + clip->name);
        // The object was already taken, so it goes back, or each such failure would drain one from
        // the pool. A non-null player implies a non-null pool.
        if (player) pool->ReturnObject(player);
        return;
    }
    fx->Play(clip, vol);
}

bool SoundSystem::IsSoundEnabled() { return engine::PrefsStore::Current().GetInt(kSoundEnabledKey, 0) == 1; }

void SoundSystem::SetSoundEnabled(bool soundEnabled) {
    engine::PrefsStore::Current().SetInt(kSoundEnabledKey, soundEnabled ? 1 : 0);
}

void SoundSystem::SetMusicEnabled(bool musicEnabled) {
    engine::PrefsStore::Current().SetInt(kMusicEnabledKey, musicEnabled ? 1 : 0);
    // The switch is stored first, so it holds even with no world or no music object. The source is
    // only muted, not stopped.
    engine::World* world = engine::World::TryCurrent();
    BackgroundMusic* music = world ? world->FindObjectOfType<BackgroundMusic>() : nullptr;
    if (!music) return;
    if (auto* source = music->GetComponent<engine::AudioSource>()) source->SetMute(!musicEnabled);
}

namespace {
engine::GameObject* BuildSoundSystem() {
    engine::GameObject* root = engine::World::Current().CreateObject("SoundSystem");
    auto* pool = root->AddComponent<ObjectPool>();
    pool->Prefab = engine::Templates::Load(SoundSystem::kPlayerTemplatePath);
    pool->InitialSize = kInitialPlayers;
    root->AddComponent<SoundSystem>()->Collections = {SoundSystem::BuiltInCollection()};
    return root;
}

engine::GameObject* BuildSoundFx() {
    engine::GameObject* root = engine::World::Current().CreateObject("SoundFx");
    root->AddComponent<engine::AudioSource>();
    root->AddComponent<SoundFx>();
    return root;
}
}  // namespace

ENGINE_REGISTER_TEMPLATE(SoundSystem::kTemplatePath, BuildSoundSystem);
ENGINE_REGISTER_TEMPLATE(SoundSystem::kPlayerTemplatePath, BuildSoundFx);

}  // namespace Vorrendal
