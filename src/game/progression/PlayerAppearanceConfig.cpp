/*
 * Dresses a character in its cosmetics and weapons, colours it for its side, and plays its step,
 * slide and death effects. Initialize removes the previous outfit and builds the new one; what it
 * creates or moves to a bone is listed in oldObjects, so that the next call can destroy it. Paint
 * sets ColorMe, which the trail and the tombstone use, and playerRenderers, which SetBodyVisible
 * works through. CosmeticAttachment keeps the named places for attachments on a piece, and
 * CosmeticInteraction lists extra pieces for certain combinations of cosmetics.
 */
#include "game/progression/PlayerAppearanceConfig.h"

#include "core/Text.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/definitions/AbilityVisualsSO.h"
#include "game/combat/presentation/DynamicPawn.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/GameSettings.h"
#include "game/match/MatchController.h"
#include "game/progression/CosmeticSO.h"

namespace vm {
namespace {

constexpr int kEnemySide = 1;

/// A head piece without places gets the one that the attachment describes for that case.
Ref<CosmeticAttachment> PlacesOn(const Ref<GameObject>& piece, const CosmeticSO& head,
                                 const CosmeticSO& attachment) {
    if (Ref<CosmeticAttachment> places = piece->GetComponent<CosmeticAttachment>()) return places;
    Log::Error("Head {} doesn't have a CosmeticAttachment. Creating a new one at runtime as a fallback.",
               head.Name());
    const Ref<CosmeticAttachment> places = piece->AddComponent<CosmeticAttachment>();
    places->SetAttachTransform(attachment.attachTransformId, piece, attachment.attachmentFallbackPosition,
                               attachment.attachmentFallbackRotation, attachment.attachmentFallbackScale);
    return places;
}

}  // namespace

VM_DESCRIBE(PlayerAppearanceConfig, PCGBehaviour) {
    VM_REQUIRED(rootBone, HeadAttachPoint, LeftItemAttachPoint, RightItemAttachPoint, trailAttach, TeamColor,
                EnemyColor, weaponSkinMap, tombstone);
    VM_FIELDS(animator, stepSmoke, slideFX);
    VM_ACTIONS(Step, Slide, LootDeath, Spawn);
}

void PlayerAppearanceConfig::Initialize(int team, const Asset<CosmeticSO>& head,
                                        const Asset<CosmeticSO>& body, const Asset<CosmeticSO>& trail,
                                        const Asset<CosmeticSO>& attachment, const std::string& weaponSkinId,
                                        const std::vector<Asset<AbilitySO>>& abilityConfigs,
                                        AttachPointMap& attachRefs) {
    // Without an animator nothing happens at all: the old outfit stays on too.
    if (!animator) return;
    for (const Ref<GameObject>& object : std::exchange(oldObjects, {})) Destroy(object);

    DressBody(body, {head, trail});
    const auto skin = weaponSkinMap.find(weaponSkinId);
    // An unknown skin id leaves the character without a weapon, and the animator keeps the
    // controller it has.
    currentSkin = skin == weaponSkinMap.end() ? nullptr : skin->second;
    if (currentSkin) {
        animator->SetController(currentSkin->animatorController());
        std::ranges::move(currentSkin->CreateWeaponInstance(LeftItemAttachPoint, RightItemAttachPoint,
                                                            abilityConfigs, attachRefs),
                          std::back_inserter(oldObjects));
    }
    DressHead(head, attachment);
    // Paint follows the body, weapons and head because it collects the renderers that exist by
    // now. Outside a match there is no own team to ask for, so team 1 counts as the enemy.
    Paint(MatchController::inst ? !MatchController::inst->IsMyTeam(team) : team == kEnemySide);
    animator->Rebind();
    // The trail comes after Paint because it needs ColorMe. Its new renderers are therefore not in
    // playerRenderers: they keep their layer, and SetBodyVisible does not touch them.
    DressTrail(trail);
}

// Gives none for a missing cosmetic or one without a template, which the callers take as nothing
// to dress.
Ref<GameObject> PlayerAppearanceConfig::PutOn(const Asset<CosmeticSO>& cosmetic,
                                              const Ref<GameObject>& place) {
    if (!cosmetic || !cosmetic->cosmeticTemplate) return {};
    return oldObjects.emplace_back(Instantiate(cosmetic->cosmeticTemplate, place));
}

void PlayerAppearanceConfig::DressBody(const Asset<CosmeticSO>& body,
                                       const std::vector<Asset<CosmeticSO>>& wornWithIt) {
    const Ref<GameObject> pieces = PutOn(body, GetObject());
    if (!pieces) return;
    // The name of each active child tells which bone it belongs to. Inactive children stay where
    // they are, unless the interaction below brings them in.
    for (const Ref<GameObject>& piece : pieces->Children()) {
        if (piece->IsActiveSelf()) MoveToBone(piece, piece->Name());
    }

    const Ref<CosmeticInteraction> interaction = pieces->GetComponent<CosmeticInteraction>();
    const auto isWorn = [&](const Asset<CosmeticSO>& cosmetic) {
        return std::ranges::count(wornWithIt, cosmetic) > 0;
    };
    // An empty list of required cosmetics counts as met, so the additional objects are then put on
    // with whatever head and trail are worn.
    if (!interaction || !std::ranges::all_of(interaction->requiredCosmetics, isWorn)) return;
    for (const auto& [added, boneName] : interaction->additionalObjects) MoveToBone(added, boneName);
}

// A piece whose bone is not found keeps its parent, name and active state. Otherwise it keeps its
// local placement, now relative to the bone.
void PlayerAppearanceConfig::MoveToBone(const Ref<GameObject>& piece, const std::string& boneName) {
    const Ref<GameObject> bone = rootBone->Name() == boneName ? rootBone : rootBone->Find(boneName);
    if (!bone) return;
    piece->SetName(boneName + "Piece");  // Clips find bones by name, and must not take it for one.
    piece->SetParent(bone, Keep::Local);
    piece->SetActive(true);
    // It no longer hangs under the body's root, so destroying that root would not remove it; it
    // needs an entry of its own.
    oldObjects.push_back(piece);
}

// An attachment hangs on the head piece, so without a head there is none. The attachment is
// checked before PlacesOn is called, or a head could get a fallback place that nobody uses.
void PlayerAppearanceConfig::DressHead(const Asset<CosmeticSO>& head, const Asset<CosmeticSO>& attachment) {
    const Ref<GameObject> piece = PutOn(head, HeadAttachPoint);
    if (!piece) return;
    piece->SetLocalPosition(Vec3(0));
    if (!attachment || attachment->attachmentCategory != CosmeticSO::kHead || !attachment->cosmeticTemplate)
        return;
    PlacesOn(piece, *head, *attachment)->Attach(attachment->attachTransformId, attachment->cosmeticTemplate);
}

void PlayerAppearanceConfig::Paint(bool isEnemy) {
    // Entry 0 holds the normal colour and entry 1 the one for colour-blind mode, so both lists
    // need the entry for the current setting.
    ColorMe = (isEnemy ? EnemyColor : TeamColor).at(GameSettings::COLORBLIND_ENABLED.IsOn() ? 1 : 0);
    const std::string_view sideLayer = isEnemy ? CharacterLayers::kHostile : CharacterLayers::kFriendly;
    // A character on the victory layer stays on it, whichever side it is on.
    const std::string layer(GetObject()->Layer == CharacterLayers::kVictory ? CharacterLayers::kVictory
                                                                            : sideLayer);
    playerRenderers = GetComponentsInChildren<Renderable>();
    for (const Ref<Renderable>& renderer : playerRenderers) {
        // Minimap renderers keep their own layer and colour, although they are in playerRenderers.
        if (Text::Contains(renderer->Name(), "minimap")) continue;
        renderer->GetObject()->Layer = layer;
        renderer->SetColor("_Color_team", ColorMe);
    }
}

void PlayerAppearanceConfig::DressTrail(const Asset<CosmeticSO>& trail) {
    const Ref<GameObject> effect = PutOn(trail, trailAttach);
    if (!effect) return;
    for (const Ref<Renderable>& renderer : effect->GetComponentsInChildren<Renderable>()) {
        renderer->SetColor("_TintColor", ColorMe);
    }
}

void PlayerAppearanceConfig::Step() {
    if (!stepSmoke) return;
    stepSmoke->Play();
    if (const Ref<AudioSource> stepSound = stepSmoke->GetComponent<AudioSource>()) stepSound->Play();
}

void PlayerAppearanceConfig::Slide() {
    GameOperationsDirector::inst->SpawnFlashFx(slideFX, GetObject(), kWhite, kGeneralLayer);
}

// The body is hidden and not destroyed, so SetBodyVisible can bring it back. The stone stands
// upright whichever way the character faced, and is not in oldObjects, so a new outfit does not
// remove it. Without a pawn above it, the puff is left out.
void PlayerAppearanceConfig::LootDeath() {
    const Vec3 position = GetObject()->Position();
    const Ref<GameObject> stone = Instantiate(tombstone, position, Quat());
    if (const auto renderer = stone->GetComponentInChildren<Renderable>())
        renderer->SetColor("_Color_team", ColorMe);
    if (const Ref<DynamicPawn> pawn = GetComponentInParent<DynamicPawn>()) {
        GameOperationsDirector::inst->SpawnFlashFx(pawn->DeathPoof, position, GetObject()->Rotation(), kWhite,
                                                   pawn->room);
    }
    SetBodyVisible(false);
}

// The list dates from the last Paint, so a renderer in it may be gone by now. Showing applies to
// every one that is left; hiding depends on the layer.
void PlayerAppearanceConfig::SetBodyVisible(bool isVisible) {
    for (const Ref<Renderable>& renderer : playerRenderers) {
        // One that was hidden at a death may be on the victory stage's layer by now.
        if (renderer && (isVisible || GameUtils::IsRendererOnCharacterLayer(renderer)))
            renderer->SetEnabled(isVisible);
    }
}

VM_DESCRIBE_RECORD(CosmeticAttachment::AttachTransform) {
    VM_REQUIRED(id, transform);
}

VM_DESCRIBE(CosmeticAttachment, PCGBehaviour) {
    VM_FIELDS(attachTransforms);
}

// The first entry with the id counts. The result is also null when that entry has lost its object.
Ref<GameObject> CosmeticAttachment::GetAttachTransform(std::string_view id) const {
    const auto found = std::ranges::find(attachTransforms, id, &AttachTransform::id);
    return found == attachTransforms.end() ? nullptr : found->transform;
}

void CosmeticAttachment::SetAttachTransform(const std::string& id, const Ref<GameObject>& parent,
                                            Vec3 position, Vec3 rotation, Vec3 scale) {
    Ref<GameObject> place = GetAttachTransform(id);
    // An existing place keeps its parent and scale, and just takes the position and rotation
    // below.
    if (!place) {
        place = GameObject::Create(id, parent);
        place->SetLocalScale(scale);
        // An entry whose object is gone would be found before the new one and hide it, so it is
        // removed first.
        std::erase_if(attachTransforms, [&](const AttachTransform& stale) { return stale.id == id; });
        attachTransforms.push_back({id, place});
    }
    place->SetLocalPosition(position);
    place->SetLocalRotation(Euler(rotation));
}

// Repeated calls add further instances at the same place, each with its own entry, so that Detach
// can find them.
void CosmeticAttachment::Attach(const std::string& id, const Template<GameObject>& original) {
    const Ref<GameObject> place = GetAttachTransform(id);
    if (!place) return Log::Info("CosmeticAttachment couldn't find attachment of {}", id);
    attachedObjects.push_back({id, original, Instantiate(original, place)});
}

// Without an original, everything attached under the id goes; with one, just the instances made
// from it. Destroying inside the test is sound because erase_if asks once per entry.
void CosmeticAttachment::Detach(std::string_view id, const Template<GameObject>& original) {
    std::erase_if(attachedObjects, [&](const AttachedObject& attached) {
        const bool isMeant = attached.id == id && (!original || attached.original == original);
        if (isMeant) Destroy(attached.instance);
        return isMeant;
    });
}

// DressBody hands both values to MoveToBone, so attachPoint has to be the name of a bone in the
// character's skeleton.
VM_DESCRIBE_RECORD(CosmeticInteraction::AdditionalObject) {
    VM_REQUIRED(added, attachPoint);
}

VM_DESCRIBE(CosmeticInteraction, PCGBehaviour) {
    VM_FIELDS(requiredCosmetics, additionalObjects);
}

}  // namespace vm
