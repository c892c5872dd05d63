#pragma once

#include "engine/scene/BetterEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"

namespace vm {

class Label;
struct Keystroke;
enum class Key;

/// Decides, character by character, what may be typed.
class InputValidator : public Object {
public:
    /// The character to insert at `position` (counted in characters) of the text, or 0 to refuse it.
    virtual char32_t Validate(const std::string& text, int position, char32_t character) const = 0;
};

/// Text that the player types. It has the keyboard from a tap until Enter, Escape or a tap elsewhere. Tab
/// hands it to the next field on screen that can take it, and Shift with Tab to the one before. Control with
/// A selects the whole text, which what is typed next replaces. With no field focused, Tab or Enter gives the
/// keyboard to the first field on screen, and Shift with Tab to the last.
class InputField : public UiComponent, public IPointerHandler {
public:
    Ref<Label> TextLabel;
    /// Shown while the text is empty.
    Ref<GameObject> Placeholder;
    Ref<RectTransform> Caret;
    /// Shown while it has the keyboard.
    Ref<GameObject> FocusFrame;
    /// Spans the text while the whole of it is selected.
    Ref<RectTransform> Selection;
    /// In UTF-16 units; 0 for no limit.
    int CharacterLimit = 0;
    Ptr<InputValidator> Validator;
    bool Interactable = true;
    BetterEvent OnValueChanged;
    /// Enter.
    BetterEvent OnSubmit;
    /// Escape.
    BetterEvent OnCancel;
    /// It lost the keyboard, for whatever reason.
    BetterEvent OnEndEdit;

    /// The field that has the keyboard, or none.
    static Ref<InputField> Focused() { return focused; }

    const std::string& GetText() const { return Text; }
    /// Cut to the limit, but not validated.
    void SetText(const std::string& text);
    void Clear() { SetText(""); }
    void SetInteractable(bool isInteractable);
    bool IsFocused() const { return focused.Get() == this; }
    void Focus();
    void Unfocus();
    /// What is typed next replaces the whole text, which a wrong code keeps so that one digit can mend it.
    void SelectAll();
    /// Inserts at the caret what the limit and the validator allow.
    void Type(const std::string& typed);
    virtual void Submit();
    virtual void Cancel();

    void OnPointerClick(const PointerEvent& pointer) override;

protected:
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Unfocus(); }

private:
    friend struct detail::Description<InputField>;
    friend class InputRouter;

    void ReadKeyboard();
    void Erase(int index);
    void Change(std::string text, int newCaret);
    void Refresh();
    /// Follows the text, which layout and transitions may move after it changed.
    void PlaceMarks();
    /// Drops the selected text, if any: true when there was some.
    bool EraseSelection();
    void Press(const Keystroke& keystroke);
    void FocusNext(int step);
    /// For Tab or Enter while no field has the keyboard.
    static void ReadKeyboardUnfocused();
    /// Those on screen that can take the keyboard, and the one kept.
    static std::vector<Ref<InputField>> FieldsOnScreen(const InputField* kept = nullptr);

    static inline Ref<InputField> focused;

    std::string Text;
    /// In characters.
    int caret = 0;
    /// Of the stretch of the text that is shown.
    int shownCaret = 0;
    bool isAllSelected = false;
    double caretMovedAt = 0;
};

}  // namespace vm
