// A small popover with a guild's name and two actions: join it, or see its page.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class GuildSummaryData;
class Label;

/// Offers a guild to join or to look at.
class GuildPopoverUIController : public PCGBehaviour {
public:
    Ref<GameObject> ParentView;
    std::vector<Ref<Label>> GuildNameTexts;

    void Initialize(const GuildSummaryData& guild, Action joinGuildAction, Action viewDetailsAction);
    void ForceHideView();
    void JoinGuild();
    void ViewDetails();

private:
    Action joinGuildAction;
    Action viewDetailsAction;
};

}  // namespace vm
