#include "toolkit/text/TextLayout.h"

#include "toolkit/text/FontFace.h"

#include <algorithm>

namespace {

struct TLine {
    std::string_view Text;
    int Width = 0;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Tab stops stand every eight average characters, counted from the start of the line.
int TabStop(const TFontFace& face) {
    int average = face.AverageCharWidth() > 0 ? face.AverageCharWidth() : face.SpaceWidth();
    return std::max(8 * average, 1);
}

// Calls place(run, x) for each stretch of the line between tabs, with the x it starts at, and
// gives the width of the whole line. Unexpanded tabs take no room.
template <typename TPlace>
int ForEachRun(const TFontFace& face, std::string_view line, const TTextFormat& format,
               TPlace place) {
    int x = 0;
    size_t start = 0;
    if (format.ExpandTabs) {
        const int stop = TabStop(face);
        for (size_t tab = line.find('\t'); tab != std::string_view::npos;
             tab = line.find('\t', start)) {
            std::string_view run = line.substr(start, tab - start);
            place(run, x);
            x = (x + face.TextWidth(run)) / stop * stop + stop;
            start = tab + 1;
        }
    }
    std::string_view run = line.substr(start);
    place(run, x);
    return x + face.TextWidth(run);
}

int LineWidth(const TFontFace& face, std::string_view line, const TTextFormat& format) {
    return ForEachRun(face, line, format, [](std::string_view, int) {});
}

// Calls take(paragraph) for each piece of the text between its explicit line breaks: "\r\n",
// "\n" or a lone "\r".
template <typename TTake>
void ForEachParagraph(std::string_view text, TTake take) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') {
            continue;
        }
        take(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    take(text.substr(start));
}

// Greedy word wrap: a line takes words while it stays within width; the blanks where a line
// breaks belong to neither line. A word wider than width still gets a line of its own, whole.
template <typename TTake>
void WrapParagraph(const TFontFace& face, std::string_view paragraph, const TTextFormat& format,
                   int width, TTake take) {
    auto emit = [&](size_t from, size_t to) {
        std::string_view text = paragraph.substr(from, to - from);
        take(TLine{text, LineWidth(face, text, format)});
    };
    size_t lineStart = 0;
    size_t lineEnd = 0;
    bool hasWord = false;
    size_t pos = 0;
    while (true) {
        size_t wordStart = pos;
        while (wordStart < paragraph.size() && IsBlank(paragraph[wordStart])) {
            ++wordStart;
        }
        if (wordStart == paragraph.size()) {
            break;
        }
        size_t wordEnd = wordStart;
        while (wordEnd < paragraph.size() && !IsBlank(paragraph[wordEnd])) {
            ++wordEnd;
        }
        std::string_view candidate = paragraph.substr(lineStart, wordEnd - lineStart);
        if (hasWord && LineWidth(face, candidate, format) > width) {
            emit(lineStart, lineEnd);
            lineStart = wordStart;
        }
        lineEnd = wordEnd;
        hasWord = true;
        pos = wordEnd;
    }
    emit(lineStart, hasWord ? lineEnd : paragraph.size());
}

// Calls take(line) for each line the text is laid out in, from the top. The lines are produced
// as they are found rather than collected, so that laying out and drawing text allocate nothing.
template <typename TTake>
void ForEachLine(const TFontFace& face, std::string_view text, const TTextFormat& format,
                 int wrapWidth, TTake take) {
    ForEachParagraph(text, [&](std::string_view paragraph) {
        if (format.WordWrap) {
            WrapParagraph(face, paragraph, format, wrapWidth, take);
        } else {
            take(TLine{paragraph, LineWidth(face, paragraph, format)});
        }
    });
}

int CountLines(const TFontFace& face, std::string_view text, const TTextFormat& format,
               int wrapWidth) {
    int count = 0;
    ForEachLine(face, text, format, wrapWidth, [&count](const TLine&) { ++count; });
    return count;
}

// Half the room left over, rounded down also when the text is wider than the box, so that a
// centred line sits at the same place whatever the width of the box around the same centre.
int HalfRoundedDown(int spare) {
    return spare >= 0 ? spare / 2 : -((1 - spare) / 2);
}

// Where a run of size pixels starts in room pixels from start: halves is how many halves of the
// spare room go before it (0 at the start, 1 in the middle, 2 at the end).
int Place(int start, int room, int size, int halves) {
    return start + HalfRoundedDown((room - size) * halves);
}

int Halves(TAlignment alignment) {
    return alignment == taCenter ? 1 : alignment == taRightJustify ? 2 : 0;
}

int Halves(TTextLayout layout) {
    return layout == tlCenter ? 1 : layout == tlBottom ? 2 : 0;
}

} // namespace

TSize MeasureText(const TFont& font, std::string_view utf8, const TTextFormat& format,
                  int wrapWidth) {
    // Where glyphs go does not depend on how they are drawn (FontFace.h), so any face of the
    // font measures the same; the one of no settings does.
    const TFontFace& face = TFontFace::Find(font.Name(), font.Height());
    int width = 0;
    int count = 0;
    ForEachLine(face, utf8, format, wrapWidth, [&](const TLine& line) {
        width = std::max(width, line.Width);
        ++count;
    });
    return {width, count * face.LineHeight()};
}

void DrawText(TCanvas& canvas, const TRect& box, std::string_view utf8, const TFont& font,
              const TTextFormat& format) {
    TCanvas::TStateSaver saver(canvas);
    canvas.IntersectClipRect(box);
    if (canvas.ClipRect().IsEmpty()) {
        return;
    }
    const TFontFace& face = TFontFace::Find(font.Name(), font.Height(), canvas.TextSettings);
    const int lineHeight = face.LineHeight();
    const TRect clip = canvas.ClipRect().Offset(-canvas.Origin().X, -canvas.Origin().Y);
    // Text hung from the top starts there whatever its height, so only the other layouts need
    // the lines counted before the first is drawn.
    const int lineCount = format.Layout == tlTop ? 0 : CountLines(face, utf8, format, box.Width());
    int y = Place(box.Top, box.Height(), lineCount * lineHeight, Halves(format.Layout));
    ForEachLine(face, utf8, format, box.Width(), [&](const TLine& line) {
        if (y < clip.Bottom && y + lineHeight > clip.Top) {
            int x = Place(box.Left, box.Width(), line.Width, Halves(format.Alignment));
            ForEachRun(face, line.Text, format, [&](std::string_view run, int runX) {
                face.DrawLine(canvas, x + runX, y, run, font.Color());
            });
        }
        y += lineHeight;
    });
}
