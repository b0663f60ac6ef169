// The faces of a Windows system: the registry's list of installed faces, and the faces shipped
// beside the program, which the tests under Wine find as a system without the window's faces
// does.

#include "toolkit/text/FontLookup.h"

#include <gtest/gtest.h>
#include <string>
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

} // namespace
