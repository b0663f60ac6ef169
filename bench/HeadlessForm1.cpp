/*
 * Sets up the main window on an in-memory display and takes it down again.
 */
#include "bench/HeadlessForm1.h"

#include "toolkit/pictures/GIFImage.h"

THeadlessForm1::THeadlessForm1() {
    RegisterGIFImage();
    auto display = std::make_unique<TQuietDisplay>();
    // Taken before the move below, which gives the ownership away.
    Display = display.get();
    App.SetDisplay(std::move(display));
    App.CreateForm(Form1);
    Form1->Show();
    App.ProcessMessages();
    Window = Display->LastWindow();
}

THeadlessForm1::~THeadlessForm1() {
    App.DestroyComponents();
    Form1 = nullptr;
}

std::unique_ptr<THeadlessForm1> CreateShownForm1() {
    return std::make_unique<THeadlessForm1>();
}
