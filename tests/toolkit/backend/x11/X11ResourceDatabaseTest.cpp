/*
 * Feeds resource text to a resource database and checks which value, if any, a two-level look-up
 * of application and resource gets back. A table of small texts covers how names bind, which of
 * several matching lines wins, how comments, malformed lines, continuations and escapes are read,
 * and where a NUL ends the text. Each of those texts goes into a database of its own, while the
 * later tests load text first and then query the same database several times. One of these adds
 * two texts in turn; the other builds a long text in which a few lines matter.
 */
#include "toolkit/backend/x11/X11ResourceDatabase.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// The look-up the display makes: instance "evens" of class "Evens", resource "look" of class
// "Look".
std::optional<std::string> Look(const std::string& text) {
    // A fresh database for each text, since added text accumulates and a line from one case could
    // otherwise answer the next.
    TX11ResourceDatabase database;
    database.Add(text);
    return database.Find("evens", "Evens", "look", "Look");
}

// Each case is one text and the value its look-up must give. For "evens*Look: class" beside
// "*look: name" the application's level is compared first: evens is named by one line and skipped
// by the other, so "class" wins, although look would beat Look at the second level. Backslashes
// are doubled for C++: "\\101" reaches the database as a backslash and three octal digits, and
// comes back as "A".
TEST(X11ResourceDatabase, MatchesBindingsAndChoosesAsXDoesAmongLinesThatMatch) {
    struct TCase {
        const char* Name;
        // A std::string rather than a pointer, because two cases hold a NUL in the middle and give
        // their length explicitly: "*look: classic", the NUL, "tail" and the line end make 20
        // bytes.
        std::string Text;
        // No value means that no line matched; an empty string means that a line matched and its
        // value is empty. The two must stay distinct.
        std::optional<std::string> Value;
    } const cases[] = {
        // Bindings.
        {"any application", "*look: classic\n", "classic"},
        {"the instance", "evens.look: classic\n", "classic"},
        {"the class, twice", "Evens.Look: classic\n", "classic"},
        {"any one application", "?.look: classic\n", "classic"},
        {"a loose binding first", "*evens.look: classic\n", "classic"},
        {"a tight binding first", ".evens.look: classic\n", "classic"},
        {"two bindings in a row", "evens.*look: classic\n", "classic"},
        {"one level deep, no application's", "look: classic\n", std::nullopt},
        {"another application", "other.look: classic\n", std::nullopt},
        {"three levels deep", "evens.panel.look: classic\n", std::nullopt},
        {"an application level that is not there", "a.evens.look: classic\n", std::nullopt},
        {"names are case-sensitive", "*LOOK: classic\nEVENS.look: classic\n", std::nullopt},
        {"another resource", "*looks: classic\n*loo: classic\n", std::nullopt},
        // Precedence, compared at the application's level first.
        {"a named level over one that * skips", "Evens*look: class\n*look: any\n", "class"},
        {"whatever the order", "*look: any\nEvens*look: class\n", "class"},
        {"? over a skipped level", "*look: any\n?.look: one\n", "one"},
        {"a class over ?", "?.look: one\nEvens.look: class\n", "class"},
        {"a name over a class, even loose over tight", "Evens.look: class\nevens*look: name\n",
         "name"},
        {"tight over loose", "evens.look: tight\nevens*look: loose\n", "tight"},
        {"tight over loose, either order", "evens*look: loose\nevens.look: tight\n", "tight"},
        {"a tight first level over a loose one", "evens.look: tight\n*evens.look: loose\n",
         "tight"},
        {"the application's level decides before the resource's",
         "evens*Look: class\n*look: name\n", "class"},
        {"then a name over a class", "*Look: class\n*look: name\n", "name"},
        {"the same name twice: the later line", "*look: one\n*look: two\n", "two"},
        // Comments and other lines.
        {"a comment", "! *look: classic\n", std::nullopt},
        {"an indented comment", "  \t! *look: classic\n", std::nullopt},
        {"#include is left out, the rest read", "#include \".Xcolours\"\n*look: classic\n",
         "classic"},
        {"other # lines", "# 1 \"<stdin>\"\n#define X *look: x\n", std::nullopt},
        {"blanks around the name and the colon", "  *look \t:\t classic\n", "classic"},
        {"no line end at the end", "*look: classic", "classic"},
        {"an empty value", "*look:\n", ""},
        {"blanks after the value are no part of it", "*look: classic \t \n", "classic"},
        // Malformed lines are skipped and the next still count.
        {"no colon", "*look classic\n*look: next\n", "next"},
        {"a character no name holds", "*lo$ok: bad\n", std::nullopt},
        {"a blank inside the name", "*lo ok: bad\n", std::nullopt},
        {"no name", ": bad\n*: bad\n", std::nullopt},
        {"a binding at the end", "evens.look.: bad\n", std::nullopt},
        {"? names no resource", "evens.?: bad\n*?: bad\n", std::nullopt},
        {"? joined to a name", "?evens.look: bad\n", std::nullopt},
        {"garbage, then a good line", "\x01\xff garbage\n\n*look: classic\n", "classic"},
        // Continuation lines and escapes in values.
        {"a value goes on after \\", "*look: cla\\\nssic\n", "classic"},
        {"over several lines", "*look: a\\\n\\\nb\n", "ab"},
        {"a continued line is no name", "*look: x\\\n*look: y\n", "x*look: y"},
        {"a name does not go on", "*lo\\\nok: bad\n", std::nullopt},
        {"a continued value of a dropped line is skipped too", "a.b.look: x\\\n*look: y\n",
         std::nullopt},
        {"an escaped backslash at the end ends the line", "*look: end\\\\\n*look: next\n", "next"},
        {"escapes", "*look: a\\nb\\\\c\\101\\q\n", "a\nb\\cAq"},
        {"escaped blanks around the value go too", "*look: \\ classic\\ \n", "classic"},
        {"blanks inside the value stay", "*look: a \\  b\n", "a   b"},
        // The text ends at its first NUL, and a value at the first NUL an escape gives.
        {"a NUL after the value", std::string("*look: classic\0tail\n", 20), "classic"},
        {"nothing after a NUL counts", std::string("*look: one\n\0*look: two\n", 23), "one"},
        {"an escaped NUL ends the value", "*look: classic\\000tail\n", "classic"},
        // CR LF line ends.
        {"CR LF", "*look: classic\r\n*other: x\r\n", "classic"},
        {"a continuation before CR LF", "*look: cla\\\r\nssic\r\n", "classic"},
    };
    for (const TCase& c : cases) {
        // EXPECT rather than ASSERT, so one failing case does not hide those after it; the name
        // tells which one it was.
        EXPECT_EQ(Look(c.Text), c.Value) << c.Name;
    }
}

TEST(X11ResourceDatabase, TextAddedLaterOverridesTheSameNamesOnly) {
    TX11ResourceDatabase database;
    database.Add("*look: themed\nevens.doubleClickTime: 300\n");
    // "*look" repeats a name from the first text and replaces its value. "*doubleClickTime" is a
    // different name from "evens.doubleClickTime", so both lines stay and compete by precedence.
    database.Add("*look: classic\n*doubleClickTime: 400\n");
    EXPECT_EQ(database.Find("evens", "Evens", "look", "Look"), "classic");
    // The closer match still wins over a later line.
    EXPECT_EQ(database.Find("evens", "Evens", "doubleClickTime", "DoubleClickTime"), "300");
}

TEST(X11ResourceDatabase, ReadsADatabaseOfTwentyThousandLines) {
    // What a desktop loads: other programs' resources of every depth, with the drill's among
    // them.
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        const std::string n = std::to_string(i);
        // The remainder picks the kind of line, so a number used in a query below also tells its
        // shape: 19996 gives 0, 19997 gives 1 and 19998 gives 2.
        switch (i % 4) {
        case 0:
            // Needs a panel level between program and resource, so a look-up of two levels can
            // never match it.
            text += "program" + n + "*panel.resource" + n + ": deep " + n + "\n";
            break;
        case 1:
            text += "program" + n + ".resource" + n + ": other " + n + "\n";
            break;
        case 2:
            text += "*resource" + n + ": any " + n + "\n";
            break;
        default:
            text += "! comment " + n + "\n";
            break;
        }
        // Both lines that bind loosely for the queries sit between unrelated ones, near the start
        // and in the middle.
        if (i == 100) {
            text += "*doubleClickTime: 300\n";
        } else if (i == 10000) {
            text += "*look: classic\n";
        }
    }
    // Names the application, so it outranks "*doubleClickTime: 300" by precedence, besides coming
    // later.
    text += "evens.doubleClickTime: 400\n";
    TX11ResourceDatabase database;
    database.Add(text);
    EXPECT_EQ(database.Find("evens", "Evens", "look", "Look"), "classic");
    EXPECT_EQ(database.Find("evens", "Evens", "doubleClickTime", "DoubleClickTime"), "400");
    // Answered by "*resource19998", which fits under any application.
    EXPECT_EQ(database.Find("evens", "Evens", "resource19998", "Resource19998"), "any 19998");
    // Matches by both names; the classes "P" and "R" occur nowhere in the text and play no part.
    EXPECT_EQ(database.Find("program19997", "P", "resource19997", "R"), "other 19997");
    // The same resource under another application: its only line is bound to program19997.
    EXPECT_EQ(database.Find("evens", "Evens", "resource19997", "R"), std::nullopt);
    // Both names occur in one line, but its panel level has no counterpart in the look-up.
    EXPECT_EQ(database.Find("program19996", "P", "resource19996", "R"), std::nullopt);
}

} // namespace
