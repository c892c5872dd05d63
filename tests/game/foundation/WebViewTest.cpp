#include "game/foundation/web/WebView.h"
#include "online/LocalNetwork.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

constexpr const char* kNews = "https://www.vaultmarch.example/web/news.html";

class WebViewTest : public OnlineTest {
protected:
    Ref<WebView> view = Build(R"(
        RectTransform: {Size: [400, 600]}
        WebView: {Spinner: Loading}
        children:
          - {name: Loading, RectTransform: {}}
    )")
                            ->GetComponent<WebView>();

    bool IsLoading() const { return view->Spinner->IsActiveSelf(); }
};

TEST_F(WebViewTest, APageThatCouldNotComeStopsTheSpinnerAndIsAskedForAgainWhenShown) {
    network->SetOffline(true);
    view->Load(kNews);
    RunSeconds(0.5);
    EXPECT_FALSE(IsLoading());
    EXPECT_EQ(view->PageContent(), "");
    EXPECT_FALSE(TakeWarnings().empty());

    network->SetOffline(false);
    view->Show();
    EXPECT_TRUE(IsLoading());
    RunSeconds(0.5);
    EXPECT_FALSE(IsLoading());
    EXPECT_NE(view->PageContent().find("<html"), std::string::npos);
    EXPECT_FALSE(view->CanGoBack());
}

}  // namespace
}  // namespace vm
