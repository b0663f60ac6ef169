/*
 * Draws the whole window once into a caller's pixel frame, then repaints only the cells that a
 * press changes. The cells' boxes are fixed at construction, while their numbers and marks are the
 * shared state: drawing numbers resets them, answering a press changes them, and hit testing and
 * cell drawing read them. A press goes through HitAt first, and its result is handed to Answer,
 * which updates the state, redraws into the same frame and returns the boxes to present. Answer
 * repaints no background, so the frame must already hold the picture from DrawFrame.
 */
#include "bench/floor/FloorScene.h"

#include "bench/floor/FloorPicture.h"

#include <algorithm>
#include <ctime>
#include <numeric>
#include <optional>
#include <string>

namespace {

constexpr std::uint32_t White = FloorRgb(255, 255, 255);
constexpr std::uint32_t Black = FloorRgb(0, 0, 0);
constexpr std::uint32_t CellOutline = FloorRgb(128, 128, 128);
// Shared by the marked cells and the legend's swatches, so the two match.
constexpr std::uint32_t CorrectFill = FloorRgb(220, 255, 220);
constexpr std::uint32_t WrongFill = FloorRgb(255, 220, 220);
constexpr std::uint32_t GroupFrame = FloorRgb(220, 220, 220);
constexpr std::uint32_t ButtonFace = FloorRgb(225, 225, 225);
constexpr std::uint32_t ButtonBorder = FloorRgb(173, 173, 173);

constexpr int TitleHeight = 24;
constexpr int NumberHeight = 32;
constexpr int CaptionHeight = 16;

// Both the size of the pool and the largest number in it.
constexpr int NumberCount = 900;

// "повторить" in the group box at (10, 320).
constexpr TFloorBox NewTaskButton{10 + 112, 320 + 20, 138, 30};

// Half the spare room, rounded down also when it is negative, as the drill centres its text.
int HalfRoundedDown(int spare) {
    // Plain division would round a negative half towards zero: for -3 it gives -1, while this
    // gives -((1 + 3) / 2) = -2.
    return spare >= 0 ? spare / 2 : -((1 - spare) / 2);
}

std::u32string NumberText(int number) {
    std::u32string text;
    for (char c : std::to_string(number)) {
        // Decimal digits are ASCII, so each char is already its own code point.
        text += static_cast<char32_t>(c);
    }
    return text;
}

} // namespace

// The seed counts whole seconds, so scenes made within the same second start with the same
// numbers.
TFloorScene::TFloorScene() : FRandom(static_cast<unsigned>(std::time(nullptr))) {
    for (int i = 0; i < CellGridCount; ++i) {
        // Places are numbered from 1, the array from 0.
        const TCellPlace place = CellPlace(i + 1);
        FCells[static_cast<std::size_t>(i)].Box = {place.Left, place.Top, place.Width,
                                                   place.Height};
    }
    DrawNumbers();
}

// Fifteen different numbers of 1 to 900, from a shuffle, into open cells.
void TFloorScene::DrawNumbers() {
    std::array<int, NumberCount> pool{};
    std::iota(pool.begin(), pool.end(), 1);
    for (std::size_t i = 0; i < FCells.size(); ++i) {
        // Slots before i are already dealt and stay out of the range, which keeps the numbers
        // different: the first pick is from 0 to 899, the second from 1 to 899. The pool is
        // rebuilt on each call, so a number may return in the next task.
        std::uniform_int_distribution<std::size_t> pick(i, NumberCount - 1);
        std::swap(pool[i], pool[pick(FRandom)]);
        FCells[i].Number = pool[i];
        FCells[i].Marked = false;
    }
}

void TFloorScene::DrawCell(const TFloorFrame& frame, const TCell& cell) {
    const TFloorBox& box = cell.Box;
    // Wipes the previous number and fill, since Answer draws over a cell that is already in the
    // frame.
    frame.Fill(box.Left, box.Top, box.Left + box.Width, box.Top + box.Height, White);
    const TFloorFont& font = FText.Font(NumberHeight);
    const std::u32string text = NumberText(cell.Number);
    const int x = box.Left + HalfRoundedDown(box.Width - FText.Width(font, text));
    // The corner's ellipse is a quarter of the smaller side.
    const int corner = std::min(box.Width, box.Height) / 4;
    // An open cell's outline lies above its number, a marked cell's fill below it.
    if (cell.Marked) {
        const std::uint32_t fill = cell.Number % 2 == 0 ? CorrectFill : WrongFill;
        DrawOutlinedFigure(frame, box, corner, CellOutline, fill);
        FText.Draw(frame, font, x, box.Top, text, Black);
    } else {
        FText.Draw(frame, font, x, box.Top, text, Black);
        DrawOutlinedFigure(frame, box, corner, CellOutline, std::nullopt);
    }
}

void TFloorScene::DrawButton(const TFloorFrame& frame, const TFloorBox& box,
                             std::u32string_view text) {
    // The face stops one pixel short of each edge, 136 by 28 in a box of 138 by 30, so the partly
    // covered corners of the frame blend with the background and not with the face.
    frame.Fill(box.Left + 1, box.Top + 1, box.Left + box.Width - 1, box.Top + box.Height - 1,
               ButtonFace);
    DrawSoftFrame(frame, box, ButtonBorder);
    const TFloorFont& font = FText.Font(TitleHeight);
    FText.Draw(frame, font, box.Left + HalfRoundedDown(box.Width - FText.Width(font, text)),
               box.Top + HalfRoundedDown(box.Height - font.LineHeight()), text, Black);
}

void TFloorScene::DrawFrame(const TFloorFrame& frame) {
    frame.Fill(0, 0, Width, Height, White);

    // The task, wrapped word by word to the width of its label.
    const TFloorFont& title = FText.Font(TitleHeight);
    const std::u32string_view task = U"Выбираем щелчком все числа, которые делятся нацело на 2";
    constexpr int TaskWidth = 352;
    int y = 10;
    std::size_t lineStart = 0;
    std::size_t lineEnd = 0;
    for (std::size_t pos = 0; pos < task.size();) {
        const std::size_t wordStart = task.find_first_not_of(U' ', pos);
        if (wordStart == std::u32string_view::npos) {
            break;
        }
        // After the last word find gives npos, which min cuts to the end of the text.
        const std::size_t wordEnd = std::min(task.find(U' ', wordStart), task.size());
        // The first condition keeps a word wider than the label from pushing out an empty line
        // before it; such a word gets a line of its own.
        if (lineEnd > lineStart &&
            FText.Width(title, task.substr(lineStart, wordEnd - lineStart)) > TaskWidth) {
            FText.Draw(frame, title, 10, y, task.substr(lineStart, lineEnd - lineStart), Black);
            y += title.LineHeight();
            lineStart = wordStart;
        }
        lineEnd = wordEnd;
        pos = wordEnd;
    }
    // The loop draws a line only when the next word overflows it, so the last one is still waiting
    // here.
    FText.Draw(frame, title, 10, y, task.substr(lineStart, lineEnd - lineStart), Black);

    // Needs the white fill beneath it, because transparent pixels are left as they are.
    DrawOwl(frame, 456, 40);
    for (const TCell& cell : FCells) {
        DrawCell(frame, cell);
    }
    FText.Draw(frame, title, 426, 242, U"верно", Black);
    FText.Draw(frame, title, 426, 266, U"неверно", Black);

    // The group box "задание" at (10, 320), 510 by 65: its frame runs through the middle of the
    // caption, and breaks under it.
    const TFloorFont& caption = FText.Font(CaptionHeight);
    const std::u32string_view groupText = U"задание";
    const int frameTop = 320 + caption.LineHeight() / 2;
    // The bottom edge stays at 385 whatever the caption's height: a line height of 18 puts the top
    // at 329 and leaves a height of 56.
    DrawSoftFrame(frame, {10, frameTop, 510, 320 + 65 - frameTop}, GroupFrame);
    const int captionWidth = FText.Width(caption, groupText);
    // Cuts the gap in the frame, two pixels wider than the caption on each side, so it must come
    // after the frame and before the text.
    frame.Fill(18 - 2, 320, 18 + captionWidth + 2, 320 + caption.LineHeight(), White);
    FText.Draw(frame, caption, 18, 320, groupText, Black);
    DrawButton(frame, NewTaskButton, U"повторить");
    DrawButton(frame, {10 + 380, 320 + 20, 120, 30}, U"выход");

    // The legend's swatches last: their green is the pixel the start-up probes wait for.
    DrawOutlinedFigure(frame, {400, 256, 20, 10}, 0, Black, CorrectFill);
    DrawOutlinedFigure(frame, {400, 280, 20, 10}, 0, Black, WrongFill);
}

TFloorScene::THit TFloorScene::HitAt(int x, int y) const {
    if (NewTaskButton.Contains(x, y)) {
        return {THit::NewTask};
    }
    for (std::size_t i = 0; i < FCells.size(); ++i) {
        // A marked cell is no target, so pressing it again gives Nothing and causes no redraw.
        if (!FCells[i].Marked && FCells[i].Box.Contains(x, y)) {
            return {THit::Cell, i};
        }
    }
    return {};
}

std::vector<TFloorBox> TFloorScene::Answer(const TFloorFrame& frame, THit hit) {
    std::vector<TFloorBox> drawn;
    switch (hit.Kind) {
    case THit::Cell: {
        TCell& cell = FCells.at(hit.CellIndex);
        // Set before drawing, as DrawCell picks the fill by it.
        cell.Marked = true;
        DrawCell(frame, cell);
        drawn.push_back(cell.Box);
        break;
    }
    case THit::NewTask:
        // Fifteen new numbers, every cell open again, and only the cells drawn anew.
        DrawNumbers();
        for (const TCell& cell : FCells) {
            DrawCell(frame, cell);
            drawn.push_back(cell.Box);
        }
        break;
    case THit::Nothing:
        break;
    }
    return drawn;
}
