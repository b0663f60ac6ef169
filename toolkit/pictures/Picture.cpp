/*
 * Keeps one program-wide list of graphic classes and uses it to turn bytes into a picture. Both
 * loading calls find an entry, by class name or by extension, have its factory make a fresh
 * graphic, let that graphic read the bytes, and only then swap it in and notify the owner. A class
 * must therefore be registered before a load can find it.
 */
#include "toolkit/pictures/Picture.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// ClassName is the key and occurs at most once in the registry, while several entries may share an
// Extension.
struct TGraphicClass {
    std::string Extension; // lower case
    std::string Description;
    std::string ClassName;
    TGraphicFactory Factory;
};

// Function-local so that a module registering its class during static initialisation finds
// the registry constructed, whatever the order in which the linker placed the modules.
std::vector<TGraphicClass>& GraphicClasses() {
    static std::vector<TGraphicClass> classes;
    return classes;
}

std::string LowerCase(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so each char passes through
    // unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Matches the name exactly, case included. The pointer leads into the registry's vector, so it
// holds only until the next registration or removal.
const TGraphicClass* FindClass(const std::string& className) {
    const auto& classes = GraphicClasses();
    auto it = std::find_if(classes.begin(), classes.end(),
                           [&](const TGraphicClass& c) { return c.ClassName == className; });
    return it == classes.end() ? nullptr : &*it;
}

} // namespace

void TPicture::RegisterFileFormat(const std::string& extension, const std::string& description,
                                  const std::string& className, TGraphicFactory factory) {
    if (className.empty() || !factory) {
        throw std::invalid_argument("RegisterFileFormat needs a class name and a factory (class '" +
                                    className + "')");
    }
    // Registering a class again replaces its entry rather than shadowing it.
    UnregisterGraphicClass(className);
    // The entry goes to the end, so a class registered again also moves behind others that share
    // its extension.
    GraphicClasses().push_back({LowerCase(extension), description, className, std::move(factory)});
}

void TPicture::UnregisterGraphicClass(const std::string& className) {
    std::erase_if(GraphicClasses(),
                  [&](const TGraphicClass& c) { return c.ClassName == className; });
}

bool TPicture::IsRegistered(const std::string& className) {
    return FindClass(className) != nullptr;
}

namespace {

// Reads the bytes into a new graphic of the class; the caller's picture is not touched, so a
// failure leaves it as it was.
std::unique_ptr<TGraphic> BuildGraphic(const TGraphicClass& graphicClass,
                                       std::span<const std::byte> bytes) {
    std::unique_ptr<TGraphic> graphic = graphicClass.Factory();
    if (!graphic) {
        throw EInvalidGraphic("The graphic class '" + graphicClass.ClassName +
                              "' made no graphic to read the picture into");
    }
    // If this throws, the unique_ptr frees the half-read graphic and SetGraphic is never reached.
    graphic->LoadFromBytes(bytes);
    return graphic;
}

} // namespace

void TPicture::LoadFromStream(const std::string& className, std::span<const std::byte> bytes) {
    const TGraphicClass* graphicClass = FindClass(className);
    if (graphicClass == nullptr) {
        throw EInvalidGraphic("Cannot rebuild the stored picture: the graphic class '" + className +
                              "' is not registered with TPicture");
    }
    SetGraphic(BuildGraphic(*graphicClass, bytes));
}

void TPicture::LoadFromBytesWithExtension(const std::string& extension,
                                          std::span<const std::byte> bytes) {
    const std::string wanted = LowerCase(extension);
    const auto& classes = GraphicClasses();
    // The first match wins: of two classes under one extension, the one registered earlier is
    // used.
    auto it = std::find_if(classes.begin(), classes.end(),
                           [&](const TGraphicClass& c) { return c.Extension == wanted; });
    if (it == classes.end()) {
        throw EInvalidGraphic("Cannot read the picture: no graphic class is registered for the "
                              "extension '" +
                              extension + "'");
    }
    SetGraphic(BuildGraphic(*it, bytes));
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
    // The old graphic is destroyed here, so pointers taken earlier from Graphic() end with it. The
    // swap precedes OnChange so that the handler sees the new picture and its size.
    FGraphic = std::move(graphic);
    if (OnChange) {
        OnChange();
    }
}
