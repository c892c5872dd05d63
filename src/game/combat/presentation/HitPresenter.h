#pragma once

#include "game/combat/presentation/DynamicPawn.h"

namespace vm {

class Camera;
class CameraShakeController;

/// Shows the hits that one pawn takes. Every hit moves its bars and plays an effect; those that the local
/// player deals or takes also get a number and a flash.
class HitPresenter {
public:
    explicit HitPresenter(DynamicPawn& pawn) : pawn(pawn) {}

    /// The one to shake.
    void UseCamera(const Ref<Camera>& camera);
    /// Never throws.
    void Show(const Template<GameObject>& hitFx, const Ref<BasePawn>& source, const Hit& hit);
    /// The server's report of it then adds only the number, and what a critical hit has on top.
    void ShowPredicted(const BasePawn& source);

private:
    /// A number that sums up the hits of one frame.
    struct RunningNumber {
        Ref<TextFloatFx> Text;
        std::int64_t Sum = 0;
        std::int64_t Frame = -1;
    };

    void ShowImpact(const Template<GameObject>& hitFx, const Ref<BasePawn>& source, const Hit& hit);
    void ShowDealtByPlayer(const Ref<BasePawn>& source, const Hit& hit);
    void ShowTakenByPlayer(const Hit& hit) const;
    Template<GameObject> NumberStyleOf(const Ref<BasePawn>& source, const Hit& hit) const;
    void AddTo(RunningNumber& number, const Template<GameObject>& style, std::int64_t amount) const;
    void Jolt(const BasePawn& source, bool isCrit) const;

    DynamicPawn& pawn;
    Ref<CameraShakeController> shaker;
    bool playedKillCameraShake = false;
    /// Hits that the prediction has shown and the server has yet to report.
    int predictedImpact = 0;
    RunningNumber damage;
    RunningNumber healing;
};

}  // namespace vm
