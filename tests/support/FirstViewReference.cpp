#include "tests/support/FirstViewReference.h"

#include "toolkit/text/FontFace.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

constexpr TColor White = RGB(255, 255, 255);
constexpr TColor Ink = RGB(0, 0, 0);
constexpr TColor CellOutline = RGB(128, 128, 128);
constexpr TColor SwatchOutline = RGB(0, 0, 0);
constexpr TColor CorrectFill = RGB(220, 255, 220);
constexpr TColor WrongFill = RGB(255, 220, 220);

// The visual style: a light frame around the group, grey-bordered buttons on a grey face, the
// corner pixels of both frames covered only in part.
constexpr TColor ThemedGroupFrame = RGB(220, 220, 220);
constexpr TColor ThemedButtonFace = RGB(225, 225, 225);
constexpr TColor ThemedButtonBorder = RGB(173, 173, 173);
constexpr std::uint8_t ThemedCornerCoverage = 96;

// The classic 3-D look: an etched frame, raised buttons with two bevels.
constexpr TColor ClassicFace = RGB(240, 240, 240);
constexpr TColor ClassicHighlight = RGB(255, 255, 255);
constexpr TColor ClassicLight = RGB(227, 227, 227);
constexpr TColor ClassicShadow = RGB(160, 160, 160);
constexpr TColor ClassicDarkShadow = RGB(105, 105, 105);

struct TFace {
    const char* Family;
    int Height;
};
constexpr TFace HeadingFace{"Arial Unicode MS", 24};
constexpr TFace NumberFace{"MS Sans Serif", 32};
constexpr TFace LegendFace{"Arial Unicode MS", 24};
constexpr TFace GroupFace{"MS Sans Serif", 16};
constexpr TFace ButtonFace{"MS Sans Serif", 24};

// The heading wraps at its box's width, 352, between these two lines.
constexpr std::array<std::string_view, 2> HeadingLines = {"Выбираем щелчком все числа,",
                                                          "которые делятся нацело на 2"};

const TFontFace& Find(const TFace& face) {
    return TFontFace::Find(face.Family, face.Height);
}

int Advance(const TFace& face, std::string_view text) {
    return Find(face).TextWidth(text);
}

int LineHeight(const TFace& face) {
    return Find(face).LineHeight();
}

// A line whose top edge is at lineTop: its baseline hangs one ascent below.
TTextRun Line(const TFace& face, int penX, int lineTop, std::string_view text) {
    return {face.Family, face.Height, penX, lineTop + Find(face).Ascent(), std::string(text)};
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A 1-pixel outline along the edges of box, whose four corners follow corner (its top-left
// quadrant, mirrored for the others): '#' a pixel of the outline, 'b' one only partly covered by
// it, anything else a pixel the outline leaves alone. The straight edges run between the corners.
void AddOutline(TViewFacts& facts, const std::string& what, const TRect& box, TColor color,
                const std::vector<std::string_view>& corner) {
    const int size = static_cast<int>(corner.size());
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            char mark = corner[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            if (mark != '#' && mark != 'b') {
                continue;
            }
            for (TPoint p :
                 {TPoint{box.Left + col, box.Top + row}, TPoint{box.Right - 1 - col, box.Top + row},
                  TPoint{box.Left + col, box.Bottom - 1 - row},
                  TPoint{box.Right - 1 - col, box.Bottom - 1 - row}}) {
                TRect pixel = Bounds(p.X, p.Y, 1, 1);
                facts.push_back(
                    mark == '#' ? FillFact(what + ": corner", pixel, color)
                                : BlendFact(what + ": corner", pixel, color, ThemedCornerCoverage));
            }
        }
    }
    facts.push_back(FillFact(what + ": top edge",
                             {box.Left + size, box.Top, box.Right - size, box.Top + 1}, color));
    facts.push_back(FillFact(what + ": bottom edge",
                             {box.Left + size, box.Bottom - 1, box.Right - size, box.Bottom},
                             color));
    facts.push_back(FillFact(what + ": left edge",
                             {box.Left, box.Top + size, box.Left + 1, box.Bottom - size}, color));
    facts.push_back(FillFact(what + ": right edge",
                             {box.Right - 1, box.Top + size, box.Right, box.Bottom - size}, color));
}

// A plain rectangle's outline: its corner pixels belong to it.
void AddRectangleOutline(TViewFacts& facts, const std::string& what, const TRect& box,
                         TColor color) {
    AddOutline(facts, what, box, color, {"#"});
}

// The visual style's frames: slightly rounded, the corner pixel only partly covered.
void AddThemedFrame(TViewFacts& facts, const std::string& what, const TRect& box, TColor color) {
    AddOutline(facts, what, box, color, {"b"});
}

// A classic bevel: top and left in one colour, bottom and right in the other, which owns the
// two corners where they meet.
void AddBevel(TViewFacts& facts, const std::string& what, const TRect& r, TColor topLeft,
              TColor bottomRight) {
    facts.push_back(FillFact(what + ": top", {r.Left, r.Top, r.Right - 1, r.Top + 1}, topLeft));
    facts.push_back(FillFact(what + ": left", {r.Left, r.Top, r.Left + 1, r.Bottom - 1}, topLeft));
    facts.push_back(
        FillFact(what + ": bottom", {r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight));
    facts.push_back(
        FillFact(what + ": right", {r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight));
}

void AddHeading(TViewFacts& facts) {
    const int lineHeight = LineHeight(HeadingFace);
    int width = 0;
    for (std::string_view line : HeadingLines) {
        width = std::max(width, Advance(HeadingFace, line));
    }
    // Auto-size: the box takes the wrapped text's size, keeping its left and top.
    const TRect box = Bounds(10, 10, width, lineHeight * static_cast<int>(HeadingLines.size()));
    for (std::size_t i = 0; i < HeadingLines.size(); ++i) {
        const int top = box.Top + static_cast<int>(i) * lineHeight;
        facts.push_back(
            TextFact("heading line " + std::to_string(i + 1) + " " + Quoted(HeadingLines[i]),
                     {box.Left, top, box.Right, top + lineHeight},
                     Line(HeadingFace, box.Left, top, HeadingLines[i]), Ink));
    }
}

// The picture is not described pixel for pixel: its box, where it lies, and a few pixels that
// tell it is the owl at its own size from the box's top-left corner. Its figure reaches the
// box's left and bottom edges, so the white around the box pins those two.
void AddOwl(TViewFacts& facts) {
    facts.push_back(UnknownFact("the owl", Bounds(456, 40, 67, 78)));
    struct TOwlPixel {
        const char* What;
        TPoint Where;
        TColor Color;
    };
    const TOwlPixel pixels[] = {
        {"the owl's transparent top-left corner", {456, 40}, White},
        {"the owl's transparent top-right corner", {522, 40}, White},
        {"the owl's left ear tip", {465, 42}, RGB(0x4A, 0x32, 0x21)},
        {"the owl's right ear tip", {504, 42}, RGB(0x4A, 0x32, 0x21)},
        {"the owl's wing at the box's left edge", {456, 90}, RGB(0x3E, 0x24, 0x12)},
        {"the owl's raised thumb, its rightmost part", {519, 71}, RGB(0x9F, 0x92, 0x89)},
        {"the owl's feet on the box's bottom edge", {477, 117}, RGB(0x6E, 0x5B, 0x4D)},
        {"the owl's left eye", {471, 59}, RGB(0xFF, 0xD4, 0x00)},
        {"the owl's left pupil", {475, 65}, RGB(0x1C, 0x12, 0x0A)},
    };
    for (const TOwlPixel& pixel : pixels) {
        facts.push_back(
            FillFact(pixel.What, Bounds(pixel.Where.X, pixel.Where.Y, 1, 1), pixel.Color));
    }
}

// A legend caption: an auto-size label, left-aligned and hung from its top.
void AddLegendCaption(TViewFacts& facts, const std::string& name, int top,
                      std::string_view caption) {
    const TRect box = Bounds(426, top, Advance(LegendFace, caption), LineHeight(LegendFace));
    facts.push_back(TextFact(name + " " + Quoted(caption), box,
                             Line(LegendFace, box.Left, box.Top, caption), Ink));
}

void AddSwatch(TViewFacts& facts, const std::string& name, int top, TColor fill) {
    const TRect box = Bounds(400, top, 20, 10);
    facts.push_back(FillFact(name + ": fill", box.Inflate(-1, -1), fill));
    AddRectangleOutline(facts, name + ": outline", box, SwatchOutline);
}

void AddGroupBox(TViewFacts& facts, TLook look) {
    const TRect box = Bounds(10, 320, 510, 65);
    const std::string_view caption = "задание";
    const int captionHeight = LineHeight(GroupFace);
    facts.push_back(FillFact("group box: its own white", box, White));
    // The frame's top edge runs at half the caption's height.
    const TRect frame{box.Left, box.Top + captionHeight / 2, box.Right, box.Bottom};
    if (look == TLook::Themed) {
        AddThemedFrame(facts, "group box frame", frame, ThemedGroupFrame);
    } else {
        // Etched: a light line one pixel inside and below a dark one.
        AddRectangleOutline(facts, "group box frame, light line",
                            {frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom},
                            ClassicHighlight);
        AddRectangleOutline(facts, "group box frame, dark line",
                            {frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1},
                            ClassicShadow);
    }
    const TRect captionBox =
        Bounds(box.Left + 8, box.Top, Advance(GroupFace, caption), captionHeight);
    facts.push_back(
        FillFact("group box: the frame broken under its caption", captionBox.Inflate(2, 0), White));
    facts.push_back(TextFact("group box caption " + Quoted(caption), captionBox,
                             Line(GroupFace, captionBox.Left, captionBox.Top, caption), Ink));
}

// A button in its normal state, not hot, not pressed, without the focus, its caption centred
// both ways.
void AddButton(TViewFacts& facts, const std::string& name, const TRect& box,
               std::string_view caption, TLook look) {
    if (look == TLook::Themed) {
        facts.push_back(FillFact(name + ": face", box.Inflate(-1, -1), ThemedButtonFace));
        AddThemedFrame(facts, name + ": border", box, ThemedButtonBorder);
    } else {
        facts.push_back(FillFact(name + ": face", box, ClassicFace));
        AddBevel(facts, name + ": outer bevel", box, ClassicHighlight, ClassicDarkShadow);
        AddBevel(facts, name + ": inner bevel", box.Inflate(-1, -1), ClassicLight, ClassicShadow);
    }
    const int penX = box.Left + (box.Width() - Advance(ButtonFace, caption)) / 2;
    const int top = box.Top + (box.Height() - LineHeight(ButtonFace)) / 2;
    facts.push_back(TextFact(name + " caption " + Quoted(caption), box,
                             Line(ButtonFace, penX, top, caption), Ink));
}

} // namespace

TRect CellBox(int k) {
    const TCellPlace place = CellPlace(k);
    return Bounds(place.Left, place.Top, place.Width, place.Height);
}

TRect RepeatButtonBox() {
    return Bounds(122, 340, 138, 30);
}

TRect ExitButtonBox() {
    return Bounds(390, 340, 120, 30);
}

namespace {

// The fill of a marked cell: the verdict on its number, which the last digit decides.
TColor MarkFill(const std::string& number) {
    return (number.back() - '0') % 2 == 0 ? CorrectFill : WrongFill;
}

// Cell k's facts with its digits moved by nudge from where they belong, for telling how far off
// a cell's digits stand; with a fill, those of a marked cell filled so, whatever its number.
TViewFacts NudgedCellFacts(int k, const std::string& number, TPoint nudge,
                           std::optional<TColor> fill = std::nullopt) {
    const TRect box = CellBox(k);
    const std::string cell = "cell " + std::to_string(k);
    const int advance = Advance(NumberFace, number);
    if (advance > box.Width()) {
        throw std::invalid_argument("the number " + Quoted(number) + " is wider than a cell");
    }
    // The label paints only its digits, centred from the top. Open, it lies beneath the shape,
    // so the digits are over the window's white and the outline over the digits; marked, the
    // shape went beneath it, filled, and the digits lie over the fill and the outline.
    TViewFacts facts = {FillFact(cell + ": the window's white beneath", box, White)};
    const TViewFact digits =
        TextFact(cell + " number " + Quoted(number), box,
                 Line(NumberFace, box.Left + (box.Width() - advance) / 2 + nudge.X,
                      box.Top + nudge.Y, number),
                 Ink);
    if (fill) {
        facts.push_back(FillFact(cell + ": the fill of a marked cell", box.Inflate(-1, -1), *fill));
    } else {
        facts.push_back(digits);
    }
    // A 60 by 37 figure has corners on an ellipse 37 div 4 = 9 pixels across.
    AddOutline(facts, cell + " outline", box, CellOutline, {"  #", " # ", "#  "});
    for (TPoint corner :
         {TPoint{box.Left, box.Top}, TPoint{box.Right - 1, box.Top},
          TPoint{box.Left, box.Bottom - 1}, TPoint{box.Right - 1, box.Bottom - 1}}) {
        const int dx = corner.X == box.Left ? 1 : -1;
        const int dy = corner.Y == box.Top ? 1 : -1;
        for (TPoint p :
             {corner, TPoint{corner.X + dx, corner.Y}, TPoint{corner.X, corner.Y + dy}}) {
            facts.push_back(
                FillFact(cell + " corner outside the outline", Bounds(p.X, p.Y, 1, 1), White));
        }
    }
    if (fill) {
        facts.push_back(digits);
    }
    return facts;
}

std::optional<TColor> FillIn(TCellState state, const std::string& number) {
    return state == TCellState::Marked ? std::optional(MarkFill(number)) : std::nullopt;
}

} // namespace

TViewFacts CellFacts(int k, const std::string& number, TCellState state) {
    return NudgedCellFacts(k, number, {0, 0}, FillIn(state, number));
}

TViewFacts FirstViewFacts(const TCellNumbers& numbers, TLook look, const TCellStates& states) {
    TViewFacts facts;
    facts.push_back(
        FillFact("the window's white", Bounds(0, 0, FirstViewWidth, FirstViewHeight), White));
    AddHeading(facts);
    AddOwl(facts);
    for (int k = 1; k <= CellGridCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        TViewFacts cell = CellFacts(k, numbers[i], states[i]);
        facts.insert(facts.end(), cell.begin(), cell.end());
    }
    AddLegendCaption(facts, "legend caption", 242, "верно");
    AddLegendCaption(facts, "legend caption", 266, "неверно");
    AddSwatch(facts, "swatch beside \"верно\"", 256, CorrectFill);
    AddSwatch(facts, "swatch beside \"неверно\"", 280, WrongFill);
    AddGroupBox(facts, look);
    AddButton(facts, "button", ExitButtonBox(), "выход", look);
    AddButton(facts, "button", RepeatButtonBox(), "повторить", look);
    return facts;
}

namespace {

struct TReading {
    std::string Number;
    TCellState State = TCellState::Open;
    long long Differing = 0;
};

long long Differing(const TPixelBuffer& picture, int k, const std::string& number,
                    TPoint nudge = {0, 0}, std::optional<TColor> fill = std::nullopt) {
    return CountMismatches(picture, LayDown(NudgedCellFacts(k, number, nudge, fill), CellBox(k)));
}

// The number of 1 to 900, open or (where marks are allowed) marked, whose facts the cell keeps
// with the fewest differing pixels; the first that keeps them all ends the search.
TReading ReadCell(const TPixelBuffer& picture, int k, TMarks marks) {
    std::vector<TCellState> states = {TCellState::Open};
    if (marks == TMarks::Allowed) {
        states.push_back(TCellState::Marked);
    }
    TReading best{"", TCellState::Open, -1};
    for (int n = 1; n <= 900; ++n) {
        std::string number = std::to_string(n);
        for (TCellState state : states) {
            long long differing = Differing(picture, k, number, {0, 0}, FillIn(state, number));
            if (best.Differing < 0 || differing < best.Differing) {
                best = {number, state, differing};
            }
            if (differing == 0) {
                return best;
            }
        }
    }
    return best;
}

// What a cell that shows no number where it belongs shows instead: a marked number in the fill of
// the other verdict, a number of the drill a pixel or two off its place, or nothing of the kind.
std::string TellMisplacedCell(const TPixelBuffer& picture, int k, const TReading& nearest,
                              TMarks marks) {
    const std::string cell = "cell " + std::to_string(k);
    if (marks == TMarks::Allowed) {
        for (int n = 1; n <= 900; ++n) {
            std::string number = std::to_string(n);
            TColor other = MarkFill(number) == CorrectFill ? WrongFill : CorrectFill;
            if (Differing(picture, k, number, {0, 0}, other) == 0) {
                return cell + " shows " + Quoted(number) + " filled as if it were " +
                       (other == CorrectFill ? "even" : "odd");
            }
        }
    }
    struct TNudge {
        TPoint By;
        const char* Direction;
    };
    const TNudge nudges[] = {{{-1, 0}, "left"}, {{1, 0}, "right"}, {{0, -1}, "up"},
                             {{0, 1}, "down"},  {{-2, 0}, "left"}, {{2, 0}, "right"},
                             {{0, -2}, "up"},   {{0, 2}, "down"}};
    for (const TNudge& nudge : nudges) {
        for (int n = 1; n <= 900; ++n) {
            std::string number = std::to_string(n);
            if (Differing(picture, k, number, nudge.By) == 0) {
                const int pixels = std::abs(nudge.By.X + nudge.By.Y);
                return cell + " shows " + Quoted(number) + " " + std::to_string(pixels) +
                       " pixel(s) " + nudge.Direction + " of where it belongs";
            }
        }
    }
    return cell + " shows none of the numbers 1 to 900 where they belong; nearest is " +
           Quoted(nearest.Number) + " with " + std::to_string(nearest.Differing) +
           " pixel(s) differing";
}

} // namespace

TFirstViewCheck CheckFirstView(const TPixelBuffer& picture, TLook look, TMarks marks) {
    TFirstViewCheck check;
    if (picture.Width() != FirstViewWidth || picture.Height() != FirstViewHeight) {
        check.Problems.push_back("the picture is " + std::to_string(picture.Width()) + "x" +
                                 std::to_string(picture.Height()) + ", not the client area's " +
                                 std::to_string(FirstViewWidth) + "x" +
                                 std::to_string(FirstViewHeight));
        return check;
    }
    std::map<std::string, int> cellOf;
    for (int k = 1; k <= CellGridCount; ++k) {
        TReading reading = ReadCell(picture, k, marks);
        check.Numbers[static_cast<std::size_t>(k - 1)] = reading.Number;
        check.States[static_cast<std::size_t>(k - 1)] = reading.State;
        if (reading.Differing != 0) {
            check.Problems.push_back(TellMisplacedCell(picture, k, reading, marks));
            continue;
        }
        auto [place, fresh] = cellOf.emplace(reading.Number, k);
        if (!fresh) {
            check.Problems.push_back("cells " + std::to_string(place->second) + " and " +
                                     std::to_string(k) + " both show " + Quoted(reading.Number));
        }
    }
    const TViewFacts facts = FirstViewFacts(check.Numbers, look, check.States);
    check.Expected = LayDown(facts, picture.BoundsRect());
    check.Mismatches = FindMismatches(picture, facts, check.Expected);
    return check;
}

std::string TFirstViewCheck::Report() const {
    std::string report;
    for (const std::string& problem : Problems) {
        report += problem + "\n";
    }
    return report + Describe(Mismatches);
}
