// Text fields: focus by click, typing with caret moves and deletions, the character limit and the
// integer mode, the end of editing by Return or a press elsewhere, and the notices.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/WidgetScene.h"

namespace {

using engine::GameObject;
using engine::Key;
using engine::Vec2;
using namespace engine::ui;

// Drives text fields through scripted input frames and checks what ends up in the text, the caret,
// the focus and the notices. The fixture builds a canvas with one field at (100, 100), and the
// tests either click it or activate it directly. Strokes then scripts text and keys one frame
// apart and steps the rig over them, so results can be read as soon as it returns. Every field
// made here reports into the same two vectors, changes and ends, which therefore record notices in
// order across fields.
class InputFieldTest : public ::testing::Test, public widget_tests::WidgetScene {
public:
    // The first field covers x 100 to 700 and y 100 to 200, so this point lies well within it.
    static constexpr Vec2 kInside{300, 150};
    // Right of and above both the first field and the second one that a test puts at y 400, so a
    // press here lands on neither.
    static constexpr Vec2 kOutside{800, 1500};

    InputFieldTest() { field = MakeField("field", 100); }

    // A 600 x 100 field at (100, y), its text child filling it.
    InputField* MakeField(const char* name, float y) {
        GameObject* o = Box(nullptr, name, 100, y, 600, 100);
        auto* f = o->AddComponent<InputField>();
        GameObject* t = Box(o, "text", 0, 0, 0, 0, false);
        // Anchors at the parent's opposite corners with a zero size stretch the text over the
        // whole field, whatever the field's size.
        Rt(t)->SetAnchors({0, 0}, {1, 1});
        auto* text = t->AddComponent<Text>();
        // Left alignment makes the text start at the field's left edge, x 100, which the caret
        // test relies on.
        text->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
        f->SetTextComponent(text);
        // The handlers capture the fixture and not the field, so notices of a second field join
        // the same vectors.
        f->OnValueChanged().Add([this](const std::string& s) { changes.push_back(s); });
        f->OnEndEdit().Add([this](const std::string& s) { ends.push_back(s); });
        return f;
    }

    using Stroke = std::variant<std::string, Key>;
    // One stroke a frame: composed text or a key press.
    void Strokes(const std::vector<Stroke>& strokes) {
        // Scripting begins at the next frame to run. Giving each stroke a frame of its own fixes
        // the order of text and keys, so a Backspace surely acts on the text typed before it.
        uint64_t f = rig.NextFrame();
        for (const Stroke& s : strokes) {
            if (const auto* text = std::get_if<std::string>(&s))
                rig.Script().Type(f, *text);
            else
                rig.Script().KeyPress(f, std::get<Key>(s));
            ++f;
        }
        // Runs exactly as many frames as were scripted, so no stroke is left over for a later
        // call.
        rig.Step(static_cast<int>(strokes.size()));
    }

    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingEditsAroundTheCaretWithinTheRules) {
    using CT = InputField::ContentType;
    struct Case {
        const char* name;
        CT type;
        // The cases with 0 keep everything that was typed: 0 means no limit.
        int limit;
        std::vector<Stroke> strokes;
        std::string text;
        // Counted in bytes, not characters: a two-byte character followed by "bc" puts the caret
        // at 4.
        size_t caret;
    };
    // Moves are traced from the end of the typed text: after "abc" two Lefts put the caret at 1,
    // so X gives "aXbc" with the caret at 2. Backspace removes all three bytes of the last UTF-8
    // character and leaves the two-byte one. In integer mode "-12a3-" loses the letter and the
    // second minus, and under a limit of 2 the minus counts too, leaving "-1". The split literals
    // keep the hex escape from swallowing the letters b to f as further hex digits.
    const Case cases[] = {
        {"typing appends", CT::Standard, 0, {std::string("ab"), std::string("c")}, "abc", 3},
        {"backspace", CT::Standard, 0, {std::string("abc"), Key::Backspace}, "ab", 2},
        {"backspace takes a whole character", CT::Standard, 0, {std::string("\xC3\xA9\xE2\x80\xA2"), Key::Backspace},
         "\xC3\xA9", 2},
        {"insert after moving left", CT::Standard, 0, {std::string("abc"), Key::Left, Key::Left, std::string("X")},
         "aXbc", 2},
        {"home, end and delete", CT::Standard, 0,
         {std::string("abc"), Key::Home, Key::Delete, Key::End, std::string("!")}, "bc!", 3},
        {"control characters are dropped", CT::Standard, 0, {std::string("a\nb\tc")}, "abc", 3},
        {"the limit counts characters", CT::Standard, 3, {std::string("\xC3\xA9" "bcdef")}, "\xC3\xA9" "bc", 4},
        {"the limit holds in the middle", CT::Standard, 3, {std::string("abc"), Key::Home, std::string("X")}, "abc", 0},
        {"integer keeps digits and a leading minus", CT::IntegerNumber, 0, {std::string("-12a3-")}, "-123", 4},
        {"a minus typed in front", CT::IntegerNumber, 0, {std::string("5"), Key::Home, std::string("-")}, "-5", 1},
        {"no minus after a digit", CT::IntegerNumber, 0, {std::string("12"), Key::Left, std::string("-")}, "12", 1},
        {"integer and limit", CT::IntegerNumber, 2, {std::string("-123")}, "-1", 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // One field serves all the cases, so the previous case's text is cleared before the new
        // rules are set.
        field->SetText("");
        field->SetContentType(k.type);
        field->SetCharacterLimit(k.limit);
        // Opens editing without a click, so these cases depend on the typing rules and not on hit
        // testing.
        field->ActivateInputField();
        Strokes(k.strokes);
        EXPECT_EQ(field->GetText(), k.text);
        EXPECT_EQ(field->CaretPosition(), k.caret);
        // The text component on screen must follow the stored text after every edit.
        EXPECT_EQ(field->TextComponent()->GetText(), k.text);
        // Ends this case's editing, so that the next activation starts afresh.
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, AClickFocusesAndReturnEndsTheEditing) {
    // This text also must not raise a notice: the list of changes checked further down starts with
    // "hi".
    Strokes({std::string("ignored")});
    EXPECT_EQ(field->GetText(), "") << "not focused yet";
    EXPECT_FALSE(engine::Input::IsTextInputActive());
    Click(kInside);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(engine::Input::IsTextInputActive()) << "the system composes text while editing";
    Strokes({std::string("hi"), Key::Backspace, std::string("o")});
    // One notice per stroke that changed the text, each with the whole text at that point: "hi"
    // arrives as one piece and gives one entry, not two.
    EXPECT_EQ(changes, (std::vector<std::string>{"hi", "h", "ho"}));
    Strokes({Key::Return});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(engine::Input::IsTextInputActive());
    // The end notice carries the final text, and Return itself adds nothing to it.
    EXPECT_EQ(ends, (std::vector<std::string>{"ho"}));
    Strokes({std::string("x"), Key::Backspace});
    EXPECT_EQ(field->GetText(), "ho") << "typing after the end changes nothing";
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditing) {
    // Covers y 400 to 500, clear of the first field, so the click at (300, 450) can only mean this
    // one.
    InputField* other = MakeField("other", 400);
    Click(kInside);
    Click(kInside);
    EXPECT_TRUE(field->IsFocused()) << "a press on the field itself keeps it";
    Click({300, 450});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(other->IsFocused());
    // The first field's ending and the second one's start happen on the same click; the ending
    // must not leave text input switched off for the new field.
    EXPECT_TRUE(engine::Input::IsTextInputActive());
    Click(kOutside);
    EXPECT_FALSE(other->IsFocused());
    EXPECT_FALSE(engine::Input::IsTextInputActive());
    // One end for each field. The second click on the already focused field must not have added
    // another.
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(InputFieldTest, ANonInteractableFieldTakesNoFocus) {
    for (const bool byGroup : {false, true}) {
        SCOPED_TRACE(byGroup ? "group" : "own flag");
        if (byGroup) {
            // The first pass switched the field's own flag off. It is restored here so that only
            // the group can be what blocks the click.
            field->SetInteractable(true);
            // The group sits on the canvas, an ancestor of the field, so this checks that the
            // setting reaches down the tree.
            canvas->AddComponent<CanvasGroup>()->SetInteractable(false);
        } else {
            field->SetInteractable(false);
        }
        Click(kInside);
        EXPECT_FALSE(field->IsFocused());
    }
}

TEST_F(InputFieldTest, SetTextFiltersAndNotifiesOnlyOnChange) {
    field->SetContentType(InputField::ContentType::IntegerNumber);
    // Text set from code passes the same filter as typing: the x is dropped and "42" remains.
    field->SetText("4x2");
    EXPECT_EQ(field->GetText(), "42");
    // The same text again must raise no notice, and neither must the silent setter on the next
    // line. That is why a single "42" is expected below.
    field->SetText("42");
    field->SetTextWithoutNotify("7");
    EXPECT_EQ(changes, (std::vector<std::string>{"42"}));
    // Silent towards listeners only: the text on screen is still brought up to date.
    EXPECT_EQ(field->TextComponent()->GetText(), "7");
}

TEST_F(InputFieldTest, ThePlaceholderShowsWhileEmpty) {
    GameObject* hint = Box(field->GetGameObject(), "hint", 0, 0, 600, 100, false);
    auto* text = hint->AddComponent<Text>();
    field->SetPlaceholder(text);
    // The field is already empty, so assigning the placeholder has to show it at once without
    // waiting for a change of text.
    EXPECT_TRUE(text->Enabled());
    field->SetText("1");
    EXPECT_FALSE(text->Enabled());
    field->SetText("");
    EXPECT_TRUE(text->Enabled());
}

TEST_F(InputFieldTest, TheCaretBlinksAfterTheCharacterBeforeIt) {
    Click(kInside);
    Strokes({std::string("WWW")});
    // The field keeps its caret as an object named "Caret" under the text object; the test reads
    // its real position there.
    GameObject* caret = field->TextComponent()->GetGameObject()->Find("Caret");
    ASSERT_NE(caret, nullptr);
    // A lambda, because the corners must be read anew after each move.
    const auto x = [&] { return Rt(caret)->GetWorldCorners().bottomLeft.x; };
    ASSERT_TRUE(field->IsCaretVisible());
    const float atEnd = x();
    Strokes({Key::Left});
    EXPECT_LT(x(), atEnd);
    Strokes({Key::Home});
    // The caret is centred on the gap between characters, so at the text's start its left side
    // lies half a caret width before x 100.
    EXPECT_NEAR(x(), 100 - InputField::kCaretWidth / 2, 0.5f) << "at the text's left edge";
    EXPECT_TRUE(rig.StepUntil([&] { return !field->IsCaretVisible(); }, 60));
    // Blinking switches the caret's image off and leaves the object in place.
    EXPECT_FALSE(caret->GetComponent<Image>()->Enabled());
    // Waits for the visible phase before Return, so that the hidden caret checked afterwards comes
    // from the end of editing and not from a blink.
    EXPECT_TRUE(rig.StepUntil([&] { return field->IsCaretVisible(); }, 60));
    Strokes({Key::Return});
    EXPECT_FALSE(caret->GetComponent<Image>()->Enabled()) << "no caret once editing ended";
}

}  // namespace
