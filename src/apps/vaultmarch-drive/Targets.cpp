/*
 * Turns a script's word into objects or texts on screen, and those into a point to touch. Quoted
 * words are matched against the visible texts, bare ones against the names in the scene's tree,
 * and both use the same pattern matching. AwaitTouchPoint runs the client until the point holds
 * still, and if there is none by the limit, the error says what is in the way. Scripts count y
 * downwards and the screen upwards, so FlipY stands at that border.
 */
#include "apps/vaultmarch-drive/Targets.h"

#include "apps/vaultmarch-drive/Driver.h"
#include "core/Text.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

namespace vm {
namespace {

/// A target on screen.
struct Sighting {
    Ref<GameObject> Object;
    Rect ScreenRect;
};

Vec2 FlipY(Vec2 point) {
    return {point.x, Screen::Size().y - point.y};
}

bool Matches(std::string_view text, std::string_view pattern) {
    const size_t star = pattern.find('*');
    if (star == pattern.npos) return text == pattern;
    if (!text.starts_with(pattern.substr(0, star))) return false;
    // The star may take any number of characters, none included. For "a*c" and "abbc" the rests
    // "bbc", "bc" and "c" are tried in turn, and the last one fits. Going as far as text.size()
    // lets a star at the end match, with an empty rest.
    for (size_t rest = star; rest <= text.size(); ++rest) {
        if (Matches(text.substr(rest), pattern.substr(star + 1))) return true;
    }
    return false;
}

std::vector<VisibleText> FindTexts(const std::string& pattern) {
    // Both sides go through this, so a label broken over two lines matches a pattern written on
    // one.
    const auto plain = [](const std::string& text) {
        return Text::ToLower(Text::Trim(Text::Replace(text, "\n", " ")));
    };
    const std::string wanted = plain(pattern);
    std::vector<VisibleText> texts = Ui::VisibleTexts();
    std::erase_if(texts, [&](const VisibleText& text) { return !Matches(plain(text.Text), wanted); });
    return texts;
}

void CollectObjects(const Ref<GameObject>& object, std::span<const std::string> names,
                    std::vector<Ref<GameObject>>& found) {
    // An inactive object hides all that lies under it, so the walk stops here.
    if (!object->IsActiveSelf()) return;
    const std::string_view name = object->Name();
    if (Matches(name, names[0]) || Matches(name.substr(0, name.find("(Clone)")), names[0])) {
        if (names.size() == 1) {
            found.push_back(object);
        } else {
            // Narrowed for the children alone, since the span is this call's own copy. For "A/B"
            // an A passes on just "B", objects in between hand it down unchanged, and a B found is
            // searched further for more.
            names = names.subspan(1);
        }
    }
    for (const Ptr<GameObject>& child : object->ChildList()) CollectObjects(child, names, found);
}

std::vector<Sighting> FindOnScreen(const Word& target) {
    std::vector<Sighting> sightings;
    if (target.IsQuoted) {
        for (const VisibleText& text : FindTexts(target.Text))
            sightings.push_back({text.Object, text.ScreenRect});
    } else {
        for (const Ref<GameObject>& object : FindObjects(target.Text)) {
            if (const auto rect = Ui::ScreenRectOf(object)) sightings.push_back({object, *rect});
        }
    }
    return sightings;
}

[[noreturn]] void ThrowUnreachable(const Word& target) {
    const std::vector<Sighting> sightings = FindOnScreen(target);
    if (sightings.empty()) throw Error("{} is not on screen", target.ToString());
    const Ref<GameObject> cover = Ui::HitTest(sightings[0].ScreenRect.Center());
    throw Error("{} {}", target.ToString(), cover ? "is covered by " + cover->Path() : "takes no touches");
}

}  // namespace

// Of several, the first that a finger reaches; but a text on a control goes before a mere caption.
std::optional<Vec2> FindTouchPoint(const Word& target) {
    std::optional<Vec2> caption;
    for (const auto& [object, rect] : FindOnScreen(target)) {
        if (!Ui::Reaches(object, rect.Center())) continue;
        if (!target.IsQuoted || object->GetComponentInParent<Button>()) return rect.Center();
        // Kept while the search goes on for a text on a button.
        if (!caption) caption = rect.Center();
    }
    return caption;
}

bool IsShown(const Word& target) {
    // With no match at all, all_of is true, and so the text is not shown.
    if (target.IsQuoted) return !std::ranges::all_of(FindTexts(target.Text), &VisibleText::IsCovered);
    return std::ranges::any_of(FindObjects(target.Text), [](const Ref<GameObject>& object) {
        // An object without a RectTransform has no place in the UI to test, so being active is
        // enough.
        return !object->GetComponent<RectTransform>() || Ui::ScreenRectOf(object);
    });
}

bool IsAnyShown(const std::vector<Word>& targets) {
    return std::ranges::any_of(targets, &IsShown);
}

std::vector<Ref<GameObject>> FindObjects(const std::string& path) {
    const std::vector<std::string> names = Text::Split(path, '/');
    std::vector<Ref<GameObject>> found;
    for (const Ref<GameObject>& root : Scenes::Roots()) CollectObjects(root, names, found);
    return found;
}

Vec2 AwaitTouchPoint(Driver& driver, const Word& target, double limitSeconds) {
    // A bare pixel is used as it is, without running a frame.
    if (const auto pixel = target.AsPair()) {
        if (!Rect{Vec2(0), Screen::Size()}.Contains(*pixel)) throw Error("{} is off the screen", target.Text);
        return FlipY(*pixel);
    }
    std::optional<Vec2> point;
    const auto hasSettled = [&] {
        // The first look has nothing to compare with, so it takes at least two to settle.
        const std::optional<Vec2> before = std::exchange(point, FindTouchPoint(target));
        return before && point && glm::distance(*before, *point) < 0.5f;
    };
    driver.RunUntil(hasSettled, limitSeconds);
    // A target still moving at the limit gives its latest point; just a missing one throws.
    if (!point) ThrowUnreachable(target);
    return *point;
}

std::string DescribePoint(Vec2 point) {
    // FlipY is its own inverse: on a screen 720 high, y 640 is written as 80, and 80 is read back
    // as 640.
    return fmt::format("{:.0f},{:.0f}", point.x, FlipY(point).y);
}

std::string DescribeTexts() {
    std::string lines;
    for (const VisibleText& text : Ui::VisibleTexts()) {
        lines += fmt::format("  \"{}\" at {}{}\n", Text::Replace(text.Text, "\n", " "),
                             DescribePoint(text.ScreenRect.Center()), text.IsCovered ? " (covered)" : "");
    }
    return lines.empty() ? "  (no texts)\n" : lines;
}

}  // namespace vm
