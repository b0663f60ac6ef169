#include "toolkit/forms/Application.h"

#include "toolkit/forms/Form.h"
#include "toolkit/forms/MessageForm.h"
#include "toolkit/forms/Resources.h"
#include "toolkit/pictures/GIFImage.h"
#include "toolkit/pictures/ScaleImage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

TApplication Application;

namespace {
std::string ExecutablePath() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}
} // namespace

std::string TitleFromExecutablePath(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string title(name.substr(0, name.find('.')));
    // The first character stays as it is; bytes outside ASCII (parts of UTF-8 letters) too.
    for (std::size_t i = 1; i < title.size(); ++i) {
        auto byte = static_cast<unsigned char>(title[i]);
        if (byte < 0x80) {
            title[i] = static_cast<char>(std::tolower(byte));
        }
    }
    return title;
}

TApplication::TApplication()
    : TComponent(nullptr), FTitle(TitleFromExecutablePath(ExecutablePath())) {}

TApplication::~TApplication() {
    // Here, not in the base destructor, so that the forms still find their application.
    DestroyComponents();
}

void TApplication::SetDisplayFactory(std::function<std::unique_ptr<TDisplay>()> factory) {
    FDisplayFactory = std::move(factory);
}

void TApplication::SetDisplay(std::unique_ptr<TDisplay> display) {
    FDisplay = std::move(display);
}

TDisplay& TApplication::Display() {
    if (FDisplay == nullptr) {
        if (!FDisplayFactory) {
            throw EDisplayError("No display has been set up for the application");
        }
        FDisplay = FDisplayFactory();
    }
    return *FDisplay;
}

const std::vector<TPixelBuffer>& TApplication::Icons() {
    if (!FIconsLoaded) {
        FIconsLoaded = true;
        TResourceData icon = FindResource("MAINICON");
        if (icon.Found) {
            TGIFImage image;
            image.LoadFromBytes(icon.Bytes);
            for (int size : {16, 32}) {
                FIcons.push_back(ScaleImage(image.Pixels(), size, size));
            }
            FIcons.push_back(image.Pixels());
        }
    }
    return FIcons;
}

void CompleteFormCreation(TApplication& application, TForm* form) {
    form->AfterConstruction();
    form->CreateHandle();
    if (application.MainForm() == nullptr) {
        application.FMainForm = form;
    }
}

void TApplication::FormWindowCreated(TForm* form) {
    if (std::find(FForms.begin(), FForms.end(), form) == FForms.end()) {
        FForms.push_back(form);
    }
}

void TApplication::FormDestroying(TForm* form) {
    std::erase(FForms, form);
    if (FMainForm == form) {
        FMainForm = nullptr;
    }
    if (FModalForm == form) {
        FModalForm = nullptr;
    }
}

TForm* TApplication::FormOfWindow(const TNativeWindow* window) const {
    for (TForm* form : FForms) {
        if (form->NativeWindow() == window) {
            return form;
        }
    }
    return nullptr;
}

void TApplication::RegisterShutdown() {
    // Registered after every static object of the program exists, so it runs before any of them
    // is destroyed: the forms go before the program's own module state.
    if (this == &::Application && !FShutdownRegistered) {
        FShutdownRegistered = true;
        std::atexit([] { ::Application.DestroyComponents(); });
    }
}

void TApplication::Run() {
    RegisterShutdown();
    if (FMainForm == nullptr) {
        return;
    }
    FMainForm->Show();
    while (!FTerminated && DispatchNext(true)) {
    }
}

void TApplication::ProcessMessages() {
    while (DispatchNext(false)) {
    }
}

bool TApplication::DispatchNext(bool wait) {
    TInputEvent event;
    if (!Display().PollEvent(event)) {
        PaintAll();
        if (!wait || !Display().WaitEvent(event)) {
            return false;
        }
    }
    try {
        Dispatch(event);
    } catch (const EDisplayError&) {
        throw;
    } catch (const std::exception& error) {
        ShowException(error);
    }
    return true;
}

void TApplication::Dispatch(const TInputEvent& event) {
    TForm* form = FormOfWindow(event.Window);
    if (form == nullptr) {
        return;
    }
    // While a modal box is up, the other windows take no input.
    if (FModalForm != nullptr && form != FModalForm) {
        return;
    }
    form->HandleEvent(event);
}

void TApplication::PaintAll() {
    for (TForm* form : FForms) {
        if (form->Showing()) {
            form->PaintPending();
        }
    }
}

void TApplication::ShowErrorBox(const std::string& caption, const std::string& text) {
    auto box = std::make_unique<TMessageForm>(this, caption, text);
    // The box takes the input: whatever was under way in the other windows ends here, since
    // their releases and key-ups will reach the box or nothing. Left alone, a press whose
    // handler raised this error would keep the mouse on its control after the box is gone.
    for (TForm* form : FForms) {
        form->CancelInput();
    }
    TForm* outerModal = FModalForm;
    FModalForm = box.get();
    box->Show();
    while (box->Showing() && DispatchNext(true)) {
    }
    FModalForm = outerModal;
}

void TApplication::ShowException(const std::exception& error) {
    ShowErrorBox(FTitle, error.what());
}

int ReportStartupFailure(const std::exception& error) {
    try {
        Application.Display();
        Application.ShowErrorBox("Application Error", error.what());
    } catch (const std::exception& boxError) {
        std::cerr << "Application Error: " << error.what() << '\n';
        if (dynamic_cast<const EDisplayError*>(&boxError) == nullptr ||
            std::string_view(boxError.what()) != error.what()) {
            std::cerr << "(the error box could not be shown: " << boxError.what() << ")\n";
        }
    }
    return 1;
}
