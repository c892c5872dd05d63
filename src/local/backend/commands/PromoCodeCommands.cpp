// Promo codes: a code of an authored group pays its reward once, and the group's own reward is paid once all
// of its codes are in. A code that no group has, and one that the player redeemed before, are turned down
// with "failure", which the client shows as such; neither is an error.
#include "game/promo/PromoCodeManager.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"

namespace vm {
namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

const PromoCodeEntry* FindCode(const std::string& code) {
    for (const Asset<PromoCodeGroupSO>& group : ContentRoot().promoGroups) {
        for (const PromoCodeEntry& entry : group->promoCodes) {
            if (Upper(entry.promoCode) == code) return &entry;
        }
    }
    return nullptr;
}

Dict Failure(std::string_view reason) {
    return {{"failure", reason}};
}

Dict RedeemPromoCode(CommandCall& call) {
    const std::string code = Upper(call.Request["code"].AsString());
    const PromoCodeEntry* entry = FindCode(code);
    if (!entry || !entry->reward) return Failure("invalid");
    const Dict redeemed = call.Player().EnsureDict("promoCodes");
    if (redeemed.Contains(code)) return Failure("duplicate");
    redeemed.Set(code, true);
    const IAwardable& item = *entry->reward->awardable();
    const Dict reply = GrantReward(call.Db, call.Player(), item, entry->quantity);
    const Dict named = RewardReferenceOf(item);
    named.Set("quantity", entry->quantity);
    reply.SetAll({{"item", named}, {"promoCodes", redeemed.Clone()}});
    return reply;
}

Dict CollectPromoGroupReward(CommandCall& call) {
    const Asset<PromoCodeGroupSO> group = Requested(ContentRoot().promoGroups, call.Request["name"]);
    const Dict redeemed = call.Player().GetDict("promoCodes");
    const bool isComplete = std::ranges::all_of(group->promoCodes, [&](const PromoCodeEntry& entry) {
        return redeemed.Contains(Upper(entry.promoCode));
    });
    if (!isComplete) return Failure("incomplete");
    const Dict collected = call.Player().EnsureDict("promoGroups");
    if (collected.Contains(group->Name()) || !group->reward) return Failure("duplicate");
    collected.Set(group->Name(), true);
    const Dict reply = GrantReward(call.Db, call.Player(), *group->reward->awardable(), group->quantity);
    reply.Set("promoGroups", collected.Clone());
    return reply;
}

const CommandSet kCommands{{"redeemPromoCode", RedeemPromoCode},
                           {"collectPromoGroupReward", CollectPromoGroupReward}};

}  // namespace
}  // namespace vm
