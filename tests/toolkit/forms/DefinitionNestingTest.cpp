// How deep a window definition may nest its entries: up to the limit it reads, and the deepest
// control paints and takes a press; the first entry beyond it is refused with its line and
// name, however much deeper the nesting goes on (such a chain used to overflow the stack).

#include "toolkit/forms/DefinitionReader.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/FormBindings.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// depth group boxes, each inside the one before and coloured unlike it; box k is named Gk and
// stands on line k + 1.
std::string NestedGroups(int depth) {
    std::string text = "<TForm Name=\"F\">\n";
    for (int level = 1; level <= depth; ++level) {
        text += "<TGroupBox Name=\"G" + std::to_string(level) +
                "\" Left=\"1\" Top=\"1\" Width=\"200\" Height=\"100\" Color=\"" +
                (level % 2 == 0 ? "clSilver" : "clWhite") + "\">\n";
    }
    for (int level = 1; level <= depth; ++level) {
        text += "</TGroupBox>\n";
    }
    return text + "</TForm>\n";
}

TEST(DefinitionNesting, ReadsUpToTheLimitAndRefusesTheFirstEntryBeyondIt) {
    struct TCase {
        int Depth;
        // The error's words after "cannot be read: ", or empty when the definition reads.
        std::string Error;
    };
    const std::string tooDeep = "line 66, entry 'G65' (TGroupBox): it is nested 65 levels deep, "
                                "and a window definition may nest entries at most 64 levels deep";
    const TCase cases[] = {
        {1, ""},
        {64, ""},
        {65, tooDeep},
        {20000, tooDeep},
    };
    const TFormBindings bindings;
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Depth) + " levels");
        TForm form(nullptr);
        try {
            ReadFormDefinition(form, "TForm", NestedGroups(c.Depth), bindings);
        } catch (const EDefinitionError& error) {
            EXPECT_EQ(error.what(), "The window definition of TForm cannot be read: " + c.Error);
            continue;
        }
        if (!c.Error.empty()) {
            ADD_FAILURE() << "no error";
            continue;
        }
        auto* deepest = dynamic_cast<TControl*>(form.FindComponent("G" + std::to_string(c.Depth)));
        ASSERT_NE(deepest, nullptr);
        // Hit testing and painting walk down the whole chain to a point inside the deepest box,
        // clear of its frame and within every box around it.
        EXPECT_EQ(deepest->WindowOrigin(), (TPoint{c.Depth, c.Depth}));
        const TPoint inside{c.Depth + 10, c.Depth + 20};
        EXPECT_EQ(form.ControlAtPos(inside), deepest);
        EXPECT_EQ(form.PaintFromScratch().ColorAt(inside.X, inside.Y), deepest->Color());
    }
}

} // namespace
