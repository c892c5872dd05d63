/*
 * Fetches pages over HTTP, hands them to an HtmlContainer, and handles scrolling, taps and going
 * back. Load resets the view and starts Fetch, which brings the page and its stylesheets and drops
 * them if a newer fetch has begun meanwhile. A tap is turned into a link by the container, and
 * Follow sends it to the game, to the system or back into Load. OnCreate or Initialize must run
 * before Load and Draw, because they create the container.
 */
#include "game/foundation/web/WebView.h"

#include <regex>

#include "core/Log.h"
#include "engine/device/Device.h"
#include "engine/ui/Label.h"
#include "game/foundation/web/HtmlContainer.h"
#include "game/match/connection/GameController.h"
#include "online/Online.h"

namespace vm {
namespace {

/// How far a notch of the wheel scrolls, in UI units.
constexpr float kWheelStep = 60;
constexpr const char* kBlankPage = "about:blank";

/// The stylesheets that a page links to, as they are written in it.
std::vector<std::string> LinkedStyles(const std::string& html) {
    std::vector<std::string> links;
    // Finds only tags with rel before href and both values in double quotes; upper and lower case
    // are alike.
    const std::regex link(R"re(<link[^>]*rel="stylesheet"[^>]*href="([^"]+)")re", std::regex::icase);
    for (auto match = std::sregex_iterator(html.begin(), html.end(), link); match != std::sregex_iterator();
         ++match)
        links.push_back((*match)[1].str());
    return links;
}

/// A page's address for one that it links to: absolute, from the root of the page's host, or beside the page.
std::string Resolve(const std::string& page, const std::string& link) {
    if (link.find("://") != std::string::npos) return link;
    const std::size_t hostStart = page.find("://");
    // The search starts behind "://", so that its slashes are not taken for the start of the path.
    // If the host has no path, the result is npos and the whole address counts as the host.
    const std::size_t pathStart = hostStart == std::string::npos ? 0 : page.find('/', hostStart + 3);
    if (link.starts_with('/')) return page.substr(0, pathStart) + link;
    // From "web/a/news.html", the link "b.css" gives "web/a/b.css".
    return page.substr(0, page.rfind('/') + 1) + link;
}

bool HasScheme(const std::string& link, const std::string& scheme) {
    // The colon is part of the test, so a relative link that merely begins with the same letters
    // does not match.
    return link.starts_with(scheme + ":");
}

}  // namespace

VM_DESCRIBE(WebView, Graphic) {
    VM_FIELDS(Spinner, SpinnerText);
}

WebView::~WebView() = default;

void WebView::OnCreate() {
    Graphic::OnCreate();
    BlocksTouches = true;
    if (!container) container = std::make_unique<HtmlContainer>();
}

void WebView::Initialize(vm::Color background, std::string loadingText, std::string linkScheme,
                         Callback<void(std::string)> onScheme, Action onFirst) {
    // Initialize may come before OnCreate; whichever runs first creates the container.
    if (!container) container = std::make_unique<HtmlContainer>();
    Color = background;
    scheme = std::move(linkScheme);
    onSchemeMessage = std::move(onScheme);
    onFirstPage = std::move(onFirst);
    if (SpinnerText) SpinnerText->SetPlainText(std::move(loadingText));
}

void WebView::Load(std::string address) {
    // Loading the current page again replaces its entry, so going back does not lead to the same
    // page.
    if (!history.empty() && history.back() == address) history.pop_back();
    url = std::move(address);
    html.clear();
    scroll = 0;
    container->Clear();
    hasFailed = false;
    // An empty page is no place to go back to.
    if (url == kBlankPage) return ShowLoading(false);
    history.push_back(url);
    ShowLoading(true);
    // The raised number makes every fetch still under way stale.
    Fetch(url, ++generation).FireAndForget();
}

bool WebView::GoBack() {
    if (!CanGoBack()) return false;
    history.pop_back();
    std::string previous = history.back();
    // The previous page is taken off too, because Load adds it again: from [a, b], both go and
    // Load(a) leaves [a].
    history.pop_back();
    Load(std::move(previous));
    return true;
}

Task<> WebView::Fetch(std::string address, int fetched) {
    // Tells after each wait whether the view still exists, which `this` could not.
    Ref<WebView> self = this;
    HttpResponse page;
    std::map<std::string, std::string> styles;
    try {
        page = co_await Http::Get(address);
        for (const std::string& link : LinkedStyles(page.Body)) {
            const HttpResponse sheet = co_await Http::Get(Resolve(address, link));
            // Kept under the link as written, which is how the container looks it up. A sheet
            // answered with an error is left out, and the page is shown without it.
            if (sheet.IsSuccess()) styles.emplace(link, sheet.Body);
        }
    } catch (const OnlineError& failure) {
        Log::Warning("The page {} could not be loaded: {}", address, failure.what());
        // This also discards a page that had arrived when one of its stylesheets threw.
        page = {};
    }
    // Members are touched only after this check, and through `self`, since the view may be gone or
    // on its way to another page.
    if (!self || fetched != self->generation) co_return;
    self->hasFailed = !page.IsSuccess();
    self->html = page.IsSuccess() ? page.Body : "";
    const Rect area = self->GetRectTransform().GetRect();
    // Remembered so that Update does not lay out the same width again.
    self->renderedWidth = area.Width();
    self->container->SetPage(self->html, std::move(styles), area.Width(), area.Height());
    self->ShowLoading(false);
    // A failed page counts as finished too, so whoever waits for the first page is not left
    // waiting.
    if (!self->hasFinishedFirstPage) {
        self->hasFinishedFirstPage = true;
        if (self->onFirstPage) self->onFirstPage();
    }
}

void WebView::ShowLoading(bool isLoading) const {
    if (Spinner) Spinner->SetActive(isLoading);
}

void WebView::Show() {
    GetObject()->SetActive(true);
    // A page that did not come is asked for again each time it is shown.
    if (hasFailed) Load(url);
}

void WebView::Hide() {
    GetObject()->SetActive(false);
}

void WebView::Update() {
    const Rect area = GetRectTransform().GetRect();
    if (area.Width() != renderedWidth && !html.empty()) {
        renderedWidth = area.Width();
        container->Resize(area.Width(), area.Height());
    }
}

void WebView::Draw(DrawList& list, const Rect& area) {
    list.AddBox(area, {.Fill = Color});
    container->Draw(list, area, scroll);
}

void WebView::ScrollBy(float pixels) {
    const Rect area = GetRectTransform().GetRect();
    // A page of 1000 in a view of 400 scrolls from 0 to 600. The inner max keeps a page shorter
    // than the view at 0 and the bounds of clamp in order.
    scroll = std::clamp(scroll + pixels, 0.f, std::max(0.f, container->Height() - area.Height()));
}

void WebView::OnDrag(const PointerEvent& pointer) {
    // Both ends of the movement are converted, because the pointer reports screen positions and
    // the scroll is in UI units. Dragging up moves further down the page.
    const Vec2 now = GetRectTransform().ScreenToLocal(pointer.Position);
    const Vec2 before = GetRectTransform().ScreenToLocal(pointer.Position - pointer.Delta);
    ScrollBy(now.y - before.y);
}

bool WebView::OnWheel(float notches) {
    ScrollBy(-notches * kWheelStep);
    return true;
}

void WebView::OnPointerClick(const PointerEvent& pointer) {
    // The end of a drag must not open the link under the finger.
    if (pointer.HasMoved) return;
    const Rect area = GetRectTransform().GetRect();
    const Vec2 local = GetRectTransform().ScreenToLocal(pointer.Position);
    // Local y points up and page y down: with the area's top at 300, a tap at 250 and a scroll of
    // 120, the point is 170 down the page.
    const std::string link = container->LinkAt(local.x - area.Min.x, area.Max.y - local.y + scroll);
    if (!link.empty()) Follow(link);
}

void WebView::Follow(const std::string& link) {
    // Tested before Resolve, which would take a scheme link without "//" for a relative one.
    if (HasScheme(link, scheme)) {
        if (onSchemeMessage) onSchemeMessage(link);
        return;
    }
    if (link.starts_with('#')) return;
    const std::string address = Resolve(url, link);
    // The view itself can load only HTTP addresses, so others go to the system even when it keeps
    // its links.
    if (opensLinksOutside || !address.starts_with("http")) {
        if (!Application::OpenUrl(address) && GameController::inst)
            GameController::inst->OfferAddress(address, "Web_No_Browser_Title", "Web_No_Browser_Message");
        return;
    }
    Load(address);
}

}  // namespace vm
