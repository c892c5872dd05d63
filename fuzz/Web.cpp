// A web page of the inbox, as the backend would serve it, through the HTML renderer: the bytes up to the
// first NUL are the page and the rest its stylesheet, "page.css". It is laid out at two widths, drawn
// scrolled and tapped, and nothing crashes.
#include "core/Log.h"
#include "engine/assets/Assets.h"
#include "game/foundation/web/HtmlContainer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vm::Log::SetConsoleLevel(vm::LogLevel::Error);
    vm::Assets::Mount(vm::Assets::ShippedFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vm;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    const std::string html(input.substr(0, split));
    const std::string css(input.substr(std::min(split + 1, input.size())));

    HtmlContainer page;
    page.SetPage(html, {{"page.css", css}}, 600, 900);
    for (const float width : {600.0f, 37.0f}) {
        page.Resize(width, 900);
        DrawList list;
        page.Draw(list, {{0, 0}, {width, 900}}, 0);
        page.Draw(list, {{0, 0}, {width, 900}}, page.Height() / 2);
        for (const float y : {0.0f, 10.0f, page.Height() / 2}) page.LinkAt(width / 3, y);
    }
    return 0;
}
