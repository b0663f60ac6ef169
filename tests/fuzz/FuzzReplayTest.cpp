// The fuzz targets run on their seeds, on hand-made broken inputs and on every simple mutation of
// the seeds: each prefix, and each byte set to 0x00, to 0xFF and with its low bit flipped. The
// seeds are the corpus files of fuzz/corpus, compiled in. A target that finds a fault aborts,
// which fails this test as well. Every file of fuzz/corpus runs through its target here too:
// the seeds, and every input that once found a fault, which is kept there.

#include "fuzz/FuzzTargets.h"
#include "toolkit/forms/Resources.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::byte> Seed(std::string_view name) {
    TResourceData seed = FindResource(name);
    if (!seed.Found) {
        throw std::logic_error("the replay test was built without its seed " + std::string(name));
    }
    return {seed.Bytes.begin(), seed.Bytes.end()};
}

std::string_view AsText(const std::vector<std::byte>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Calls visit with every mutation of seed; positions go in steps of stride.
void ForEachMutation(const std::vector<std::byte>& seed, std::size_t stride,
                     const std::function<void(const std::vector<std::byte>&)>& visit) {
    for (std::size_t length = 0; length < seed.size(); length += stride) {
        visit({seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length)});
    }
    std::vector<std::byte> mutated = seed;
    for (std::size_t i = 0; i < seed.size(); i += stride) {
        for (std::byte value : {std::byte{0x00}, std::byte{0xFF}, seed[i] ^ std::byte{0x01}}) {
            mutated[i] = value;
            visit(mutated);
        }
        mutated[i] = seed[i];
    }
}

// A picture with one byte changed.
std::vector<std::byte> Patched(std::vector<std::byte> bytes, std::size_t at, unsigned value) {
    bytes.at(at) = static_cast<std::byte>(value);
    return bytes;
}

TEST(GIFImageTarget, TakesTheSeedPictures) {
    EXPECT_TRUE(FuzzGIFImage(Seed("FUZZ_GIF_OWL")));
    EXPECT_TRUE(FuzzGIFImage(Seed("FUZZ_GIF_OWL_INTERLACED")));
}

TEST(GIFImageTarget, RefusesBrokenPictures) {
    const std::vector<std::byte> owl = Seed("FUZZ_GIF_OWL");
    struct Case {
        const char* What;
        std::vector<std::byte> Bytes;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"the signature only", {owl.begin(), owl.begin() + 6}},
        {"another signature", Patched(owl, 0, 'P')},
        {"the data cut inside the frame", {owl.begin(), owl.begin() + 50}},
        // Bytes 35 and 36 hold the frame's left edge; the logical screen is 6 wide.
        {"a frame outside the screen", Patched(owl, 35, 4)},
        // Byte 31 is the transparent index; the palette has four entries.
        {"a transparent index outside the palette", Patched(owl, 31, 9)},
        // Byte 10 says whether a global palette follows; without it the frame has none.
        {"no palette", Patched(owl, 10, 0x71)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(FuzzGIFImage(c.Bytes)) << c.What;
    }
}

TEST(GIFImageTarget, SurvivesEveryMutationOfTheSeeds) {
    for (const char* name : {"FUZZ_GIF_OWL", "FUZZ_GIF_OWL_INTERLACED"}) {
        ForEachMutation(Seed(name), 1, [](const std::vector<std::byte>& bytes) {
            EXPECT_NO_THROW(FuzzGIFImage(bytes)) << bytes.size() << " bytes";
        });
    }
}

TEST(FormDefinitionTarget, ReadsTheSeedDefinition) {
    EXPECT_TRUE(FuzzFormDefinition(AsText(Seed("FUZZ_DEFINITION_SMALL"))));
}

TEST(FormDefinitionTarget, RefusesBrokenDefinitions) {
    const std::string seed(AsText(Seed("FUZZ_DEFINITION_SMALL")));
    struct Case {
        const char* What;
        std::string Find;
        std::string Replace;
    };
    const Case cases[] = {
        {"malformed XML", "</TGroupBox>", "</TGroupBo>"},
        {"another form class at the root", "<TFuzzForm ", "<TOtherForm "},
        {"an unknown component class", "<TShape ", "<TCircle "},
        {"an unknown property", "Pen.Width=", "Pen.Depth="},
        {"a number that is none", "Top=\"50\"", "Top=\"5O\""},
        {"an unknown enumeration value", "stRoundRect", "stOval"},
        {"a handler the form lacks", "OnClick=\"Clicked\"", "OnClick=\"Missing\""},
        {"a field without its component", "Name=\"Label1\"", "Name=\"Label2\""},
        {"a field of another class", "<TButton Name=\"Button1\"", "<TShape Name=\"Button1\""},
        {"picture data with an odd digit count", "Data=\"47", "Data=\"4"},
        {"picture data that is no picture", "Data=\"47", "Data=\"48"},
        {"an unknown picture class", "Class=\"TGIFImage\"", "Class=\"TJPEGImage\""},
    };
    for (const Case& c : cases) {
        std::string text = seed;
        std::size_t at = text.find(c.Find);
        ASSERT_NE(at, std::string::npos) << c.What;
        text.replace(at, c.Find.size(), c.Replace);
        EXPECT_FALSE(FuzzFormDefinition(text)) << c.What;
    }
}

// Each ran into signed overflow in the box arithmetic (or, the last, into gigabytes of images)
// before positions and sizes had bounds; now the reader refuses each with its own error.
TEST(FormDefinitionTarget, RefusesTheDefinitionsThatOnceFoundFaults) {
    for (const char* file :
         {"overflow-left.xml", "overflow-top.xml", "overflow-width.xml", "overflow-negative.xml",
          "overflow-nested.xml", "huge-client-area.xml"}) {
        EXPECT_FALSE(
            FuzzFormDefinition(AsText(Seed(std::string("FUZZ_CORPUS definition/") + file))))
            << file;
    }
}

TEST(FormDefinitionTarget, SurvivesEveryMutationOfTheSeed) {
    // Every third position: a definition takes far longer to read than a tiny picture.
    ForEachMutation(Seed("FUZZ_DEFINITION_SMALL"), 3, [](const std::vector<std::byte>& bytes) {
        EXPECT_NO_THROW(FuzzFormDefinition(AsText(bytes))) << bytes.size() << " bytes";
    });
}

TEST(ConversionTarget, TakesWholeNumbersAndRefusesTheRest) {
    struct Case {
        std::string Text;
        bool Taken;
    };
    const Case cases[] = {
        {"0", true},
        {"-0", true},
        {"+0007", true},
        {"2147483647", true},
        {"-2147483648", true},
        {"000000000002147483647", true},
        {"2147483648", false},
        {"-2147483649", false},
        {"99999999999999999999", false},
        {"", false},
        {"-", false},
        {"+-1", false},
        {" 12", false},
        {"12 ", false},
        {"1e3", false},
        {"0x1F", false},
        {std::string("1\0", 2), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FuzzConversion(c.Text), c.Taken) << "'" << c.Text << "'";
    }
}

TEST(XSettingsTarget, TakesTheSeedSettings) {
    EXPECT_TRUE(FuzzXSettings(Seed("FUZZ_XSETTINGS_DESKTOP")));
    EXPECT_TRUE(FuzzXSettings(Seed("FUZZ_XSETTINGS_DESKTOP_MSB")));
}

TEST(XSettingsTarget, RefusesBrokenSettings) {
    const std::vector<std::byte> desktop = Seed("FUZZ_XSETTINGS_DESKTOP");
    struct Case {
        const char* What;
        std::vector<std::byte> Bytes;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"the header cut", {desktop.begin(), desktop.begin() + 8}},
        {"the last setting cut", {desktop.begin(), desktop.end() - 1}},
        {"no byte order", Patched(desktop, 0, 2)},
        // Byte 8 is the low byte of the count: 13 settings there, not 14.
        {"one setting more than there are", Patched(desktop, 8, 14)},
        // Byte 12 is the first setting's type.
        {"a type that does not exist", Patched(desktop, 12, 3)},
        // Bytes 14 and 15 are the first name's length, 7.
        {"a name longer than the value", Patched(desktop, 15, 0x40)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(FuzzXSettings(c.Bytes)) << c.What;
    }
}

TEST(XSettingsTarget, SurvivesEveryMutationOfTheSeeds) {
    for (const char* name : {"FUZZ_XSETTINGS_DESKTOP", "FUZZ_XSETTINGS_DESKTOP_MSB"}) {
        ForEachMutation(Seed(name), 1, [](const std::vector<std::byte>& bytes) {
            EXPECT_NO_THROW(FuzzXSettings(bytes)) << bytes.size() << " bytes";
        });
    }
}

TEST(ResourcesTarget, ReadsTheSeedDatabases) {
    EXPECT_TRUE(FuzzResources(AsText(Seed("FUZZ_RESOURCES_DESKTOP"))));
    EXPECT_TRUE(FuzzResources(AsText(Seed("FUZZ_RESOURCES_ESCAPES"))));
}

TEST(ResourcesTarget, GivesNothingForTextsThatSetNothing) {
    using namespace std::string_literals;
    const std::string cases[] = {
        "",
        "! *look: classic\n",
        "#include \"x\"\n",
        "evens.panel.look: classic\n",
        "\0*look: classic\n"s,
        "*look: themed\n*doubleClickTime: 4OO\nXft.antialias: maybe\n",
        std::string(5000, '\\'),
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(FuzzResources(text)) << text;
    }
}

TEST(ResourcesTarget, SurvivesEveryMutationOfTheSeeds) {
    for (const char* name : {"FUZZ_RESOURCES_DESKTOP", "FUZZ_RESOURCES_ESCAPES"}) {
        ForEachMutation(Seed(name), 1, [](const std::vector<std::byte>& bytes) {
            EXPECT_NO_THROW(FuzzResources(AsText(bytes))) << bytes.size() << " bytes";
        });
    }
}

// Each folder of fuzz/corpus is named after its target.
TEST(FuzzCorpus, EveryFileRunsThroughItsTarget) {
    using TTarget = std::function<bool(const std::vector<std::byte>&)>;
    const std::map<std::string, TTarget> targets = {
        {"gif", [](const std::vector<std::byte>& b) { return FuzzGIFImage(b); }},
        {"definition",
         [](const std::vector<std::byte>& b) { return FuzzFormDefinition(AsText(b)); }},
        {"conversion", [](const std::vector<std::byte>& b) { return FuzzConversion(AsText(b)); }},
        {"xsettings", [](const std::vector<std::byte>& b) { return FuzzXSettings(b); }},
        {"resources", [](const std::vector<std::byte>& b) { return FuzzResources(AsText(b)); }},
    };
    std::istringstream index(std::string(FindResource("FUZZ_CORPUS_INDEX").Text()));
    std::set<std::string> seeded;
    for (std::string file; std::getline(index, file);) {
        const std::string folder = file.substr(0, file.find('/'));
        auto target = targets.find(folder);
        ASSERT_NE(target, targets.end()) << "fuzz/corpus/" << folder << " has no target";
        EXPECT_NO_THROW(target->second(Seed("FUZZ_CORPUS " + file))) << file;
        seeded.insert(folder);
    }
    for (const auto& [folder, target] : targets) {
        EXPECT_TRUE(seeded.contains(folder)) << "the " << folder << " target has no seeds";
    }
}

} // namespace
