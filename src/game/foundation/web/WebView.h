// A web page inside the game's UI. Pages come over HTTP from the backend, and their HTML and CSS are laid out
// by litehtml and drawn with the game's own text and pictures (see HtmlContainer). Links of a registered
// scheme go to the game; other links go to the system's opener, or open in the view when it keeps them.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"

namespace vm {

class HtmlContainer;

/// One page at a time, with a history for going back, a spinner while loading, scrolling and taps on links.
class WebView : public Graphic, public IPointerHandler, public IDragHandler {
public:
    /// Shown while a page loads, with its text.
    Ref<GameObject> Spinner;
    Ref<class Label> SpinnerText;

    ~WebView() override;

    /// Links of `scheme` are handed to onSchemeMessage in full; the first finished page calls onFirstPage
    /// once.
    void Initialize(vm::Color background, std::string loadingText, std::string scheme,
                    Callback<void(std::string)> onSchemeMessage, Action onFirstPage);
    /// Links that are neither the game's nor anchors go to the system's opener from now on.
    void SetOpenLinksExternally(bool isExternal) { opensLinksOutside = isExternal; }
    /// Forgets the pages after the current one.
    void Load(std::string url);
    const std::string& Url() const { return url; }
    /// The HTML of the page that is shown.
    const std::string& PageContent() const { return html; }
    bool CanGoBack() const { return history.size() > 1; }
    /// False when there is nowhere to go back to.
    bool GoBack();
    void Show();
    void Hide();

    void Draw(DrawList& list, const Rect& area) override;
    void OnPointerClick(const PointerEvent& pointer) override;
    void OnDrag(const PointerEvent& pointer) override;
    bool OnWheel(float notches) override;

private:
    void OnCreate() override;
    void Update() override;
    Task<> Fetch(std::string address, int generation);
    void Follow(const std::string& link);
    void ShowLoading(bool isLoading) const;
    void ScrollBy(float pixels);

    std::unique_ptr<HtmlContainer> container;
    std::string url;
    std::string html;
    std::vector<std::string> history;
    std::string scheme;
    Callback<void(std::string)> onSchemeMessage;
    Action onFirstPage;
    bool opensLinksOutside = false;
    bool hasFinishedFirstPage = false;
    bool hasFailed = false;
    /// Replies to an older load are dropped.
    int generation = 0;
    float scroll = 0;
    float renderedWidth = 0;
};

}  // namespace vm
