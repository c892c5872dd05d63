/*
 * Runs five separate widgets: a countdown, a lineup card, a news queue, a hint and a map picker.
 * The countdown and the news queue advance in Update from state that they keep between frames,
 * while the others act only when enabled or called. The lineup card passes its badges and events
 * to ShowStanding, a free function that works for any owner of such objects. The map picker keeps
 * nothing itself and writes its choice to GameController.
 */
#include "game/match/ui/HudWidgets.h"

#include "core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/View.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/match/connection/GameController.h"
#include "game/progression/WeaponSO.h"

namespace vm {

VM_DESCRIBE(CountdownUIController, PCGBehaviour) {
    VM_FIELDS(Duration, NumberDecimalDigits, RoundUp, Text, OnStartEvent, OnTrigger, FinalTimeRemainingValue,
              OnCountdownFinal);
}

void CountdownUIController::OnEnable() {
    elapsed = 0;
    hasTriggered = hasTriggeredCountdownFinal = false;
    OnStartEvent.Invoke();
    // Writes the text at once, so that the last value of an earlier run does not linger until the
    // first Update.
    Show(Duration);
}

void CountdownUIController::Update() {
    const float remaining = std::max(Duration - elapsed, 0.0f);
    // The exchange lets the event run once per enabling. A Duration at or below
    // FinalTimeRemainingValue sets it off in the first Update.
    if (remaining <= FinalTimeRemainingValue && !std::exchange(hasTriggeredCountdownFinal, true)) {
        OnCountdownFinal.Invoke();
    }
    if (remaining <= 0 && !std::exchange(hasTriggered, true)) OnTrigger.Invoke();
    // Rounded up, 2.3 seconds read as 3, and 0 appears only when the time is really up.
    Show(RoundUp ? std::ceil(remaining) : remaining);
    // Time is added after the display, so the first Update still shows the full Duration.
    if (remaining > 0) elapsed += Time::Delta();
}

void CountdownUIController::Show(float seconds) const {
    if (Text) Text->SetText(fmt::format("{:.{}f}", seconds, NumberDecimalDigits));
}

VM_DESCRIBE(MatchLineupPlayerUIController, PCGBehaviour) {
    VM_FIELDS(WeaponIcon, WeaponLevelText, PlayerNameText, PlayerGuidText, PlayerTrophyText, PlayerRankText,
              FirstRankBackground, SecondRankBackground, ThirdRankBackground, OtherRankBackground, ShowTrophy,
              ShowRank, ShowPlayer, ShowEmpty);
}

void MatchLineupPlayerUIController::Initialize(const std::string& playerName, const std::string& guildName,
                                               const Ptr<LoadedWeapon>& weapon, int weaponLevel, int trophies,
                                               int rank) {
    ShowPlainText(PlayerNameText, playerName);
    ShowPlainText(PlayerGuidText, guildName);
    ShowNumber(WeaponLevelText, weaponLevel);
    ShowSprite(WeaponIcon, weapon ? weapon->displayIcon() : nullptr);
    ShowNumber(PlayerTrophyText, trophies);
    // Rank 0 becomes place 1, and rank -1 becomes place 0, which ShowStanding answers with the
    // trophy.
    ShowStanding(rank + 1, PlayerRankText,
                 {FirstRankBackground, SecondRankBackground, ThirdRankBackground, OtherRankBackground},
                 ShowTrophy, ShowRank);
    ShowPlayer.Invoke();
}

void ShowStanding(std::int64_t place, const Ref<Label>& placeText,
                  const std::array<Ref<GameObject>, 4>& badges, const BetterEvent& showTrophy,
                  const BetterEvent& showRank) {
    ShowNumber(placeText, place);
    if (place < 1) return showTrophy.Invoke();
    // All four badges are set either way, so a card that is filled again loses its former badge.
    ShowIf(badges[0], place == 1);
    ShowIf(badges[1], place == 2);
    ShowIf(badges[2], place == 3);
    ShowIf(badges[3], place > 3);
    showRank.Invoke();
}

VM_DESCRIBE(NewsQueueUIController, PCGBehaviour) {
    VM_ACTIONS(Tell, Withdraw);
}

void NewsQueueUIController::Tell(const Ref<View>& news) {
    if (news && !IsToldAlready(news)) waiting.push_back(news);
}

void NewsQueueUIController::Withdraw(const Ref<View>& news) {
    std::erase(waiting, news);
    // An idle queue has a null shown, which a null argument would equal, hence the first test.
    // Update, not this method, clears shown.
    if (news && news == shown) news->Hide();
}

bool NewsQueueUIController::IsToldAlready(const Ref<View>& news) const {
    // A piece that was hidden but still sits in shown may be queued again. Tell rules out null
    // before this runs.
    return (shown == news && news->IsShown()) || std::ranges::find(waiting, news) != waiting.end();
}

void NewsQueueUIController::Update() {
    if (shown && shown->IsVisible()) return;
    shown = {};
    while (!waiting.empty() && !waiting.front()) waiting.pop_front();
    if (waiting.empty()) return;
    // Taken off the queue before it shows, so each piece is shown once per telling.
    shown = waiting.front();
    waiting.pop_front();
    shown->Show();
}

VM_DESCRIBE(RandomHintUIController, PCGBehaviour) {
    VM_FIELDS(HintTexts, HintList);
    VM_ACTIONS(NextHint, PreviousHint);
}

void RandomHintUIController::OnEnable() {
    ShowHint(Random::Shared().Range(0, static_cast<int>(HintList.size())));
}

void RandomHintUIController::ShowHint(int index) {
    if (HintList.empty()) return;
    const int count = static_cast<int>(HintList.size());
    // Adding count keeps a step back from 0 positive: with 5 hints, -1 gives 4 and 5 gives 0. This
    // covers indices down to -count.
    currentHint = (index + count) % count;
    for (const Ref<Label>& label : HintTexts) label->SetTerm(HintList[currentHint]);
}

VM_DESCRIBE(MapSelectUIController, PCGBehaviour) {
    VM_ACTIONS(HandleMapItemTap);
}

void MapSelectUIController::HandleMapItemTap(const Ref<Button>& button) {
    // The caption doubles as the map's identifier, so relabelling a button changes the map that it
    // picks.
    const std::string caption = button->GetComponentInChildren<Label>()->GetText();
    GameController::staticOverrideMap() = Text::Trim(Text::Replace(caption, "[test]", ""));
}

}  // namespace vm
