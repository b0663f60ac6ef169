/*
 * Holds the tables that tie the names in a window definition to setter calls on live components.
 * Each class table is a function-local static, built on the first call, and may extend another
 * through Base. DefinitionReader.cpp gets a nested entry's table from FindComponentClass and the
 * root's from FormClass, then looks up attributes as properties and some nested entries as data
 * properties. The reader passed with a property turns its text into a value, so the bounds and the
 * allowed names are chosen here.
 */
#include "toolkit/forms/ComponentClasses.h"

#include "toolkit/forms/Form.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/GroupBox.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Shape.h"
#include "toolkit/widgets/SpeedButton.h"
#include "toolkit/widgets/XPManifest.h"

#include <string>
#include <vector>

namespace {

// The names of each enumeration a definition may set, in the order its errors list them.
constexpr TValueName<TCursor> CursorNames[] = {
    {"crDefault", crDefault}, {"crArrow", crArrow}, {"crHandPoint", crHandPoint}};
constexpr TValueName<TAlignment> AlignmentNames[] = {
    {"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};
constexpr TValueName<TTextLayout> LayoutNames[] = {
    {"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}};
constexpr TValueName<TShapeType> ShapeNames[] = {{"stRectangle", stRectangle},
                                                 {"stSquare", stSquare},
                                                 {"stRoundRect", stRoundRect},
                                                 {"stRoundSquare", stRoundSquare}};
constexpr TValueName<TPenStyle> PenStyleNames[] = {{"psSolid", psSolid}, {"psClear", psClear}};
constexpr TValueName<TBrushStyle> BrushStyleNames[] = {{"bsSolid", bsSolid}, {"bsClear", bsClear}};
// TForm::CreateHandle turns bsToolWindow into a tool window's frame and gives any other style the
// dialog frame.
constexpr TValueName<TFormBorderStyle> BorderStyleNames[] = {{"bsDialog", bsDialog},
                                                             {"bsToolWindow", bsToolWindow}};
constexpr TValueName<TFormStyle> FormStyleNames[] = {{"fsNormal", fsNormal},
                                                     {"fsStayOnTop", fsStayOnTop}};
// With poScreenCenter, CreateHandle asks for a centred window but still passes Left and Top along.
constexpr TValueName<TPosition> PositionNames[] = {{"poDesigned", poDesigned},
                                                   {"poScreenCenter", poScreenCenter}};

// A control's place in its parent, or the frame's on the screen.
TValueReader<int> Position() {
    // The lower bound is negative, so a control may start left of or above its parent's corner.
    return PixelsFrom(MinPosition, MaxPosition, "a position");
}

// A size or a line width; what names it in the error ("a width").
TValueReader<int> Size(const std::string& what) {
    // Zero is the lower bound, so a negative width or height is refused while the definition is
    // read and doesn't reach the setter.
    return PixelsFrom(0, MaxPixelSize, what);
}

// What every control offers: its box, caption, state, pointer, font and mouse events.
const TComponentClass& ControlClass() {
    // The table has no Create and is missing from Classes(), so an entry cannot name TControl
    // itself; it serves only as a base. Being static, it keeps its address, which the tables built
    // on it store.
    static const TComponentClass cls{
        .Name = "TControl",
        .Properties =
            {
                Prop("Left", &TControl::SetLeft, Position()),
                Prop("Top", &TControl::SetTop, Position()),
                Prop("Width", &TControl::SetWidth, Size("a width")),
                Prop("Height", &TControl::SetHeight, Size("a height")),
                Prop("Caption", &TControl::SetCaption, ReadText),
                Prop("Visible", &TControl::SetVisible, ReadBoolean),
                Prop("Enabled", &TControl::SetEnabled, ReadBoolean),
                Prop("Color", &TControl::SetColor, ReadColor),
                Prop("Cursor", &TControl::SetCursor, OneOf(CursorNames)),
                Prop("Font.Name", &TControl::Font, &TFont::SetName, ReadText),
                Prop("Font.Height", &TControl::Font, &TFont::SetHeight,
                     PixelsFrom(MinFontHeight, MaxFontHeight, "a character height")),
                Prop("Font.Color", &TControl::Font, &TFont::SetColor, ReadColor),
                Event("OnClick", &TControl::OnClick),
                Event("OnMouseDown", &TControl::OnMouseDown),
                Event("OnMouseUp", &TControl::OnMouseUp),
            },
    };
    return cls;
}

// What a control that holds children adds: its place in the tab order.
const TComponentClass& WinControlClass() {
    // Calling ControlClass() in the initializer builds the base table first, whichever class is
    // asked for first. Like its base, this table has no Create and cannot be named by an entry.
    static const TComponentClass cls{
        .Name = "TWinControl",
        .Base = &ControlClass(),
        .Properties =
            {
                Prop("TabStop", &TWinControl::SetTabStop, ReadBoolean),
                Prop("TabOrder", &TWinControl::SetTabOrder, ReadInteger),
            },
    };
    return cls;
}

const TComponentClass& LabelClass() {
    // The order of the properties here does not decide the order of the setter calls: ReadEntry
    // goes through the attributes as the entry lists them.
    static const TComponentClass cls{
        .Name = "TLabel",
        .Base = &ControlClass(),
        .Create = Construct<TLabel>,
        .Properties =
            {
                Prop("Alignment", &TLabel::SetAlignment, OneOf(AlignmentNames)),
                Prop("Layout", &TLabel::SetLayout, OneOf(LayoutNames)),
                Prop("WordWrap", &TLabel::SetWordWrap, ReadBoolean),
                Prop("Transparent", &TLabel::SetTransparent, ReadBoolean),
                Prop("AutoSize", &TLabel::SetAutoSize, ReadBoolean),
            },
    };
    return cls;
}

const TComponentClass& ShapeClass() {
    // A dotted name such as "Pen.Color" is one attribute name, looked up whole. The extra member
    // given to Prop leads from the shape to its pen or brush, whose setter then takes the value.
    static const TComponentClass cls{
        .Name = "TShape",
        .Base = &ControlClass(),
        .Create = Construct<TShape>,
        .Properties =
            {
                Prop("Shape", &TShape::SetShape, OneOf(ShapeNames)),
                Prop("Pen.Color", &TShape::Pen, &TPen::SetColor, ReadColor),
                Prop("Pen.Width", &TShape::Pen, &TPen::SetWidth, Size("a line width")),
                Prop("Pen.Style", &TShape::Pen, &TPen::SetStyle, OneOf(PenStyleNames)),
                Prop("Brush.Color", &TShape::Brush, &TBrush::SetColor, ReadColor),
                Prop("Brush.Style", &TShape::Brush, &TBrush::SetStyle, OneOf(BrushStyleNames)),
            },
    };
    return cls;
}

// The picture an image shows in a window drawn at factor: "Picture2x" and so on, one for each
// factor above 1.
static_assert(MaxScaleFactor == 4, "ImageClass names a picture for each factor from 2 up");
// Builds the data property for one factor: 3 gives the name "Picture3x" and a setter that stores
// the picture under 3. The lambda holds factor by value, since it is called long after this
// function has returned.
TDataProperty ScaledPictureProp(int factor) {
    return {"Picture" + std::to_string(factor) + "x",
            [factor](TComponent& component, const std::string& className,
                     std::span<const std::byte> data) {
                // The cast to a reference throws std::bad_cast if the component is no TImage, and
                // ReadDataProperty reports that like any other failure of the setter.
                dynamic_cast<TImage&>(component).SetStoredScaledPicture(factor, className, data);
            }};
}

const TComponentClass& ImageClass() {
    // The pictures are nested entries and the properties are attributes, so AutoSize and
    // Transparent are already set when a picture arrives. A higher MaxScaleFactor needs another
    // ScaledPictureProp in this list as well as a new number in the assertion above.
    static const TComponentClass cls{
        .Name = "TImage",
        .Base = &ControlClass(),
        .Create = Construct<TImage>,
        .Properties =
            {
                Prop("AutoSize", &TImage::SetAutoSize, ReadBoolean),
                Prop("Transparent", &TImage::SetTransparent, ReadBoolean),
            },
        .DataProperties = {DataProp("Picture", &TImage::Picture), ScaledPictureProp(2),
                           ScaledPictureProp(3), ScaledPictureProp(4)},
    };
    return cls;
}

const TComponentClass& SpeedButtonClass() {
    // It builds on the control's table and not on the windowed control's, so TabStop and TabOrder
    // are unknown properties for a speed button.
    static const TComponentClass cls{
        .Name = "TSpeedButton",
        .Base = &ControlClass(),
        .Create = Construct<TSpeedButton>,
        .Properties = {Prop("Flat", &TSpeedButton::SetFlat, ReadBoolean)},
    };
    return cls;
}

// The classes a definition may name; the group box and the button add nothing of their own.
const std::vector<const TComponentClass*>& Classes() {
    // These two are static because the list below keeps their addresses for as long as the program
    // runs.
    static const TComponentClass groupBox{
        .Name = "TGroupBox", .Base = &WinControlClass(), .Create = Construct<TGroupBox>};
    static const TComponentClass button{
        .Name = "TButton", .Base = &WinControlClass(), .Create = Construct<TButton>};
    // With no Base and no properties, the only attribute this entry may carry is Name, which
    // ReadEntry handles without the table.
    static const TComponentClass manifest{.Name = "TXPManifest", .Create = Construct<TXPManifest>};
    // A class can be created from a definition only if it is in this list, so a new table must be
    // added here too. TForm is left out, and a nested TForm entry therefore fails as an unknown
    // class.
    static const std::vector<const TComponentClass*> classes = {
        &LabelClass(), &ShapeClass(),       &ImageClass(), &groupBox,
        &button,       &SpeedButtonClass(), &manifest,
    };
    return classes;
}

// The old creation order, which ran the creation handler from inside the constructor, is not
// offered: a definition may only say it is off.
void RefuseOldCreateOrder(TPropertyTarget& /*target*/, const std::string& text) {
    // False is accepted and changes nothing. The error thrown for True gets its line and entry
    // from ReadEntry, which catches it around the setter.
    if (ReadBoolean(text)) {
        throw EDefinitionError("True is not supported, as the creation handler runs once the form "
                               "is complete; use False");
    }
}

} // namespace

const TComponentClass* FindComponentClass(std::string_view name) {
    for (const TComponentClass* cls : Classes()) {
        // The match is exact, upper and lower case included.
        if (cls->Name == name) {
            return cls;
        }
    }
    // ReadChildren turns null into an error that names the unknown class.
    return nullptr;
}

// A form has no siblings to take turns with in a tab order, so it builds on the control's
// properties rather than the windowed control's.
const TComponentClass& FormClass() {
    // There is no Create, because the form already exists when its definition is read:
    // TReader::Read applies this table to the form it was given.
    static const TComponentClass cls{
        .Name = "TForm",
        .Base = &ControlClass(),
        .Properties =
            {
                Prop("ClientWidth", &TForm::SetClientWidth, Size("a width")),
                Prop("ClientHeight", &TForm::SetClientHeight, Size("a height")),
                Prop("BorderStyle", &TForm::SetBorderStyle, OneOf(BorderStyleNames)),
                Prop("FormStyle", &TForm::SetFormStyle, OneOf(FormStyleNames)),
                Prop("Position", &TForm::SetPosition, OneOf(PositionNames)),
                Prop("DoubleBuffered", &TForm::SetDoubleBuffered, ReadBoolean),
                {"OldCreateOrder", RefuseOldCreateOrder},
                Event("OnCreate", &TForm::OnCreate),
            },
    };
    return cls;
}
