// Paints a scene of the widgets (cells, legend, heading, the group box with both buttons in
// both looks and in their states) into a PNG, for looking at by eye:
//   widgets_scene OUT.png

#include "tests/support/CellGeometry.h"
#include "tests/support/ImageFiles.h"
#include "tests/toolkit/widgets/WidgetHost.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/GroupBox.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Shape.h"
#include "toolkit/widgets/SpeedButton.h"

#include <exception>
#include <iostream>
#include <vector>

namespace {

// The label comes back still between BeginLoading and Loaded, so the caller can set further
// properties first and has to call Loaded itself; the host it is constructed with owns it.
TLabel* AddLabel(TWidgetHost& host, const TRect& box, const char* caption, int height) {
    auto* label = new TLabel(&host);
    label->BeginLoading();
    label->SetBounds(box.Left, box.Top, box.Width(), box.Height());
    // The height alone picks the face: the cell numbers pass 32, the heading and the legend 24.
    label->Font.SetName(height == 32 ? "MS Sans Serif" : "Arial Unicode MS");
    label->Font.SetHeight(height);
    label->SetTransparent(true);
    label->SetCaption(caption);
    label->SetParent(&host);
    return label;
}

TShape* AddShape(TWidgetHost& host, const TRect& box) {
    auto* shape = new TShape(&host);
    shape->SetBounds(box.Left, box.Top, box.Width(), box.Height());
    shape->SetParent(&host);
    return shape;
}

// The heading, five cells (open, marked right, marked wrong, a too-wide number) and the legend.
TPixelBuffer CellScene() {
    TWidgetHost host(534, 200, clWhite);
    TLabel* heading = AddLabel(host, Bounds(10, 10, 352, 66),
                               "Выбираем щелчком все числа, которые делятся "
                               "нацело на 2",
                               24);
    heading->SetWordWrap(true);
    heading->Loaded();
    const char* numbers[] = {"12", "7", "900", "0", "123456"};
    for (int k = 0; k < 5; ++k) {
        // CellPlace counts cells from 1, so k = 0 to 4 fills cells 1 to 5.
        const TCellPlace place = CellPlace(k + 1);
        const TRect box = Bounds(place.Left, place.Top, place.Width, place.Height);
        TLabel* label = AddLabel(host, box, numbers[k], 32);
        label->SetAlignment(taCenter);
        label->SetAutoSize(false);
        label->Loaded();
        TShape* shape = AddShape(host, box);
        shape->SetShape(stRoundRect);
        shape->Pen.SetColor(clGray);
        shape->Brush.SetStyle(bsClear);
        // The shape joined the host after its label, so a filled one has to go to the back or it
        // would cover the number. 7 is odd and gets the pink of a wrong mark, 900 is even and gets
        // the green of a right one, the same colours as in the legend.
        if (k == 1 || k == 2) {
            shape->SendToBack();
            shape->Brush.SetColor(k == 1 ? RGB(255, 220, 220) : RGB(220, 255, 220));
        }
    }
    AddLabel(host, Bounds(426, 100, 65, 33), "верно", 24)->Loaded();
    AddLabel(host, Bounds(426, 124, 91, 33), "неверно", 24)->Loaded();
    // Each swatch ends 6 pixels left of its caption (400 + 20 against 426) and starts 14 below the
    // caption's top, so a caption and its swatch have to move together.
    AddShape(host, Bounds(400, 114, 20, 10))->Brush.SetColor(RGB(220, 255, 220));
    AddShape(host, Bounds(400, 138, 20, 10))->Brush.SetColor(RGB(255, 220, 220));
    return host.PaintFromScratch();
}

enum class TButtonsShown { Idle, Focused, HoverPush, PressPush, HoverSpeed, PressSpeed };

// The group box "задание" with its two buttons, as in the window, in one state.
TPixelBuffer GroupScene(TLook look, TButtonsShown shown) {
    // Every call builds its own window, so no focus, hover or press carries over from one state to
    // the next. The width has to match the 534 of the sheet in Stack.
    TWidgetHost host(534, 75, clWhite);
    host.SetLook(look);
    auto* box = new TGroupBox(&host);
    box->SetBounds(10, 5, 510, 65);
    box->SetColor(clWhite);
    box->SetCaption("задание");
    box->Font.SetName("MS Sans Serif");
    box->Font.SetHeight(16);
    box->SetParent(&host);
    auto* speed = new TSpeedButton(&host);
    speed->SetBounds(380, 20, 120, 30);
    speed->SetCaption("выход");
    speed->Font.SetName("MS Sans Serif");
    speed->Font.SetHeight(24);
    speed->SetParent(box);
    auto* push = new TButton(&host);
    push->SetBounds(112, 20, 138, 30);
    push->SetCaption("повторить");
    push->Font.SetName("MS Sans Serif");
    push->Font.SetHeight(24);
    push->SetParent(box);

    // Input is delivered in window coordinates, so each sum is the box's origin, the button's
    // origin in the box and an offset inside the button: 10 + 112 + 60 = 182 and 5 + 20 + 15 = 40
    // for onPush. Moving the box or a button means changing these too.
    TPoint onPush{10 + 112 + 60, 5 + 20 + 15};
    TPoint onSpeed{10 + 380 + 60, 5 + 20 + 15};
    switch (shown) {
    case TButtonsShown::Idle:
        break;
    case TButtonsShown::Focused:
        push->SetFocus();
        break;
    case TButtonsShown::HoverPush:
        host.DeliverMouseMove(onPush, {});
        break;
    case TButtonsShown::PressPush:
        // The pointer arrives before the press, as with a real mouse, and no release follows, so
        // the picture is taken with the button held down.
        host.DeliverMouseMove(onPush, {});
        host.DeliverMouseDown(onPush, mbLeft, {}, 0);
        break;
    case TButtonsShown::HoverSpeed:
        host.DeliverMouseMove(onSpeed, {});
        break;
    case TButtonsShown::PressSpeed:
        host.DeliverMouseMove(onSpeed, {});
        host.DeliverMouseDown(onSpeed, mbLeft, {}, 0);
        break;
    }
    return host.PaintFromScratch();
}

// The images one above the other, with a grey rule between them.
TPixelBuffer Stack(const std::vector<TPixelBuffer>& parts) {
    // The 2 extra rows per part are the rule, which also follows the last part: one cell scene and
    // twelve group scenes give 202 + 12 * 77 = 1126 rows.
    int height = 0;
    for (const TPixelBuffer& part : parts) {
        height += part.Height() + 2;
    }
    // The sheet starts out all grey and the copying skips 2 rows after each part, which is what
    // leaves the rule visible.
    TPixelBuffer sheet(534, height, 0xFF808080U);
    int top = 0;
    for (const TPixelBuffer& part : parts) {
        for (int y = 0; y < part.Height(); ++y) {
            for (int x = 0; x < part.Width(); ++x) {
                sheet.Set(x, top + y, part.At(x, y));
            }
        }
        top += part.Height() + 2;
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: widgets_scene OUT.png\n";
        return 2;
    }
    try {
        std::vector<TPixelBuffer> parts{CellScene()};
        // The six Classic states come first, then the six Themed ones in the same order, so a
        // state and its counterpart are 6 * 77 = 462 rows apart.
        for (TLook look : {TLook::Classic, TLook::Themed}) {
            for (TButtonsShown shown :
                 {TButtonsShown::Idle, TButtonsShown::Focused, TButtonsShown::HoverPush,
                  TButtonsShown::PressPush, TButtonsShown::HoverSpeed, TButtonsShown::PressSpeed}) {
                parts.push_back(GroupScene(look, shown));
            }
        }
        // The file is written only once every scene is painted, so an exception while painting
        // leaves an earlier picture as it was.
        SavePNG(Stack(parts), argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "widgets_scene: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
