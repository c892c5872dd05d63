// The guilds as the backend keeps them. A guild is one document of "guilds", which every player may read and
// no client may write; its members are also named in their own documents under "guild"/"guildID", and in
// their presence cards ("friends"/uid, key "g"). Invitations and join requests are kept where no client can
// read them, under the id of the message that carries them.
#pragma once

#include <optional>

#include "core/Value.h"

namespace vm {

class Store;

namespace Guilds {

constexpr const char* kGuilds = "guilds";
constexpr const char* kPresence = "friends";
/// Invitations, by the id of the mail that carries each.
constexpr const char* kInvites = "guild_invites";

/// The id under the player's "guild"; empty for none.
std::string GuildIdOf(const Dict& player);
/// A member's entry under a guild's "members". Times are Unix seconds.
Dict MemberRecord(const std::string& name, const char* rank, int trophies, std::int64_t joinedAt);
/// The player's guild document for the start-up reply; empty for a player in no guild. Brings the player's
/// own member record up to date.
Dict ForStartUp(Store& db, const std::string& uid);
/// Writes the player's presence card with all its keys. Without an online flag, the card keeps its own.
void WritePresence(Store& db, const std::string& uid, std::optional<bool> isOnline = std::nullopt);
/// A member of the guild invites a player: the player gets mail of the inbox's guild kind, whose id answers
/// the invitation.
void Invite(Store& db, const std::string& guildId, const Dict& guild, const std::string& inviter,
            const std::string& invitee);
/// Development actions: "guildinvite" has the leader of the guild named by the parameter invite the player;
/// "guildFillUsers" fills the player's guild with bots. Gives whether it knew the action.
bool DebugAction(Store& db, const std::string& uid, std::string_view action, const Value& parameter);
/// Makes the few guilds of bots that a fresh backend has, once.
void EnsureSeeded(Store& db);

}  // namespace Guilds
}  // namespace vm
