#pragma once
// The screen of a scene: it opens popups from templates above a shared dimming panel, keeps
// them on a stack and closes them top first, and owns the back-key rule that leaves the game.

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "game/frame/OnlineEventsListener.h"
#include "game/frame/Popup.h"

namespace Vorrendal {

class BaseScreen : public OnlineEventsListener {
public:
    static constexpr float kPanelAlpha = 0.75f;
    static constexpr float kPanelFadeSeconds = 0.2f;
    static constexpr float kQuitWindowSeconds = 2.0f;
    static constexpr const char* kQuitToast = "Press again to quit!";
    static constexpr const char* kPanelName = "Panel";

    // Popups and the panel go under it.
    engine::Ref<engine::ui::Canvas> Canvas;
    // The open popups, the last opened on top.
    std::vector<engine::Ref<Popup>> CurrentPopups;

    // Opens the template at `popupName`, whose root carries a T, on a later frame: `onOpened`
    // configures the T before it is on the stack and before it starts. With a parent type the
    // popup opens only over an open, not closing popup of exactly that type (tested now, before
    // anything loads). Always with the dimming fade.
    template <class T>
    void OpenPopup(const std::string& popupName, std::function<void(T&)> onOpened, const std::type_info* parentType);
    // Without the fade the panel shows at whatever alpha it has.
    template <class T>
    void OpenPopup(const std::string& popupName, std::function<void(T&)> onOpened = {}, bool withPanel = true);
    // Opens T's own template, T::kTemplatePath, as above.
    template <class T>
    void OpenPopup(std::function<void(T&)> onOpened = {}, bool withPanel = true);

    // Closes the top popup through its own Close.
    void CloseCurrentPopup();
    // Popup::Close's half: takes the popup off the stack and moves or hides the panel.
    void ClosePopup(Popup* popup);
    // True when nothing is open or `popup` is on top.
    bool isPopupOnTop(const Popup* popup) const;
    // The top popup still alive, or null.
    Popup* TopPopup() const;
    bool HasOpenPopups() const { return TopPopup() != nullptr; }

    engine::GameObject* Panel() const { return _panel.Get(); }
    bool quitToasted() const { return quitToasted_; }

protected:
    // What this screen hands every popup that opens on it, before its opener configures it: a
    // screen binds here what a popup of a kind needs from it, whoever opened the popup.
    virtual void PreparePopup(Popup& popup);
    void OnStarted() override;
    void Update() override;
    void OnDeactivated() override;
    void ESocketConnected(const engine::MaybeJson& data) override;
    void ESocketDisconnected(const engine::MaybeJson& data) override;

private:
    struct OpenRequest {
        std::string path;
        const std::type_info* type = nullptr;                    // T, for error lines
        std::function<Popup*(engine::GameObject*)> find;         // the root's T
        std::function<void(Popup&)> configure;
        bool fade = true;
    };

    template <class T> static OpenRequest MakeRequest(const std::string& path, std::function<void(T&)> onOpened);
    bool ParentAllows(const std::type_info& parentType) const;
    void StartOpening(OpenRequest request);
    static engine::Routine Opening(BaseScreen* self, OpenRequest request);
    void FinishOpening(const OpenRequest& request, const engine::Template& tmpl);
    engine::GameObject* EnsurePanel();
    void FadePanelIn();
    // Moves the panel next to `target`, directly below it, wherever the panel was.
    void PlacePanelBelow(engine::GameObject* target);
    void DropDeadPopups();
    static engine::Routine ClearQuitToasted(BaseScreen* self);

    engine::Ref<engine::GameObject> _panel;
    bool quitToasted_ = false;
};

template <class T>
BaseScreen::OpenRequest BaseScreen::MakeRequest(const std::string& path, std::function<void(T&)> onOpened) {
    static_assert(std::is_base_of_v<Popup, T>, "OpenPopup opens Popup kinds");
    OpenRequest request;
    request.path = path;
    request.type = &typeid(T);
    request.find = [](engine::GameObject* root) -> Popup* { return root->GetComponent<T>(); };
    if (onOpened) request.configure = [f = std::move(onOpened)](Popup& popup) { f(static_cast<T&>(popup)); };
    return request;
}

template <class T>
void BaseScreen::OpenPopup(const std::string& popupName, std::function<void(T&)> onOpened,
                           const std::type_info* parentType) {
    if (parentType && !ParentAllows(*parentType)) return;
    StartOpening(MakeRequest<T>(popupName, std::move(onOpened)));
}

template <class T>
void BaseScreen::OpenPopup(const std::string& popupName, std::function<void(T&)> onOpened, bool withPanel) {
    OpenRequest request = MakeRequest<T>(popupName, std::move(onOpened));
    request.fade = withPanel;
    StartOpening(std::move(request));
}

template <class T>
void BaseScreen::OpenPopup(std::function<void(T&)> onOpened, bool withPanel) {
    OpenPopup<T>(T::kTemplatePath, std::move(onOpened), withPanel);
}

}  // namespace Vorrendal
