#include "toolkit/forms/ComponentClasses.h"

#include "toolkit/forms/Form.h"
#include "toolkit/forms/FormBindings.h"
#include "toolkit/forms/PropertyValues.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/GroupBox.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Shape.h"
#include "toolkit/widgets/SpeedButton.h"
#include "toolkit/widgets/XPManifest.h"

#include <vector>

namespace {

// Adds a property of class C whose setter takes the component and the text.
template <class C, class Fn>
void Add(TComponentClass& cls, const std::string& name, Fn set) {
    cls.Properties[name] = [set](TPropertyTarget& target, const std::string& value) {
        set(dynamic_cast<C&>(target.Component), value);
    };
}

TAlignment ReadAlignment(const std::string& text) {
    return ReadEnumValue<TAlignment>(text, {{"taLeftJustify", taLeftJustify},
                                            {"taRightJustify", taRightJustify},
                                            {"taCenter", taCenter}});
}

TTextLayout ReadLayout(const std::string& text) {
    return ReadEnumValue<TTextLayout>(
        text, {{"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}});
}

void AddFontProperties(TComponentClass& cls) {
    Add<TControl>(cls, "Font.Name", [](TControl& c, const std::string& v) { c.Font.SetName(v); });
    Add<TControl>(cls, "Font.Height", [](TControl& c, const std::string& v) {
        int height = ReadIntegerValue(v);
        if (height < MinFontHeight || height > MaxFontHeight) {
            throw EDefinitionError("'" + v + "' is not a character height from " +
                                   std::to_string(MinFontHeight) + " to " +
                                   std::to_string(MaxFontHeight) + " pixels");
        }
        c.Font.SetHeight(height);
    });
    Add<TControl>(cls, "Font.Color",
                  [](TControl& c, const std::string& v) { c.Font.SetColor(ReadColorValue(v)); });
}

// The handler of that name bound to the form, or EDefinitionError naming the event.
template <class Binders>
auto BindHandler(const Binders& binders, const std::string& handler, const std::string& event,
                 TForm& form) {
    auto found = binders.find(handler);
    if (found == binders.end()) {
        throw EDefinitionError("unknown handler '" + handler + "' for " + event);
    }
    return found->second(form);
}

void AddEvent(TComponentClass& cls, const std::string& name, TNotifyEvent TControl::*event) {
    cls.Properties[name] = [name, event](TPropertyTarget& target, const std::string& handler) {
        dynamic_cast<TControl&>(target.Component).*event =
            BindHandler(target.Bindings.NotifyHandlers, handler, name, target.Form);
    };
}

void AddMouseEvent(TComponentClass& cls, const std::string& name, TMouseEvent TControl::*event) {
    cls.Properties[name] = [name, event](TPropertyTarget& target, const std::string& handler) {
        dynamic_cast<TControl&>(target.Component).*event =
            BindHandler(target.Bindings.MouseHandlers, handler, name, target.Form);
    };
}

// What every control offers: its box, caption, state, pointer, font and mouse events.
void AddControlProperties(TComponentClass& cls) {
    Add<TControl>(cls, "Left",
                  [](TControl& c, const std::string& v) { c.SetLeft(ReadIntegerValue(v)); });
    Add<TControl>(cls, "Top",
                  [](TControl& c, const std::string& v) { c.SetTop(ReadIntegerValue(v)); });
    Add<TControl>(cls, "Width",
                  [](TControl& c, const std::string& v) { c.SetWidth(ReadIntegerValue(v)); });
    Add<TControl>(cls, "Height",
                  [](TControl& c, const std::string& v) { c.SetHeight(ReadIntegerValue(v)); });
    Add<TControl>(cls, "Caption", [](TControl& c, const std::string& v) { c.SetCaption(v); });
    Add<TControl>(cls, "Visible",
                  [](TControl& c, const std::string& v) { c.SetVisible(ReadBooleanValue(v)); });
    Add<TControl>(cls, "Enabled",
                  [](TControl& c, const std::string& v) { c.SetEnabled(ReadBooleanValue(v)); });
    Add<TControl>(cls, "Color",
                  [](TControl& c, const std::string& v) { c.SetColor(ReadColorValue(v)); });
    Add<TControl>(cls, "Cursor", [](TControl& c, const std::string& v) {
        c.SetCursor(ReadEnumValue<TCursor>(
            v, {{"crDefault", crDefault}, {"crArrow", crArrow}, {"crHandPoint", crHandPoint}}));
    });
    AddFontProperties(cls);
    AddEvent(cls, "OnClick", &TControl::OnClick);
    AddMouseEvent(cls, "OnMouseDown", &TControl::OnMouseDown);
    AddMouseEvent(cls, "OnMouseUp", &TControl::OnMouseUp);
}

void AddWinControlProperties(TComponentClass& cls) {
    AddControlProperties(cls);
    Add<TWinControl>(cls, "TabStop", [](TWinControl& c, const std::string& v) {
        c.SetTabStop(ReadBooleanValue(v));
    });
    Add<TWinControl>(cls, "TabOrder", [](TWinControl& c, const std::string& v) {
        c.SetTabOrder(ReadIntegerValue(v));
    });
}

template <class C>
TComponentClass MakeClass(const std::string& name) {
    TComponentClass cls;
    cls.Name = name;
    cls.Create = [](TComponent* owner) -> TComponent* { return new C(owner); };
    return cls;
}

TComponentClass LabelClass() {
    TComponentClass cls = MakeClass<TLabel>("TLabel");
    AddControlProperties(cls);
    Add<TLabel>(cls, "Alignment",
                [](TLabel& c, const std::string& v) { c.SetAlignment(ReadAlignment(v)); });
    Add<TLabel>(cls, "Layout", [](TLabel& c, const std::string& v) { c.SetLayout(ReadLayout(v)); });
    Add<TLabel>(cls, "WordWrap",
                [](TLabel& c, const std::string& v) { c.SetWordWrap(ReadBooleanValue(v)); });
    Add<TLabel>(cls, "Transparent",
                [](TLabel& c, const std::string& v) { c.SetTransparent(ReadBooleanValue(v)); });
    Add<TLabel>(cls, "AutoSize",
                [](TLabel& c, const std::string& v) { c.SetAutoSize(ReadBooleanValue(v)); });
    return cls;
}

TComponentClass ShapeClass() {
    TComponentClass cls = MakeClass<TShape>("TShape");
    AddControlProperties(cls);
    Add<TShape>(cls, "Shape", [](TShape& c, const std::string& v) {
        c.SetShape(ReadEnumValue<TShapeType>(
            v, {{"stRectangle", stRectangle}, {"stRoundRect", stRoundRect}}));
    });
    Add<TShape>(cls, "Pen.Color",
                [](TShape& c, const std::string& v) { c.Pen.SetColor(ReadColorValue(v)); });
    Add<TShape>(cls, "Pen.Width",
                [](TShape& c, const std::string& v) { c.Pen.SetWidth(ReadIntegerValue(v)); });
    Add<TShape>(cls, "Pen.Style", [](TShape& c, const std::string& v) {
        c.Pen.SetStyle(ReadEnumValue<TPenStyle>(v, {{"psSolid", psSolid}, {"psClear", psClear}}));
    });
    Add<TShape>(cls, "Brush.Color",
                [](TShape& c, const std::string& v) { c.Brush.SetColor(ReadColorValue(v)); });
    Add<TShape>(cls, "Brush.Style", [](TShape& c, const std::string& v) {
        c.Brush.SetStyle(
            ReadEnumValue<TBrushStyle>(v, {{"bsSolid", bsSolid}, {"bsClear", bsClear}}));
    });
    return cls;
}

TComponentClass ImageClass() {
    TComponentClass cls = MakeClass<TImage>("TImage");
    AddControlProperties(cls);
    Add<TImage>(cls, "AutoSize",
                [](TImage& c, const std::string& v) { c.SetAutoSize(ReadBooleanValue(v)); });
    Add<TImage>(cls, "Transparent",
                [](TImage& c, const std::string& v) { c.SetTransparent(ReadBooleanValue(v)); });
    cls.DataProperties["Picture"] = [](TComponent& component, const std::string& className,
                                       std::span<const std::byte> data) {
        dynamic_cast<TImage&>(component).Picture.LoadFromStream(className, data);
    };
    return cls;
}

TComponentClass GroupBoxClass() {
    TComponentClass cls = MakeClass<TGroupBox>("TGroupBox");
    AddWinControlProperties(cls);
    return cls;
}

TComponentClass ButtonClass() {
    TComponentClass cls = MakeClass<TButton>("TButton");
    AddWinControlProperties(cls);
    return cls;
}

TComponentClass SpeedButtonClass() {
    TComponentClass cls = MakeClass<TSpeedButton>("TSpeedButton");
    AddControlProperties(cls);
    Add<TSpeedButton>(
        cls, "Flat", [](TSpeedButton& c, const std::string& v) { c.SetFlat(ReadBooleanValue(v)); });
    return cls;
}

const std::vector<TComponentClass>& Classes() {
    static const std::vector<TComponentClass> classes = {LabelClass(),
                                                         ShapeClass(),
                                                         ImageClass(),
                                                         GroupBoxClass(),
                                                         ButtonClass(),
                                                         SpeedButtonClass(),
                                                         MakeClass<TXPManifest>("TXPManifest")};
    return classes;
}

TComponentClass MakeFormClass() {
    TComponentClass cls;
    cls.Name = "TForm";
    AddControlProperties(cls);
    Add<TForm>(cls, "ClientWidth",
               [](TForm& f, const std::string& v) { f.SetClientWidth(ReadIntegerValue(v)); });
    Add<TForm>(cls, "ClientHeight",
               [](TForm& f, const std::string& v) { f.SetClientHeight(ReadIntegerValue(v)); });
    Add<TForm>(cls, "BorderStyle", [](TForm& f, const std::string& v) {
        f.SetBorderStyle(ReadEnumValue<TFormBorderStyle>(
            v, {{"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}}));
    });
    Add<TForm>(cls, "FormStyle", [](TForm& f, const std::string& v) {
        f.SetFormStyle(
            ReadEnumValue<TFormStyle>(v, {{"fsNormal", fsNormal}, {"fsStayOnTop", fsStayOnTop}}));
    });
    Add<TForm>(cls, "Position", [](TForm& f, const std::string& v) {
        f.SetPosition(ReadEnumValue<TPosition>(
            v, {{"poDesigned", poDesigned}, {"poScreenCenter", poScreenCenter}}));
    });
    Add<TForm>(cls, "DoubleBuffered",
               [](TForm& f, const std::string& v) { f.SetDoubleBuffered(ReadBooleanValue(v)); });
    // The creation handler always runs once construction is complete; the old order, which ran it
    // from inside the constructor, is not offered.
    Add<TForm>(cls, "OldCreateOrder", [](TForm&, const std::string& v) {
        if (ReadBooleanValue(v)) {
            throw EDefinitionError("OldCreateOrder True is not supported; use False");
        }
    });
    cls.Properties["OnCreate"] = [](TPropertyTarget& target, const std::string& handler) {
        dynamic_cast<TForm&>(target.Component).OnCreate =
            BindHandler(target.Bindings.NotifyHandlers, handler, "OnCreate", target.Form);
    };
    return cls;
}

} // namespace

const TComponentClass* FindComponentClass(std::string_view name) {
    for (const TComponentClass& cls : Classes()) {
        if (cls.Name == name) {
            return &cls;
        }
    }
    return nullptr;
}

const TComponentClass& FormClass() {
    static const TComponentClass form = MakeFormClass();
    return form;
}
