#include "general/ThisProgram.h"
#include "general/WideText.h"
#include "toolkit/text/InstalledFaceList.h"
#include "toolkit/text/InstalledFaces.h"
#include "toolkit/text/MappedFontFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// The faces shipped with the program, in the folder "fonts" beside it, by family.
struct TBundledFace {
    const char* Family;
    const char* File;
};
constexpr TBundledFace BundledFaces[] = {
    {"Liberation Sans", "LiberationSans-Regular.ttf"},
};
constexpr const char* BundledFolder = "fonts";

// The registry's list of installed faces, for the whole machine and for the user alone
// (where one installs fonts without being an administrator).
constexpr const wchar_t* FontListKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string SystemFontsFolder() {
    wchar_t windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    return Utf8FromWide(std::wstring_view(windows, length)) + "\\Fonts";
}

// The entries of one registry list, each value's name and the file it names.
void ReadFontList(HKEY root, const std::string& fontsFolder, std::vector<TListedFace>& faces) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, FontListKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];
        wchar_t file[MAX_PATH * 2];
        DWORD nameLength = DWORD(std::size(name));
        DWORD fileBytes = sizeof file - sizeof(wchar_t);
        DWORD type = 0;
        const LONG status = RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(file), &fileBytes);
        if (status == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
            continue;
        }
        std::size_t fileLength = fileBytes / sizeof(wchar_t);
        while (fileLength > 0 && file[fileLength - 1] == L'\0') {
            --fileLength;
        }
        try {
            AddListedFaces(Utf8FromWide(std::wstring_view(name, nameLength)),
                           Utf8FromWide(std::wstring_view(file, fileLength)), fontsFolder, faces);
        } catch (const std::exception&) {
            // An entry whose name or file is not valid text names no face that can be asked
            // for by name.
            continue;
        }
    }
    RegCloseKey(key);
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The index of the face of the file that draws the family at the height, if any. A bitmap
// face is only drawn at a height it has a strike of, the way the system itself draws it; at
// any other height the next family is tried (in the end Liberation Sans at that height),
// rather than scaling its pixels. The old .fon files keep each strike as a face of its own,
// and a TrueType collection holds several families.
//
// Only a face that maps its characters by Unicode is taken, as the text is looked up in it by
// code point. The .fon faces number theirs in the code page of their character set (FreeType
// hands their codes on as they are): a Cyrillic .fon would draw each Cyrillic letter as its
// default character, and a Western one all but ASCII so, and the next family is tried for
// them too.
std::optional<int> FaceIndexFor(const std::string& path, const std::string& family,
                                int pixelHeight) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        throw std::runtime_error("FreeType could not be started to read the font '" + path + "'");
    }
    std::optional<int> found;
    try {
        const TMappedFontFile file(path);
        FT_Long faces = 1;
        for (FT_Long index = 0; index < faces && !found; ++index) {
            FT_Face face = nullptr;
            if (FT_New_Memory_Face(library, file.Bytes(), FT_Long(file.Size()), index, &face) !=
                0) {
                break;
            }
            faces = face->num_faces;
            const bool ofFamily = (faces == 1 || (face->family_name != nullptr &&
                                                  SameFamily(face->family_name, family))) &&
                                  FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
            if (ofFamily && FT_IS_SCALABLE(face)) {
                found = int(index);
            }
            for (FT_Int strike = 0; ofFamily && strike < face->num_fixed_sizes && !found;
                 ++strike) {
                if ((face->available_sizes[strike].y_ppem + 32) / 64 == pixelHeight) {
                    found = int(index);
                }
            }
            FT_Done_Face(face);
        }
    } catch (const std::runtime_error&) {
        // A listed file that cannot be read is no face of the family here.
        found.reset();
    }
    FT_Done_FreeType(library);
    return found;
}

// Where the desktop says nothing, text is drawn as on Linux: smoothed, fully hinted by the
// face's own instructions.
TFaceRendering RenderingOf(const TTextSettings& settings) {
    TFaceRendering rendering;
    rendering.Antialias = settings.Antialias.value_or(rendering.Antialias);
    rendering.Hinting = settings.Hinting.value_or(rendering.Hinting);
    rendering.HintStyle = settings.HintStyle.value_or(rendering.HintStyle);
    rendering.SubpixelOrder = settings.SubpixelOrder.value_or(rendering.SubpixelOrder);
    rendering.LcdFilter = settings.LcdFilter.value_or(rendering.LcdFilter);
    return rendering;
}

struct TFaceIndex {
    bool Read = false;
    std::vector<TListedFace> Faces;
};
TFaceIndex Index;

} // namespace

std::vector<std::string> FamiliesToTry(const std::string& family) {
    std::vector<std::string> families{family};
    for (const std::string& next :
         {SubstituteFamily(family), std::string(BundledFaces[0].Family)}) {
        if (!SameFamily(next, families.back())) {
            families.push_back(next);
        }
    }
    return families;
}

std::string MissingFaceAdvice() {
    return "the faces shipped in the folder \"" + std::string(BundledFolder) +
           "\" beside the program are missing; reinstall the program";
}

void BeginFaceIndex() {
    if (Index.Read) {
        return;
    }
    const std::string fontsFolder = SystemFontsFolder();
    ReadFontList(HKEY_LOCAL_MACHINE, fontsFolder, Index.Faces);
    ReadFontList(HKEY_CURRENT_USER, fontsFolder, Index.Faces);
    const std::string bundled = FolderOf(ExecutablePath()) + "\\" + BundledFolder + "\\";
    for (const TBundledFace& face : BundledFaces) {
        Index.Faces.push_back(TListedFace{face.Family, bundled + face.File});
    }
    Index.Read = true;
}

void AwaitFaceIndex() {
    BeginFaceIndex();
}

std::optional<TFontFile> MatchInstalledFace(const std::string& family, int pixelHeight,
                                            const TTextSettings& settings) {
    for (const TListedFace& face : Index.Faces) {
        if (!SameFamily(face.Family, family) || !FileExists(face.Path)) {
            continue;
        }
        if (const std::optional<int> index = FaceIndexFor(face.Path, family, pixelHeight)) {
            return TFontFile{face.Path, *index, family, RenderingOf(settings)};
        }
    }
    return std::nullopt;
}

void ReleaseFaceIndex() {
    Index = TFaceIndex{};
}
