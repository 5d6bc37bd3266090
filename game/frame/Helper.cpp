/*
 * Runs callbacks after a delay, either as a routine started on an owner component or as a tween
 * sequence without an owner, and passes text to the clipboard.
 */
#include "game/frame/Helper.h"

#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/tween/Sequence.h"

engine::Routine Helper::WaitFor(float time, std::function<void()> func) {
    co_await engine::Seconds(time);
    // An empty function is tolerated here and the wait just ends; DOInvokeIn refuses one up front.
    if (func) func();
}

void Helper::InvokeIn(engine::Component* owner, float time, std::function<void()> func) {
    if (!owner) {
        engine::Log::Error("Helper.InvokeIn needs an owner; nothing was scheduled");
        return;
    }
    owner->StartRoutine(WaitFor(time, std::move(func)));
}

void Helper::DOInvokeIn(float time, std::function<void()> func) {
    if (!func) {
        engine::Log::Error("Helper.DOInvokeIn needs a function to call; nothing was scheduled");
        return;
    }
    // Linked to nothing, so it runs even when the caller is gone.
    auto sequence = engine::Sequence::Create();
    // The interval goes in first, so the callback waits behind it.
    sequence.AppendInterval(time);
    sequence.AppendCallback(std::move(func));
}

void Helper::copyToClipboard(const std::string& text) { engine::Clipboard::Set(text); }
