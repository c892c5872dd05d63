#pragma once

#include "engine/ui/View.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class Label;

/// Stands for one popup, so that a screen can open it without a link to it. Callers fill the popup's
/// controller through GetComponent, then call Show.
class PopupReferenceAsset : public PCGSerializedAsset {
public:
    /// The latest registration wins; displacing another popup is logged as an error.
    void Register(const Ref<Popup>& popup) const;
    void Unregister(const Ref<Popup>& popup) const;
    /// Logs an error and gives false when no popup is registered.
    bool Show() const;

    template <class T>
    Ref<T> GetComponent() const {
        const Ref<Popup> popup = Registered();
        return popup ? popup->GetComponent<T>() : Ref<T>();
    }

private:
    Ref<Popup>& Registered() const;
};

/// Registers the popup on its object with a reference for as long as it is enabled.
class PopupReferenceRegistrationHandler : public Component {
public:
    Asset<PopupReferenceAsset> popupReferenceAsset;

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// A title, a message and one or two buttons, filled in by code. Either button closes it.
class GenericPopupUIController : public PCGBehaviour {
public:
    Ref<Popup> ParentPopup;
    Ref<Label> TitleText;
    Ref<Label> BodyText;
    Ref<Button> PrimaryButton;
    Ref<Button> SecondaryButton;
    Ref<Label> PrimaryButtonText;
    Ref<Label> SecondaryButtonText;
    BetterEvent OnPrimaryOnlyLayout;
    BetterEvent OnPrimaryAndSecondaryLayout;

    /// An empty secondary label leaves one button.
    void Initialize(const std::string& title, const std::string& message, const std::string& primaryLabel,
                    const std::string& secondaryLabel, Action primaryClick, Action secondaryClick);
    /// The back key: the secondary button, which cancels, or the primary where it is the only one.
    void Back();

private:
    void OnCreate() override;
    void OnPrimaryClick();
    void OnSecondaryClick();

    Action onPrimaryClick;
    Action onSecondaryClick;
    bool hasSecondary = false;
};

}  // namespace vm
