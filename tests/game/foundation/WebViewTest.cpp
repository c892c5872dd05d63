/*
 * Loads pages into a WebView over the simulated network and checks its spinner, content, history
 * and warnings. The first test cuts the network before loading and restores it before showing the
 * view; the second follows translated addresses through a list of languages.
 */
#include "engine/assets/Localization.h"
#include "game/foundation/web/WebView.h"
#include "online/LocalNetwork.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

constexpr const char* kNews = "https://www.vaultmarch.example/web/news.html";

class WebViewTest : public OnlineTest {
protected:
    // The spinner is found by the name Loading, so the child must keep that name.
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
    // Show alone repeats the failed request, with no second Load, and the spinner is back before
    // any time passes.
    view->Show();
    EXPECT_TRUE(IsLoading());
    RunSeconds(0.5);
    EXPECT_FALSE(IsLoading());
    EXPECT_NE(view->PageContent().find("<html"), std::string::npos);
    // The failed attempt must not count as a page to go back to.
    EXPECT_FALSE(view->CanGoBack());
}

TEST_F(WebViewTest, TheMailsNewsAndVideosComeInEveryLanguageFromAPageOfItsOwn) {
    const std::string english = Localization::CurrentLanguageCode();
    for (const char* code : {"en", "de", "fr", "it", "es", "pt", "ru", "ja", "ko"}) {
        SCOPED_TRACE(code);
        Localization::SetLanguageCode(code);
        for (const char* term : {"Mail_News_Url", "Mail_Videos_Url"}) {
            const std::string address = Localization::Translate(term);
            // English addresses carry no language folder and are exempt; the others must contain
            // theirs, such as /web/de/. The string_view makes this compare text instead of
            // pointers.
            EXPECT_TRUE(std::string_view(code) == "en" ||
                        address.find(fmt::format("/web/{}/", code)) != std::string::npos)
                << address;
            view->Load(address);
            RunSeconds(0.5);
            EXPECT_NE(view->PageContent().find("<html"), std::string::npos) << address;
        }
    }
    // The language is global state, so it is put back for whatever runs next.
    Localization::SetLanguageCode(english);
    EXPECT_TRUE(TakeWarnings().empty());
}

}  // namespace
}  // namespace vm
