#pragma once
// Wings: an overlay that makes its bubble fly to a new cell instead of falling when it loses
// its hold. The active overlays are kept in a registry, so the turn's gate asks them without a
// search of the scene.

#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Sequence.h"
#include "game/board/BlockerBubble.h"
#include "game/board/EventRecords.h"
#include "game/board/LevelUtils.h"
#include "game/board/PooledRef.h"
#include "game/frame/EventManager.h"

namespace Vorrendal {

class GameLogic;
class Level;

class BlockerFlyingBubble : public BlockerBubble, public IEventListener<EGameScrolledEvent> {
public:
    // A flight ends this close to its cell's centre, else it flies again.
    static constexpr float kSettleDistance = 0.1f;
    // Candidate cells are looked for this many rows above the lowest anchored one.
    static constexpr int kRowsSearched = 8;

    engine::Ref<Bubble> attachedBubble;
    engine::Sequence currentAniamtion;  // the current flight; a fresh empty one per use
    LevelUtils::EmptyTileInfo currentFinalPosition;
    float lastScrollHeight = 0;
    bool shouldFlyToNewLocation = false;
    bool isFlyingToNewLocation = false;
    bool isInitializationCompleted = false;  // activated once before
    engine::Ref<engine::SkeletonAnimation> animator;
    engine::SkeletonClip _Idle;
    engine::SkeletonClip _Flying;

    // The drawing order of the attached bubble's sprite; a bubble without colour keeps its own.
    void sortingOrder(int order);

    // The bubble has lost its hold: it waits for the turn's gate, or flies at once outside a turn.
    void enableFlyToNewLocation();
    // Chooses a cell and flies there; with none, the bubble is destroyed at the end of the frame.
    void flyToNewLocation();
    // Every active overlay waiting to fly flies; called by the turn's gate.
    static void FlyAllToLocation();
    // A flight is under way, or a bubble that found no cell is still to be destroyed.
    static bool IsAnyFlying();

    // The empty cells around the lowest anchored rows, one entry per neighbouring bubble.
    std::vector<LevelUtils::EmptyTileInfo> getApprochableEmptySlots(Level& level);
    // The lowest row holding a bubble without wings; 0 when there is none below row 0.
    int _get_bottom_row(Level& level);
    // On a bird-escape level: no cell below world height 0 and not the bird's own.
    void checkValidBirdLevelPositions(std::vector<LevelUtils::EmptyTileInfo>& list);
    // (Re)starts the flight to currentFinalPosition; a running flight keeps its remaining time.
    void playAnimationToFinalPosition();
    // The board moved under a flight: the target is where its cell is now.
    void updateFlyLocationForScroll();
    void HandleEvent(EGameScrolledEvent evt) override;
    // At the end of the frame, the winged bubble goes for good; the gate then runs again.
    void destroyBubbleDelayed();

protected:
    void OnActivated() override;
    // Nothing of this use survives: a flight, a wait to fly or a pending destruction.
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    GameLogic* Logic() const;
    void FlightEnded();
    void Register();
    void Unregister();
    static engine::Routine DestroyAtEndOfFrame(PooledRef<BlockerFlyingBubble> wings, PooledRef<Bubble> bubble,
                                               engine::Ref<GameLogic> logic);

    bool destructionPending_ = false;
    bool listening_ = false;
};

}  // namespace Vorrendal
