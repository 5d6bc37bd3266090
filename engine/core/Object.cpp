/*
 * Hands out index-and-generation handles from one growing table, threads freed slots into a free
 * list and publishes the table's address for inline lookups. Object's constructor acquires a
 * handle and its destructor releases it.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine::detail {

namespace {

using Slot = HandleSlot;

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    uint32_t freeHead = 0;
};

// Never destroyed: objects still alive during static teardown release their handles here.
Table& GetTable() {
    static Table& table = *new Table;
    return table;
}

}  // namespace

HandleSlots gHandleSlots;

HandleId AcquireHandle(Object* object) {
    Table& t = GetTable();
    uint32_t index;
    if (t.freeHead != 0) {
        index = t.freeHead;
        t.freeHead = t.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
        // push_back may have moved the slots, so the published pointer and size are renewed;
        // reusing a freed slot moves nothing.
        gHandleSlots = {t.slots.data(), static_cast<uint32_t>(t.slots.size())};
    }
    Slot& slot = t.slots[index];
    slot.object = object;
    return HandleId{index, slot.generation};
}

void ReleaseHandle(HandleId id) {
    Table& t = GetTable();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& slot = t.slots[id.index];
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    // Wrapping past 4294967295 skips 0, the generation a default HandleId carries.
    if (slot.generation == 0) slot.generation = 1;
    slot.nextFree = t.freeHead;
    t.freeHead = id.index;
}

}  // namespace engine::detail
