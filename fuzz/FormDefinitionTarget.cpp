/*
 * Reads a text into a fresh TFuzzForm through ReadFormDefinition and checks what comes of it. A
 * text refused with EDefinitionError gives false. One that is read must have set both bound
 * fields, or the process aborts; a form of moderate size is then painted once, so that what was
 * read is also put to use. Any other exception passes through to the caller.
 */
#include "fuzz/FuzzTargets.h"
#include "toolkit/forms/DefinitionReader.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/FormBindings.h"
#include "toolkit/pictures/GIFImage.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Made only to be read into and thrown away.
class TFuzzForm : public TForm {
public:
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;

    void Clicked(TObject*) {}
    void Pressed(TObject*, TMouseButton, TShiftState, int, int) {}

    TFuzzForm() : TForm(nullptr) {}
};

const TFormBindings& FuzzBindings() {
    static const TFormBindings bindings = [] {
        TFormBindings b;
        b.Field("Label1", &TFuzzForm::Label1).Field("Button1", &TFuzzForm::Button1);
        b.Handler("Clicked", &TFuzzForm::Clicked).Handler("Pressed", &TFuzzForm::Pressed);
        return b;
    }();
    return bindings;
}

// Larger forms are left unpainted: their size is the definition's business, not the reader's.
constexpr int MaxPaintedSide = 1024;

} // namespace

bool FuzzFormDefinition(std::string_view text) {
    // The static's initializer makes the registration run once per process, however many inputs
    // follow.
    static const bool registered = [] {
        RegisterGIFImage();
        return true;
    }();
    (void)registered;
    TFuzzForm form;
    try {
        ReadFormDefinition(form, "TFuzzForm", text, FuzzBindings());
    } catch (const EDefinitionError&) {
        return false;
    }
    // Both fields start null in each new form, so a null here means the reader returned without
    // setting it.
    if (form.Label1 == nullptr || form.Button1 == nullptr) {
        std::fprintf(stderr, "definition target: a definition was read but a field is unset\n");
        std::abort();
    }
    // A side of 1024 is still painted, one of 1025 or 0 is not; the definition counts as accepted
    // either way.
    if (form.Width() > 0 && form.Height() > 0 && form.Width() <= MaxPaintedSide &&
        form.Height() <= MaxPaintedSide) {
        TPixelBuffer image = form.PaintFromScratch();
        (void)image;
    }
    return true;
}

#ifdef DRILL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFormDefinition(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
#endif
