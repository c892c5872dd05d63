// The small pieces around the guild chat feed: the composer, the emote picker, the report popover and the
// badges that count unseen messages.
#pragma once

#include "engine/render/Rect.h"
#include "engine/scene/BetterEvent.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class CosmeticSO;
class Image;
class Label;
class InputField;
class RectTransform;
class ScrollView;
class EventData;

/// A text field that slides up while the player types, and posts what was typed as a chat line.
class GuildChatTextInputUIController : public PCGBehaviour {
public:
    Ref<InputField> TextInput;
    int visibleFrames = 0;

    void StartEdit();
    void CancelChat();
    void PostChat();
    void ClearTextInput();

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// One emote in the picker.
class GuildEmoteSelectionUIController : public PCGBehaviour {
public:
    Ref<Image> EmoteImage;
    Ref<Image> RarityBackground;
    Ref<Button> Button;
    std::string emoteID;

    void Initialize(const CosmeticSO& emote, Callback<void(Ref<GuildEmoteSelectionUIController>)> onClick);

private:
    Callback<void(Ref<GuildEmoteSelectionUIController>)> onClick;
};

/// The player's unlocked emotes, rarest first; a tap posts one to the guild chat.
class GuildEmoteSubmenuUIController : public PCGBehaviour {
public:
    Template<GameObject> EmoteSelectionTemplate;
    Ref<ScrollView> GridScrollRect;
    Ref<GameObject> GridRoot;
    BetterEvent OnEmoteSelect;

    void Rebuild();

private:
    void OnEnable() override { Rebuild(); }
    void Tapped(Ref<GuildEmoteSelectionUIController> entry);
};

/// Over another player's message: report it, confirm, and hear how it went.
class GuildChatReportPopoverUIController : public PCGBehaviour {
public:
    Ref<GameObject> ParentView;
    /// Placed at the height of the tapped message.
    Ref<RectTransform> Card;
    BetterEvent CanReport, CanNotReport, OnReportSent, OnReportFailed;

    void Initialize(const std::string& playerId, const std::string& fallbackPlayerName,
                    const std::string& messageId);
    void ShowAt(const Rect& cellOnScreen);
    bool IsShown() const;
    void ForceHideView();
    void Report();
    void ReportConfirmed();

private:
    std::string playerId, fallbackPlayerName, messageId;
};

/// Shows the unseen count wherever the scene puts it.
class GuildChatBadgeUIController : public PCGBehaviour {
public:
    std::vector<Ref<GameObject>> BadgeObjects;
    std::vector<Ref<Label>> BadgeCountTexts;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Refresh(const EventData& data);
};

}  // namespace vm
