/*
 * Edits one line of text from keystrokes and keeps the label, caret, selection, placeholder and
 * focus frame in step with it. At most one field holds the focus, through the shared focused
 * pointer. Edits and caret moves end in Change, which stores the text, clamps the caret, redraws
 * through Refresh and then tells the listeners. The caret counts characters of the whole text,
 * while shownCaret counts within the stretch that fits the label.
 */
#include "engine/ui/InputField.h"

#include "core/Describe.h"
#include "engine/input/Input.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Ui.h"

namespace vm {

VM_DESCRIBE(InputValidator, void) {}

VM_DESCRIBE(InputField, UiComponent) {
    VM_REQUIRED(TextLabel);
    VM_FIELDS(Text, Placeholder, Caret, FocusFrame, Selection, CharacterLimit, Validator, Interactable);
    VM_FIELDS(OnValueChanged, OnSubmit, OnCancel, OnEndEdit);
    VM_ACTIONS(SetText, Clear, SetInteractable, Focus, Unfocus, Submit, Cancel, SelectAll);
}

namespace {

// Counts decoded characters, the unit of the caret and of Erase, so a letter such as é is one step
// however many bytes encode it.
int CharacterCount(std::string_view text) {
    return static_cast<int>(Text::Decode(text).size());
}

}  // namespace

// Cuts to the limit and puts the caret at the end. The Validator is not asked; it sees only what
// is typed.
void InputField::SetText(const std::string& text) {
    const std::string kept = CharacterLimit > 0 ? Text::Truncate(text, CharacterLimit) : text;
    Change(kept, CharacterCount(kept));
}

void InputField::SetInteractable(bool isInteractable) {
    Interactable = isInteractable;
    if (!Interactable) Unfocus();
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (CanvasGroup::AllowInteraction(GetObject())) Focus();
}

void InputField::Focus() {
    if (IsFocused() || !Interactable || !IsActiveAndEnabled()) return;
    // The old field must let go first: its Unfocus clears the shared pointer and turns text entry
    // off, which would undo this focus if it came later.
    if (focused) focused->Unfocus();
    focused = this;
    Input::SetTextEntry(true);
    // The same text raises no OnValueChanged, but moves the caret to the end, restarts its
    // blinking and shows the marks.
    Change(Text, CharacterCount(Text));
}

void InputField::Unfocus() {
    if (!IsFocused()) return;
    // Cleared before Refresh, which hides the marks by asking IsFocused, and before OnEndEdit,
    // whose listeners may focus another field.
    focused = nullptr;
    Input::SetTextEntry(false);
    Refresh();
    OnEndEdit.Invoke();
}

void InputField::Submit() {
    Unfocus();
    OnSubmit.Invoke();
}

// The typed text stays as it is; only the last callback differs from Submit. OnEndEdit comes
// before either.
void InputField::Cancel() {
    Unfocus();
    OnCancel.Invoke();
}

void InputField::Type(const std::string& typed) {
    // Erasing a selection sets the caret to 0 and raises its own OnValueChanged, so Text and caret
    // are read only afterwards.
    EraseSelection();
    std::u32string characters = Text::Decode(Text);
    int position = std::min(caret, static_cast<int>(characters.size()));
    for (char32_t character : Text::Decode(typed)) {
        if (character < ' ') continue;
        // The validator sees the characters already accepted from this keystroke, and may replace
        // the new one or drop it by returning 0.
        if (Validator) character = Validator->Validate(Text::Encode(characters), position, character);
        if (character == 0) continue;
        // The rest of the input is dropped at the limit: with a limit of 5, typing "xy" into
        // "abcd" keeps the x and stops at the y.
        if (CharacterLimit > 0 && Text::Length(Text::Encode(characters + character)) > CharacterLimit) break;
        characters.insert(position++, 1, character);
    }
    Change(Text::Encode(characters), position);
}

void InputField::ReadKeyboard() {
    for (const Keystroke& keystroke : Input::Keystrokes()) {
        // An earlier keystroke may have submitted, cancelled or moved the focus on; the rest must
        // not land in this field.
        if (!IsFocused()) return;
        keystroke.Text.empty() ? Press(keystroke) : Type(keystroke.Text);
    }
    if (!IsFocused()) return;
    // Lit for the first 0.6 s of each second since the last Change, so it stays lit during steady
    // typing.
    const bool isCaretLit = std::fmod(Time::Unscaled() - caretMovedAt, 1.0) < 0.6;
    if (Caret) Caret->GetObject()->SetActive(isCaretLit && !isAllSelected);
    PlaceMarks();
}

void InputField::Press(const Keystroke& keystroke) {
    const Key key = keystroke.Pressed;
    if (key == Key::A && keystroke.WithControl) return SelectAll();
    if ((key == Key::Backspace || key == Key::Delete) && EraseSelection()) return;
    switch (key) {
        case Key::Enter: return Submit();
        case Key::Escape: return Cancel();
        // At the start this asks for index -1, which Erase ignores, as it does an index at the end
        // for Delete.
        case Key::Backspace: return Erase(caret - 1);
        case Key::Delete: return Erase(caret);
        // Change clamps a step past either end, but compares the caret before clamping, so Right
        // at the end still drops a selection.
        case Key::Left: return Change(Text, caret - 1);
        case Key::Right: return Change(Text, caret + 1);
        case Key::Home: return Change(Text, 0);
        case Key::End: return Change(Text, CharacterCount(Text));
        case Key::Tab: return FocusNext(keystroke.WithShift ? -1 : 1);
        default: return;
    }
}

std::vector<Ref<InputField>> InputField::FieldsOnScreen(const InputField* kept) {
    std::vector<Ref<InputField>> fields = Scenes::FindComponents<InputField>();
    // A field under a screen or popup that has come over it is not the player's to type into.
    const auto isReachable = [](const Ref<InputField>& field) {
        const std::optional<Rect> rect = Ui::ScreenRectOf(field->GetObject());
        return rect && Ui::Reaches(field->GetObject(), rect->Center());
    };
    std::erase_if(fields, [&](const Ref<InputField>& field) {
        // The kept field passes every test, so that FocusNext can find its own place in the list
        // even when the field is covered.
        return field.Get() != kept &&
               (!field->Interactable || !CanvasGroup::AllowInteraction(field->GetObject()) ||
                !isReachable(field));
    });
    return fields;
}

// With no field focused, Tab or Enter enters the first field and Shift+Tab the last; Shift+Enter
// does nothing.
void InputField::ReadKeyboardUnfocused() {
    const auto& keystrokes = Input::Keystrokes();
    const auto start = std::ranges::find_if(keystrokes, [](const Keystroke& keystroke) {
        return keystroke.Pressed == Key::Tab || (keystroke.Pressed == Key::Enter && !keystroke.WithShift);
    });
    if (start == keystrokes.end()) return;
    const std::vector<Ref<InputField>> fields = FieldsOnScreen();
    if (!fields.empty()) (start->WithShift ? fields.back() : fields.front())->Focus();
}

void InputField::FocusNext(int step) {
    const std::vector<Ref<InputField>> fields = FieldsOnScreen(this);
    const auto count = std::ssize(fields);
    const auto index = std::ranges::find(fields, this, &Ref<InputField>::Get) - fields.begin();
    // Adding count keeps the remainder from going negative: of 3 fields, a step of -1 from index 0
    // gives 2. A lone field lands on itself, where Focus returns at once.
    if (index < count) fields[(index + step + count) % count]->Focus();
}

void InputField::SelectAll() {
    Change(Text, CharacterCount(Text));
    // Set after Change, which clears the flag whenever the caret moves, and followed by a second
    // Refresh to show it.
    isAllSelected = !Text.empty();
    Refresh();
}

bool InputField::EraseSelection() {
    if (!std::exchange(isAllSelected, false)) return false;
    Change("", 0);
    return true;
}

void InputField::Erase(int index) {
    if (index >= 0 && index < CharacterCount(Text))
        Change(Text::Encode(Text::Decode(Text).erase(index, 1)), index);
}

void InputField::Change(std::string text, int newCaret) {
    const bool isChanged = text != Text;
    // A key that moves the caret, or new text, ends the selection.
    if (isChanged || newCaret != caret) isAllSelected = false;
    Text = std::move(text);
    caret = std::clamp(newCaret, 0, CharacterCount(Text));
    caretMovedAt = Time::Unscaled();
    Refresh();
    // Comes last, so that listeners find the text, caret and label up to date and may change the
    // text again.
    if (isChanged) OnValueChanged.Invoke();
}

void InputField::Refresh() {
    if (!IsFocused()) isAllSelected = false;
    if (Placeholder) Placeholder->SetActive(Text.empty());
    if (Caret) Caret->GetObject()->SetActive(IsFocused() && !isAllSelected);
    if (FocusFrame) FocusFrame->SetActive(IsFocused());
    if (Selection) Selection->GetObject()->SetActive(isAllSelected);
    if (!TextLabel) return;
    if (!IsFocused()) return TextLabel->SetPlainText(Text);

    // A line that is too long shows the stretch around the caret.
    std::u32string shown = Text::Decode(Text);
    shownCaret = caret;
    const float room = TextLabel->GetRectTransform().Width();
    // Drops characters after the caret first, then from the front. With "abcdef", the caret at 5
    // and room for three letters, f goes, then a and b, leaving "cde" with shownCaret at 3.
    while (!TextLabel->Wrap && !shown.empty() && TextLabel->WidthOf(Text::Encode(shown)) > room) {
        if (std::ssize(shown) > shownCaret) {
            shown.pop_back();
        } else {
            shown.erase(0, 1);
            --shownCaret;
        }
    }
    TextLabel->SetPlainText(Text::Encode(shown));
    PlaceMarks();
}

void InputField::PlaceMarks() {
    if (!TextLabel || !IsFocused()) return;
    // The marks are children of the text, anchored at its middle.
    const Vec2 middle = TextLabel->GetRectTransform().GetRect().Center();
    const Vec2 end = TextLabel->CaretPosition(shownCaret) - middle;
    if (Caret) Caret->SetAnchoredPosition(end);
    if (Selection && isAllSelected) {
        // Selecting all puts the caret at the end, so the span from position 0 to it covers the
        // shown text: from -40 to 20 makes a width of 60 centred at -10.
        const float start = TextLabel->CaretPosition(0).x - middle.x;
        Selection->SetWidth(end.x - start);
        Selection->SetAnchoredPosition({(start + end.x) / 2, end.y});
    }
}

}  // namespace vm
