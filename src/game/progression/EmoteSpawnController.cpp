/*
 * Shows a pawn's emotes from relayed match messages, runs reactions to such messages by distance,
 * and builds the menu that sends them. TriggerEmote relays a cosmetic's name; OnRelayMessage
 * receives it as "m", looks it up and spawns the emote if the sender is this object's pawn, then
 * passes the message to the handler tables. LateUpdate moves the emote with its anchor and counts
 * destroyTime down. One emote is up at a time, and a null emoteInstance means that none is.
 */
#include "game/progression/EmoteSpawnController.h"

#include "engine/ui/Graphic.h"
#include "game/combat/presentation/DynamicPawn.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/MatchController.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/CosmeticSO.h"

namespace vm {
namespace {

constexpr float kDefaultEmoteSeconds = 5;
constexpr float kTeamColorBoost = 1.5f;

/// The parts of an emote that are on the friendly layer take the colour of its sender's team.
void PaintTeamParts(const GameObject& emote, Color team) {
    // Clamped because the boost can pass full brightness: 0.4 becomes 0.6, but 0.8 gives 1.2 and
    // is cut to 1.
    const auto boosted = [](float channel) { return Clamp01(channel * kTeamColorBoost); };
    for (const Ref<Graphic>& part : emote.GetComponentsInChildren<Graphic>()) {
        if (part->GetObject()->Layer != CharacterLayers::kFriendly) continue;
        part->SetColor({boosted(team.r), boosted(team.g), boosted(team.b)});
    }
}

}  // namespace

VM_DESCRIBE_RECORD(EmoteSpawnController::MessageHandler) {
    VM_FIELDS(onMessage, hearingRange);
}

VM_DESCRIBE(EmoteSpawnController, PCGBehaviour) {
    VM_FIELDS(OnMessage, OnMyMessage, OnOthersMessage);
    VM_ACTIONS(SetOverrideTransform, ClearOverrideTransform);
}

void EmoteSpawnController::OnEnable() {
    if (!RaidNetworkController::inst) return;
    RaidNetworkController::inst->RegisterCommandHandler("relay",
                                                        {this, &EmoteSpawnController::OnRelayMessage});
}

void EmoteSpawnController::OnDisable() {
    if (RaidNetworkController::inst) RaidNetworkController::inst->DeregisterHandler(this);
    HideEmote();  // Nothing would count its time down any more.
}

void EmoteSpawnController::OnRelayMessage(const Dict& payload) {
    if (!MatchController::inst) return;
    const std::string senderId = std::to_string(payload.At("senderId").AsLong());
    const std::string message = payload.GetString("m");
    const Ref<DynamicPawn> networkPawn = GetComponent<DynamicPawn>();
    const bool isOwn =
        networkPawn ? senderId == networkPawn->EntityId : MatchController::inst->IsPlayer(senderId);
    if (isOwn && networkPawn) {
        // A relayed message need not name a cosmetic. The lookup then gives none, and the message
        // goes on to the handlers alone.
        if (const Asset<CosmeticSO> emote = PlayerManager::inst->GetCosmeticByName(message))
            ShowEmote(*networkPawn, *emote);
    }
    CheckDistanceAndInvoke(senderId, OnMessage, message);
    CheckDistanceAndInvoke(senderId, isOwn ? OnMyMessage : OnOthersMessage, message);
}

void EmoteSpawnController::ShowEmote(const DynamicPawn& pawn, const CosmeticSO& emote) {
    // A point that is missing from the pawn's map, or is listed without an object, falls back to
    // the pawn itself. An override beats both.
    const auto point = pawn.AttachPoints().find(emote.emoteAttachPoint);
    attachInstance = point != pawn.AttachPoints().end() && point->second ? point->second : GetObject();
    if (overrideAttachTransform) attachInstance = overrideAttachTransform;

    // The old emote goes first, or its reference would be overwritten and HideEmote could no
    // longer despawn it.
    HideEmote();
    emoteInstance = GameOperationsDirector::inst->Spawn(emote.cosmeticTemplate,
                                                        MatchController::inst->worldCanvas, kGeneralLayer);
    if (!emoteInstance) return;
    emoteInstance->SetPosition(attachInstance->Position());
    // The scale is taken once, here; LateUpdate carries on with the position alone.
    emoteInstance->SetLocalScale(attachInstance->LocalScale());
    PaintTeamParts(*emoteInstance, pawn.teamColor);
    destroyTime = emote.emoteLifetime > 0 ? emote.emoteLifetime : kDefaultEmoteSeconds;
}

// Clearing the reference also ends LateUpdate's countdown. With the director already gone there is
// nothing to despawn through, so the reference is just dropped.
void EmoteSpawnController::HideEmote() {
    if (emoteInstance && GameOperationsDirector::inst) GameOperationsDirector::inst->Despawn(emoteInstance);
    emoteInstance = nullptr;
}

void EmoteSpawnController::LateUpdate() {
    if (!emoteInstance) return;
    if (attachInstance) emoteInstance->SetPosition(attachInstance->Position());
    destroyTime -= Time::UnscaledDelta();
    if (destroyTime <= 0) HideEmote();
}

void EmoteSpawnController::CheckDistanceAndInvoke(const std::string& senderId, const Handlers& handlers,
                                                  const std::string& message) {
    const auto handler = handlers.find(message);
    if (handler == handlers.end()) return;
    const Ref<BasePawn> sender = MatchController::inst->GetEntityById(senderId);
    if (sender && glm::distance(sender->GetObject()->Position(), GetObject()->Position()) <=
                      handler->second.hearingRange) {
        handler->second.onMessage.Invoke();
    }
}

VM_DESCRIBE(EmoteMenuUIController, PCGBehaviour) {
    VM_REQUIRED(EmoteButtonTemplate, GridRoot);
    VM_FIELDS(OnEmoteSelect);
    VM_ACTIONS(Rebuild);
}

void EmoteMenuUIController::Rebuild() {
    GridRoot->DestroyChildren();
    for (const Asset<CosmeticSO>& emote : PlayerManager::inst->GetCurrentEmotes()) {
        // An emote without a template would spawn nothing, so it gets no button.
        if (!emote || !emote->cosmeticTemplate) continue;
        // The lambda holds its own copy of the asset, since the loop's reference is gone by the
        // time of a click.
        Instantiate(EmoteButtonTemplate, GridRoot)->Initialize(emote.Share(), {this, [this, emote] {
                                                                                   TriggerEmote(emote);
                                                                               }});
    }
}

void EmoteMenuUIController::TriggerEmote(const Asset<CosmeticSO>& emote) {
    RaidNetworkController::inst->SendRelay(emote->Name());
    OnEmoteSelect.Invoke();
}

}  // namespace vm
