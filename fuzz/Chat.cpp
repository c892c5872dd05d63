// A chat line as a player could write it, on its whole way: the backend mends and measures it, the profanity
// filters of the guild chat and of the loadout names mask it, and a chat cell sets it as plain text, wrapped
// and as a name on one line. What comes out is still UTF-8, and nothing crashes.
#include "core/Log.h"
#include "core/Text.h"
#include "engine/assets/Assets.h"
#include "engine/ui/TextLayout.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/social/guilds/GuildsSO.h"
#include "game/social/guilds/ProfanityFilterSO.h"
#include "local/backend/Rewards.h"

namespace vm {
namespace {

std::vector<Ptr<ProfanityFilterSO::ProfanityFilter>>& Filters() {
    static std::vector<Ptr<ProfanityFilterSO::ProfanityFilter>> filters;
    return filters;
}

void RequireUtf8(const std::string& text, std::string_view what) {
    if (Text::Encode(Text::Decode(text)) != text) throw Error("{} is not UTF-8: {}", what, text);
}

}  // namespace
}  // namespace vm

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace vm;
    Log::SetConsoleLevel(LogLevel::Error);
    Assets::Mount(Assets::ShippedFolder());
    for (const Asset<ProfanityFilterSO>& filter :
         {ContentRoot().guilds->profanityFilter,
          Assets::Get<const UIConfigSO>(UIConfigSO::kAddress)->LoadoutsProfanityFilter}) {
        if (filter) Filters().push_back(filter->CreateFilter());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vm;
    const std::string line = Text::Encode(Text::Decode({reinterpret_cast<const char*>(data), size}));
    RequireUtf8(line, "A mended line");
    if (Text::Trim(line).empty() || Text::Length(line) < 0) return 0;

    std::vector<std::string> shown{line};
    for (const auto& filter : Filters()) {
        shown.push_back(filter->Filter(line));
        RequireUtf8(shown.back(), "A filtered line");
    }
    const TextStyle message{.Size = 18, .MinSize = 18, .Weight = FontWeight::Regular, .Wraps = true};
    const TextStyle name{.Size = 19, .MinSize = 11};
    for (const std::string& text : shown) {
        TextLayout::Natural(text, message, 300);
        TextLayout::Natural(text, message, 1);
        TextLayout::Fitted(text, name, {160, 24});
    }
    return 0;
}
