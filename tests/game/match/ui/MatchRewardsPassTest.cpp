/*
 * Shows the rewards screen for several results of a match and records which reveal events fire and
 * in what order. Reveal builds a new screen for each case, listens to its events, hands it the
 * pass data and lets time run while the steps play. The expected lists are compared whole, so an
 * extra, missing or misplaced step fails the case.
 */
#include "game/match/ui/MatchRewardsUIController.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class MatchRewardsPassTest : public PlayerTest {
protected:
    MatchRewardsPassTest() { StartGame(); }

    /// The reveals that came, in their order, within a few seconds of the screen's showing.
    std::vector<std::string> Reveal(const Dict& pass) {
        const Ref<MatchRewardsUIController> screen =
            Build("MatchRewardsUIController: {}")->GetComponent<MatchRewardsUIController>();
        std::vector<std::string> fired;
        // Pointers to the event members let one loop attach a named listener to each.
        const std::pair<BetterEvent MatchRewardsUIController::*, const char*> watched[] = {
            {&MatchRewardsUIController::OnTokensExhausted, "exhausted"},
            {&MatchRewardsUIController::OnHaveTokenDoublers, "doublers"},
            {&MatchRewardsUIController::OnAnimateShowTokenPoolTokensAwarded, "tokens"},
            {&MatchRewardsUIController::OnAnimateShowTokenPoolDoublersAwarded, "doubled"},
            {&MatchRewardsUIController::OnAnimateShowTokenPoolTotalAwarded, "total"},
            {&MatchRewardsUIController::OnAnimateShowTokenProgressTotal, "bar"},
            {&MatchRewardsUIController::OnAnimateShowLevelProgressTotal, "level"},
        };
        // Attached before Initialize, so that no event can fire unheard.
        for (const auto& [event, name] : watched)
            ((*screen).*event).Add({this, [&fired, name] { fired.emplace_back(name); }});
        screen->Initialize({{"pass", pass}});
        screen->OnWillShow();
        RunSeconds(5);
        return fired;
    }
    static Dict Pool(int tokens, int pool, int doubled, int doublers) {
        return {{"tokens", tokens}, {"tokenPool", pool}, {"double", doubled}, {"doubleBalance", doublers}};
    }
};

TEST_F(MatchRewardsPassTest, TheTokenPoolAndThePassAreRevealedInTurn) {
    using Fired = std::vector<std::string>;
    // An empty pool fires "exhausted". Three doublers in hand fire "doublers" but not "doubled",
    // since none was used. With 50 tokens doubled both fire, even though no doublers are left.
    // Level 2 adds "level" at the end, and without token progress just the bar is shown.
    const std::pair<Dict, Fired> cases[] = {
        {{{"tokenProgress", Pool(0, 0, 0, 0)}, {"level", 1}}, {"exhausted", "tokens", "total", "bar"}},
        {{{"tokenProgress", Pool(0, 5, 0, 0)}, {"level", 1}}, {"tokens", "total", "bar"}},
        {{{"tokenProgress", Pool(50, 150, 0, 3)}, {"level", 1}, {"tokens", 50}},
         {"doublers", "tokens", "total", "bar"}},
        {{{"tokenProgress", Pool(50, 150, 50, 0)}, {"level", 2}, {"tokens", 20}},
         {"doublers", "tokens", "doubled", "total", "bar", "level"}},
        {{{"level", 1}, {"tokens", 0}}, {"bar"}},  // A match that earns no tokens.
    };
    for (const auto& [pass, expected] : cases) EXPECT_EQ(Reveal(pass), expected) << Value(pass).ToString();
}

}  // namespace
}  // namespace vm
