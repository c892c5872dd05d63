#include "engine/ui/View.h"
#include "game/match/ui/HudWidgets.h"
#include "support/GameTest.h"

namespace vm {
namespace {

/// Three pieces of news that each hide after two seconds, as the match's banners do.
class NewsQueue : public GameTest {
protected:
    NewsQueue()
        : headlines(Build(R"(
name: Headlines
RectTransform:
NewsQueueUIController:
children:
  - {name: Ahead, active: false, RectTransform: {}, View: {}, DelayedShowUIController: {DelayTimeSeconds: 2, OnTrigger: [self.Hide()]}}
  - {name: Behind, active: false, RectTransform: {}, View: {}, DelayedShowUIController: {DelayTimeSeconds: 2, OnTrigger: [self.Hide()]}}
  - {name: Boss, active: false, RectTransform: {}, View: {}, DelayedShowUIController: {DelayTimeSeconds: 2, OnTrigger: [self.Hide()]}}
)")) {}

    Ref<View> News(const char* name) const { return headlines->Find(name)->GetComponent<View>(); }
    Ref<NewsQueueUIController> Queue() const { return headlines->GetComponent<NewsQueueUIController>(); }
    void Tell(const char* name) const { Queue()->Tell(News(name)); }
    void Withdraw(const char* name) const { Queue()->Withdraw(News(name)); }
    /// The news on screen now, in the scene's order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const char* name : {"Ahead", "Behind", "Boss"}) {
            if (News(name)->IsVisible()) shown.emplace_back(name);
        }
        return shown;
    }

    Ref<GameObject> headlines;
};

using Names = std::vector<std::string>;

TEST_F(NewsQueue, ShowsOnePieceAtATimeInTheOrderTold) {
    Tell("Boss");
    Tell("Ahead");
    Tell("Boss");  // Already waiting.
    RunFrames(2);
    EXPECT_EQ(Shown(), Names{"Boss"});
    Tell("Boss");  // On screen: not told again.
    RunSeconds(1.5);
    EXPECT_EQ(Shown(), Names{"Boss"});
    RunSeconds(1);
    EXPECT_EQ(Shown(), Names{"Ahead"});
    RunSeconds(3);
    EXPECT_EQ(Shown(), Names{});
}

TEST_F(NewsQueue, WaitsWhileItIsOffForAsLongAsThatTakes) {
    Tell("Behind");
    RunFrames(2);
    headlines->SetActive(false);
    Tell("Behind");  // It still shows, under the panel that took its place.
    Tell("Ahead");
    RunSeconds(30);  // As behind a chain of perk offers.
    Tell("Boss");
    RunSeconds(15);
    headlines->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(Shown(), Names{"Behind"});
    RunSeconds(2.5);
    EXPECT_EQ(Shown(), Names{"Ahead"});
    RunSeconds(2.5);
    EXPECT_EQ(Shown(), Names{"Boss"});
    RunSeconds(2.5);
    EXPECT_EQ(Shown(), Names{});
}

TEST_F(NewsQueue, NewsThatNoLongerHoldsNeitherWaitsNorStays) {
    headlines->SetActive(false);
    Tell("Ahead");
    Tell("Behind");
    Tell("Boss");
    Withdraw("Behind");
    Withdraw("Behind");  // Once gone, it stays gone.
    headlines->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(Shown(), Names{"Ahead"});
    Withdraw("Ahead");
    RunSeconds(0.5);  // Long before it would hide by itself.
    EXPECT_EQ(Shown(), Names{"Boss"});
    RunSeconds(2.5);
    EXPECT_EQ(Shown(), Names{});
}

}  // namespace
}  // namespace vm
