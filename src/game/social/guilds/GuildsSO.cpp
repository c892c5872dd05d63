/*
 * Checks the guild settings as they are read and answers questions about them: whether a name,
 * badge or location is acceptable, what remains of a chat line and which value a tier gets. OnRead
 * builds the patterns only to see that they are valid; the methods build them again on each call.
 */
#include "game/social/guilds/GuildsSO.h"

#include "core/Pattern.h"
#include "core/Text.h"
#include "core/Unicode.h"
#include "engine/render/Sprite.h"
#include "game/social/guilds/ProfanityFilterSO.h"

namespace vm {

VM_DESCRIBE(GuildsSO, PCGSerializedAsset) {
    VM_FIELDS(createCost, maxMembers, nameLengthMin, nameLengthMax, nameRegex, descriptionLengthMin,
              descriptionLengthMax, maxChatLength, removedChatPattern, profanityFilter,
              invitationExpirySeconds, joinRequestLimitCount, joinRequestLimitPeriodSeconds,
              trophyFilterIncrement, trophyFilterMax, locationLocPostFixes, badgeSprites,
              weaponRequestCooldownSeconds, maxWeaponRequestCardCountByTier, weaponDonationsPerRequestByTier,
              weaponDonationsPerDayByTier, weaponDonationRewardCurrency, weaponDonationRewardCount);
}

void GuildsSO::OnRead() {
    // The default guild of a player without one picks from both lists.
    if (badgeSprites.empty() || locationLocPostFixes.empty())
        throw Error("Guilds need a badge and a location");
    // So that the content check names a bad pattern.
    if (!nameRegex.empty()) Pattern{nameRegex};
    if (!removedChatPattern.empty()) Pattern{removedChatPattern};
}

const std::vector<std::string>& GuildsSO::VisibilityTypes() {
    static const std::vector<std::string> types{"open", "private", "closed"};
    return types;
}

bool GuildsSO::IsJoinable(std::string_view visibility) {
    return visibility != "closed";
}

bool GuildsSO::IsLocation(std::string_view location) const {
    return std::ranges::find(locationLocPostFixes, location) != locationLocPostFixes.end();
}

bool GuildsSO::IsBadge(std::string_view badgeId) const {
    return std::ranges::any_of(badgeSprites,
                               [&](const auto& badge) { return badge.RuntimeKey() == badgeId; });
}

bool GuildsSO::HasDoubleSpace(std::string_view name) {
    // Any two whitespace characters in a row count, such as a tab and a space. The casts are
    // needed because isspace is undefined for negative char values, which UTF-8 bytes can have.
    return std::ranges::adjacent_find(name, [](char a, char b) {
               return std::isspace(static_cast<unsigned char>(a)) &&
                      std::isspace(static_cast<unsigned char>(b));
           }) != name.end();
}

bool GuildsSO::IsNameShapeValid(std::string_view name) const {
    const int length = Text::Length(name);
    // Both limits are inclusive, and an empty nameRegex accepts any name. The pattern is built
    // only once the other tests have passed.
    return length >= nameLengthMin && length <= nameLengthMax && !HasDoubleSpace(name) &&
           (nameRegex.empty() || Pattern(nameRegex).IsMatch(name));
}

std::string GuildsSO::RemoveChatPattern(std::string_view line) const {
    if (removedChatPattern.empty()) return std::string(line);
    // Match positions count UTF-16 units, so the cutting is done in that form and converted back
    // at the end.
    const std::u16string text = Unicode::ToUtf16(line);
    std::u16string kept;
    int from = 0;
    for (const Pattern::Match& match : Pattern(removedChatPattern).Matches(text)) {
        // Copies the gap before each match. For "ab##cd" with a match at 2 of length 2, this adds
        // "ab", from becomes 4, and the last append adds "cd".
        kept.append(text, from, match.Start - from);
        from = match.Start + match.Length;
    }
    kept.append(text, from);
    return Unicode::ToUtf8(kept);
}

int GuildsSO::ByTier(const std::vector<int>& byTier, int highestTier) {
    // Must come before the clamp, whose upper bound would be -1 for an empty list.
    if (byTier.empty()) return 0;
    // For {1, 2, 4}, tier 2 gives 2, tier 9 gives the last entry, 4, and tier 0 gives the first,
    // 1.
    return byTier[std::clamp(highestTier - 1, 0, static_cast<int>(byTier.size()) - 1)];
}

}  // namespace vm
