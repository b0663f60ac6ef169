#include "toolkit/forms/MessageForm.h"

#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"

#include <algorithm>
#include <cmath>

namespace {

// The room around and between the parts of the box.
constexpr int Margin = 16;
constexpr int IconSize = 32;
// The text wraps at this width and stands beside the icon, its first line level with the
// icon's middle.
constexpr int TextWidth = 360;
constexpr int TextDrop = 8;
// Where the text's box starts; it then fits itself to the text.
constexpr int FirstTextHeight = 16;
constexpr int ButtonWidth = 88;
constexpr int ButtonHeight = 26;
constexpr const char* FontName = "MS Sans Serif";
constexpr int FontHeight = 13;

constexpr TColor SignRed = RGB(200, 30, 30);
// The cross of the sign: how far from each diagonal its strokes reach (half their width), and
// how far out from the centre, as a part of the radius.
constexpr double CrossHalfWidth = 1.6;
constexpr double CrossReach = 0.42;

// The error sign: a red disc with a white cross, drawn with coverage at its rim.
class TErrorIcon final : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

    void Paint(TCanvas& canvas) override {
        const double radius = Width() / 2.0;
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                double dx = x + 0.5 - radius;
                double dy = y + 0.5 - radius;
                double edge = radius - std::sqrt(dx * dx + dy * dy);
                if (edge <= -0.5) {
                    continue;
                }
                auto coverage = static_cast<std::uint8_t>(std::clamp(edge + 0.5, 0.0, 1.0) * 255);
                canvas.BlendPixel(x, y, SignRed, coverage);
                // The cross: both diagonals, 3 pixels wide at the ordinary scale, inside the
                // inner half of the disc.
                double diagonal = std::min(std::abs(dx - dy), std::abs(dx + dy)) / std::sqrt(2.0);
                if (diagonal < CrossHalfWidth * ScaleFactor() &&
                    std::abs(dx) < radius * CrossReach && std::abs(dy) < radius * CrossReach) {
                    canvas.SetPixel(x, y, clWhite);
                }
            }
        }
    }
};

} // namespace

TMessageForm::TMessageForm(TComponent* owner, const std::string& caption, const std::string& text)
    : TForm(owner) {
    SetCaption(caption);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetColor(clWhite);

    FIcon = new TErrorIcon(this);
    FIcon->SetParent(this);

    FText = new TLabel(this);
    FText->Font.SetName(FontName);
    FText->Font.SetHeight(FontHeight);
    FText->SetTransparent(true);
    FText->SetWordWrap(true);
    // Fitted once it has its place and wrap width (Arrange).
    FText->SetAutoSize(false);
    FText->SetCaption(text);
    FText->SetParent(this);

    FOkButton = new TButton(this);
    FOkButton->SetCaption("OK");
    FOkButton->Font.SetName(FontName);
    FOkButton->Font.SetHeight(FontHeight);
    FOkButton->OnClick = [this](TObject*) { Close(); };
    FOkButton->SetParent(this);

    Arrange();
}

void TMessageForm::ChangeScale(int m, int d) {
    TForm::ChangeScale(m, d);
    Arrange();
}

void TMessageForm::Arrange() {
    const int s = ScaleFactor();
    FIcon->SetBounds(Margin * s, Margin * s, IconSize * s, IconSize * s);
    // The text fits itself to its lines, wrapped at the width given here.
    FText->SetAutoSize(false);
    FText->SetBounds((Margin * 2 + IconSize) * s, (Margin + TextDrop) * s, TextWidth * s,
                     FirstTextHeight * s);
    FText->SetAutoSize(true);

    int width =
        std::max(FText->Left() + FText->Width() + Margin * s, (ButtonWidth + 2 * Margin) * s);
    int buttonTop =
        std::max(FIcon->Top() + FIcon->Height(), FText->Top() + FText->Height()) + Margin * s;
    FOkButton->SetBounds(width - (Margin + ButtonWidth) * s, buttonTop, ButtonWidth * s,
                         ButtonHeight * s);
    SetClientWidth(width);
    SetClientHeight(buttonTop + (ButtonHeight + Margin) * s);
}
