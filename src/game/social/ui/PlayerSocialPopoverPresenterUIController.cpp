/*
 * Shows a popover for a tapped row in two steps: the list scrolls until the row fits, then, after
 * the scroll's delay, the popover is filled, activated and placed. Both ways of showing end in
 * Present, which takes the filling as a callback, so that scrolling and placing are shared.
 * Present also stores the offset it asks for and the end of a grace period, and the scroll
 * listener compares against both before it closes the popover.
 */
#include "game/social/ui/PlayerSocialPopoverPresenterUIController.h"

#include "engine/animation/Tween.h"
#include "engine/ui/ScrollView.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/player/PlayerManager.h"
#include "game/social/PlayerSocialPopoverUIController.h"
#include "game/social/guilds/GuildManager.h"

namespace vm {
namespace {

// Must stay below kGraceSeconds: both run from the call to Present, so a 0.3 second scroll is over
// 0.2 seconds before scroll changes can close the popover.
constexpr float kScrollSeconds = 0.3f;
/// A shift this small needs no scrolling.
constexpr float kScrollThreshold = 0.1f;
/// A hand scroll this soon after opening is the tail of the tap.
constexpr double kGraceSeconds = 0.5;
constexpr float kHideDistance = 1;

}  // namespace

VM_DESCRIBE(PlayerSocialPopoverPresenterUIController, PCGBehaviour) {
    VM_REQUIRED(playerListScrollView);
    VM_FIELDS(playerListScrollSafeArea, playerPopoverUIController, popoverCard);
    VM_ACTIONS(ForceHidePopup);
}

void PlayerSocialPopoverPresenterUIController::OnEnable() {
    playerListScrollView->OnValueChanged.Add({this, [this](Vec2) { HandleScrollChanged(); }});
}

void PlayerSocialPopoverPresenterUIController::OnDisable() {
    if (playerListScrollView) playerListScrollView->OnValueChanged.RemoveAllOf(this);
    ForceHidePopup();
}

void PlayerSocialPopoverPresenterUIController::ShowPlayerPopover(const Ref<RectTransform>& row,
                                                                 const PlayerPresenceData* card,
                                                                 Action onNavigation) {
    // A null card returns before Present, so a popover that is already open stays as it is.
    if (!card) return;
    // The card is copied into the callback, which runs after the scroll delay, when the caller's
    // pointer may no longer be valid.
    Present(row, {this, [this, shown = *card, onNavigation] {
                      playerPopoverUIController->Initialize(shown, onNavigation);
                  }});
}

void PlayerSocialPopoverPresenterUIController::ShowPlayerPopoverForLimitedAction(
    const Ref<RectTransform>& row, const std::string& playerName, const std::string& playerId,
    const std::string& guildId, Action onNavigation) {
    if (guildId.empty() || PlayerManager::inst->GetGuildManager()->IsMyGuild(guildId)) return;
    Present(row, {this, [this, playerName, playerId, guildId, onNavigation] {
                      playerPopoverUIController->InitializeForLimitedAction(playerName, playerId, guildId,
                                                                            onNavigation);
                  }});
}

Callback<void(std::string, std::string, std::string)>
PlayerSocialPopoverPresenterUIController::LimitedActionAt(Ref<RectTransform> row, Action onNavigation) {
    return {this, [this, row, onNavigation](std::string name, std::string id, std::string guildId) {
                if (row) ShowPlayerPopoverForLimitedAction(row, name, id, guildId, onNavigation);
            }};
}

void PlayerSocialPopoverPresenterUIController::ForceHidePopup() {
    if (playerPopoverUIController) playerPopoverUIController->ForceHideView();
}

bool PlayerSocialPopoverPresenterUIController::IsShowing() const {
    return playerPopoverUIController && playerPopoverUIController->IsShowing();
}

void PlayerSocialPopoverPresenterUIController::Present(const Ref<RectTransform>& row, Action initialize) {
    ForceHidePopup();
    if (!playerPopoverUIController)
        return Log::Error("No player popover is wired to {}", GetObject()->Name());
    const Rect safe = (playerListScrollSafeArea ? playerListScrollSafeArea
                                                : RectTransform::Of(playerListScrollView->GetObject()))
                          ->ScreenRect();
    const Rect shown = row->ScreenRect();
    float shift = 0;
    // A row hanging over both ends is aligned by its bottom edge, as that is tested first. With a
    // safe area from 100 to 700, a row starting at 80 gives a shift of 20 upwards, and one ending
    // at 730 gives -30.
    if (shown.Min.y < safe.Min.y) {
        shift = safe.Min.y - shown.Min.y;
    } else if (shown.Max.y > safe.Max.y) {
        shift = safe.Max.y - shown.Max.y;
    }
    const float delay = std::abs(shift) > kScrollThreshold ? kScrollSeconds : 0.f;
    // Worked out before ScrollTo, which moves the content at once when the delay is zero; read
    // afterwards, the shift would count twice.
    prevScrollY = Scrolled() + ContentUnits(shift);
    ScrollTo(prevScrollY, delay);
    scrollCheckTime = Time::Now() + kGraceSeconds;
    GameOperationsDirector::inst->DelayedAction(playerListScrollView->GetObject(), delay,
                                                {this, [this, row, initialize] {
                                                     // The row may be gone by the time the wait ends, and
                                                     // placing needs it. The popover is filled before its
                                                     // view is activated, and placing comes last, when
                                                     // the row has reached its new height.
                                                     if (!row) return;
                                                     initialize();
                                                     playerPopoverUIController->ParentView->SetActive(true);
                                                     PlaceBeside(row);
                                                 }});
}

/// At the row's height, and whole inside the list.
void PlayerSocialPopoverPresenterUIController::PlaceBeside(const Ref<RectTransform>& row) const {
    if (!popoverCard) return;
    const Vec3 at = popoverCard->Position();
    popoverCard->SetPosition({at.x, row->GetObject()->Position().y, at.z});
    const Ref<RectTransform> listRect = RectTransform::Of(playerListScrollView->GetObject());
    const Rect list = listRect->ScreenRect();
    // Screen units per local unit, the inverse of the factor in ContentUnits: a list 400 wide that
    // covers 800 on screen gives 2, so a card 150 high takes up 300.
    const float scale = list.Width() / listRect->Width();
    const Rect card =
        Rect::Around(Vec2(popoverCard->Position()), RectTransform::Of(popoverCard)->GetSize() * scale);
    float shift = 0;
    if (card.Min.y < list.Min.y) {
        shift = list.Min.y - card.Min.y;
    } else if (card.Max.y > list.Max.y) {
        shift = list.Max.y - card.Max.y;
    }
    popoverCard->SetPosition(popoverCard->Position() + Vec3(0, shift, 0));
}

void PlayerSocialPopoverPresenterUIController::HandleScrollChanged() {
    if (IsShowing() && std::abs(Scrolled() - prevScrollY) > kHideDistance && Time::Now() > scrollCheckTime)
        ForceHidePopup();
}

/// The scrolled distance that moves what is shown by a distance in the world.
float PlayerSocialPopoverPresenterUIController::ContentUnits(float worldDistance) const {
    const Ref<RectTransform> viewport = RectTransform::Of(playerListScrollView->GetObject());
    return worldDistance * viewport->Width() / viewport->ScreenRect().Width();
}

float PlayerSocialPopoverPresenterUIController::Scrolled() const {
    return playerListScrollView->Content->AnchoredPosition().y;
}

/// As far as the content reaches.
void PlayerSocialPopoverPresenterUIController::ScrollTo(float scrolled, float seconds) const {
    const Ref<RectTransform> content = playerListScrollView->Content;
    // Content 1000 high in a viewport of 600 can scroll from 0 to 400; content that fits is held
    // at 0.
    const float overflow = std::max(0.f, content->Height() - playerListScrollView->Viewport().Height());
    const Vec2 from = content->AnchoredPosition();
    const Vec2 to{from.x, std::clamp(scrolled, 0.f, overflow)};
    // Leftover inertia or an earlier tween would go on writing the position and fight the new
    // target, so both are stopped even when the move is immediate.
    playerListScrollView->StopMovement();
    Tween::KillAllOf(content);
    if (seconds <= 0) return content->SetAnchoredPosition(to);
    Tween::To(content, from, to, seconds, [content](Vec2 at) { content->SetAnchoredPosition(at); });
}

}  // namespace vm
