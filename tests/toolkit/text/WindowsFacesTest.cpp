// The faces of a Windows system: the registry's list of installed faces, and the faces shipped
// beside the program, which the tests under Wine find as a system without the window's faces
// does.

#include "toolkit/text/FontLookup.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

constexpr const wchar_t* UserFontList = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

std::string ProgramFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string file(path, length);
    return file.substr(0, file.find_last_of('\\'));
}

// A face listed for the user alone for as long as it lives, the way one installs fonts without
// being an administrator; the lookup reads the list afresh.
class TUserFace {
public:
    TUserFace(const wchar_t* name, const std::wstring& file) : FName(name) {
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, UserFontList, 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &FKey, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(FKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                                 DWORD((file.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        ReleaseFontLookup();
    }
    ~TUserFace() {
        RegDeleteValueW(FKey, FName);
        RegCloseKey(FKey);
        ReleaseFontLookup();
    }
    TUserFace(const TUserFace&) = delete;
    TUserFace& operator=(const TUserFace&) = delete;

private:
    const wchar_t* FName;
    HKEY FKey = nullptr;
};

TEST(WindowsFacesTest, TheWindowsFacesComeFromTheFolderBesideTheProgram) {
    for (const char* family : {"MS Sans Serif", "Arial Unicode MS", "No Such Family"}) {
        const TFontFile file = FindFontFile(family, 11, {});
        EXPECT_EQ(file.Family, "Liberation Sans") << family;
        EXPECT_EQ(file.Path, ProgramFolder() + "\\fonts\\LiberationSans-Regular.ttf") << family;
    }
}

TEST(WindowsFacesTest, FindsAFaceTheRegistryListsByItsOwnName) {
    const std::string bundled = ProgramFolder() + "\\fonts\\LiberationSans-Regular.ttf";
    const TUserFace face(L"Drill Test Sans (TrueType)",
                         std::wstring(bundled.begin(), bundled.end()));
    const TFontFile file = FindFontFile("drill test sans", 13, {});
    EXPECT_EQ(file.Family, "drill test sans");
    EXPECT_EQ(file.Path, bundled);
}

TEST(WindowsFacesTest, PassesOverAListedFileThatIsGone) {
    const TUserFace face(L"Drill Gone Sans (TrueType)", L"C:\\no\\such\\folder\\gone.ttf");
    EXPECT_EQ(FindFontFile("Drill Gone Sans", 13, {}).Family, "Liberation Sans");
}

// Writes a raster face in the old Windows format (a bare .fnt, as a .fon holds its strikes) of
// one strike: 8 points at 96 dots per inch, which is 11 pixels of character height in a cell of
// 13, its characters 32 to 255 numbered in the code page of the character set given and all
// blank. Its family is the name given.
void WriteRasterFace(const std::string& path, const std::string& family, std::uint8_t charset) {
    constexpr int HeaderSize = 118;
    constexpr int First = 32;
    constexpr int Last = 255;
    constexpr int Width = 8;
    constexpr int Cell = 13;
    constexpr int Entries = Last - First + 2;
    const int tableEnd = HeaderSize + Entries * 4;
    const int nameOffset = tableEnd;
    const int bitsOffset = nameOffset + int(family.size()) + 1;
    const int size = bitsOffset + Entries * Cell;
    std::vector<std::uint8_t> file(std::size_t(size), 0);
    auto put = [&file](int at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            file[std::size_t(at + i)] = std::uint8_t(value >> (8 * i));
        }
    };
    put(0, 0x200, 2);        // the version
    put(2, size, 4);         // the file's size
    put(66, 0, 2);           // raster
    put(68, 8, 2);           // points
    put(70, 96, 2);          // dots per inch, down
    put(72, 96, 2);          // and across
    put(74, 11, 2);          // the ascent
    put(76, 2, 2);           // the internal leading
    put(83, 400, 2);         // the weight
    put(85, charset, 1);     // the character set
    put(86, Width, 2);       // every character's width
    put(88, Cell, 2);        // the cell's height
    put(91, Width, 2);       // the average width
    put(93, Width, 2);       // the widest
    put(95, First, 1);       // the first character
    put(96, Last, 1);        // the last
    put(97, 0, 1);           // the default character, from the first
    put(98, 0, 1);           // the break character, from the first
    put(99, 1, 2);           // bytes a row
    put(105, nameOffset, 4); // where the family's name is
    put(113, bitsOffset, 4); // where the bitmaps are
    for (int k = 0; k < Entries; ++k) {
        put(HeaderSize + k * 4, Width, 2);
        put(HeaderSize + k * 4 + 2, bitsOffset + k * Cell, 2);
    }
    std::copy(family.begin(), family.end(), file.begin() + nameOffset);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), size);
}

// A bitmap face is taken only at a height it has a strike of, and only where its characters
// are numbered by Unicode; otherwise the next family at the same height, never its pixels
// scaled. The faces: a BDF face with one strike of 13 pixels, by Unicode; and a raster face of
// the old Windows format with one of 11, Cyrillic (code page 1251, character set 204).
TEST(WindowsFacesTest, TakesABitmapFaceOnlyAtItsStrikeAndWhereItsCharactersAreUnicode) {
    const std::string bdf = ProgramFolder() + "\\UnpaintableStrike.bdf";
    const std::string raster = ProgramFolder() + "\\DrillCyrillicStrike.fnt";
    WriteRasterFace(raster, "Drill Cyrillic Strike", 204);
    const TUserFace unicodeFace(L"Unpaintable Strike 13", std::wstring(bdf.begin(), bdf.end()));
    const TUserFace codePageFace(L"Drill Cyrillic Strike 8",
                                 std::wstring(raster.begin(), raster.end()));
    const struct {
        const char* Family;
        int Height;
        std::string Found;
    } cases[] = {
        {"Unpaintable Strike", 13, "Unpaintable Strike"},
        {"Unpaintable Strike", 11, "Liberation Sans"},
        {"Unpaintable Strike", 26, "Liberation Sans"},
        {"Drill Cyrillic Strike", 11, "Liberation Sans"},
        {"Drill Cyrillic Strike", 13, "Liberation Sans"},
    };
    for (const auto& c : cases) {
        const TFontFile file = FindFontFile(c.Family, c.Height, {});
        EXPECT_EQ(file.Family, c.Found) << c.Family << " at " << c.Height;
        if (c.Found == c.Family) {
            EXPECT_EQ(file.Path, bdf);
        }
    }
}

} // namespace
