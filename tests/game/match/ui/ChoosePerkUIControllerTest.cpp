/*
 * Sends perk offers to a running match as the room would, and reads the answers from the messages
 * the room hears. An offer and its answer both have the type "pk", and the answer's "n" is the
 * position of the chosen perk in the offer. Offers that arrive while one is open wait their turn,
 * so tests can send several at once and then let time pass.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/foundation/ui/Popups.h"
#include "game/match/ui/ChoosePerkUIController.h"
#include "game/match/ui/MatchUIController.h"
#include "game/match/ui/PerkIcons.h"
#include "game/match/ui/PerkInfoElementUIController.h"
#include "game/match/ui/PerkInfoUIController.h"
#include "support/MatchTest.h"

namespace vm {
namespace {

class PerkOffers : public MatchTest {
protected:
    PerkOffers() { StartMatch(); }

    static ChoosePerkUIController& Offers() {
        return *Match().uiController->GetComponent<ChoosePerkUIController>();
    }
    static std::vector<Ref<PerkUIController>> Cards() {
        return Offers().PerkItemsContentView->GetComponentsInChildren<PerkUIController>();
    }

    // The counts belong to the perks by position, and the list may be shorter than that of the
    // perks.
    void Offer(std::initializer_list<std::string> perks, const List& timesTaken = {}) {
        const List addresses;
        for (const std::string& perk : perks) addresses.Add("Design/Perks/" + perk);
        Play("pk", Dict{{"ps", addresses}, {"pl", timesTaken}});
    }

    std::vector<int> Answers() const {
        std::vector<int> answers;
        for (const RoomMessage& message : room->Heard) {
            if (message.Type == "pk") answers.push_back(message.Payload["n"].AsInt());
        }
        return answers;
    }
};

TEST_F(PerkOffers, TheTimerPicksTheFirstOfTheRarest) {
    Offer({"Might", "Encore", "DancingBlades"});
    RunSeconds(Offers().PerkAutoSelectTime);
    EXPECT_TRUE(Match().IsPerkSelectVisible);
    EXPECT_TRUE(Answers().empty());

    RunSeconds(3);
    // Position 1 is Encore: Might is less rare, and Encore comes before the equally rare
    // DancingBlades.
    EXPECT_EQ(Answers(), std::vector{1});
    EXPECT_FALSE(Match().IsPerkSelectVisible);
}

TEST_F(PerkOffers, ATapAnswersOnceAndItsTimerLeavesTheNextOfferAlone) {
    Offer({"Encore", "Might", "Focus"}, List{5, 1});
    Offer({"Might", "Encore"});
    RunSeconds(6);
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 3u);
    const auto badgesOf = [](const Ref<PerkUIController>& card) {
        std::string shown;
        for (const auto& badge : card->perkCountBadges) shown += badge->IsActiveSelf() ? 'x' : '.';
        return shown;
    };
    // A perk taken five times lights the last of three badges, one taken once lights the first,
    // and one without a count lights none.
    EXPECT_EQ(badgesOf(cards[0]) + badgesOf(cards[1]) + badgesOf(cards[2]),
              "..x"
              "x.."
              "...");

    cards[2]->button->Click();
    // A second tap on the same offer, which must not become an answer to this offer or the next.
    cards[1]->button->Click();
    RunSeconds(8);
    EXPECT_EQ(Answers(), std::vector{2});
    // The next offer is still open, although the first one's timer would have run out by now.
    EXPECT_EQ(Cards().size(), 2u);
    RunSeconds(6);
    EXPECT_EQ(Answers(), (std::vector{2, 1}));
}

TEST_F(PerkOffers, AnOfferWithNothingToShowIsAnsweredAndSkipped) {
    Offer({});
    Offer({"Unknown"});
    Offer({"Unknown", "Might"});
    RunSeconds(2);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>(2, "Perks failed to load."));
    ASSERT_EQ(Cards().size(), 1u);
    Cards()[0]->button->Click();
    RunSeconds(0.2);
    // Might is the only card shown, yet it answers with 1, its place in the offer, and not with 0,
    // its place on screen.
    EXPECT_EQ(Answers(), (std::vector{0, 0, 1}));
}

TEST_F(PerkOffers, NoOfferIsHeardOnceDisabled) {
    Offers().SetEnabled(false);
    Offer({"Might"});
    RunSeconds(6);
    EXPECT_TRUE(Answers().empty());
}

TEST_F(PerkOffers, TheInfoPopupShowsTheValuesOfEachRank) {
    Offer({"Ignite", "Shockwave", "Might"});
    RunSeconds(2);
    const auto panel = Assets::Get<const PopupReferenceAsset>("ui/refs/PerkInfoPopupRef")
                           ->GetComponent<PerkInfoUIController>();
    const std::vector<std::string> expected[] = {{"15%", "30%", "45%"}, {"50%", "90%", "130%"}, {"12%"}};
    for (int card = 0; card < 3; ++card) {
        // Each tap fills the same panel, so the rows of the card before must be gone: Might has
        // one value after two perks with three.
        Cards()[card]->perkIconUIController->OnTap();
        std::vector<std::string> values;
        for (const auto& row : panel->GetComponentsInChildren<PerkInfoElementUIController>()) {
            values.push_back(row->valueText->GetText());
        }
        EXPECT_EQ(values, expected[card]);
    }
}

}  // namespace
}  // namespace vm
