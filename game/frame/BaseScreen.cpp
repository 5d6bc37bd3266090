/*
 * Runs a screen's popup stack, its one shared dimming panel and the back key. Opening loads a
 * template in a routine, then FinishOpening builds the popup, slides the panel directly below it,
 * lets the screen and the opener configure it, and pushes it last. Closing runs the other way: the
 * popup's own Close leads to ClosePopup, which pops the stack and moves the panel under the next
 * popup or hides it. Stack entries are weak references, so code that reads the stack has to expect
 * popups that were destroyed without being closed.
 */
#include "game/frame/BaseScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/AndroidHelper.h"
#include "game/frame/PopupLayout.h"
#include "game/social/NotificationManager.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("BaseScreen: ");

// A component as the log shows it: its object's name and its type.
std::string TextForm(const engine::Component& c) {
    std::string text = c.GetGameObject()->Name();
    text += " (";
    text += engine::FullTypeName(typeid(c));
    text += ")";
    return text;
}

std::string Describe(const std::string& path, const std::type_info& type) {
    std::string text = "'";
    text += path;
    text += "' as ";
    text += engine::FullTypeName(type);
    return text;
}

}  // namespace

void BaseScreen::OnStarted() {
    OnlineEventsListener::OnStarted();
    EnsurePanel();
}

void BaseScreen::ESocketConnected(const engine::MaybeJson& data) { OnlineEventsListener::ESocketConnected(data); }

void BaseScreen::ESocketDisconnected(const engine::MaybeJson& data) {
    OnlineEventsListener::ESocketDisconnected(data);
}

// ---- Opening ----

void BaseScreen::PreparePopup(Popup&) {}

// Compares the exact dynamic type, so a popup derived from the wanted parent type does not count.
bool BaseScreen::ParentAllows(const std::type_info& parentType) const {
    const Popup* top = TopPopup();
    return top && typeid(*top) == parentType && !top->closing();
}

void BaseScreen::StartOpening(OpenRequest request) { StartRoutine(Opening(this, std::move(request))); }

// The request is taken by value so that it lives in the coroutine while the load spans frames.
// Each request waits in its own routine, so popups stack in the order their loads finish, not the
// order they were asked for.
engine::Routine BaseScreen::Opening(BaseScreen* self, OpenRequest request) {
    const engine::AsyncLoad load = self->GetGameObject()->GetWorld().LoadAsync(request.path);
    while (!load.IsDone()) co_await engine::NextFrame();
    self->FinishOpening(request, load.Result());
}

void BaseScreen::FinishOpening(const OpenRequest& request, const engine::Template& tmpl) {
    if (!tmpl) {
        kLog.Error("no popup template " + Describe(request.path, *request.type) + "; nothing opened");
        return;
    }
    engine::ui::Canvas* canvas = Canvas.Get();
    if (!canvas) {
        kLog.Error("no canvas to open " + Describe(request.path, *request.type) + " on; nothing opened");
        return;
    }
    engine::GameObject* object = tmpl.Instantiate(canvas->GetGameObject());
    if (!object) return;  // the template said why
    Popup* popup = request.find(object);
    // The template is already instantiated under the canvas here, so it has to be destroyed again
    // or it would stay visible without being on the stack.
    if (!popup) {
        kLog.Error("the root of " + Describe(request.path, *request.type) + " has no such component; nothing opened");
        object->GetWorld().Destroy(object);
        return;
    }
    engine::GameObject* panel = EnsurePanel();
    panel->SetActive(true);
    if (request.fade) FadePanelIn();
    popup->ParentScreen = this;
    // The panel moves before the popup is configured, so a popup closed during configuring needs
    // the panel put back below.
    PlacePanelBelow(object);
    PreparePopup(*popup);
    if (request.configure) {
        object->GetWorld().Guard("OpenPopup's configure", object, [&] { request.configure(*popup); });
        // Closed by its own opener before it was pushed: the stack stays as it was.
        if (popup->closing()) {
            // ClosePopup acts only on the top of the stack, and this popup is not on it yet, so
            // the panel is returned here: under the previous top, or hidden if nothing is open.
            if (Popup* top = TopPopup())
                PlacePanelBelow(top->GetGameObject());
            else
                panel->SetActive(false);
            return;
        }
    }
    CurrentPopups.emplace_back(popup);
}

// Creates the panel on first need, hidden and clear, and again if the old one was destroyed.
// Without a canvas it is made with no parent; PlacePanelBelow later moves it beside a popup.
engine::GameObject* BaseScreen::EnsurePanel() {
    if (engine::GameObject* panel = _panel.Get()) return panel;
    engine::ui::Canvas* canvas = Canvas.Get();
    engine::World& world = GetGameObject()->GetWorld();
    engine::GameObject* panel = world.CreateObject(kPanelName, canvas ? canvas->GetGameObject() : nullptr);
    PopupLayout::Stretch(panel);
    auto* image = panel->AddComponent<engine::ui::Image>();
    image->SetColor({0, 0, 0, 0});
    // Blocks every touch to what lies below, even while fully clear.
    image->SetRaycastTarget(true);
    panel->SetActive(false);
    _panel = panel;
    return panel;
}

void BaseScreen::FadePanelIn() {
    engine::GameObject* panel = _panel.Get();
    engine::ui::Image* image = panel ? panel->GetComponent<engine::ui::Image>() : nullptr;
    if (!image) return;
    // The tween outlives this call, so its callbacks hold a reference they can test instead of a
    // raw pointer.
    const engine::Ref<engine::ui::Image> ref(image);
    engine::Tween::To<float>(
        [ref] { return ref ? ref->GetColor().a : 0.0f; },
        [ref](float a) {
            if (!ref) return;
            engine::Color c = ref->GetColor();
            c.a = a;
            ref->SetColor(c);
        },
        kPanelAlpha, kPanelFadeSeconds)
        .SetLink(panel);
}

void BaseScreen::PlacePanelBelow(engine::GameObject* target) {
    engine::GameObject* panel = EnsurePanel();
    engine::GameObject* parent = target->Parent();
    if (!parent) return;
    // Reparenting comes first so that both sibling indexes below count within the same parent.
    if (panel->Parent() != parent) panel->SetParent(parent, false);
    // Taking the panel out first shifts everything above it down by one.
    int index = target->SiblingIndex();
    // With the panel at 0 and the target at 3, removing the panel shifts the target to 2, so the
    // panel goes in at 2 and the target ends at 3. With the panel at 5, index 3 is right as it
    // stands and the target moves up to 4.
    if (panel->SiblingIndex() < index) --index;
    panel->SetSiblingIndex(index);
}

// ---- Closing ----

Popup* BaseScreen::TopPopup() const {
    // Skips destroyed popups from the top down without removing them, which keeps this const.
    for (auto it = CurrentPopups.rbegin(); it != CurrentPopups.rend(); ++it)
        if (Popup* p = it->Get()) return p;
    return nullptr;
}

bool BaseScreen::isPopupOnTop(const Popup* popup) const {
    const Popup* top = TopPopup();
    return !top || top == popup;
}

void BaseScreen::DropDeadPopups() {
    std::erase_if(CurrentPopups, [](const engine::Ref<Popup>& p) { return p.IsEmpty(); });
}

void BaseScreen::CloseCurrentPopup() {
    Popup* top = TopPopup();
    if (!top) {
        kLog.Warning("CloseCurrentPopup with no popup open");
        return;
    }
    top->Close();
}

void BaseScreen::ClosePopup(Popup* popup) {
    // Dead entries go first, so that back() is the topmost living popup. A popup that is not on
    // top is left on the stack and the panel stays where it is.
    DropDeadPopups();
    if (CurrentPopups.empty()) return;
    if (!(CurrentPopups.back() == popup)) return;
    CurrentPopups.pop_back();
    DropDeadPopups();
    engine::GameObject* panel = _panel.Get();
    if (CurrentPopups.empty()) {
        if (panel) panel->SetActive(false);
        return;
    }
    Popup* top = CurrentPopups.back().Get();
    std::string line = "Panel going behind: ";
    line += TextForm(*top);
    engine::Log::Info(line);
    PlacePanelBelow(top->GetGameObject());
}

// ---- The back key ----

void BaseScreen::Update() {
    // The first press shows the toast and opens a two-second window; a second press inside it
    // quits. Presses at 0 s and 1.5 s leave the game, while presses at 0 s and 2.5 s only show the
    // toast twice.
    if (!engine::Input::BackKeyDown()) return;
    if (quitToasted_) {
        if (NotificationManager* notifications = NotificationManager::Instance()) notifications->SendNotifications();
        // The platform's quit: every component hears OnApplicationQuit (a pending save goes
        // out there), then the world shuts down and the program exits normally.
        engine::Application::Quit();
        return;
    }
    AndroidHelper::DisplayToast(kQuitToast);
    engine::Log::Info(kQuitToast);
    quitToasted_ = true;
    StartRoutine(ClearQuitToasted(this));
}

void BaseScreen::OnDeactivated() {
    // Its clearing routine stops with the deactivation; a screen shown again starts afresh.
    quitToasted_ = false;
}

engine::Routine BaseScreen::ClearQuitToasted(BaseScreen* self) {
    co_await engine::Seconds(kQuitWindowSeconds);
    self->quitToasted_ = false;
}

}  // namespace Vorrendal
