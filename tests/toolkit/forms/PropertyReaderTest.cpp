// Every kind of property value read from a definition: a good text reaches the component through
// the property's own setter (read back through its getter), and a bad one stops the reading with
// the line, the entry, the property and what to write instead.

#include "toolkit/forms/DefinitionReader.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/FormBindings.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/GroupBox.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Shape.h"
#include "toolkit/widgets/SpeedButton.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>

namespace {

// A value as the table writes it: colours as #RRGGBB, enumerations by number.
template <class V>
std::string Shown(const V& value) {
    // The branch is chosen at compile time, and the others are discarded for that type. This has
    // to stay "if constexpr": Packed() is a member of the colour type, and a string cannot be cast
    // to a number, so a plain "if" would not compile.
    if constexpr (std::is_same_v<V, TColor>) {
        // Room for "#", six digits and the terminating zero. The format pads with zeros, so a
        // colour with a small packed value still gets all six digits.
        char text[8];
        std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(value.Packed()));
        return text;
    } else if constexpr (std::is_same_v<V, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<V, bool>) {
        // The same spelling that a definition uses for booleans; without this branch true would
        // fall through to the number case and come out as 1.
        return value ? "True" : "False";
    } else {
        // Takes whole numbers and enumerations alike; the cast is needed because std::to_string
        // does not accept a scoped enumeration. The type is lost on the way, so two enumerators
        // with the same number look equal here.
        return std::to_string(static_cast<long long>(value));
    }
}

// What a component holds after reading, as Shown writes it.
using TGetter = std::function<std::string(const TComponent& component)>;

// Wraps a getter of the component itself. C is the class that declares the getter, not the class
// of the entry: &TControl::Left serves a TLabel and a TForm alike. Where a getter returns a
// reference, V is a reference type, but Shown deduces its own type from the value and still picks
// the right branch.
template <class C, class V>
TGetter Get(V (C::*get)() const) {
    // A cast to a reference throws std::bad_cast when the component is not a C, so a row that
    // pairs a class with a getter it does not have fails instead of reading through a wrong type.
    return [get](const TComponent& c) { return Shown((dynamic_cast<const C&>(c).*get)()); };
}

// Wraps a getter of a part held by the component, as the dotted properties need: Get(&TShape::Pen,
// &TPen::Width) reads what "Pen.Width" set. Both arguments must agree on Part, so the getter has
// to be declared by the part's own class.
template <class C, class Part, class V>
TGetter Get(Part C::*part, V (Part::*get)() const) {
    return [part, get](const TComponent& c) {
        // The operators group from the left: first the part is taken from the component, then the
        // getter from the part. The parentheses around both are required, because a call binds
        // tighter than .* does.
        return Shown((dynamic_cast<const C&>(c).*part.*get)());
    };
}

// Whether the event has a handler.
template <class C, class E>
TGetter Bound(E C::*event) {
    // Tells only that something is bound, not which handler, so the event rows expect Is(true).
    return [event](const TComponent& c) {
        return Shown(static_cast<bool>(dynamic_cast<const C&>(c).*event));
    };
}

struct TExpected {
    bool Fails;
    // The value read back, or the error's words after the entry.
    std::string Text;
};

// Puts the expected value through the same Shown as the getter's result, so both sides are
// compared as text: Is(-7) holds "-7", and so must the text made from Left(). Text values are
// wrapped in std::string because Shown has no branch that would compile for a character array.
template <class V>
TExpected Is(const V& value) {
    return {false, Shown(value)};
}

// The words must be the whole rest of the message after the entry, since the loop compares for
// equality and not for a part of it.
TExpected Fails(const std::string& words) {
    return {true, words};
}

// Supplies one handler of each kind the rows bind: Clicked fits OnClick and OnCreate, Pressed fits
// the mouse events. The bodies are empty because the handlers are bound but their effect is not
// looked at. With no owner, the form needs no application or display set up by the test.
class TPropertyForm : public TForm {
public:
    TPropertyForm() : TForm(nullptr) {}
    void Clicked(TObject*) {}
    void Pressed(TObject*, TMouseButton, TShiftState, int, int) {}
};

const TFormBindings& Bindings() {
    // Built once and shared by all cases. No fields are bound, so the entry X needs no member in
    // the form. The handlers are members of TPropertyForm, which is why the loop makes that form
    // and not a plain TForm.
    static const TFormBindings bindings = [] {
        TFormBindings b;
        b.Handler("Clicked", &TPropertyForm::Clicked).Handler("Pressed", &TPropertyForm::Pressed);
        return b;
    }();
    return bindings;
}

struct TCase {
    // "TForm" sets the property on the root entry; any other class on an entry X inside it.
    std::string Class;
    std::string Property;
    std::string Text;
    TExpected Expected;
    // Left empty in rows that expect a failure, as the loop moves on before it would be called. A
    // row that expects a value must have one, or calling it throws std::bad_function_call.
    TGetter Get = {};
};

TEST(PropertyReader, ReadsEachKindOfValueAndRefusesWhatDoesNotFit) {
    // Part of two expected messages, so the names and their order must match the reader's list
    // exactly.
    const std::string colorNames =
        "clBlack, clWhite, clGray, clSilver, clMoneyGreen, clWindowText, clBtnFace";
    // Limits are tried on both sides: 32767 is read as a position and 32768 is refused, 8192 is
    // read as a size and 8193 is refused. Two different checks can stop a large number:
    // "2147483648" does not fit a 32-bit integer and is called invalid, while "2147483600" fits
    // and is refused for its range.
    const TCase cases[] = {
        // Whole numbers, on each class through the properties it takes from its bases.
        {"TLabel", "Left", "-7", Is(-7), Get(&TControl::Left)},
        {"TShape", "Top", "12", Is(12), Get(&TControl::Top)},
        {"TShape", "Width", "0", Is(0), Get(&TControl::Width)},
        {"TImage", "Height", "44", Is(44), Get(&TControl::Height)},
        {"TButton", "TabOrder", "3", Is(3), Get(&TWinControl::TabOrder)},
        {"TForm", "ClientWidth", "300", Is(300), Get(&TForm::ClientWidth)},
        {"TForm", "ClientHeight", "200", Is(200), Get(&TForm::ClientHeight)},
        {"TShape", "Pen.Width", "3", Is(3), Get(&TShape::Pen, &TPen::Width)},
        // Positions at the ends of what X can place and draw at, and sizes up to 8192.
        {"TLabel", "Left", "-32768", Is(-32768), Get(&TControl::Left)},
        {"TShape", "Top", "32767", Is(32767), Get(&TControl::Top)},
        {"TForm", "Left", "32767", Is(32767), Get(&TControl::Left)},
        {"TImage", "Width", "8192", Is(8192), Get(&TControl::Width)},
        {"TGroupBox", "Height", "8192", Is(8192), Get(&TControl::Height)},
        {"TForm", "ClientWidth", "8192", Is(8192), Get(&TForm::ClientWidth)},
        {"TForm", "ClientHeight", "8192", Is(8192), Get(&TForm::ClientHeight)},
        {"TShape", "Pen.Width", "8192", Is(8192), Get(&TShape::Pen, &TPen::Width)},
        {"TLabel", "Font.Height", "1", Is(1), Get(&TControl::Font, &TFont::Height)},
        {"TButton", "Font.Height", "256", Is(256), Get(&TControl::Font, &TFont::Height)},
        // Colours by name and by number.
        {"TLabel", "Color", "clMoneyGreen", Is(clMoneyGreen), Get(&TControl::Color)},
        {"TForm", "Color", "clWhite", Is(clWhite), Get(&TControl::Color)},
        {"TShape", "Pen.Color", "#12AbEF", Is(RGB(0x12, 0xAB, 0xEF)),
         Get(&TShape::Pen, &TPen::Color)},
        {"TShape", "Brush.Color", "clSilver", Is(clSilver), Get(&TShape::Brush, &TBrush::Color)},
        {"TGroupBox", "Font.Color", "clGray", Is(clGray), Get(&TControl::Font, &TFont::Color)},
        // Enumerations.
        {"TShape", "Shape", "stRoundRect", Is(stRoundRect), Get(&TShape::Shape)},
        {"TShape", "Pen.Style", "psClear", Is(psClear), Get(&TShape::Pen, &TPen::Style)},
        {"TShape", "Brush.Style", "bsClear", Is(bsClear), Get(&TShape::Brush, &TBrush::Style)},
        {"TImage", "Cursor", "crHandPoint", Is(crHandPoint), Get(&TControl::Cursor)},
        {"TLabel", "Alignment", "taCenter", Is(taCenter), Get(&TLabel::Alignment)},
        {"TLabel", "Layout", "tlBottom", Is(tlBottom), Get(&TLabel::Layout)},
        {"TForm", "BorderStyle", "bsToolWindow", Is(bsToolWindow), Get(&TForm::BorderStyle)},
        {"TForm", "FormStyle", "fsStayOnTop", Is(fsStayOnTop), Get(&TForm::FormStyle)},
        {"TForm", "Position", "poScreenCenter", Is(poScreenCenter), Get(&TForm::Position)},
        // Booleans.
        {"TButton", "Visible", "False", Is(false), Get(&TControl::Visible)},
        {"TSpeedButton", "Enabled", "False", Is(false), Get(&TControl::Enabled)},
        {"TButton", "TabStop", "False", Is(false), Get(&TWinControl::TabStop)},
        {"TLabel", "WordWrap", "True", Is(true), Get(&TLabel::WordWrap)},
        {"TLabel", "Transparent", "True", Is(true), Get(&TLabel::Transparent)},
        {"TImage", "AutoSize", "True", Is(true), Get(&TImage::AutoSize)},
        {"TImage", "Transparent", "True", Is(true), Get(&TImage::Transparent)},
        {"TSpeedButton", "Flat", "True", Is(true), Get(&TSpeedButton::Flat)},
        {"TForm", "DoubleBuffered", "True", Is(true), Get(&TForm::DoubleBuffered)},
        // Text and the font's face.
        {"TGroupBox", "Caption", "Числа", Is(std::string("Числа")), Get(&TControl::Caption)},
        {"TLabel", "Font.Name", "Arial Unicode MS", Is(std::string("Arial Unicode MS")),
         Get(&TControl::Font, &TFont::Name)},
        // Events bound to the form's handlers of their kind.
        {"TButton", "OnClick", "Clicked", Is(true), Bound(&TControl::OnClick)},
        {"TShape", "OnMouseDown", "Pressed", Is(true), Bound(&TControl::OnMouseDown)},
        {"TLabel", "OnMouseUp", "Pressed", Is(true), Bound(&TControl::OnMouseUp)},
        {"TForm", "OnCreate", "Clicked", Is(true), Bound(&TForm::OnCreate)},

        // A property the class does not have, though a sibling class or the form does.
        {"TButton", "Colour", "clRed", Fails("unknown property 'Colour'")},
        {"TLabel", "Shape", "stRoundRect", Fails("unknown property 'Shape'")},
        {"TImage", "WordWrap", "True", Fails("unknown property 'WordWrap'")},
        {"TSpeedButton", "TabStop", "True", Fails("unknown property 'TabStop'")},
        {"TShape", "ClientWidth", "10", Fails("unknown property 'ClientWidth'")},
        {"TForm", "TabOrder", "1", Fails("unknown property 'TabOrder'")},
        // Numbers that are none, or out of range.
        {"TButton", "TabOrder", "1st", Fails("TabOrder: '1st' is not a valid integer value")},
        {"TLabel", "Left", "2147483648", Fails("Left: '2147483648' is not a valid integer value")},
        {"TLabel", "Font.Height", "0",
         Fails("Font.Height: '0' is not a character height from 1 to 256 pixels")},
        {"TLabel", "Font.Height", "257",
         Fails("Font.Height: '257' is not a character height from 1 to 256 pixels")},
        {"TLabel", "Left", "32768",
         Fails("Left: '32768' is not a position from -32768 to 32767 pixels")},
        {"TButton", "Left", "2147483600",
         Fails("Left: '2147483600' is not a position from -32768 to 32767 pixels")},
        {"TShape", "Top", "-32769",
         Fails("Top: '-32769' is not a position from -32768 to 32767 pixels")},
        {"TForm", "Top", "-2147483648",
         Fails("Top: '-2147483648' is not a position from -32768 to 32767 pixels")},
        {"TShape", "Width", "-1", Fails("Width: '-1' is not a width from 0 to 8192 pixels")},
        {"TImage", "Width", "8193", Fails("Width: '8193' is not a width from 0 to 8192 pixels")},
        {"TGroupBox", "Height", "2147483647",
         Fails("Height: '2147483647' is not a height from 0 to 8192 pixels")},
        {"TForm", "Width", "8193", Fails("Width: '8193' is not a width from 0 to 8192 pixels")},
        {"TForm", "ClientWidth", "32767",
         Fails("ClientWidth: '32767' is not a width from 0 to 8192 pixels")},
        {"TForm", "ClientHeight", "8193",
         Fails("ClientHeight: '8193' is not a height from 0 to 8192 pixels")},
        {"TForm", "ClientHeight", "-5",
         Fails("ClientHeight: '-5' is not a height from 0 to 8192 pixels")},
        {"TShape", "Pen.Width", "-2",
         Fails("Pen.Width: '-2' is not a line width from 0 to 8192 pixels")},
        {"TShape", "Pen.Width", "8193",
         Fails("Pen.Width: '8193' is not a line width from 0 to 8192 pixels")},
        // Names that are none of the enumeration's, listed in the error.
        {"TShape", "Pen.Style", "psDash",
         Fails("Pen.Style: 'psDash' is not one of psSolid, psClear")},
        {"TShape", "Brush.Style", "bsCross",
         Fails("Brush.Style: 'bsCross' is not one of bsSolid, bsClear")},
        {"TShape", "Shape", "stCircle",
         Fails(
             "Shape: 'stCircle' is not one of stRectangle, stSquare, stRoundRect, stRoundSquare")},
        {"TLabel", "Alignment", "center",
         Fails("Alignment: 'center' is not one of taLeftJustify, taRightJustify, taCenter")},
        {"TLabel", "Layout", "tlMiddle",
         Fails("Layout: 'tlMiddle' is not one of tlTop, tlCenter, tlBottom")},
        {"TButton", "Cursor", "crHand",
         Fails("Cursor: 'crHand' is not one of crDefault, crArrow, crHandPoint")},
        {"TForm", "BorderStyle", "bsSizeable",
         Fails("BorderStyle: 'bsSizeable' is not one of bsDialog, bsToolWindow")},
        {"TForm", "FormStyle", "fsMDIForm",
         Fails("FormStyle: 'fsMDIForm' is not one of fsNormal, fsStayOnTop")},
        {"TForm", "Position", "poDefault",
         Fails("Position: 'poDefault' is not one of poDesigned, poScreenCenter")},
        {"TLabel", "WordWrap", "true", Fails("WordWrap: 'true' is not one of True, False")},
        {"TForm", "OldCreateOrder", "True",
         Fails("OldCreateOrder: True is not supported, as the creation handler runs once the "
               "form is complete; use False")},
        // Colours that are none.
        {"TLabel", "Color", "clRed",
         Fails("Color: 'clRed' is not one of " + colorNames + ", or a colour of the form #RRGGBB")},
        {"TShape", "Pen.Color", "#12345G",
         Fails("Pen.Color: '#12345G' is not a colour of the form #RRGGBB")},
        {"TShape", "Brush.Color", "#1234567",
         Fails("Brush.Color: '#1234567' is not a colour of the form #RRGGBB")},
        // A handler of another kind.
        {"TShape", "OnMouseUp", "Clicked",
         Fails("OnMouseUp: unknown handler 'Clicked' for OnMouseUp")},
        // Empty values.
        {"TShape", "Left", "", Fails("Left: no value is given; it must be a valid integer value")},
        {"TLabel", "Visible", "",
         Fails("Visible: no value is given; it must be one of True, False")},
        {"TShape", "Pen.Style", "",
         Fails("Pen.Style: no value is given; it must be one of psSolid, psClear")},
        {"TForm", "Color", "",
         Fails("Color: no value is given; it must be one of " + colorNames +
               ", or a colour of the form #RRGGBB")},
    };
    for (const TCase& c : cases) {
        // Names the row in a failure, for example TLabel Left="-7", since all rows share the same
        // assertions.
        SCOPED_TRACE(c.Class + " " + c.Property + "=\"" + c.Text + "\"");
        const bool onForm = c.Class == "TForm";
        const std::string attribute = c.Property + "=\"" + c.Text + "\"";
        const std::string definition = onForm ? "<TForm Name=\"F\" " + attribute + "/>"
                                              : "<TForm Name=\"F\">\n<" + c.Class + " Name=\"X\" " +
                                                    attribute + "/>\n</TForm>";
        // A new form for each row, so that neither the component X nor a value set by an earlier
        // row is still there.
        TPropertyForm form;
        try {
            ReadFormDefinition(form, "TForm", definition, Bindings());
        } catch (const EDefinitionError& error) {
            // Reached by any definition error, so a row that expected a value fails here and
            // prints the reason.
            EXPECT_TRUE(c.Expected.Fails) << error.what();
            const std::string where =
                onForm ? "line 1, entry 'F' (TForm): " : "line 2, entry 'X' (" + c.Class + "): ";
            // The right side is a std::string, so the characters are compared and not two
            // pointers. A change to any word of the reader's message shows up here.
            EXPECT_EQ(error.what(),
                      "The window definition of TForm cannot be read: " + where + c.Expected.Text);
            continue;
        }
        // The definition was read although it should have been refused. The row is recorded as
        // failed and skipped, because it has no getter to call.
        if (c.Expected.Fails) {
            ADD_FAILURE() << "no error";
            continue;
        }
        const TComponent* component = onForm ? &form : form.FindComponent("X");
        // Stops the whole test and not just this row, as the next line dereferences the pointer.
        ASSERT_NE(component, nullptr);
        // Reads the value back through the component's own getter, so the check covers the reader
        // and the setter together.
        EXPECT_EQ(c.Get(*component), c.Expected.Text);
    }
}

} // namespace
