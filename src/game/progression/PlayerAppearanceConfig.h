// A character is a skeleton of named bones. A body cosmetic is a set of pieces, each named for the bone it
// goes on.
#pragma once

#include "game/combat/definitions/AttachPoints.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class AbilitySO;
class AbilityVisualsSO;
class Animator;
class CosmeticSO;
class ParticleSystem;
class Renderable;

/// Dresses a character: its weapon, its cosmetics and the colour of its side.
class PlayerAppearanceConfig : public PCGSerializedBehaviour {
public:
    /// Without one the character is never dressed.
    Ref<Animator> animator;
    Ref<GameObject> rootBone;
    Ref<GameObject> HeadAttachPoint;
    Ref<GameObject> LeftItemAttachPoint;
    Ref<GameObject> RightItemAttachPoint;
    Ref<GameObject> trailAttach;
    // The ordinary colour, then the one for the colour-blind.
    std::vector<Color> TeamColor;
    std::vector<Color> EnemyColor;
    /// Its object also carries the sound of a step.
    Ref<ParticleSystem> stepSmoke;
    Template<GameObject> slideFX;
    Template<GameObject> tombstone;
    /// By the weapon's name.
    std::map<std::string, Asset<AbilityVisualsSO>> weaponSkinMap;

    // Those of the last dressing. The skin may be none.
    Asset<AbilityVisualsSO> currentSkin;
    Color ColorMe;

    /// Replaces all that the last dressing made. Each cosmetic may be none.
    void Initialize(int team, const Asset<CosmeticSO>& head, const Asset<CosmeticSO>& body,
                    const Asset<CosmeticSO>& trail, const Asset<CosmeticSO>& attachment,
                    const std::string& weaponSkinId, const std::vector<Asset<AbilitySO>>& abilityConfigs,
                    AttachPointMap& attachRefs);
    void Step();
    void Slide();
    /// Leaves a tombstone in place of the body.
    void LootDeath();
    /// Shows the body again after a death.
    void Spawn() { SetBodyVisible(true); }

private:
    /// None for no cosmetic, and for one without a look.
    Ref<GameObject> PutOn(const Asset<CosmeticSO>& cosmetic, const Ref<GameObject>& place);
    void DressBody(const Asset<CosmeticSO>& body, const std::vector<Asset<CosmeticSO>>& wornWithIt);
    void MoveToBone(const Ref<GameObject>& piece, const std::string& boneName);
    void DressHead(const Asset<CosmeticSO>& head, const Asset<CosmeticSO>& attachment);
    void Paint(bool isEnemy);
    void DressTrail(const Asset<CosmeticSO>& trail);
    void SetBodyVisible(bool isVisible);

    std::vector<Ref<GameObject>> oldObjects;
    std::vector<Ref<Renderable>> playerRenderers;
};

/// The named places on a head piece where something can be attached.
class CosmeticAttachment : public PCGBehaviour {
public:
    /// One of the places.
    struct AttachTransform {
        std::string id;
        Ref<GameObject> transform;
    };

    std::vector<AttachTransform> attachTransforms;

    Ref<GameObject> GetAttachTransform(std::string_view id) const;
    /// Makes the place if there is none. One that is there keeps its parent and its scale.
    void SetAttachTransform(const std::string& id, const Ref<GameObject>& parent, Vec3 position,
                            Vec3 rotation, Vec3 scale);
    void Attach(const std::string& id, const Template<GameObject>& original);
    /// Without a template, all that is attached there.
    void Detach(std::string_view id, const Template<GameObject>& original = {});

private:
    struct AttachedObject {
        std::string id;
        Template<GameObject> original;
        Ref<GameObject> instance;
    };

    std::vector<AttachedObject> attachedObjects;
};

/// On a body: the extra pieces that show when it is worn with certain other cosmetics.
class CosmeticInteraction : public PCGSerializedBehaviour {
public:
    /// An inactive piece, and the name of its bone.
    struct AdditionalObject {
        Ref<GameObject> added;
        std::string attachPoint;
    };

    /// Each must be the head or the trail.
    std::vector<Asset<CosmeticSO>> requiredCosmetics;
    std::vector<AdditionalObject> additionalObjects;
};

}  // namespace vm
