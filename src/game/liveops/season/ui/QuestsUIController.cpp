/*
 * Builds the quest rows from the quest manager's data and keeps them current. Rebuild empties both
 * containers, copies the due times and starts BuildRows, which adds the daily rows in one go and
 * the season rows over several frames. Update compares the copied times with the server clock and
 * requests new data once they have passed; the reply, a swap's callback and the quests-updated
 * event lead back to Rebuild. Scrolling culls the built rows against the viewport.
 */
#include "game/liveops/season/ui/QuestsUIController.h"

#include "engine/ui/ScrollView.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/liveops/season/QuestManager.h"
#include "game/liveops/season/ui/QuestEntryUIController.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

/// The backend may be a little behind with the new daily quests.
constexpr double kDailyGraceSeconds = 120;

// Needs a player with a quest manager; Rebuild checks for both before it calls this.
QuestManager& Quests() {
    return *PlayerManager::inst->GetQuestManager();
}

double Now() {
    return PlayerManager::inst->ServerTimeInSeconds();
}

void ShowSpan(const std::vector<Ref<Label>>& labels, double seconds) {
    for (const Ref<Label>& label : labels) ShowText(label, GameUtils::SpanToTimeStringWithSoon(seconds));
}

}  // namespace

VM_DESCRIBE(QuestsUIController, PCGBehaviour) {
    VM_REQUIRED(DailyQuestsContainer, SeasonQuestsContainer, DailyQuestEntryTemplate,
                SeasonQuestEntryTemplate, EmptyDailyQuestEntryTemplate, EmptyFreeSeasonQuestEntryTemplate,
                EmptyPremiumSeasonQuestEntryTemplate);
    VM_FIELDS(ScrollRect, DailyQuestNextTimeTexts, SeasonQuestNextTimeTexts, SwapAvailableAtTimeTexts,
              QuestSwapNotAvailable);
    VM_ACTIONS(OnDidShow, OnWillHide);
}

void QuestsUIController::OnCreate() {
    EventManager::StartListening(QuestManager::EVENT_QUESTS_UPDATED, {this, &QuestsUIController::Rebuild});
    Rebuild();
}

void QuestsUIController::OnDestroy() {
    EventManager::StopListening(QuestManager::EVENT_QUESTS_UPDATED, {this, &QuestsUIController::Rebuild});
}

void QuestsUIController::OnEnable() {
    if (ScrollRect) ScrollRect->OnValueChanged.Add({this, &QuestsUIController::CullRows});
}

void QuestsUIController::OnDisable() {
    if (ScrollRect) ScrollRect->OnValueChanged.Remove({this, &QuestsUIController::CullRows});
}

void QuestsUIController::Rebuild() {
    // Returns before anything is cleared, so rows already on the screen stay.
    if (!PlayerManager::inst || !PlayerManager::inst->GetQuestManager()) return;
    // A reply may come while the last build is still under way; it would add its rows to the new ones.
    if (building) building.Stop();
    DailyQuestsContainer->DestroyChildren();
    SeasonQuestsContainer->DestroyChildren();
    // Update, the countdowns and IsSwapAvailable work from these copies, so they are as recent as
    // the last rebuild.
    nextSwapTime = Quests().GetNextSwapTime();
    nextDailyQuestTime = Quests().GetNextDailyQuestTime();
    nextSeasonQuestTime = Quests().GetNextSeasonQuestTime();
    // No server minute is -1, so the next Update redraws the countdowns even within the minute
    // already shown.
    lastMinute = -1;
    // The rows went with the containers' children, so CullRows and OnWillHide must not find them
    // here.
    questUIControllers.clear();
    building = StartRoutine(BuildRows());
}

void QuestsUIController::BuildDailyRows() {
    const List entries = Quests().GetDailyQuestsData().value_or(List());
    // A quest that this client does not know is left out, and the others keep their places in the list.
    for (int index = 0; index < entries.Count(); ++index) {
        const Asset<QuestConfigSO> quest = Quests().GetQuestByName(entries[index]["name"].ToString());
        if (!quest) continue;
        const Ref<QuestEntryUIController> row = Instantiate(DailyQuestEntryTemplate, DailyQuestsContainer);
        row->Initialize(this, entries[index].AsDict(), index, true, quest);
        questUIControllers.push_back(row);
    }
    // Placeholders start at the entry count: 2 entries and 3 slots give one. An entry skipped
    // above still counts, so no placeholder takes its place.
    for (int slot = entries.Count(); slot < Quests().GetCountDailyQuestSlots(); ++slot)
        Instantiate(EmptyDailyQuestEntryTemplate, DailyQuestsContainer);
}

// Spreads the season rows and placeholders one to a frame, so a long list does not land in a
// single frame. Between frames Rebuild can stop it through the building handle.
Routine QuestsUIController::BuildRows() {
    BuildDailyRows();
    const List entries = Quests().GetSeasonQuestsData().value_or(List());
    for (int index = 0; index < entries.Count(); ++index) {
        co_await NextFrame();
        const Asset<QuestConfigSO> quest = Quests().GetQuestByName(entries[index]["name"].ToString());
        if (!quest) continue;
        const Ref<QuestEntryUIController> row = Instantiate(SeasonQuestEntryTemplate, SeasonQuestsContainer);
        row->Initialize(this, entries[index].AsDict(), index, false, quest);
        questUIControllers.push_back(row);
    }
    for (int slot = 0; slot < Quests().GetCountNewFreeSeasonQuestSlots(); ++slot) {
        co_await NextFrame();
        Instantiate(EmptyFreeSeasonQuestEntryTemplate, SeasonQuestsContainer);
    }
    for (int slot = 0; slot < Quests().GetCountNewPremiumSeasonQuestSlots(); ++slot) {
        co_await NextFrame();
        Instantiate(EmptyPremiumSeasonQuestEntryTemplate, SeasonQuestsContainer);
    }
    // Cull goes by screen positions, so the last row gets a frame before it is measured.
    co_await NextFrame();
    CullRows();
}

void QuestsUIController::CullRows() {
    if (!ScrollRect) return;
    const Rect band = ScrollRect->Viewport().ScreenRect();
    for (const Ref<QuestEntryUIController>& row : questUIControllers) {
        if (row) row->Cull(band.Min.y, band.Max.y);
    }
}

void QuestsUIController::Update() {
    // Below the first quest tier there are neither countdowns nor requests.
    if (PlayerManager::inst->GetCurrentTier() < QuestManager::kFirstQuestTier) return;
    const double now = Now();
    ShowCountdowns(now);
    // With both times at 1000, the season check passes just after 1000 and the daily one just
    // after 1120.
    const bool isDue = now - kDailyGraceSeconds > nextDailyQuestTime || now > nextSeasonQuestTime;
    // This runs every frame; the flag keeps it to one request until the reply arrives.
    if (isDue && !fetchingQuestData) RetrieveQuests();
}

void QuestsUIController::ShowCountdowns(double now) {
    // Whole minutes of server time: 119 gives 1 and 120 gives 2, so the labels are rewritten when
    // the minute turns, not every frame.
    const auto minute = static_cast<std::int64_t>(now / 60);
    if (minute == lastMinute) return;
    lastMinute = minute;
    ShowSpan(DailyQuestNextTimeTexts, nextDailyQuestTime - now);
    ShowSpan(SeasonQuestNextTimeTexts, nextSeasonQuestTime - now);
}

void QuestsUIController::RetrieveQuests() {
    fetchingQuestData = true;
    Quests().RetrieveQuestData({this, [this] {
                                    fetchingQuestData = false;
                                    Rebuild();
                                }});
}

bool QuestsUIController::IsSwapAvailable() const {
    // Strictly later: at exactly nextSwapTime a swap is still refused.
    return Now() > nextSwapTime;
}

bool QuestsUIController::SwapQuestAtNdx(int index) {
    if (!IsSwapAvailable()) {
        CannotSwapQuest();
        return false;
    }
    // True means that the request went out, not that the quest has changed; the rows are redrawn
    // by the callback.
    Quests().SwapQuest(index, {this, &QuestsUIController::Rebuild});
    return true;
}

void QuestsUIController::CannotSwapQuest() {
    // Written once for this refusal; ShowCountdowns does not keep it running.
    ShowSpan(SwapAvailableAtTimeTexts, nextSwapTime - Now());
    QuestSwapNotAvailable.Invoke();
}

void QuestsUIController::OnDidShow() {
    // The rows are not told to update their badges here but in OnWillHide, so marking the quests
    // seen does not by itself change the rows in view.
    Quests().MarkQuestsSeen({});
}

void QuestsUIController::OnWillHide() {
    for (const Ref<QuestEntryUIController>& row : questUIControllers) {
        if (row) row->UpdateBadging();
    }
}

}  // namespace vm
