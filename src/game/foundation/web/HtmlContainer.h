// The one place that litehtml meets the game: it lays a page out in UI units and draws it into a DrawList
// with the game's fonts and sprites. Pictures are content addresses ("art/icons/Shop"), and stylesheets come
// from the loader the page was fetched with.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/DrawList.h"

namespace vm {

/// A laid-out page that can be drawn and tapped.
class HtmlContainer {
public:
    HtmlContainer();
    ~HtmlContainer();

    /// Replaces the page. `styles` are the sheets that the page links to, by address.
    void SetPage(const std::string& html, std::map<std::string, std::string> styles, float width,
                 float height);
    void Clear();
    /// Lays the page out again when the width changed.
    void Resize(float width, float height);
    float Height() const;
    /// Draws the page with its top left corner at `topLeft`, scrolled down by `scroll`, inside `area`.
    void Draw(DrawList& list, const Rect& area, float scroll);
    /// The link under a point of the page (y down from its top), or empty.
    std::string LinkAt(float x, float y);

private:
    class Painter;
    std::unique_ptr<Painter> painter;
};

}  // namespace vm
