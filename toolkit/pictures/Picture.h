#pragma once

// TPicture holds one graphic of any registered class. Graphic classes register under a file
// extension and a class name; a stored picture is rebuilt only through a registered class of
// the name it was stored with.
//
// Error policy: an unknown class name or extension raises EInvalidGraphic naming it.

#include "toolkit/pictures/Graphic.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

class TPicture {
public:
    // The registry of graphic classes.
    static void RegisterFileFormat(const std::string& extension, const std::string& description,
                                   const std::string& className, TGraphicFactory factory);
    static void UnregisterGraphicClass(const std::string& className);
    static bool IsRegistered(const std::string& className);

    const TGraphic* Graphic() const { return FGraphic.get(); }
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // Rebuilds a stored picture: a graphic of the registered class className read from bytes.
    void LoadFromStream(const std::string& className, std::span<const std::byte> bytes);
    // The same, choosing the class by file extension (without the dot, any case).
    void LoadFromBytesWithExtension(const std::string& extension, std::span<const std::byte> bytes);

    // Called after a new graphic is in place.
    std::function<void()> OnChange;

private:
    void SetGraphic(std::unique_ptr<TGraphic> graphic);

    std::unique_ptr<TGraphic> FGraphic;
};
